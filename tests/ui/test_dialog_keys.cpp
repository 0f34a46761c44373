// The dialogs by keyboard, as a user without a mouse works them: Enter presses the push button
// that has the focus (Tab to Cancel, Enter cancels), else the default one; the Categories
// dialog's word list is a tab stop after the category list and Enter on a word is OK; a
// static text with a mnemonic (Find's "Fi&nd what:") moves the focus to its edit; long category
// names are shown whole in the lists.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cctype>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/ResourceTypes.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/support/CaseNames.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"

namespace {

// Tab until the control has the focus; false when it never gets it.
bool TabTo(DialogDriver& d, int id) {
  d.Activate();
  for (int i = 0; i < 40 && d.FocusedId() != id; ++i) d.Key(Qt::Key_Tab);
  return d.FocusedId() == id;
}

class DialogKeys : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    cats_.Categories({{"ANIMALS", {"cat", "dog", "tiger"}}, {"COLOURS", {"red", "green"}}});
    cats_.Use();
  }
  // Runs the template as a plain dialog (OK is id 1, Cancel id 2) with script.
  int Run(const char* name, std::function<void(DialogDriver&)> script) {
    testhooks::QueueDialogScript(name, [script](TDialog& dlg) {
      DialogDriver d(dlg);
      script(d);
    });
    return App().ExecDialog(new TDialog(&Window(), name));
  }
  CategoryDir cats_;
};

TEST_F(DialogKeys, TabToCancelAndEnterCancelsEveryDialog) {
  for (const DialogTemplate& t : AllDialogTemplates()) {
    SCOPED_TRACE(t.name);
    const int result = Run(t.name, [](DialogDriver& d) {
      ASSERT_TRUE(TabTo(d, IDCANCEL)) << "Tab never reaches Cancel";
      d.Key(Qt::Key_Return);
      EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(result, IDCANCEL);
  }
}

TEST_F(DialogKeys, EnterPressesTheFocusedOkAndTheDefaultButtonElsewhere) {
  for (const char* name : {DLG_AUTOMERGEWORDS, DLG_CATEGORYTYPE, DLG_FIND, DLG_REPLACE}) {
    SCOPED_TRACE(name);
    // OK focused by Tab.
    EXPECT_EQ(Run(name,
                  [](DialogDriver& d) {
                    ASSERT_TRUE(TabTo(d, IDOK));
                    d.Key(Qt::Key_Return);
                  }),
              IDOK);
    // Cancel focused, then the focus moved on to a control that is no push button: the
    // template's default button is the default again.
    EXPECT_EQ(Run(name,
                  [](DialogDriver& d) {
                    ASSERT_TRUE(TabTo(d, IDCANCEL));
                    for (int i = 0;
                         i < 40 && qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i)
                      d.Key(Qt::Key_Tab);
                    ASSERT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr);
                    d.Key(Qt::Key_Return);
                  }),
              IDOK);
  }
}

// One key of a script and what it leaves: the control with the focus, the rows selected in a
// list, whether the dialog is still open (each left out of a row that does not check it).
struct KeyStep {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int focus = 0;  // the id of the control with the focus afterwards
  int list = 0;   // the list whose selected rows are checked
  std::vector<int> rows = {};
  std::optional<bool> open = std::nullopt;
};

void ExpectAfterKey(DialogDriver& d, const KeyStep& s) {
  if (s.focus != 0) {
    EXPECT_EQ(d.FocusedId(), s.focus);
  }
  if (s.list != 0) {
    EXPECT_EQ(d.SelectedRows(s.list), s.rows);
  }
  if (s.open) {
    EXPECT_EQ(d.IsOpen(), *s.open);
  }
}

void PressKeys(DialogDriver& d, const std::vector<KeyStep>& steps) {
  for (const KeyStep& s : steps) {
    SCOPED_TRACE(s.what);
    d.Key(s.key, s.modifiers);
    ExpectAfterKey(d, s);
  }
}

// The Categories dialog from the keyboard after a click on a category: Tab to a control and
// Enter there, with "cat" of "The cat sat." chosen.
struct CategoriesByKeysCase {
  const char* what;
  int command;  // CM_MERGE or CM_SUBHIWD
  int category;
  int tabTo;
  std::string text;                           // the editor's text afterwards
  std::optional<int> replace = std::nullopt;  // Replace afterwards
};

void PrintTo(const CategoriesByKeysCase& c, std::ostream* os) { *os << c.what; }

class CategoriesByKeys : public DialogKeys,
                         public testing::WithParamInterface<CategoriesByKeysCase> {};

// Clicks the case's category, tabs to its control and presses Enter: the dialog closes.
void ClickTabAndEnter(TDialog& dlg, const CategoriesByKeysCase& c) {
  DialogDriver d(dlg);
  d.SelectItem(ID_CATLISTBOX, c.category);
  ASSERT_TRUE(TabTo(d, c.tabTo));
  d.Key(Qt::Key_Return);
  EXPECT_FALSE(d.IsOpen());
}

TEST_P(CategoriesByKeys, EnterActsOnTheControlTabReached) {
  const CategoriesByKeysCase& c = GetParam();
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [&c](TDialog& dlg) { ClickTabAndEnter(dlg, c); });
  Window().Command(c.command);
  EXPECT_EQ(Text(), c.text);
  EXPECT_TRUE(Boxes().empty());
  if (c.replace) {
    EXPECT_EQ(Replace, *c.replace);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoriesByKeys,
    testing::Values(
        CategoriesByKeysCase{.what = "Enter on Cancel after a pick merges nothing",
                             .command = CM_MERGE,
                             .category = 0,
                             .tabTo = IDCANCEL,
                             .text = "The cat sat."},
        CategoriesByKeysCase{.what = "Enter on OK merges",
                             .command = CM_MERGE,
                             .category = 1,
                             .tabTo = ID_CATSOK,
                             .text = "The cat sat.\r\nThe red sat.\r\nThe green sat."},
        // Enter on the word list with no word selected is OK (the default button), not a pick.
        CategoriesByKeysCase{.what = "Enter on the word list without a word presses OK",
                             .command = CM_SUBHIWD,
                             .category = 0,
                             .tabTo = ID_WORDLISTBOX,
                             .text = "The cat sat.",
                             .replace = 0}),
    ByDescription());

// Substitute Highlighted Word without a mouse: Down picks the first category, Tab goes to the
// word list, Down Down picks the second word, Enter substitutes it. Enter there is OK, so the
// Double Space Merge box ticked before it is kept (a double click would not read it).
TEST_F(DialogKeys, TheWordListIsATabStopAfterTheCategoriesAndEnterPicksAWord) {
  SetText("The cat sat.");
  Select(4, 7);
  DoubleSpace = 0;
  const std::vector<KeyStep> steps = {
      {.what = "Down picks the first category",
       .key = Qt::Key_Down,
       .list = ID_CATLISTBOX,
       .rows = {0}},
      {.what = "Tab goes to the word list", .key = Qt::Key_Tab, .focus = ID_WORDLISTBOX},
      {.what = "Down puts the cursor on the first word", .key = Qt::Key_Down},
      {.what = "a second Down picks the second word",
       .key = Qt::Key_Down,
       .list = ID_WORDLISTBOX,
       .rows = {1}},
      {.what = "Enter is OK", .key = Qt::Key_Return, .open = false},
  };
  testhooks::QueueDialogScript(DLG_CATEGORIES, [&steps](TDialog& dlg) {
    DialogDriver d(dlg);
    d.SetCheck(ID_DOUBLESPACEBOX, true);
    d.Control(ID_CATLISTBOX)->setFocus();
    d.Activate();
    ASSERT_EQ(d.FocusedId(), ID_CATLISTBOX);
    PressKeys(d, steps);
  });
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(Text(), "The dog sat.");
  EXPECT_EQ(Replace, 1);
  EXPECT_EQ(DoubleSpace, 1);
}

// Tab order of the Categories dialog: category list, word list, OK, Cancel, the check box.
TEST_F(DialogKeys, TheCategoriesDialogTabOrderFollowsTheTemplate) {
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.Activate();
    std::vector<int> order{d.FocusedId()};
    for (int i = 0; i < 5; ++i) {
      d.Key(Qt::Key_Tab);
      order.push_back(d.FocusedId());
    }
    EXPECT_EQ(order, (std::vector<int>{ID_CATLISTBOX, ID_WORDLISTBOX, ID_CATSOK, IDCANCEL,
                                       ID_DOUBLESPACEBOX, ID_CATLISTBOX}));
    d.Click(IDCANCEL);
  });
  Window().Command(CM_SUBHIWD);
}

