// Dialog controls as the dialogs rely on them: list boxes, check boxes and static texts
// changed by the program send no notification, a user's action does; copies out of a control
// never overrun the caller's buffer; ExecDialog returns 1 or 2 and deletes the dialog.
//
// Most cases are steps run in order on one open dialog: a table row per step names what it
// does and what it gives, and the row's name is shown when a check of it fails.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace {

using Controls = AppFixture;
using Note = std::pair<int, int>;  // a notification: the control's id, its code

// A dialog on a template of the program that records its notifications and lets the test
// reach its control objects and drive its real controls.
class ProbeDialog : public TDialog {
 public:
  ProbeDialog(TWindow* parent, const char* name, bool* deleted = nullptr)
      : TDialog(parent, name), deleted_(deleted) {}
  ~ProbeDialog() override {
    if (deleted_ != nullptr) *deleted_ = true;
  }
  void ChildNotify(const TMessage& msg) override {
    notes.emplace_back(msg.Id, msg.NotifyCode);
    TDialog::ChildNotify(msg);
  }
  std::vector<Note> notes;
  DialogDriver drv{*this};

 private:
  bool* deleted_;
};

// The Auto Merge category dialog: single-selection lists ID_CATLISTBOX (notifies) and
// ID_WORDLISTBOX (does not), check box ID_DOUBLESPACEBOX, static text ID_WORDTEXT.
class ListDialog : public ProbeDialog {
 public:
  explicit ListDialog(TWindow* parent) : ProbeDialog(parent, DLG_AUTOMERGECATEGORIES) {
    cats = new TListBox(this, ID_CATLISTBOX);
    words = new TListBox(this, ID_WORDLISTBOX);
    box = new TCheckBox(this, ID_DOUBLESPACEBOX);
    text = new TStatic(this, ID_WORDTEXT, 20);
  }
  TListBox* cats;
  TListBox* words;
  TCheckBox* box;
  TStatic* text;
};

// The Auto Merge word dialog: the multiple-selection list ID_SENTLISTBOX.
class MultiDialog : public ProbeDialog {
 public:
  explicit MultiDialog(TWindow* parent) : ProbeDialog(parent, DLG_AUTOMERGEWORDS) {
    list = new TListBox(this, ID_SENTLISTBOX);
  }
  TListBox* list;
};

// The Find dialog with its edit of 7 (six characters and the terminator) and an edit whose
// control the template does not have.
class EditDialog : public ProbeDialog {
 public:
  explicit EditDialog(TWindow* parent) : ProbeDialog(parent, DLG_FIND) {
    edit = new TEdit(this, ID_FINDEDIT, 7);
    missing = new TEdit(this, 150, 7);
  }
  std::string Shown() const { return drv.Text(ID_FINDEDIT); }
  TEdit* edit;
  TEdit* missing;
};

// Runs the dialog modally with script, which runs once it is up; ExecDialog's result.
template <typename Dialog>
int ExecWith(TTestApp& app, Dialog* dialog, std::function<void(Dialog&)> script) {
  testhooks::QueueDialogScript(dialog->TemplateName().c_str(),
                               [script](TDialog& d) { script(static_cast<Dialog&>(d)); });
  return app.ExecDialog(dialog);
}

// A caller's buffer for one copy out of a control. It starts as '#'s (kUntouched), so that
// a copy that leaves it alone shows, and so does one that writes past the size it was given,
// be it only a terminator.
class Copy {
 public:
  static constexpr int kBytes = 32;
  Copy() {
    std::memset(bytes_, '#', kBytes - 1);
    bytes_[kBytes - 1] = '\0';
  }
  // The buffer, of which the copy may use the first size bytes.
  char* Take(int size) {
    size_ = size;
    return bytes_;
  }
  int Size() const { return size_; }
  std::string Text() const { return std::string(bytes_, strnlen(bytes_, kBytes)); }
  // The bytes from the size given on, which the copy must leave as they were.
  std::string Beyond() const { return std::string(bytes_ + size_, bytes_ + kBytes); }

 private:
  char bytes_[kBytes];
  int size_ = 0;
};

const std::string kUntouched(Copy::kBytes - 1, '#');

