// The word dialog and the category dialog, run modally and operated through their real
// controls.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "categories/Loaders.h"
#include "platform/Application.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/automerge/AutoMergeFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using Driver = std::function<void(DialogDriver&)>;

// Copies the complete list, -1 fillers included, so a comparison also catches a leftover behind
// the last stored index. The pointer must refer to at least kIndexListSize entries.
std::vector<int> Indexes(const int16* list) {
  std::vector<int> out;
  for (int i = 0; i < kIndexListSize; ++i) out.push_back(list[i]);
  return out;
}

// The table is zeroed first so that slots behind the given words are empty and no word of an
// earlier sentence remains. strcpy checks no length: each word with its terminator must fit its
// slot, and there may be no more words than slots.
void FillSentence(const std::vector<std::string>& words) {
  std::memset(SentArray, 0, sizeof SentArray);
  for (size_t i = 0; i < words.size(); ++i) std::strcpy(SentArray[i], words[i].c_str());
}

// ----- The word dialog -----

struct WordCase {
  const char* what;
  int n;
  std::vector<int> clicks;  // items clicked, in this order
  int button;
  // Written out in full, with -1 in the unused places, because it is compared with the complete
  // list.
  std::vector<int> stored;  // WordsSelectedInd afterwards
  int refused = 0;          // clicks past N, each taken back with a box
};

// GoogleTest finds this overload through the type's namespace and prints the description for a
// case instead of its raw bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.what; }

class WordDialog : public AutoMergeTest, public testing::WithParamInterface<WordCase> {};

// A click past N words leaves the item unselected and says so; the words selected before
// stay, and a word can be chosen again once another is cleared.
TEST_P(WordDialog, StoresTheSelectedSlotsAscendingAndRefusesMoreThanN) {
  const WordCase& c = GetParam();
  FillSentence({"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"});
  // Starting from -1 everywhere lets the Cancel case show that nothing was written, since an index
  // stored by mistake would stand out.
  for (int16& e : WordsSelectedInd) e = -1;
  testhooks::ClearMessageBoxes();
  // The script is queued before ExecDialog because that call is modal and returns only once the
  // script has closed the dialog. Capturing c by reference is fine, as the parameter outlives the
  // call.
  testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [&c](TDialog& d) {
    DialogDriver drv(d);
    EXPECT_EQ(drv.Text(ID_PROMPTTEXT),
              "Select up to " + std::to_string(c.n) + " words to substitute");
    EXPECT_EQ(drv.Items(ID_SENTLISTBOX),
              (std::vector<std::string>{"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"}));
    EXPECT_TRUE(drv.SelectedRows(ID_SENTLISTBOX).empty());
    for (int i : c.clicks) drv.SelectItem(ID_SENTLISTBOX, i);
    // Checked for OK only. In the Cancel case rows 1 and 2 are still selected while the expected
    // list is all -1, so the comparison would fail there.
    if (c.button == IDOK) {
      // Takes the entries before the first -1: {2, 5, -1, -1, -1, -1} gives {2, 5}. A list without
      // -1 is taken whole, since std::find then returns the end.
      std::vector<int> shown(c.stored.begin(), std::find(c.stored.begin(), c.stored.end(), -1));
      EXPECT_EQ(drv.SelectedRows(ID_SENTLISTBOX), shown) << "what is selected is what takes part";
    }
    drv.Click(c.button);
  });
  EXPECT_EQ(App().ExecDialog(new TDialog2(&Window(), DLG_AUTOMERGEWORDS, c.n)), c.button);
  EXPECT_EQ(Indexes(WordsSelectedInd), c.stored);
  const auto& boxes = testhooks::MessageBoxes();
  // The boxes are counted over the whole run, so a refusal told twice fails as surely as one not
  // told.
  ASSERT_EQ(static_cast<int>(boxes.size()), c.refused);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.text, "Select at most " + std::to_string(c.n) + " words.");
    EXPECT_EQ(box.caption, "Auto Merge");
  }
}