// The list shows the first item's text whole: not elided, the item as wide as the text, and
// the list scrolls to its end.
void ExpectFirstItemShownWhole(const QListWidget& list, int textWidth) {
  EXPECT_GE(list.visualItemRect(list.item(0)).width(), textWidth);
  EXPECT_EQ(list.textElideMode(), Qt::ElideNone);
  EXPECT_TRUE(list.horizontalScrollBar()->isVisible());
  EXPECT_GE(list.viewport()->width() + list.horizontalScrollBar()->maximum(), textWidth);
}

// A category name of 39 characters is neither cut nor shortened: the list scrolls to it.
TEST_F(DialogKeys, LongCategoryNamesAreShownWhole) {
  const std::string name = "DINOSAURS AND FOSSILS OF THE MESOZOIC E";
  ASSERT_EQ(name.size(), 39u);
  cats_.Categories({{name, {"iguanodon", "diplodocus"}}, {"ANIMALS", {"cat"}}});
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [name](TDialog& dlg) {
    DialogDriver d(dlg);
    auto* list = qobject_cast<QListWidget*>(d.Control(ID_CATLISTBOX));
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(list->item(0)->text().toStdString(), name);
    const int textWidth = list->fontMetrics().horizontalAdvance(list->item(0)->text());
    EXPECT_GT(textWidth, list->viewport()->width()) << "the case needs a name wider than the list";
    ExpectFirstItemShownWhole(*list, textWidth);
    d.Click(IDCANCEL);
  });
  Window().Command(CM_SUBHIWD);
}

