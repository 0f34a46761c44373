// Dialog controls as the dialogs rely on them: list boxes, check boxes and static texts
// changed by the program send no notification, a user's action does; copies out of a control
// never overrun the caller's buffer; ExecDialog returns 1 or 2 and deletes the dialog.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "resources/Ids.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace {

using Controls = AppFixture;

// A dialog on a template of the program that records its notifications and lets the test
// reach its control objects.
class ProbeDialog : public TDialog {
 public:
  ProbeDialog(TWindow* parent, const char* name, bool* deleted = nullptr)
      : TDialog(parent, name), deleted_(deleted) {}
  ~ProbeDialog() override {
    if (deleted_ != nullptr) *deleted_ = true;
  }
  void ChildNotify(const TMessage& msg) override {
    notes.push_back(msg);
    TDialog::ChildNotify(msg);
  }
  std::vector<TMessage> notes;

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

TEST_F(Controls, ListBoxCopiesAndNotifications) {
  int result = 0;
  testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [](TDialog& d) {
    auto& dlg = static_cast<ListDialog&>(d);
    DialogDriver drv(d);
    EXPECT_EQ(dlg.cats->AddString("apple"), 0);
    EXPECT_EQ(dlg.cats->AddString("caf\xC3\xA9s"), 1);  // 6 bytes
    EXPECT_EQ(dlg.cats->AddString("pear"), 2);
    EXPECT_EQ(dlg.cats->GetCount(), 3);
    EXPECT_EQ(dlg.cats->GetSelIndex(), -1);

    char buf[8] = "keep";
    EXPECT_EQ(dlg.cats->GetSelString(buf, sizeof buf), -1);  // no selection: untouched
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(dlg.cats->GetStringLen(1), 6);
    EXPECT_EQ(dlg.cats->GetStringLen(3), -1);

    dlg.cats->SetSelIndex(2);  // the program's own change: no notification
    EXPECT_EQ(dlg.cats->GetSelIndex(), 2);
    EXPECT_TRUE(dlg.notes.empty());

    drv.SelectItem(ID_CATLISTBOX, 1);  // the user's click
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].Id, ID_CATLISTBOX);
    EXPECT_EQ(dlg.notes[0].NotifyCode, LBN_SELCHANGE);
    EXPECT_EQ(dlg.cats->GetSelIndex(), 1);
    char small[5];  // room for 4 bytes: "caf" and not half of the two-byte character
    EXPECT_EQ(dlg.cats->GetSelString(small, sizeof small), 3);
    EXPECT_STREQ(small, "caf");
    char whole[8];
    EXPECT_EQ(dlg.cats->GetSelString(whole, sizeof whole), 6);
    EXPECT_STREQ(whole, "caf\xC3\xA9s");

    dlg.cats->ClearList();
    EXPECT_EQ(dlg.cats->GetCount(), 0);
    EXPECT_EQ(dlg.cats->GetSelIndex(), -1);
    EXPECT_EQ(dlg.notes.size(), 1u);

    // A list without notifications tells nothing of a click.
    dlg.words->AddString("one");
    drv.SelectItem(ID_WORDLISTBOX, 0);
    EXPECT_EQ(dlg.words->GetSelIndex(), 0);
    EXPECT_EQ(dlg.notes.size(), 1u);

    drv.PressKey(Qt::Key_Escape);
  });
  result = App().ExecDialog(new ListDialog(&Window()));
  EXPECT_EQ(result, IDCANCEL);
}

