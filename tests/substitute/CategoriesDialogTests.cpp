// The Categories dialog, run on the fixture's categories and operated through its controls.
#include <QFile>

#include <cstring>
#include <string>
#include <vector>

#include "categories/Loaders.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "substitute/CategoriesDialog.h"
#include "tests/substitute/SubstituteFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using subtest::FixtureCatNames;
using subtest::Script;

// Plays scripts of clicks and keys against the Categories dialog and checks what each run leaves
// in the program's globals SwapWord, SwapCat, Replace and DoubleSpace. Run loads the category
// list, queues the script and opens the dialog; the script works the controls while ExecDialog
// waits, and the test reads the globals once it has returned. A test that needs other categories
// writes them before it calls Run, since Run loads them. The parameterised suite has a row for
// each way out and seeds the globals first, so that a value left over shows up.
class CategoriesDialog : public subtest::SubstituteTest {
 protected:
  // Loads every category and runs the dialog once with script; returns the dialog's result.
  int Run(Script script) {
    LoadAllCats();
    InDialog(std::move(script));
    return App().ExecDialog(new TDialog1(&Window(), DLG_CATEGORIES));
  }
};

TEST_F(CategoriesDialog, OpensWithTheCategoriesAnEmptyWordListAndTheCheckBoxOfDoubleSpace) {
  for (int doubleSpace : {0, 1}) {
    SCOPED_TRACE(doubleSpace);
    DoubleSpace = static_cast<int16>(doubleSpace);
    Run([&](DialogDriver& d) {
      EXPECT_EQ(d.Items(ID_CATLISTBOX), FixtureCatNames());
      EXPECT_TRUE(d.Items(ID_WORDLISTBOX).empty());
      EXPECT_TRUE(d.SelectedRows(ID_CATLISTBOX).empty());
      EXPECT_EQ(d.IsChecked(ID_DOUBLESPACEBOX), doubleSpace != 0);
      // Control 2 is Cancel: the exit cases below get IDCANCEL from it.
      d.Click(2);
    });
  }
}

TEST_F(CategoriesDialog, EachCategoryShowsItsOwnWordsInFileOrder) {
  Run([](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, 1);
    EXPECT_EQ(d.Items(ID_WORDLISTBOX),
              (std::vector<std::string>{"red", "green", "blue", "noir", "blanc"}));
    // The second choice replaces the list: three birds, and none of the five colours left.
    d.SelectItem(ID_CATLISTBOX, 2);
    EXPECT_EQ(d.Items(ID_WORDLISTBOX), (std::vector<std::string>{"gull", "tern", "puffin"}));
    EXPECT_STREQ(SwapCat, "SEA_BIRD");  // the category file's base name
    d.Click(2);
  });
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CategoriesDialog, AFullCategoryShowsAllTwentyThreeWords) {
  std::vector<std::string> words;
  for (int i = 1; i <= 23; ++i) words.push_back("w" + std::to_string(i));
  // Written before Run, which loads the category list.
  cats_.Categories({{"FULL", words}});
  Run([&](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, 0);
    EXPECT_EQ(d.Items(ID_WORDLISTBOX), words);
    // Rows count from 0, so row 22 is the twenty-third word, "w23".
    d.SelectItem(ID_WORDLISTBOX, 22);
    d.Click(ID_CATSOK);
  });
  EXPECT_STREQ(SwapWord, "w23");
}

TEST_F(CategoriesDialog, AMissingCategoryFileIsToldAndShowsNoWords) {
  LoadAllCats();
  // The file goes after the list was loaded, so PETS still stands in row 3 while its words can no
  // longer be read.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(cats_.Path() + "/PETS.CAT")));
  InDialog([](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, 0);
    // The list is filled first, so that the empty one below shows the old words were cleared.
    ASSERT_FALSE(d.Items(ID_WORDLISTBOX).empty());
    d.SelectItem(ID_CATLISTBOX, 3);
    EXPECT_TRUE(d.Items(ID_WORDLISTBOX).empty());
    EXPECT_STREQ(SwapCat, "PETS");
    ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Could not open PETS");
    d.SelectItem(ID_CATLISTBOX, 1);  // another category can still be chosen
    d.SelectItem(ID_WORDLISTBOX, 2);
    d.Click(ID_CATSOK);
  });
  // Run would load the categories again, now without the file, so the dialog is opened directly.
  EXPECT_EQ(App().ExecDialog(new TDialog1(&Window(), DLG_CATEGORIES)), IDOK);
  EXPECT_STREQ(SwapWord, "blue");
  EXPECT_STREQ(SwapCat, "COLOURS");
}