void ExpectCopied(const Copy& c, const std::string& text) {
  EXPECT_EQ(c.Text(), text);
  Copy fresh;
  fresh.Take(c.Size());
  EXPECT_EQ(c.Beyond(), fresh.Beyond()) << "written past the " << c.Size() << " bytes given";
}

// Puts a control's text on screen into the buffer, so that a row checks it as it checks a copy.
void PutIn(Copy& c, const std::string& text) {
  const std::string cut = text.substr(0, Copy::kBytes - 1);
  std::memcpy(c.Take(Copy::kBytes), cut.c_str(), cut.size() + 1);
}

// A check of a row that states it: nothing when the row leaves the field out.
template <typename T, typename U>
void ExpectIf(const char* field, const std::optional<T>& want, const U& got) {
  if (want) {
    EXPECT_EQ(got, *want) << field;
  }
}

// One step on an open dialog: what it does, the value it gives (a call's result or the state
// it leaves; none for a call without a result), the text it leaves in the copy's buffer, and
// the notifications the dialog has had after it.
template <typename Dialog, typename Value = int>
struct Step {
  const char* what;
  std::function<std::optional<Value>(Dialog&, Copy&)> act;
  std::optional<Value> gives;
  const char* copied = nullptr;
  std::optional<std::vector<Note>> notes = std::nullopt;
};

template <typename Dialog, typename Value>
void RunSteps(Dialog& d, const std::vector<Step<Dialog, Value>>& steps) {
  for (const Step<Dialog, Value>& s : steps) {
    SCOPED_TRACE(s.what);
    Copy buffer;
    EXPECT_EQ(s.act(d, buffer), s.gives);
    if (s.copied != nullptr) ExpectCopied(buffer, s.copied);
    ExpectIf("notifications", s.notes, d.notes);
  }
}

const std::vector<Note> kCatClicked = {{ID_CATLISTBOX, LBN_SELCHANGE}};

TEST_F(Controls, ListBoxCopiesAndNotifications) {
  using L = ListDialog;
  using C = Copy;
  const std::vector<Step<L>> steps = {
      {"AddString gives the index of the first item",
       [](L& d, C&) { return d.cats->AddString("apple"); }, 0},
      {"AddString gives the index of the second item",
       [](L& d, C&) { return d.cats->AddString("caf\xC3\xA9s"); }, 1},
      {"AddString gives the index of the third item",
       [](L& d, C&) { return d.cats->AddString("pear"); }, 2},
      {"GetCount", [](L& d, C&) { return d.cats->GetCount(); }, 3},
      {"nothing is selected at first", [](L& d, C&) { return d.cats->GetSelIndex(); }, -1},
      {"GetSelString without a selection leaves the buffer alone",
       [](L& d, C& c) { return d.cats->GetSelString(c.Take(8), 8); }, -1, kUntouched.c_str()},
      {"GetStringLen counts bytes", [](L& d, C&) { return d.cats->GetStringLen(1); }, 6},
      {"GetStringLen past the last item", [](L& d, C&) { return d.cats->GetStringLen(3); }, -1},
      {.what = "the program's SetSelIndex selects and tells nothing",
       .act =
           [](L& d, C&) {
             d.cats->SetSelIndex(2);
             return d.cats->GetSelIndex();
           },
       .gives = 2,
       .notes = std::vector<Note>{}},
      {.what = "the user's click selects and tells",
       .act =
           [](L& d, C&) {
             d.drv.SelectItem(ID_CATLISTBOX, 1);
             return d.cats->GetSelIndex();
           },
       .gives = 1,
       .notes = kCatClicked},
      // Room for 4 bytes: "caf" and not half of the two-byte character.
      {"GetSelString into 5 bytes stops before a character it would split",
       [](L& d, C& c) { return d.cats->GetSelString(c.Take(5), 5); }, 3, "caf"},
      {"GetSelString with room for it all",
       [](L& d, C& c) { return d.cats->GetSelString(c.Take(8), 8); }, 6, "caf\xC3\xA9s"},
      {"ClearList empties the list",
       [](L& d, C&) {
         d.cats->ClearList();
         return d.cats->GetCount();
       },
       0},
      {.what = "after ClearList nothing is selected, and nothing was told",
       .act = [](L& d, C&) { return d.cats->GetSelIndex(); },
       .gives = -1,
       .notes = kCatClicked},
      {.what = "a click in a list without notifications selects and tells nothing",
       .act =
           [](L& d, C&) {
             d.words->AddString("one");
             d.drv.SelectItem(ID_WORDLISTBOX, 0);
             return d.words->GetSelIndex();
           },
       .gives = 0,
       .notes = kCatClicked},
  };
  EXPECT_EQ(ExecWith<L>(App(), new L(&Window()),
                        [&steps](L& d) {
                          RunSteps(d, steps);
                          d.drv.PressKey(Qt::Key_Escape);
                        }),
            IDCANCEL);
}

