// Operates a running dialog through its real controls, as a user would: clicks, item
// selection, double clicks, typing and keys. Used inside the scripts queued with
// testhooks::QueueDialogScript, which run once the dialog is up.
#pragma once

#include <Qt>
#include <string>
#include <vector>

class QWidget;
class TDialog;

class DialogDriver {
 public:
  explicit DialogDriver(TDialog& dialog) : dialog_(dialog) {}

  QWidget* Control(int id) const;  // the control's widget; the test fails when there is none
  void Click(int id);              // a push button, check box or radio button
  // A click on an item: selects it in a single-selection list, toggles it in a multiple one.
  void SelectItem(int listId, int index);
  void DoubleClickItem(int listId, int index);
  void SetCheck(int id, bool on);  // clicks the box when its state differs
  bool IsChecked(int id) const;
  void TypeText(int editId, const std::string& text);  // replaces the edit's text by typing
  std::string Text(int id) const;  // text of a static, edit, button or check box
  std::vector<std::string> Items(int listId) const;
  std::vector<int> SelectedRows(int listId) const;
  // A key to the given control, or to the widget that has the focus in the dialog.
  void PressKey(Qt::Key key, int controlId = 0);
  // A key with modifiers to the widget that has the focus, as a user's key reaches it (the
  // dialog is made the active window first, so that focus changes happen as on a desktop).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Makes the dialog the active window, as it is on a desktop once shown.
  void Activate();
  // The id of the control that has the focus in the dialog (0 for none or a control without id).
  int FocusedId() const;
  void Close();  // the dialog's close button
  bool IsOpen() const;

 private:
  TDialog& dialog_;
};