// Clicks toggle, and a refused click changes nothing. With N = 2 and clicks {0, 1, 2, 0, 2}, words
// 0 and 1 are selected, 2 is refused with one box, the second click on 0 clears it, and 2 then
// fits, which leaves {1, 2}. With {5, 2, 0, 7} both 0 and 7 are refused, hence two boxes.
INSTANTIATE_TEST_SUITE_P(
    Selections, WordDialog,
    testing::Values(
        WordCase{"a sixth word for Simple is refused",
                 5,
                 {1, 3, 4, 6, 7, 0},
                 IDOK,
                 {1, 3, 4, 6, 7, -1},
                 1},
        WordCase{"Complex takes two, ascending", 2, {5, 2}, IDOK, {2, 5, -1, -1, -1, -1}},
        WordCase{"a third word for Complex is refused, again and again",
                 2,
                 {5, 2, 0, 7},
                 IDOK,
                 {2, 5, -1, -1, -1, -1},
                 2},
        WordCase{"after a refusal, clearing one makes room",
                 2,
                 {0, 1, 2, 0, 2},
                 IDOK,
                 {1, 2, -1, -1, -1, -1},
                 1},
        WordCase{"a second click deselects", 5, {3, 1, 3}, IDOK, {1, -1, -1, -1, -1, -1}},
        WordCase{"none selected stores nothing", 5, {}, IDOK, {-1, -1, -1, -1, -1, -1}},
        WordCase{"Cancel stores nothing", 5, {1, 2}, IDCANCEL, {-1, -1, -1, -1, -1, -1}}),
    ByDescription());

// The same limit from the keyboard: Space on a third word of Complex is refused.
TEST_F(AutoMergeTest, SpaceOnAWordPastTheLimitIsRefused) {
  FillSentence({"w0", "w1", "w2"});
  for (int16& e : WordsSelectedInd) e = -1;
  testhooks::ClearMessageBoxes();
  testhooks::QueueDialogScript(DLG_AUTOMERGEWORDS, [](TDialog& d) {
    DialogDriver drv(d);
    drv.Activate();
    // The keys that follow are meant for the list, so it must have the focus as soon as the dialog
    // is active.
    ASSERT_EQ(drv.FocusedId(), ID_SENTLISTBOX);
    for (int i = 0; i < 3; ++i) {
      // No Down before the first Space, as the list starts on row 0. The passes therefore try rows
      // 0, 1 and 2, and with N = 2 only the last is refused.
      if (i > 0) drv.Key(Qt::Key_Down);
      drv.Key(Qt::Key_Space);
    }
    EXPECT_EQ(drv.SelectedRows(ID_SENTLISTBOX), (std::vector<int>{0, 1}));
    drv.Key(Qt::Key_Return);
  });
  EXPECT_EQ(App().ExecDialog(new TDialog2(&Window(), DLG_AUTOMERGEWORDS, 2)), IDOK);
  EXPECT_EQ(Indexes(WordsSelectedInd), (std::vector<int>{0, 1, -1, -1, -1, -1}));
  ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
  EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Select at most 2 words.");
}

// ----- The category dialog -----

class CategoryDialog : public AutoMergeTest {
 protected:
  // The base class is set up first, then the categories are written and put to use before
  // LoadAllCats loads them. Every row is reset to -1 because the sentence count also takes in
  // earlier rows, so a leftover there would change the expected numbers.
  void SetUp() override {
    AutoMergeTest::SetUp();
    // The categories hold 2, 3, 1 and 4 words. The count texts expected in the tests below are
    // worked out from these sizes.
    cats_.Categories({{"Alpha", {"a1", "a2"}},
                      {"Beta", {"b1", "b2", "b3"}},
                      {"Gamma", {"g1"}},
                      {"Delta", {"d1", "d2", "d3", "d4"}}});
    cats_.Use();
    LoadAllCats();
    for (auto& row : CatsSelectedPerWord)
      for (int16& e : row) e = -1;
    std::strcpy(SwapWord, "runs");
  }

  // Runs the category dialog for a row with the given N; the script gets the driver.
  int Run(int row, int n, Driver script, TSentenceCount count = TSentenceCount::Simple) {
    // The script is captured by value, so the queued function owns its copy and does not depend on
    // the parameter of Run.
    testhooks::QueueDialogScript(DLG_AUTOMERGECATEGORIES, [script](TDialog& d) {
      DialogDriver drv(d);
      script(drv);
    });
    return App().ExecDialog(new TDialog6(&Window(), DLG_AUTOMERGECATEGORIES, row, n, count));
  }

  // Kept in the fixture so that a test can write further files into the same directory, as the
  // test of a missing category file does.
  CategoryDir cats_;
};

// Steps of a user in the dialog: add category i, remove chosen item i, or remove with
// nothing selected.
struct Step {
  // Add and Remove first select the item at index, while AddNone and RemoveNone press the button
  // without selecting and ignore index.
  enum { Add, Remove, RemoveNone, AddNone } op;
  int index;
};

struct ChooseCase {
  const char* what;
  int n;
  std::vector<Step> steps;
  // Only the used front part. The test fills it up with -1 before comparing.
  std::vector<int> row;             // the row afterwards
  std::vector<std::string> chosen;  // the chosen list afterwards
  std::string count;                // the count text afterwards
};

void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.what; }