// The old list boxes' keys: with nothing selected the first arrow key selects the first item
// (and the list reports it). Taking the focus makes Qt put its cursor on the first item
// without selecting it.
TEST_F(Controls, AnArrowKeySelectsInASingleSelectionList) {
  using L = ListDialog;
  const auto down = [](L& d, Copy&) {
    d.drv.PressKey(Qt::Key_Down, ID_CATLISTBOX);
    return d.cats->GetSelIndex();
  };
  const std::vector<Step<L>> steps = {
      {.what = "the first Down selects the first item and tells",
       .act = down,
       .gives = 0,
       .notes = kCatClicked},
      {"the next Down selects the next item", down, 1},
  };
  EXPECT_EQ(ExecWith<L>(App(), new L(&Window()),
                        [&steps](L& d) {
                          for (const char* w : {"one", "two", "three"}) d.cats->AddString(w);
                          QApplication::setActiveWindow(d.Dialog());
                          d.drv.Control(ID_CATLISTBOX)->setFocus();
                          RunSteps(d, steps);
                          d.drv.PressKey(Qt::Key_Escape);
                        }),
            IDCANCEL);
}

// In a multiple-selection list the arrows only move the cursor and Space toggles the item at
// it.
TEST_F(Controls, ArrowsMoveAndSpaceTogglesInAMultipleSelectionList) {
  using M = MultiDialog;
  using Rows = std::vector<int>;
  const auto key = [](Qt::Key k) {
    return [k](M& d, Copy&) -> std::optional<Rows> {
      d.drv.PressKey(k, ID_SENTLISTBOX);
      return d.drv.SelectedRows(ID_SENTLISTBOX);
    };
  };
  const std::vector<Step<M, Rows>> steps = {
      {"Down moves from the chosen \"big\" and chooses nothing", key(Qt::Key_Down), Rows{0}},
      {"a second Down chooses nothing either", key(Qt::Key_Down), Rows{0}},
      {"Space chooses \"runs\" beside \"big\"", key(Qt::Key_Space), Rows{0, 2}},
      {"Space again takes \"runs\" out", key(Qt::Key_Space), Rows{0}},
  };
  EXPECT_EQ(ExecWith<M>(App(), new M(&Window()),
                        [&steps](M& d) {
                          for (const char* w : {"big", "dog", "runs"}) d.list->AddString(w);
                          d.drv.SelectItem(ID_SENTLISTBOX, 0);  // the cursor on "big", chosen
                          RunSteps(d, steps);
                          d.drv.PressKey(Qt::Key_Escape);
                        }),
            IDCANCEL);
}

TEST_F(Controls, CheckBoxAndStaticText) {
  using L = ListDialog;
  using C = Copy;
  const std::vector<Step<L>> steps = {
      {"a box starts clear", [](L& d, C&) { return d.box->GetCheck(); }, 0},
      {"Check marks it",
       [](L& d, C&) {
         d.box->Check();
         return d.box->GetCheck();
       },
       1},
      {"the box on screen shows what Check marked",
       [](L& d, C&) { return int{d.drv.IsChecked(ID_DOUBLESPACEBOX)}; }, 1},
      {.what = "Uncheck clears it, and the program's changes tell nothing",
       .act =
           [](L& d, C&) {
             d.box->Uncheck();
             return d.box->GetCheck();
           },
       .gives = 0,
       .notes = std::vector<Note>{}},
      {.what = "the user's click marks it and tells",
       .act =
           [](L& d, C&) {
             d.drv.Click(ID_DOUBLESPACEBOX);
             return d.box->GetCheck();
           },
       .gives = 1,
       .notes = std::vector<Note>{{ID_DOUBLESPACEBOX, BN_CLICKED}}},
      {.what = "SetText shows the text",
       .act = [](L& d, C& c) -> std::optional<int> {
         d.text->SetText("horse");
         PutIn(c, d.drv.Text(ID_WORDTEXT));
         return std::nullopt;
       },
       .gives = std::nullopt,
       .copied = "horse"},
      {"GetText into 4 bytes", [](L& d, C& c) { return d.text->GetText(c.Take(4), 4); }, 3, "hor"},
  };
  EXPECT_EQ(ExecWith<L>(App(), new L(&Window()),
                        [&steps](L& d) {
                          RunSteps(d, steps);
                          d.drv.Click(IDOK);
                        }),
            IDOK);
}