QLabel* LabelWithText(DialogDriver& d, const char* text) {
  for (QLabel* l : d.Control(ID_FINDEDIT)->window()->findChildren<QLabel*>())
    if (l->text() == QString::fromUtf8(text)) return l;
  return nullptr;
}

// The static text is the buddy of its edit (its mnemonic shows underlined, not as '&'), fits
// its text and ends before the edits begin.
void ExpectNamesItsEdit(DialogDriver& d, const char* text, int editId) {
  SCOPED_TRACE(text);
  QLabel* label = LabelWithText(d, text);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->buddy(), d.Control(editId));
  const QSize need = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
  EXPECT_LE(need.width(), label->contentsRect().width());
  EXPECT_LE(label->geometry().right(), d.Control(ID_FINDEDIT)->geometry().left());
}

// Find's and Replace's static texts name their edits, and Alt with the underlined letter moves
// the focus there from elsewhere in the dialog.
struct MnemonicCase {
  const char* what;
  int command;
  const char* dialog;
  std::vector<std::pair<const char*, int>> labels;  // a static text and the edit it names
  int start;                                        // the control Tab reaches first
  std::vector<KeyStep> keys;
};

void PrintTo(const MnemonicCase& c, std::ostream* os) { *os << c.what; }

class StaticTextMnemonics : public DialogKeys, public testing::WithParamInterface<MnemonicCase> {};

TEST_P(StaticTextMnemonics, NameTheirEditsAndMoveThere) {
  const MnemonicCase& c = GetParam();
  testhooks::QueueDialogScript(c.dialog, [&c](TDialog& dlg) {
    DialogDriver d(dlg);
    for (const auto& [text, edit] : c.labels) ExpectNamesItsEdit(d, text, edit);
    ASSERT_TRUE(TabTo(d, c.start));
    PressKeys(d, c.keys);
    d.Click(IDCANCEL);
  });
  Window().Command(c.command);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, StaticTextMnemonics,
                         testing::Values(MnemonicCase{.what = "Find",
                                                      .command = CM_EDITFIND,
                                                      .dialog = DLG_FIND,
                                                      .labels = {{"Fi&nd what:", ID_FINDEDIT}},
                                                      .start = ID_CASEBOX,
                                                      .keys = {{.what = "Alt+N moves to Find what",
                                                                .key = Qt::Key_N,
                                                                .modifiers = Qt::AltModifier,
                                                                .focus = ID_FINDEDIT}}},
                                         MnemonicCase{
                                             .what = "Replace",
                                             .command = CM_EDITREPLACE,
                                             .dialog = DLG_REPLACE,
                                             .labels = {{"Fi&nd what:", ID_FINDEDIT},
                                                        {"Re&place with:", ID_REPLACEEDIT}},
                                             .start = ID_PROMPTBOX,
                                             .keys = {{.what = "Alt+P moves to Replace with",
                                                       .key = Qt::Key_P,
                                                       .modifiers = Qt::AltModifier,
                                                       .focus = ID_REPLACEEDIT},
                                                      {.what = "Alt+N moves to Find what",
                                                       .key = Qt::Key_N,
                                                       .modifiers = Qt::AltModifier,
                                                       .focus = ID_FINDEDIT}}}),
                         ByDescription());

// Find again: the last text is in the edit, selected, so that typing replaces it.
TEST_F(DialogKeys, TheFindTextIsSelectedWhenTheDialogOpens) {
  SetText("one two three two");
  Select(0, 0);
  testhooks::QueueDialogScript(DLG_FIND, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.TypeText(ID_FINDEDIT, "three");
    d.Click(IDOK);
  });
  Window().Command(CM_EDITFIND);
  testhooks::QueueDialogScript(DLG_FIND, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.Activate();
    ASSERT_EQ(d.FocusedId(), ID_FINDEDIT);
    EXPECT_EQ(d.Text(ID_FINDEDIT), "three");
    QTest::keyClicks(d.Control(ID_FINDEDIT), "two");
    EXPECT_EQ(d.Text(ID_FINDEDIT), "two");
    d.Key(Qt::Key_Return);
  });
  Window().Command(CM_EDITFIND);
  EXPECT_EQ(Selection(), std::make_pair(14, 17));
}

// Alt and a letter reaches one control: when two controls of a dialog claim the same letter,
// the key only moves the focus between them and presses neither (Alt+C in Find was both
// "Case sensitive" and Cancel).
TEST_F(DialogKeys, NoTwoControlsOfADialogClaimOneMnemonic) {
  for (const DialogTemplate& t : AllDialogTemplates()) {
    SCOPED_TRACE(t.name);
    std::string letters;
    for (const ControlTemplate& c : t.controls) {
      const char* amp = c.text != nullptr ? std::strchr(c.text, '&') : nullptr;
      while (amp != nullptr && amp[1] == '&') amp = std::strchr(amp + 2, '&');
      if (amp == nullptr || amp[1] == '\0') continue;
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(amp[1])));
      EXPECT_EQ(letters.find(letter), std::string::npos)
          << "Alt+" << letter << " twice, at " << c.text;
      letters += letter;
    }
  }
}

}  // namespace