class ChooseCategories : public CategoryDialog, public testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseCategories, AddAndRemoveKeepTheRowAndTheList) {
  const ChooseCase& c = GetParam();
  // Index 3 is a valid category, Delta, so if the dialog kept it, the chosen list would not open
  // empty and the row would not match.
  CatsSelectedPerWord[0][0] = 3;  // emptied by the dialog
  EXPECT_EQ(Run(0, c.n,
                [&c](DialogDriver& drv) {
                  EXPECT_TRUE(drv.Items(ID_CHOSENLISTBOX).empty());
                  for (const Step& s : c.steps) {
                    if (s.op == Step::Add) drv.SelectItem(ID_CATLISTBOX, s.index);
                    if (s.op == Step::Remove) drv.SelectItem(ID_CHOSENLISTBOX, s.index);
                    if (s.op == Step::Add || s.op == Step::AddNone) drv.Click(ID_ADDBTN);
                    else drv.Click(ID_REMOVEBTN);
                    // Besides checking the list, this is what gives RemoveNone its meaning: after
                    // each step no chosen item is selected, so the next press of Remove has
                    // nothing to act on.
                    EXPECT_TRUE(drv.SelectedRows(ID_CHOSENLISTBOX).empty());
                  }
                  EXPECT_EQ(drv.Items(ID_CHOSENLISTBOX), c.chosen);
                  EXPECT_EQ(drv.Text(ID_COUNTTEXT), c.count);
                  drv.Click(IDOK);
                }),
            IDOK);
  std::vector<int> row = c.row;
  // Turns {0, 2} into {0, 2, -1, ...}, the form in which the row is stored.
  row.resize(kIndexListSize, -1);
  EXPECT_EQ(Indexes(CatsSelectedPerWord[0]), row);
  // Unlike a word too many in the word dialog, a third category for N = 2 is refused without a
  // message box.
  EXPECT_TRUE(Boxes().empty());
}

// The count is one for the sentence itself plus the words of the chosen categories. Alpha and Beta
// give 1 + 2 + 3 = 6, Alpha and Gamma 1 + 2 + 1 = 4, and Beta, counted once although added twice,
// 1 + 3 = 4. An empty row leaves 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChooseCategories,
    testing::Values(ChooseCase{"N = 2 refuses a third category",
                               2,
                               {{Step::Add, 0}, {Step::Add, 1}, {Step::Add, 2}},
                               {0, 1},
                               {"Alpha", "Beta"},
                               "Sentences to write: 6"},
                    ChooseCase{"the same category twice is chosen once",
                               5,
                               {{Step::Add, 1}, {Step::Add, 1}},
                               {1},
                               {"Beta"},
                               "Sentences to write: 4"},
                    ChooseCase{"Remove takes the selected one out, the rest keep their order",
                               5,
                               {{Step::Add, 0}, {Step::Add, 1}, {Step::Add, 2}, {Step::Remove, 1}},
                               {0, 2},
                               {"Alpha", "Gamma"},
                               "Sentences to write: 4"},
                    ChooseCase{"Remove without a selection changes nothing",
                               5,
                               {{Step::Add, 0},
                                {Step::Add, 1},
                                {Step::Add, 2},
                                {Step::Remove, 1},
                                {Step::RemoveNone, 0}},
                               {0, 2},
                               {"Alpha", "Gamma"},
                               "Sentences to write: 4"},
                    ChooseCase{"removing the last one empties the row",
                               5,
                               {{Step::Add, 3}, {Step::Remove, 0}},
                               {},
                               {},
                               "Sentences to write: 1"},
                    ChooseCase{"Add with nothing selected adds nothing",
                               5,
                               {{Step::AddNone, 0}},
                               {},
                               {},
                               "Sentences to write: 1"}),
    ByDescription());