// GetSelIndexes copies the selected items' indexes, ascending, into the caller's array.
TEST_F(Controls, MultipleSelectionListGivesIndexesAscending) {
  struct Case {
    const char* what;
    std::vector<int> clicks;  // items clicked, in this order
    int max;
    int gives;
    std::vector<int> indexes;  // the caller's six slots afterwards, -1 where untouched
  };
  const Case cases[] = {
      {"three chosen in any order come ascending", {4, 1, 3}, 6, 3, {1, 3, 4, -1, -1, -1}},
      {"at most max, and the rest untouched", {4, 1, 3}, 2, 2, {1, 3, -1, -1, -1, -1}},
      {"a second click takes the item out again", {4, 1, 3, 3}, 6, 2, {1, 4, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> got(6, -1);
    int gives = -1;
    EXPECT_EQ(ExecWith<MultiDialog>(App(), new MultiDialog(&Window()),
                                    [&](MultiDialog& d) {
                                      for (const char* w : {"a", "b", "c", "d", "e"})
                                        d.list->AddString(w);
                                      for (const int row : c.clicks)
                                        d.drv.SelectItem(ID_SENTLISTBOX, row);
                                      gives = d.list->GetSelIndexes(got.data(), c.max);
                                      d.drv.Click(IDCANCEL);
                                    }),
              IDCANCEL);
    EXPECT_EQ(gives, c.gives);
    EXPECT_EQ(got, c.indexes);
  }
}

// How a script ends a dialog in a case: Destroy() without a result, or Destroy(result).
void DestroyWith(TDialog& d, int result) {
  if (result == 0) d.Destroy();
  else d.Destroy(result);
}

TEST_F(Controls, ExecDialogDeletesTheDialogAndReturnsItsResult) {
  struct Case {
    const char* name;
    const char* templateName;
    int destroyWith;  // 0: Destroy() without a result
    int expected;
  };
  const Case cases[] = {
      {"no such template", "NO_SUCH_DIALOG", 0, IDCANCEL},
      {"Destroy without a result", DLG_AUTOMERGECATEGORIES, 0, IDCANCEL},
      {"Destroy(1)", DLG_AUTOMERGECATEGORIES, IDOK, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool deleted = false;
    // A template that does not exist never opens, so its script would wait for the next one.
    if (std::strcmp(c.templateName, DLG_AUTOMERGECATEGORIES) == 0)
      testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES,
                                   [&c](TDialog& d) { DestroyWith(d, c.destroyWith); });
    EXPECT_EQ(App().ExecDialog(new ProbeDialog(&Window(), c.templateName, &deleted)), c.expected);
    EXPECT_TRUE(deleted);
  }
  EXPECT_EQ(App().ExecDialog(nullptr), IDCANCEL);
}

// A dialog's edit is one line of at most textLen - 1 characters: the editor's operations on it.
// A step of an edit: what it does, what the call gives, the text it leaves in the copy's
// buffer, the edit's text on screen, its selection and its modified flag after it.
struct EditStep {
  const char* what;
  std::function<std::optional<int>(EditDialog&, Copy&)> act;
  std::optional<int> gives = std::nullopt;
  const char* copied = nullptr;
  std::optional<std::string> shows = std::nullopt;
  std::optional<Note> selection = std::nullopt;  // start, end
  std::optional<bool> modified = std::nullopt;
};

void RunEditSteps(EditDialog& d, const std::vector<EditStep>& steps) {
  const TEdit& e = *d.edit;
  for (const EditStep& s : steps) {
    SCOPED_TRACE(s.what);
    Copy buffer;
    ExpectIf("result", s.gives, s.act(d, buffer));
    if (s.copied != nullptr) ExpectCopied(buffer, s.copied);
    ExpectIf("on screen", s.shows, d.Shown());
    Note selection;
    e.GetSelection(selection.first, selection.second);
    ExpectIf("selection", s.selection, selection);
    ExpectIf("modified", s.modified, e.IsModified());
  }
}

// The call a step makes without a result to check.
template <typename F>
std::function<std::optional<int>(EditDialog&, Copy&)> Do(F f) {
  return [f](EditDialog& d, Copy& c) -> std::optional<int> {
    f(*d.edit, c);
    return std::nullopt;
  };
}

TEST_F(Controls, ADialogsEditIsOneLine) {
  using D = EditDialog;
  using C = Copy;
  const std::string naive = "na\xC3\xAFve";
  const std::vector<EditStep> steps = {
      {.what = "typing stops at six characters",
       .act = [](D& d, C&) -> std::optional<int> {
         d.drv.TypeText(ID_FINDEDIT, "cafe au lait");
         return std::nullopt;
       },
       .shows = "cafe a",
       .modified = true},
      {.what = "ClearModify", .act = Do([](TEdit& e, C&) { e.ClearModify(); }), .modified = false},
      {.what = "SetModify", .act = Do([](TEdit& e, C&) { e.SetModify(); }), .modified = true},
      {.what = "SetText is no change of the user's",
       .act = Do([](TEdit& e, C&) { e.SetText("na\xC3\xAFve"); }),
       .shows = naive,
       .modified = false},
      {.what = "GetNumLines", .act = [](D& d, C&) { return d.edit->GetNumLines(); }, .gives = 1},
      {.what = "GetTextLen counts characters",
       .act = [](D& d, C&) { return d.edit->GetTextLen(); },
       .gives = 5},
      {.what = "GetLineLength of the line",
       .act = [](D& d, C&) { return d.edit->GetLineLength(0); },
       .gives = 5},
      {.what = "GetLineLength of no line",
       .act = [](D& d, C&) { return d.edit->GetLineLength(1); },
       .gives = 0},
      {.what = "GetLineIndex of the line",
       .act = [](D& d, C&) { return d.edit->GetLineIndex(0); },
       .gives = 0},
      {.what = "GetLineIndex of no line",
       .act = [](D& d, C&) { return d.edit->GetLineIndex(1); },
       .gives = -1},
      {.what = "GetLineFromPos",
       .act = [](D& d, C&) { return d.edit->GetLineFromPos(4); },
       .gives = 0},
      {.what = "GetLine into no room leaves the buffer alone",
       .act = [](D& d, C& c) { return d.edit->GetLine(c.Take(0), 0, 0); },
       .gives = false,
       .copied = kUntouched.c_str()},
      {.what = "GetLine into 4 bytes is cut before a character it would split",
       .act = [](D& d, C& c) { return d.edit->GetLine(c.Take(4), 4, 0); },
       .gives = false,
       .copied = "na"},
      {.what = "GetLine with room for the line",
       .act = [](D& d, C& c) { return d.edit->GetLine(c.Take(16), 16, 0); },
       .gives = true,
       .copied = "na\xC3\xAFve"},
      {.what = "GetLine of no line",
       .act = [](D& d, C& c) { return d.edit->GetLine(c.Take(16), 16, 1); },
       .gives = false,
       .copied = ""},
      {.what = "GetText into 4 bytes",
       .act = Do([](TEdit& e, C& c) { e.GetText(c.Take(4), 4); }),
       .copied = "na"},
      {.what = "SetSelection",
       .act = Do([](TEdit& e, C&) { e.SetSelection(1, 3); }),
       .selection = Note{1, 3}},
      {.what = "GetSubText of characters 1 to 4",
       .act = Do([](TEdit& e, C& c) { e.GetSubText(c.Take(16), 1, 4, 16); }),
       .copied = "a\xC3\xAFv"},
      {.what = "GetSubText of a backward range",
       .act = Do([](TEdit& e, C& c) { e.GetSubText(c.Take(16), 4, 1, 16); }),
       .copied = ""},
      // No searching nor replacing in a dialog's edit: the selection stays.
      {.what = "Search finds nothing",
       .act = [](D& d, C&) { return d.edit->Search(-1, "v", true); },
       .gives = -1,
       .selection = Note{1, 3}},
      {.what = "ReplaceAll replaces nothing",
       .act = [](D& d, C&) { return d.edit->ReplaceAll("v", "w", true); },
       .gives = 0,
       .selection = Note{1, 3}},
      {.what = "DeleteSelection",
       .act = [](D& d, C&) { return d.edit->DeleteSelection(); },
       .gives = true,
       .shows = "nve"},
      {.what = "DeleteSelection with nothing selected",
       .act = [](D& d, C&) { return d.edit->DeleteSelection(); },
       .gives = false},
      {.what = "Insert at the caret",
       .act = Do([](TEdit& e, C&) { e.Insert("ai"); }),
       .shows = "naive",
       .selection = Note{3, 3}},
      // The line edit's undo takes back the deletion with the insertion.
      {.what = "Undo", .act = Do([](TEdit& e, C&) { e.Undo(); }), .shows = naive},
      {.what = "Copy and Paste",
       .act = Do([](TEdit& e, C&) {
         e.SetSelection(0, 1);
         e.Copy();
         e.SetSelection(5, 5);
         e.Paste();
       }),
       .shows = "na\xC3\xAFven"},
      {.what = "Cut",
       .act = Do([](TEdit& e, C&) {
         e.SetSelection(0, 2);
         e.Cut();
       }),
       .shows = "\xC3\xAFven"},
      {.what = "Clear",
       .act =
           [](D& d, C&) {
             d.edit->Clear();
             return d.edit->GetTextLen();
           },
       .gives = 0},
      {.what = "Undo after Clear",
       .act = Do([](TEdit& e, C&) { e.Undo(); }),
       .shows = "\xC3\xAFven"},
      {.what = "SetText cuts a long text",
       .act = Do([](TEdit& e, C&) { e.SetText("far too long"); }),
       .shows = "far to"},
  };
  EXPECT_EQ(ExecWith<D>(App(), new D(&Window()),
                        [&steps](D& d) {
                          RunEditSteps(d, steps);
                          d.drv.Click(IDCANCEL);
                        }),
            IDCANCEL);
}

// An edit without its control is one empty line that keeps nothing.
TEST_F(Controls, AnEditWithoutItsControlIsOneEmptyLine) {
  using D = EditDialog;
  using C = Copy;
  const std::vector<Step<D>> steps = {
      {"SetText and Insert keep nothing",
       [](D& d, C&) {
         d.missing->SetText("lost");
         d.missing->Insert("lost");
         return d.missing->GetTextLen();
       },
       0},
      {"GetNumLines", [](D& d, C&) { return d.missing->GetNumLines(); }, 1},
      {"GetLine gives the empty line",
       [](D& d, C& c) { return int{d.missing->GetLine(c.Take(16), 16, 0)}; }, 1, ""},
      {"GetText gives the empty text",
       [](D& d, C& c) -> std::optional<int> {
         d.missing->GetText(c.Take(16), 16);
         return std::nullopt;
       },
       std::nullopt, ""},
  };
  EXPECT_EQ(ExecWith<D>(App(), new D(&Window()),
                        [&steps](D& d) {
                          RunSteps(d, steps);
                          d.drv.Click(IDCANCEL);
                        }),
            IDCANCEL);
}

// Presses Enter in the message box that is up, once it is up.
void PressEnterInTheBoxOnceUp() {
  QMetaObject::invokeMethod(
      qApp,
      [] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        QWidget* focus = box->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : box, Qt::Key_Return);
        if (box->isVisible()) box->close();  // Enter did nothing: fail, never hang
      },
      Qt::QueuedConnection);
}

// The real box: Enter presses its default button, the second one when the style says so.
TEST_F(Controls, EnterInAMessageBoxPressesItsDefaultButton) {
  struct Case {
    unsigned style;
    int expected;
  };
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK},
      {MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDCANCEL},
  };
  testhooks::SetTestMode(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    PressEnterInTheBoxOnceUp();  // runs inside the box's own loop
    EXPECT_EQ(MessageBox(&Window(), "Replace it?", "", c.style), c.expected);
  }
  testhooks::SetTestMode(true);
}

}  // namespace
