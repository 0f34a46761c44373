// Dialogs built from the templates in resources/. A dialog class binds control objects to the
// template's controls by id in its constructor; once the dialog runs, the controls' own
// notifications (a click, a selection change, a double click) reach ChildNotify, which a dialog
// class overrides to call its response methods.
#pragma once

#include <string>
#include <vector>

#include "platform/Window.h"

struct DialogTemplate;
class TControl;
class TEdit;
class QDialog;
class QWidget;

// Platform use: a dialog's static text, check box or radio button takes the size its text needs,
// within the room the dialog left it (called when the dialog is built and when a text is set).
void FitToText(QWidget* control);
// Platform use: a static text's new text; the control it labels is named by it too, for
// screen readers.
class QString;
void RenameLabelledControl(QWidget* label, const QString& text);

// Notification codes.
constexpr int BN_CLICKED = 0;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;

// A control's notification: the control id and the notification code (the high word of the
// old message's long parameter).
struct TMessage {
  int Id = 0;
  int NotifyCode = 0;
};

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const char* templateName);
  ~TDialog() override;  // deletes the control objects bound to it

  const std::string& TemplateName() const { return templateName_; }

  // Ends the dialog with 1; the base Ok runs for the OK button (id 1).
  virtual void Ok(TMessage& msg);
  // Ends the dialog with 2; runs for the Cancel button (id 2), Esc and closing the dialog.
  virtual void Cancel(TMessage& msg);
  // Ends the dialog without data transfer with the given result.
  void Destroy(int result = IDCANCEL);
  void CloseWindow(int result = IDOK) { Destroy(result); }

  // Routes a control's notification. The base answers id 1 (Ok) and id 2 (Cancel).
  virtual void ChildNotify(const TMessage& msg);

  // Once the dialog is built (from SetupWindow on): moves it, where it would cover the
  // selection of edit, to a place beside it (below, else above, else to a side) on the screen.
  void KeepClearOf(const TEdit& edit);

  // Platform use.
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  const std::vector<TControl*>& Controls() const { return controls_; }  // in the order made
  bool Build();  // makes the Qt dialog from the template; false when there is none
  QDialog* Dialog() const { return dialog_; }
  QWidget* ControlWidget(int id) const;
  int Result() const { return result_; }

 private:
  std::string templateName_;
  std::vector<TControl*> controls_;
  QDialog* dialog_ = nullptr;
  int result_ = IDCANCEL;
};