TEST_F(CategoryDialog, ShowsTheWordAndTheWordsOfTheCategoryPointedAt) {
  Run(0, 5, [](DialogDriver& drv) {
    EXPECT_EQ(drv.Text(ID_WORDTEXT), "runs");
    EXPECT_EQ(drv.Items(ID_CATLISTBOX),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
    // No category is pointed at when the dialog opens, so there are no words to show yet.
    EXPECT_TRUE(drv.Items(ID_WORDLISTBOX).empty());
    EXPECT_EQ(drv.Text(ID_COUNTTEXT), "Sentences to write: 1");
    drv.SelectItem(ID_CATLISTBOX, 3);
    EXPECT_EQ(drv.Items(ID_WORDLISTBOX), (std::vector<std::string>{"d1", "d2", "d3", "d4"}));
    drv.SelectItem(ID_CATLISTBOX, 1);
    EXPECT_EQ(drv.Items(ID_WORDLISTBOX), (std::vector<std::string>{"b1", "b2", "b3"}));
    drv.Click(IDOK);
  });
  // SwapCat follows the pointer and not the choice: Delta was pointed at first and Beta last, and
  // neither was added, so the row stays all -1.
  EXPECT_STREQ(SwapCat, "Beta");
  EXPECT_EQ(Indexes(CatsSelectedPerWord[0]), std::vector<int>(kIndexListSize, -1));
}

// The count covers the words chosen before this one: (1 + S1) x (1 + S2) for Complex and
// 1 + the sum for Simple.
TEST_F(CategoryDialog, CountsTheSentencesOfEarlierWordsToo) {
  struct Case {
    TSentenceCount count;
    std::string text;
  };
  // The first dialog stores S1 = 2 + 1 = 3 in row 0, and the second reaches S2 = 2 + 4 = 6 in row
  // 1. Simple gives 1 + 3 + 6 = 10 and Complex (1 + 3) x (1 + 6) = 28. Alpha counts in both rows,
  // since a category may be chosen again for another word.
  for (const Case& c : {Case{TSentenceCount::Simple, "Sentences to write: 10"},
                        Case{TSentenceCount::Complex, "Sentences to write: 28"}}) {
    Run(
        0, 2,
        [](DialogDriver& drv) {
          drv.SelectItem(ID_CATLISTBOX, 0);
          drv.Click(ID_ADDBTN);
          drv.SelectItem(ID_CATLISTBOX, 2);
          drv.Click(ID_ADDBTN);  // Alpha and Gamma: 3 words
          drv.Click(IDOK);
        },
        c.count);
    Run(
        1, 2,
        [&c](DialogDriver& drv) {
          drv.SelectItem(ID_CATLISTBOX, 0);
          drv.Click(ID_ADDBTN);  // Alpha again, for the second word
          drv.SelectItem(ID_CATLISTBOX, 3);
          drv.Click(ID_ADDBTN);  // and Delta: 6 words
          EXPECT_EQ(drv.Text(ID_COUNTTEXT), c.text);
          drv.Click(IDOK);
        },
        c.count);
  }
}

TEST_F(CategoryDialog, MissingCategoryFileIsReportedOnceAndCountsNoWords) {
  cats_.File("CATEGORY.NDX", "Alpha|Gone|");
  cats_.File("Gone.CAT", "Gone|x|");
  LoadAllCats();
  // The file is there while LoadAllCats runs and is removed only afterwards, so Gone is still
  // listed but its words cannot be read once the dialog needs them.
  std::remove((cats_.Path() + "/Gone.CAT").c_str());
  Run(0, 5, [](DialogDriver& drv) {
    drv.SelectItem(ID_CATLISTBOX, 1);
    EXPECT_TRUE(drv.Items(ID_WORDLISTBOX).empty());
    drv.Click(ID_ADDBTN);
    drv.SelectItem(ID_CATLISTBOX, 0);
    drv.Click(ID_ADDBTN);
    EXPECT_EQ(drv.Items(ID_CHOSENLISTBOX), (std::vector<std::string>{"Gone", "Alpha"}));
    // Gone is accepted as a choice but adds no words: 1 + 0 + 2 = 3.
    EXPECT_EQ(drv.Text(ID_COUNTTEXT), "Sentences to write: 3");
    drv.Click(IDOK);
  });
  // Gone is pointed at, added, and still chosen when Alpha changes the count, yet one box is
  // expected for all of that.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Could not open Gone");
}

struct CheckCase {
  const char* what;
  int before;
  bool tick;
  int button;
  int after;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class DoubleSpacing : public CategoryDialog, public testing::WithParamInterface<CheckCase> {};

TEST_P(DoubleSpacing, IsSetOnOkOnly) {
  const CheckCase& c = GetParam();
  DoubleSpace = static_cast<int16>(c.before);
  EXPECT_EQ(Run(0, 5,
                [&c](DialogDriver& drv) {
                  // The box must open showing the stored setting, because the script then sets it
                  // to a fixed state and would hide a wrong start.
                  EXPECT_EQ(drv.IsChecked(ID_DOUBLESPACEBOX), c.before != 0);
                  drv.SetCheck(ID_DOUBLESPACEBOX, c.tick);
                  drv.Click(c.button);
                }),
            c.button);
  EXPECT_EQ(DoubleSpace, c.after);
}

// Each case sets the box to the opposite of its starting value, so OK must change DoubleSpace and
// Cancel must visibly leave it alone.
INSTANTIATE_TEST_SUITE_P(CheckBox, DoubleSpacing,
                         testing::Values(CheckCase{"cleared before OK", 1, false, IDOK, 0},
                                         CheckCase{"ticked before OK", 0, true, IDOK, 1},
                                         CheckCase{"ticked before Cancel", 0, true, IDCANCEL, 0},
                                         CheckCase{"cleared before Cancel", 1, false, IDCANCEL, 1}),
                         ByDescription());

}  // namespace