// Every way out of the dialog and the state it leaves. DoubleSpace is 0 before each run and
// SwapCat names "VERBS" from an earlier run.
struct ExitCase {
  const char* what;
  Script user;
  int result;
  const char* swapWord;
  // Empty after Cancel, Esc and closing; "VERBS" stays where OK finds no category selected.
  const char* swapCat;
  // 1 when a word was taken, otherwise 0, although each run starts from 1.
  int replace;
  int doubleSpace;
};

// GoogleTest calls this to print a row; without it a failure would show the struct as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class DialogExits : public CategoriesDialog, public testing::WithParamInterface<ExitCase> {};

const ExitCase kExits[] = {
    {"OK with a word and the box ticked",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 0);
       d.SelectItem(ID_WORDLISTBOX, 2);
       d.SetCheck(ID_DOUBLESPACEBOX, true);
       d.Click(ID_CATSOK);
     },
     IDOK, "tiger", "ANIMALS", 1, 1},
    {"Enter acts as OK",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 1);
       d.SelectItem(ID_WORDLISTBOX, 0);
       d.PressKey(Qt::Key_Return);
     },
     IDOK, "red", "COLOURS", 1, 0},
    {"OK with a category and no word",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 2);
       d.Click(ID_CATSOK);
     },
     IDOK, "", "SEA_BIRD", 0, 0},
    {"OK with nothing selected keeps the earlier category",
     [](DialogDriver& d) {
       d.SetCheck(ID_DOUBLESPACEBOX, true);
       d.Click(ID_CATSOK);
     },
     IDOK, "", "VERBS", 0, 1},
    {"a double click ends at once and loses the box's change",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 3);
       d.SetCheck(ID_DOUBLESPACEBOX, true);
       // Row 1 of PETS is "hamster". The box was ticked before, yet DoubleSpace is expected to
       // stay 0, as this way out doesn't take the box over.
       d.DoubleClickItem(ID_WORDLISTBOX, 1);
       EXPECT_FALSE(d.IsOpen());
     },
     IDOK, "hamster", "PETS", 1, 0},
    {"Cancel after a word",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 0);
       d.SelectItem(ID_WORDLISTBOX, 1);
       d.SetCheck(ID_DOUBLESPACEBOX, true);
       d.Click(2);
     },
     IDCANCEL, "", "", 0, 0},
    {"Esc",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 0);
       d.SelectItem(ID_WORDLISTBOX, 1);
       d.PressKey(Qt::Key_Escape);
     },
     IDCANCEL, "", "", 0, 0},
    {"closing the window",
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 0);
       d.Close();
     },
     IDCANCEL, "", "", 0, 0},
};

TEST_P(DialogExits, LeaveTheirResults) {
  const ExitCase& c = GetParam();
  std::strcpy(SwapCat, "VERBS");
  // No row expects "stale", so each way out has to write SwapWord, be it with a word or with
  // nothing.
  std::strcpy(SwapWord, "stale");
  Replace = 1;
  DoubleSpace = 0;
  EXPECT_EQ(Run(c.user), c.result);
  EXPECT_STREQ(SwapWord, c.swapWord);
  EXPECT_STREQ(SwapCat, c.swapCat);
  EXPECT_EQ(Replace, c.replace);
  EXPECT_EQ(DoubleSpace, c.doubleSpace);
}

INSTANTIATE_TEST_SUITE_P(All, DialogExits, testing::ValuesIn(kExits), ByDescription());

// The rows above tick a box that was off; here a box that was on is unticked, so the loss is held
// in both directions.
TEST_F(CategoriesDialog, DoubleSpaceStaysOnCancelAndDoubleClick) {
  DoubleSpace = 1;
  Run([](DialogDriver& d) {
    d.SetCheck(ID_DOUBLESPACEBOX, false);
    d.Click(2);
  });
  EXPECT_EQ(DoubleSpace, 1);
  Run([](DialogDriver& d) {
    d.SetCheck(ID_DOUBLESPACEBOX, false);
    d.SelectItem(ID_CATLISTBOX, 0);
    d.DoubleClickItem(ID_WORDLISTBOX, 0);
  });
  EXPECT_EQ(DoubleSpace, 1);
}

TEST_F(CategoriesDialog, SecondRunWithoutASelectionKeepsTheFirstRunsCategory) {
  Run([](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, 2);
    d.SelectItem(ID_WORDLISTBOX, 0);
    d.Click(ID_CATSOK);
  });
  EXPECT_STREQ(SwapWord, "gull");
  // The first run left "gull" and SEA_BIRD behind. The second has to clear the word and Replace
  // but keep the category.
  Run([](DialogDriver& d) {
    EXPECT_TRUE(d.Items(ID_WORDLISTBOX).empty());
    d.Click(ID_CATSOK);
  });
  EXPECT_STREQ(SwapCat, "SEA_BIRD");
  EXPECT_STREQ(SwapWord, "");
  EXPECT_EQ(Replace, 0);
}

}  // namespace
