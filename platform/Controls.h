// Control objects of dialogs and the editor. A control object made with a dialog and an id is
// bound to the template's control of that id when the dialog is built; the dialog deletes it.
// Changes made through these operations never send notifications: only a user's action does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EditBackend;
class QWidget;
struct TextFile;
class TDialog;
class TWindow;

class TControl {
 public:
  TControl(TDialog* parent, int id);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  int Id;
  // Platform use: binds the object to its widget.
  virtual void Bind(QWidget* widget) { widget_ = widget; }
  QWidget* Widget() const { return widget_; }
  // Platform use: the dialog forgets a control it no longer owns.
  void Detach() { parent_ = nullptr; }

 protected:
  QWidget* widget_ = nullptr;

 private:
  TDialog* parent_ = nullptr;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
};

class TGroupBox : public TControl {
 public:
  using TControl::TControl;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TDialog* parent, int id, TGroupBox* group = nullptr);
  TGroupBox* Group;
  void Check();
  void Uncheck();
  void SetCheck(int state);
  int GetCheck() const;  // 1 marked, 0 not
};

class TRadioButton : public TCheckBox {
 public:
  using TCheckBox::TCheckBox;
};

class TStatic : public TControl {
 public:
  TStatic(TDialog* parent, int id, int textLen = 0);
  int TextLen;
  void SetText(const char* text);
  // At most max - 1 bytes (never a split UTF-8 character) and a terminator; returns the length.
  int GetText(char* buf, int max) const;
};

class TListBox : public TControl {
 public:
  using TControl::TControl;
  // Appends (no list box sorts, so an index is the order of adding); returns the index.
  int AddString(const char* text);
  void ClearList();
  int GetCount() const;
  // Single selection: the selected index, -1 for none.
  int GetSelIndex() const;
  // Selects an index (-1: none) without a notification.
  void SetSelIndex(int index);
  // Length in bytes of an item, -1 for a bad index.
  int GetStringLen(int index) const;
  // Copies an item, at most max - 1 bytes and a terminator; -1 for a bad index (buf untouched).
  int GetString(char* buf, int max, int index) const;
  // Copies the selected item; -1 with no selection, buf untouched.
  int GetSelString(char* buf, int max) const;
  // Multiple selection: the selected indexes ascending, at most max; returns their number and
  // leaves later entries untouched.
  int GetSelIndexes(int* indexes, int max) const;
  int GetSelCount() const;
  // Multiple selection: selects or clears one item without a notification; false for a bad
  // index.
  bool SetSel(int index, bool select);
};

// Entries the program puts into the editor's context menu, above the editor's own entries.
// Texts are shown as they stand ('&' is no mnemonic).
class TContextMenu {
 public:
  virtual ~TContextMenu() = default;
  // Adds a submenu; returns its number for AddItem.
  virtual int AddPopup(const char* text) = 0;
  // Adds an item to submenu popup (-1: to the menu itself) that runs action when chosen.
  virtual void AddItem(int popup, const char* text, std::function<void()> action) = 0;
  virtual void AddDisabledItem(const char* text) = 0;
};

// Decides which words of the editor's lines are marked (a dotted underline). The editor asks
// only about the lines it shows, whenever it paints them.
class TWordMarker {
 public:
  virtual ~TWordMarker() = default;
  // Called before a round of MarkLine calls (at most once per turn of the event loop), so that
  // the marker can bring its answers up to date; true when they may have changed.
  virtual bool BeginMarking() { return false; }
  // Adds the byte ranges [first, second) of a line's UTF-8 text (len bytes) to mark.
  virtual void MarkLine(const char* line, int len, std::vector<std::pair<int, int>>& ranges) = 0;
};

// An edit control: the editor of the main window (many lines) or a one-line edit of a dialog.
// Positions count every character of the whole text, a line break counting two (carriage
// return, line feed), whatever the file on disk has; lines are numbered from 0 and end only at
// line breaks. Text handed in and out is UTF-8 with "\r\n" line breaks; one editor character
// is one UTF-16 unit of the text (EditorLength converts a UTF-8 byte run to that count).
class TEdit : public TStatic {
 public:
  // A dialog's edit; textLen limits it to textLen - 1 characters.
  TEdit(TDialog* parent, int id, int textLen);
  // The editor of a window (platform use).
  explicit TEdit(TWindow* window);