// The old list boxes' keys: with nothing selected the first arrow key selects the first item
// (and the list reports it); in a multiple-selection list the arrows only move and Space
// toggles the item at the cursor.
TEST_F(Controls, ListBoxKeys) {
  testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [](TDialog& d) {
    auto& dlg = static_cast<ListDialog&>(d);
    DialogDriver drv(d);
    for (const char* w : {"one", "two", "three"}) dlg.cats->AddString(w);
    // Taking the focus makes Qt put its cursor on the first item without selecting it.
    QApplication::setActiveWindow(d.Dialog());
    drv.Control(ID_CATLISTBOX)->setFocus();
    drv.PressKey(Qt::Key_Down, ID_CATLISTBOX);
    EXPECT_EQ(dlg.cats->GetSelIndex(), 0);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].NotifyCode, LBN_SELCHANGE);
    drv.PressKey(Qt::Key_Down, ID_CATLISTBOX);
    EXPECT_EQ(dlg.cats->GetSelIndex(), 1);
    drv.PressKey(Qt::Key_Escape);
  });
  App().ExecDialog(new ListDialog(&Window()));

  testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [](TDialog& d) {
    TListBox words(&d, ID_SENTLISTBOX);
    words.Bind(d.ControlWidget(ID_SENTLISTBOX));
    DialogDriver drv(d);
    for (const char* w : {"big", "dog", "runs"}) words.AddString(w);
    drv.SelectItem(ID_SENTLISTBOX, 0);  // the cursor on "big", and "big" chosen
    drv.PressKey(Qt::Key_Down, ID_SENTLISTBOX);
    drv.PressKey(Qt::Key_Down, ID_SENTLISTBOX);
    EXPECT_EQ(drv.SelectedRows(ID_SENTLISTBOX), std::vector<int>{0});
    drv.PressKey(Qt::Key_Space, ID_SENTLISTBOX);
    EXPECT_EQ(drv.SelectedRows(ID_SENTLISTBOX), (std::vector<int>{0, 2}));
    drv.PressKey(Qt::Key_Space, ID_SENTLISTBOX);
    EXPECT_EQ(drv.SelectedRows(ID_SENTLISTBOX), std::vector<int>{0});
    drv.PressKey(Qt::Key_Escape);
  });
  App().ExecDialog(new ProbeDialog(&Window(), DLG_AUTOMERGEWORDS));
}

TEST_F(Controls, CheckBoxAndStaticText) {
  testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [](TDialog& d) {
    auto& dlg = static_cast<ListDialog&>(d);
    DialogDriver drv(d);
    EXPECT_EQ(dlg.box->GetCheck(), 0);
    dlg.box->Check();
    EXPECT_EQ(dlg.box->GetCheck(), 1);
    EXPECT_TRUE(drv.IsChecked(ID_DOUBLESPACEBOX));
    dlg.box->Uncheck();
    EXPECT_EQ(dlg.box->GetCheck(), 0);
    EXPECT_TRUE(dlg.notes.empty());
    drv.Click(ID_DOUBLESPACEBOX);
    EXPECT_EQ(dlg.box->GetCheck(), 1);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].Id, ID_DOUBLESPACEBOX);
    EXPECT_EQ(dlg.notes[0].NotifyCode, BN_CLICKED);

    dlg.text->SetText("horse");
    EXPECT_EQ(drv.Text(ID_WORDTEXT), "horse");
    char buf[4];
    EXPECT_EQ(dlg.text->GetText(buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "hor");
    drv.Click(1);
  });
  EXPECT_EQ(App().ExecDialog(new ListDialog(&Window())), IDOK);
}

TEST_F(Controls, MultipleSelectionListGivesIndexesAscending) {
  struct MultiDialog : ProbeDialog {
    explicit MultiDialog(TWindow* parent) : ProbeDialog(parent, DLG_AUTOMERGEWORDS) {
      list = new TListBox(this, ID_SENTLISTBOX);
    }
    TListBox* list;
  };
  testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [](TDialog& d) {
    auto& dlg = static_cast<MultiDialog&>(d);
    DialogDriver drv(d);
    for (const char* w : {"a", "b", "c", "d", "e"}) dlg.list->AddString(w);
    for (const int row : {4, 1, 3}) drv.SelectItem(ID_SENTLISTBOX, row);
    int got[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(dlg.list->GetSelIndexes(got, 6), 3);
    EXPECT_EQ(std::vector<int>(got, got + 6), (std::vector<int>{1, 3, 4, -1, -1, -1}));
    int two[4] = {-1, -1, -1, -1};
    EXPECT_EQ(dlg.list->GetSelIndexes(two, 2), 2);  // at most max; the rest untouched
    EXPECT_EQ(std::vector<int>(two, two + 4), (std::vector<int>{1, 3, -1, -1}));
    drv.SelectItem(ID_SENTLISTBOX, 3);  // a second click takes the item out again
    EXPECT_EQ(dlg.list->GetSelIndexes(got, 6), 2);
    EXPECT_EQ(got[1], 4);
    drv.Click(2);
  });
  EXPECT_EQ(App().ExecDialog(new MultiDialog(&Window())), IDCANCEL);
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
    if (std::strcmp(c.templateName, DLG_AUTOMERGECATEGORIES) == 0) {
      testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [&c](TDialog& d) {
        if (c.destroyWith == 0) d.Destroy();
        else d.Destroy(c.destroyWith);
      });
    }
    EXPECT_EQ(App().ExecDialog(new ProbeDialog(&Window(), c.templateName, &deleted)), c.expected);
    EXPECT_TRUE(deleted);
  }
  EXPECT_EQ(App().ExecDialog(nullptr), IDCANCEL);
}

