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
#include <string>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/ResourceTypes.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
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

// Merge with a category chosen, then Tab to Cancel and Enter: nothing is merged.
TEST_F(DialogKeys, EnterOnCancelInTheCategoriesDialogMergesNothing) {
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.SelectItem(ID_CATLISTBOX, 0);
    ASSERT_TRUE(TabTo(d, IDCANCEL));
    d.Key(Qt::Key_Return);
  });
  Window().Command(CM_MERGE);
  EXPECT_EQ(Text(), "The cat sat.");
  EXPECT_TRUE(Boxes().empty());
}

// The same with the focus on OK: Enter merges.
TEST_F(DialogKeys, EnterOnOkInTheCategoriesDialogMerges) {
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.SelectItem(ID_CATLISTBOX, 1);
    ASSERT_TRUE(TabTo(d, ID_CATSOK));
    d.Key(Qt::Key_Return);
  });
  Window().Command(CM_MERGE);
  EXPECT_EQ(Text(), "The cat sat.\r\nThe red sat.\r\nThe green sat.");
}

// Substitute Highlighted Word without a mouse: Down picks the first category, Tab goes to the
// word list, Down Down picks the second word, Enter substitutes it. Enter there is OK, so the
// Double Space Merge box ticked before it is kept (a double click would not read it).
TEST_F(DialogKeys, TheWordListIsATabStopAfterTheCategoriesAndEnterPicksAWord) {
  SetText("The cat sat.");
  Select(4, 7);
  DoubleSpace = 0;
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.SetCheck(ID_DOUBLESPACEBOX, true);
    d.Control(ID_CATLISTBOX)->setFocus();
    d.Activate();
    ASSERT_EQ(d.FocusedId(), ID_CATLISTBOX);
    d.Key(Qt::Key_Down);
    EXPECT_EQ(d.SelectedRows(ID_CATLISTBOX), std::vector<int>{0});
    d.Key(Qt::Key_Tab);
    ASSERT_EQ(d.FocusedId(), ID_WORDLISTBOX);
    d.Key(Qt::Key_Down);
    d.Key(Qt::Key_Down);
    EXPECT_EQ(d.SelectedRows(ID_WORDLISTBOX), std::vector<int>{1});
    d.Key(Qt::Key_Return);
    EXPECT_FALSE(d.IsOpen());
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

// Enter on the word list with no word selected is OK (the default button), not a pick.
TEST_F(DialogKeys, EnterOnTheWordListWithoutAWordPressesOk) {
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& dlg) {
    DialogDriver d(dlg);
    d.SelectItem(ID_CATLISTBOX, 0);
    ASSERT_TRUE(TabTo(d, ID_WORDLISTBOX));
    d.Key(Qt::Key_Return);
    EXPECT_FALSE(d.IsOpen());
  });
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(Text(), "The cat sat.");
  EXPECT_EQ(Replace, 0);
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
    EXPECT_GE(list->visualItemRect(list->item(0)).width(), textWidth);
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_GE(list->viewport()->width() + list->horizontalScrollBar()->maximum(), textWidth);
    d.Click(IDCANCEL);
  });
  Window().Command(CM_SUBHIWD);
}

QLabel* LabelWithText(DialogDriver& d, const char* text) {
  for (QLabel* l : d.Control(ID_FINDEDIT)->window()->findChildren<QLabel*>())
    if (l->text() == QString::fromUtf8(text)) return l;
  return nullptr;
}

TEST_F(DialogKeys, FindsStaticTextNamesItsEditAndAltNMovesThere) {
  testhooks::QueueDialogScript(DLG_FIND, [](TDialog& dlg) {
    DialogDriver d(dlg);
    QLabel* label = LabelWithText(d, "Fi&nd what:");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), d.Control(ID_FINDEDIT));  // the mnemonic shows underlined, not as '&'
    ASSERT_TRUE(TabTo(d, ID_CASEBOX));
    d.Key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(d.FocusedId(), ID_FINDEDIT);
    d.Click(IDCANCEL);
  });
  Window().Command(CM_EDITFIND);
}

TEST_F(DialogKeys, ReplacesStaticTextsNameTheirEditsAndFit) {
  testhooks::QueueDialogScript(DLG_REPLACE, [](TDialog& dlg) {
    DialogDriver d(dlg);
    QLabel* find = LabelWithText(d, "Fi&nd what:");
    QLabel* with = LabelWithText(d, "Re&place with:");
    ASSERT_NE(find, nullptr);
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(find->buddy(), d.Control(ID_FINDEDIT));
    EXPECT_EQ(with->buddy(), d.Control(ID_REPLACEEDIT));
    for (QLabel* l : {find, with}) {
      const QSize need = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
      EXPECT_LE(need.width(), l->contentsRect().width()) << l->text().toStdString();
      EXPECT_LE(l->geometry().right(), d.Control(ID_FINDEDIT)->geometry().left());
    }
    ASSERT_TRUE(TabTo(d, ID_PROMPTBOX));
    d.Key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(d.FocusedId(), ID_REPLACEEDIT);
    d.Key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(d.FocusedId(), ID_FINDEDIT);
    d.Click(IDCANCEL);
  });
  Window().Command(CM_EDITREPLACE);
}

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