  int GetNumLines() const;            // 1 for an empty text
  int GetLineLength(int line) const;  // line break excluded; 0 for a line that does not exist
  int GetLineIndex(int line) const;   // position of the line's first character; -1 if none
  int GetLineFromPos(int pos) const;
  // buf holds size bytes: at most size - 1 of the line, then a terminator; true when the whole
  // line fit. size below 1: false, buf untouched.
  bool GetLine(char* buf, int size, int line) const;
  void GetSelection(int& start, int& end) const;
  // [start, end); equal bounds are the caret; positions past the end are the end.
  void SetSelection(int start, int end);
  // Text of [start, end) with its line breaks, in at most bufSize - 1 bytes; "" when end < start.
  void GetSubText(char* buf, int start, int end, int bufSize) const;
  bool DeleteSelection();  // false when the selection is empty
  // Replaces the selection; caret after; modified. False when the editor's limit refused it
  // (LimitSavedSize): nothing changed.
  bool Insert(const char* text);
  // From start (-1: the selection's end) to the end, line by line, no match across a line
  // break; found: selects the match and returns its start; else, or for "", -1.
  int Search(int start, const char* text, bool caseSensitive);
  // Replaces every match from the selection's end on, as a Search and an Insert for each in
  // turn would, in one pass; the caret ends after the last replacement. Returns the count, or
  // -1 when the editor's limit refused the replacements (nothing changed).
  int ReplaceAll(const char* text, const char* with, bool caseSensitive);
  void GetText(char* buf, int max) const;  // whole text, at most max - 1 bytes, terminated
  int GetTextLen() const;                  // in editor positions
  void SetText(const char* text);
  void Clear();  // Clear All
  bool IsModified() const;
  void ClearModify();
  void SetModify();          // the text counts as changed, as after typing
  void ScrollToSelection();  // scrolls the editor so that the selection is in view
  void Undo();
  void Redo();       // the change Undo took back, again
  void SelectAll();  // the whole text selected, the caret at its end
  void Cut();
  void Copy();
  void Paste();
  void DeleteSelectionKey();  // Edit Delete: deletes the selection

  // Platform use: the editor's text keeps within maxBytes as it would be saved in `file`'s
  // encoding and line breaks (file is not owned; it must outlive the editor). An insertion
  // that would pass the limit changes nothing: a typed one beeps; any other (paste, drop,
  // Insert, ReplaceAll) calls refused, once. Inside an EditGroup the first refusal refuses
  // the rest of the group, and when the group ends every change it made is taken back before
  // refused is called: a command that cannot be carried out whole changes nothing.
  void LimitSavedSize(int maxBytes, const TextFile* file, std::function<void()> refused);

  // The editor's context menu (right button, the menu key, Shift+F10) is offered to hook
  // first. pos is the position of the character under the pointer (-1 when the pointer is over
  // no character) or, when atCaret, the caret's position. nullptr: the editor's own menu only.
  using ContextMenuHook = std::function<void(int pos, bool atCaret, TContextMenu& menu)>;
  void SetContextMenuHook(ContextMenuHook hook);
  // Marks the words that marker names in the lines shown, whenever they are painted; the
  // marker is asked anew when the editor gets the focus. marker is not owned (it must outlive
  // its use here); nullptr removes the marks.
  void SetWordMarker(TWordMarker* marker);
  // The marker's answers may have changed: the shown lines are marked anew.
  void RefreshMarks();

  // Groups every change made while it lives into one step of the editor's undo.
  class EditGroup {
   public:
    explicit EditGroup(TEdit* edit);
    ~EditGroup();
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;
    // Before a question about the text: the editor shows the text as it stands, the selection
    // selected and scrolled into view. Resume goes on with the same undo step.
    void Show();
    void Resume();

   private:
    TEdit* edit_;
  };

  void Bind(QWidget* widget) override;
  ~TEdit() override;
  // Platform use: what the operations do on the widget bound.
  const EditBackend& Backend() const { return *backend_; }

 private:
  // What the operations do on the widget bound (platform/EditBackends.h): the editor of a
  // window, a dialog's one-line edit, or, before binding, an empty line.
  std::unique_ptr<EditBackend> backend_;
};

// The number of editor characters in the first nbytes bytes of a UTF-8 text.
int EditorLength(const char* utf8, int nbytes);