// A dialog's edit is one line of at most textLen - 1 characters: the editor's operations on it.
TEST_F(Controls, ADialogsEditIsOneLine) {
  struct EditDialog : ProbeDialog {
    explicit EditDialog(TWindow* parent) : ProbeDialog(parent, DLG_FIND) {
      edit = new TEdit(this, ID_FINDEDIT, 7);
      missing = new TEdit(this, 150, 7);  // the template has no control 150
    }
    TEdit* edit;
    TEdit* missing;
  };
  testhooks::QueueDialogScript(DLG_FIND, [](TDialog& d) {
    TEdit& e = *static_cast<EditDialog&>(d).edit;
    DialogDriver drv(d);
    drv.TypeText(ID_FINDEDIT, "cafe au lait");
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "cafe a");  // six characters
    EXPECT_TRUE(e.IsModified());
    e.ClearModify();
    EXPECT_FALSE(e.IsModified());
    e.SetModify();
    EXPECT_TRUE(e.IsModified());

    e.SetText("na\xC3\xAFve");
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "na\xC3\xAFve");
    EXPECT_FALSE(e.IsModified());
    EXPECT_EQ(e.GetNumLines(), 1);
    EXPECT_EQ(e.GetTextLen(), 5);
    EXPECT_EQ(e.GetLineLength(0), 5);
    EXPECT_EQ(e.GetLineLength(1), 0);
    EXPECT_EQ(e.GetLineIndex(0), 0);
    EXPECT_EQ(e.GetLineIndex(1), -1);
    EXPECT_EQ(e.GetLineFromPos(4), 0);
    char buf[16] = "keep";
    EXPECT_FALSE(e.GetLine(buf, 0, 0));
    EXPECT_STREQ(buf, "keep");
    EXPECT_FALSE(e.GetLine(buf, 4, 0));
    EXPECT_STREQ(buf, "na");
    EXPECT_TRUE(e.GetLine(buf, sizeof buf, 0));
    EXPECT_STREQ(buf, "na\xC3\xAFve");
    EXPECT_FALSE(e.GetLine(buf, sizeof buf, 1));
    EXPECT_STREQ(buf, "");
    e.GetText(buf, 4);
    EXPECT_STREQ(buf, "na");

    e.SetSelection(1, 3);
    int start = -1, end = -1;
    e.GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    e.GetSubText(buf, 1, 4, sizeof buf);
    EXPECT_STREQ(buf, "a\xC3\xAFv");
    e.GetSubText(buf, 4, 1, sizeof buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(e.Search(-1, "v", true), -1);  // no search nor replacing in a dialog's edit
    EXPECT_EQ(e.ReplaceAll("v", "w", true), 0);
    e.GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_TRUE(e.DeleteSelection());
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "nve");
    EXPECT_FALSE(e.DeleteSelection());
    e.Insert("ai");
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "naive");
    e.GetSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    e.Undo();  // the line edit's undo takes back the deletion with the insertion
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "na\xC3\xAFve");

    e.SetSelection(0, 1);
    e.Copy();
    e.SetSelection(5, 5);
    e.Paste();
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "na\xC3\xAFven");
    e.SetSelection(0, 2);
    e.Cut();
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "\xC3\xAFven");
    e.Clear();
    EXPECT_EQ(e.GetTextLen(), 0);
    e.Undo();
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "\xC3\xAFven");
    e.SetText("far too long");
    EXPECT_EQ(drv.Text(ID_FINDEDIT), "far to");

    // An edit without its control is one empty line that keeps nothing.
    TEdit& m = *static_cast<EditDialog&>(d).missing;
    m.SetText("lost");
    m.Insert("lost");
    EXPECT_EQ(m.GetTextLen(), 0);
    EXPECT_EQ(m.GetNumLines(), 1);
    EXPECT_TRUE(m.GetLine(buf, sizeof buf, 0));
    EXPECT_STREQ(buf, "");
    m.GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    drv.Click(2);
  });
  EXPECT_EQ(App().ExecDialog(new EditDialog(&Window())), IDCANCEL);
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
    // Runs inside the box's own loop, once the box is up.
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
    EXPECT_EQ(MessageBox(&Window(), "Replace it?", "", c.style), c.expected);
  }
  testhooks::SetTestMode(true);
}

}  // namespace
