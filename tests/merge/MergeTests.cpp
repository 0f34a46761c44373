// The Merge command, run through the main window's command table with the Categories dialog
// operated through its real controls.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "resources/Ids.h"
#include "tests/support/CaseNames.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/Fixtures.h"
#include "window/TestWindow.h"

namespace {

// Rows of the category list, in the order of the category index.
constexpr int kPets = 0;       // dog, horse, bird
constexpr int kFurniture = 1;  // rug, sofa

// Editor characters of a UTF-8 text (a line break counts two).
int Units(const std::string& s) { return static_cast<int>(QString::fromStdString(s).size()); }

// The count is of whole strings, not bytes: Repeat("猫", 20) is 20 characters but 60 bytes. A count
// of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The user picks a category and presses OK without choosing a word.
void PickCategory(int row, bool doubleSpace = false) {
  // The script is queued before the merge starts, because the dialog opens inside the command and
  // has to find its script waiting. The lambda captures by value since it runs after this function
  // has returned, when row and doubleSpace no longer exist.
  testhooks::QueueDialogScript(DLG_CATEGORIES, [=](TDialog& d) {
    DialogDriver drv(d);
    drv.SelectItem(ID_CATLISTBOX, row);
    // The box is set in both cases, not just when it should be on, so a single-spaced merge does
    // not depend on the state in which the dialog opens.
    drv.SetCheck(ID_DOUBLESPACEBOX, doubleSpace);
    drv.Click(ID_CATSOK);
  });
}

// Fixture for the tests below: a category index with two categories, and helpers that mark text,
// run the command and read the result back as lines and as copy line numbers. The parameterized
// suites derive from it, so a change to SetUp reaches them as well.
class Merge : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // The order of the words matters: the first copy takes the first word, the second copy the
    // second. Some tests call Categories again to replace this index and do not repeat Use, so the
    // one call in SetUp has to cover those later indexes too.
    cats_.Categories({{"Pets", {"dog", "horse", "bird"}}, {"Furniture", {"rug", "sofa"}}});
    cats_.Use();
  }

  // The command has run to its end, dialog included, when this returns, so a test can check the
  // text on the next line. Any dialog script must therefore be queued first.
  void RunMerge() { Window().Command(CM_MERGE); }

  // Marks the text after `before` (which holds the text from the start of the editor).
  void Mark(const std::string& before, const std::string& marked) {
    // Positions are counted in editor characters, so both ends are measured on the decoded prefix
    // and not on its bytes. For "Ça coûte très " and "cher" this selects 14 to 18, although the
    // prefix takes 17 bytes.
    Select(Units(before), Units(before + marked));
  }

  // Splits the text at each "\r\n" and keeps empty lines, so a final break shows up as an empty
  // last element: "a\r\n" gives "a" and "". An empty text gives one empty line, never an empty
  // vector.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string text = Text();
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(text.substr(from, at - from));
    // What follows the last break is added even when it is empty; the expected lists that end in
    // "" count on this.
    lines.push_back(text.substr(from));
    return lines;
  }

  // CopyLines up to its first 0.
  std::vector<int> Copies() {
    std::vector<int> copies;
    // The numbers are one-based lines of the text, one for the start of each copy, and 0 ends the
    // list. Reading stops there, so whatever stands in the array behind the 0 is not compared.
    for (int16 c : Window().CopyLines) {
      if (c == 0) break;
      copies.push_back(c);
    }
    return copies;
  }

  // A completed merge leaves no message, the caret at the start and MergeDone 1.
  void ExpectCompleted() {
    // Boxes are kept until ClearMessageBoxes is called. A test that has already shown one, such as
    // a question about saving, must clear them before it calls this.
    EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes()[0].text);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    EXPECT_EQ(Window().MergeDone, 1);
  }

  // A first merge of one line: "cat" and the blank after it, category Pets.
  void FirstMergeOfTheCat(bool doubleSpace = false) {
    SetText("The cat sat on the mat.");
    // The mark covers "cat" and the blank behind it, as a double click often does. The merge drops
    // that last blank from the mark, which is why the copies read "The dog sat" and not "The
    // dogsat".
    Select(4, 8);
    PickCategory(kPets, doubleSpace);
    RunMerge();
  }

  CategoryDir cats_;
};

// Follows one sentence through both kinds of merge. The first adds a copy for each word of the
// category; the second adds no lines and replaces a word inside the copies that are there.
TEST_F(Merge, OneCopyPerWordThenASecondWordFillsTheSameCopies) {
  FirstMergeOfTheCat();
  ExpectCompleted();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"The cat sat on the mat.", "The dog sat on the mat.",
                                      "The horse sat on the mat.", "The bird sat on the mat."}));
  EXPECT_EQ(Copies(), (std::vector<int>{2, 3, 4}));
  // The sentence has 23 characters and its line break two, so 25 is the position where the first
  // copy begins.
  EXPECT_EQ(Window().MergeEnd, 25);
  EXPECT_STREQ(Window().SelText, "The cat sat on the mat");  // the word with its context

  // These positions still mark "mat" because a merge leaves the first sentence as it was and puts
  // its copies behind it.
  Select(19, 22);
  PickCategory(kFurniture);
  RunMerge();
  ExpectCompleted();
  // Two words meet three copies: "rug" and "sofa" go into the first two, and the third keeps
  // "mat".
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"The cat sat on the mat.", "The dog sat on the rug.",
                                      "The horse sat on the sofa.", "The bird sat on the mat."}));
  // A repeated merge searches for the bare word, without the context that the first merge stored.
  // It therefore takes the first occurrence in a copy, as the MergeRepeated cases show.
  EXPECT_STREQ(Window().SelText, "mat");
}

TEST_F(Merge, DoubleSpacedCopiesHaveBlankLinesBetweenThem) {
  FirstMergeOfTheCat(true);
  ExpectCompleted();
  EXPECT_EQ(DoubleSpace, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "The cat sat on the mat.", "", "The dog sat on the mat.", "",
                         "The horse sat on the mat.", "", "The bird sat on the mat.", ""}));
  // A copy now takes two lines, its sentence and an empty one, so the starts are 3, 5 and 7. The
  // second merge has to find its copies through these numbers; counting on by one line would land
  // on the empty ones.
  EXPECT_EQ(Copies(), (std::vector<int>{3, 5, 7}));

  Select(19, 22);
  PickCategory(kFurniture, true);
  RunMerge();
  ExpectCompleted();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "The cat sat on the mat.", "", "The dog sat on the rug.", "",
                         "The horse sat on the sofa.", "", "The bird sat on the mat.", ""}));
}

// First merges that are made: the text as before + marked + after, category Pets.
struct CopyCase {
  // Says what the case shows; PrintTo writes it when a test of the suite fails.
  const char* what;
  std::string before, marked, after;
  bool doubleSpace;
  std::vector<std::string> lines;
  // The expected one-based line on which each copy starts, without the closing 0.
  std::vector<int> copies;
};
// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as CopyCase. Without it, a failure would print the bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }

// Adds the parameter to the existing fixture, so these cases use the same categories and helpers
// as the plain tests.
class MergeCopies : public Merge, public testing::WithParamInterface<CopyCase> {};

TEST_P(MergeCopies, FirstMerge) {
  const CopyCase& c = GetParam();
  SetText(c.before + c.marked + c.after);
  // Mark gets the text before the word and not a search string, so a case can mark the second of
  // two equal words, as "the cat saw the cat" does.
  Mark(c.before, c.marked);
  PickCategory(kPets, c.doubleSpace);
  RunMerge();
  ExpectCompleted();
  EXPECT_EQ(Lines(), c.lines);
  EXPECT_EQ(Copies(), c.copies);
}

// The separator stands before every number, the first included, so the result can follow a word
// directly: "cat" and Numbered(1, 9, "\r\n") make ten lines. If from is greater than to, the
// result is empty.
std::string Numbered(int from, int to, const char* sep) {
  std::string s;
  for (int i = from; i <= to; ++i) s += sep + std::to_string(i);
  return s;
}

// Takes the first list by value and appends to that, so the caller's list is unchanged.
std::vector<std::string> WithCopies(std::vector<std::string> lines,
                                    const std::vector<std::string>& copies) {
  lines.insert(lines.end(), copies.begin(), copies.end());
  return lines;
}

const std::string kCat20 = Repeat("猫", 20);   // three bytes each
// 40 editor characters and 80 bytes. A merge that mixed the two counts would look for the marked
// word in the wrong place.
const std::string kEmoji20 = Repeat("🐱", 20);  // two editor characters, four bytes each
// The longest marked word that is accepted; MergeRefusals tries one of 50 characters.
const std::string kWord49 = std::string(49, 'w');
// With "cat " in front this makes 199 characters, the longest accepted line. The limit is for the
// line in the text, not for its copies: the one with "horse " has 201.
const std::string kLine195 = std::string(195, 'x');

// Single spacing joins the lines of the text within a copy and puts nothing between them, so "The
// cat", "sat down." becomes "The dogsat down.". Double spacing keeps the lines: a text of "The
// cat", "", "sat." and the added empty line takes four, so its copies start at 5, 9 and 13. The
// limits count characters, as the word of 49 three-byte characters shows.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MergeCopies,
    testing::Values(
        CopyCase{"of two marked trailing blanks only the last is dropped",
                 "The ",
                 "cat  ",
                 "sat.",
                 false,
                 {"The cat  sat.", "The dog sat.", "The horse sat.", "The bird sat."},
                 {2, 3, 4}},
        CopyCase{"ten lines are accepted",
                 "",
                 "cat",
                 Numbered(1, 9, "\r\n"),
                 false,
                 WithCopies({"cat", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
                            {"dog123456789", "horse123456789", "bird123456789"}),
                 {11, 12, 13}},
        CopyCase{"nine lines and a final break are accepted; copies follow the empty line",
                 "",
                 "cat",
                 Numbered(1, 8, "\r\n") + "\r\n",
                 false,
                 WithCopies({"cat", "1", "2", "3", "4", "5", "6", "7", "8", ""},
                            {"dog12345678", "horse12345678", "bird12345678"}),
                 {11, 12, 13}},
        CopyCase{"an empty last line is not copied",
                 "The ",
                 "cat",
                 " sat.\r\n",
                 false,
                 {"The cat sat.", "", "The dog sat.", "The horse sat.", "The bird sat."},
                 {3, 4, 5}},
        CopyCase{
            "two lines are joined in each copy",
            "The ",
            "cat",
            "\r\nsat down.",
            false,
            {"The cat", "sat down.", "The dogsat down.", "The horsesat down.", "The birdsat down."},
            {3, 4, 5}},
        CopyCase{"double spaced, each line and an empty one keep their lines",
                 "The ",
                 "cat",
                 "\r\n\r\nsat.",
                 true,
                 {"The cat", "", "sat.", "", "The dog", "", "sat.", "", "The horse", "", "sat.", "",
                  "The bird", "", "sat.", ""},
                 {5, 9, 13}},
        CopyCase{"the context finds the second of two equal words",
                 "the cat saw the ",
                 "cat",
                 "",
                 false,
                 {"the cat saw the cat", "the cat saw the dog", "the cat saw the horse",
                  "the cat saw the bird"},
                 {2, 3, 4}},
        CopyCase{"the context stops at its own line",
                 "a cat\r\nthe ",
                 "cat",
                 " sat\r\non a cat",
                 false,
                 {"a cat", "the cat sat", "on a cat", "a catthe dog saton a cat",
                  "a catthe horse saton a cat", "a catthe bird saton a cat"},
                 {4, 5, 6}},
        CopyCase{"accented letters before the word",
                 "Ça coûte très ",
                 "cher",
                 ", hélas.",
                 false,
                 {"Ça coûte très cher, hélas.", "Ça coûte très dog, hélas.",
                  "Ça coûte très horse, hélas.", "Ça coûte très bird, hélas."},
                 {2, 3, 4}},
        CopyCase{"characters of two editor characters in the context",
                 kEmoji20 + " my ",
                 "cat",
                 " sat.",
                 false,
                 {kEmoji20 + " my cat sat.", kEmoji20 + " my dog sat.", kEmoji20 + " my horse sat.",
                  kEmoji20 + " my bird sat."},
                 {2, 3, 4}},
        CopyCase{"a context of many bytes is shortened to fit",
                 kCat20,
                 "cat",
                 kCat20,
                 false,
                 {kCat20 + "cat" + kCat20, kCat20 + "dog" + kCat20, kCat20 + "horse" + kCat20,
                  kCat20 + "bird" + kCat20},
                 {2, 3, 4}},
        CopyCase{"a marked word of 49 characters",
                 "The ",
                 kWord49,
                 " sat.",
                 false,
                 {"The " + kWord49 + " sat.", "The dog sat.", "The horse sat.", "The bird sat."},
                 {2, 3, 4}},
        CopyCase{"a marked word of 49 characters of three bytes",
                 "The ",
                 Repeat("猫", 49),
                 " sat.",
                 false,
                 {"The " + Repeat("猫", 49) + " sat.", "The dog sat.", "The horse sat.",
                  "The bird sat."},
                 {2, 3, 4}},
        CopyCase{"a line of 199 characters",
                 "",
                 "cat",
                 " " + kLine195,
                 false,
                 {"cat " + kLine195, "dog " + kLine195, "horse " + kLine195, "bird " + kLine195},
                 {2, 3, 4}}),
    ByDescription());

// Merges that end with a message before the dialog: the text and MergeDone stay.
struct RefusalCase {
  const char* what;
  std::string before, marked, after;
  // The full text of the box, compared exactly, so a change of wording in the program has to be
  // made here too.
  std::string message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class MergeRefusals : public Merge, public testing::WithParamInterface<RefusalCase> {};

TEST_P(MergeRefusals, ShowTheirMessageAndChangeNothing) {
  const RefusalCase& c = GetParam();
  const std::string text = c.before + c.marked + c.after;
  SetText(text);
  Mark(c.before, c.marked);
  RunMerge();  // no dialog is scripted: one that opened would fail the test
  EXPECT_EQ(Text(), text);
  // Still 0, so the next merge is a first merge and not a repeated one.
  EXPECT_EQ(Window().MergeDone, 0);
  // Comparing the text alone would let pass a merge that changed it and then put it back; the
  // modified flag tells the two apart.
  EXPECT_FALSE(Editor().IsModified());
  // ASSERT, not EXPECT, because the following lines read Boxes()[0], which does not exist when no
  // box was shown.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, c.message);
  EXPECT_EQ(Boxes()[0].caption, "");
  EXPECT_EQ(Boxes()[0].owner, &Window());
  EXPECT_EQ(Boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
}

// "cat", a blank and these 196 make 200 characters, one more than the longest accepted line.
const std::string kLine196 = std::string(196, 'x');

// Three of these go one step past a case accepted above: eleven lines against ten, 50 characters
// against 49, and 200 against 199. In the remaining one the mark takes in the line break, so it
// ends at the start of the next line.
INSTANTIATE_TEST_SUITE_P(
    Start, MergeRefusals,
    testing::Values(
        RefusalCase{"a mark that ends on the next line", "The ", "cat\r\n", "sat.",
                    "The Merge feature only works for text highlighted on the same line."},
        RefusalCase{"eleven lines", "", "cat", Numbered(1, 10, "\r\n"),
                    "The Merge feature is only intended for use with sentences or paragraphs of "
                    "10 lines or less.  Please try again with less text."},
        RefusalCase{"a marked word of 50 characters", "The ", std::string(50, 'w'), " sat.",
                    "The Merge feature only works for a marked word of 49 characters or less."},
        RefusalCase{"a line of 200 characters", "cat\r\n", "cat", " " + kLine196,
                    "The Merge feature only works for lines of 199 characters or less."}),
    ByDescription());

TEST_F(Merge, NothingMarkedEndsSilently) {
  SetText("The cat sat.");
  // Start and end are equal, so nothing is marked. Unlike the refusals above, this shows no box at
  // all.
  Select(4, 4);
  RunMerge();
  EXPECT_EQ(Text(), "The cat sat.");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Window().MergeDone, 0);
}

TEST_F(Merge, NoCategoryOfferedIsTold) {
  // The order of the rounds matters. The second one empties the category index, so the round for
  // Replace by Category must run first, while the index still has categories that lack "cat".
  for (const bool byCategory : {true, false}) {
    SCOPED_TRACE(byCategory ? "Replace by Category: the word is in no category"
                            : "an empty category index");
    // Otherwise the box of the first round would still be there in the second and the count would
    // be two.
    testhooks::ClearMessageBoxes();
    if (!byCategory) cats_.Categories({});
    // Set in both rounds, so the second runs with the option off and meets the empty index by the
    // ordinary way.
    Window().ReplaceByCat = byCategory ? 1 : 0;
    SetText("The cat sat.");
    Select(4, 7);
    RunMerge();
    EXPECT_EQ(Text(), "The cat sat.");
    EXPECT_EQ(Window().MergeDone, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Word not found in any category");
    EXPECT_EQ(Boxes()[0].caption, "");
    EXPECT_EQ(Boxes()[0].owner, &Window());
  }
}

TEST_F(Merge, ReplaceByCategoryOffersOnlyTheWordsCategories) {
  Window().ReplaceByCat = 1;
  SetText("A rug lay there.");
  Select(2, 5);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& d) {
    DialogDriver drv(d);
    EXPECT_EQ(drv.Items(ID_CATLISTBOX), std::vector<std::string>{"Furniture"});
    // Row 0 is Furniture here, since the list holds nothing else; kFurniture is its row in the
    // full list and would be wrong.
    drv.SelectItem(ID_CATLISTBOX, 0);
    drv.Click(ID_CATSOK);
  });
  RunMerge();
  ExpectCompleted();
  // The marked word belongs to the category itself and is not left out, so the first copy equals
  // the original sentence.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A rug lay there.", "A rug lay there.",
                                               "A sofa lay there."}));
}

TEST_F(Merge, CancelChangesNothing) {
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& d) {
    DialogDriver drv(d);
    // A category is chosen before Cancel, so the test shows that the choice is dropped and not
    // merely that there was none.
    drv.SelectItem(ID_CATLISTBOX, kPets);
    drv.Click(IDCANCEL);
  });
  RunMerge();
  EXPECT_EQ(Text(), "The cat sat.");
  EXPECT_EQ(Window().MergeDone, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Editor().IsModified());
}

TEST_F(Merge, ChosenWordDoesNotMatterOnlyTheCategory) {
  SetText("The cat sat.");
  Select(4, 7);
  testhooks::QueueDialogScript(DLG_CATEGORIES, [](TDialog& d) {
    DialogDriver drv(d);
    drv.SelectItem(ID_CATLISTBOX, kFurniture);
    // Picks the second word, after the category because the word list depends on it. If the choice
    // counted, "sofa" would come first or alone; the copies still begin with "rug".
    drv.SelectItem(ID_WORDLISTBOX, 1);
    drv.Click(ID_CATSOK);
  });
  RunMerge();
  ExpectCompleted();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"The cat sat.", "The rug sat.", "The sofa sat."}));
}

// Repeated merges on the copies of a first merge.
struct RepeatCase {
  const char* what;
  std::string text;
  std::string firstBefore, firstMarked;
  int firstCategory;
  // Measured in the original text, which is still right after the first merge because the first
  // sentence keeps its words.
  std::string secondBefore, secondMarked;
  int secondCategory;
  std::vector<std::string> lines;
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.what; }

class MergeRepeated : public Merge, public testing::WithParamInterface<RepeatCase> {};

TEST_P(MergeRepeated, FillsTheSameCopies) {
  const RepeatCase& c = GetParam();
  SetText(c.text);
  Mark(c.firstBefore, c.firstMarked);
  PickCategory(c.firstCategory);
  RunMerge();
  // Taken between the merges, so the last check can show that the second one neither moved a copy
  // nor added one.
  const std::vector<int> copies = Copies();
  Mark(c.secondBefore, c.secondMarked);
  PickCategory(c.secondCategory);
  RunMerge();
  ExpectCompleted();
  EXPECT_EQ(Lines(), c.lines);
  EXPECT_EQ(Copies(), copies);
}

// In "dog matter of the mat." the first "mat" lies inside "matter", which gives "rugter" and
// leaves the last word alone. When the word is no longer in the copies, the merge still completes
// without a message. With two copies and three words, "bird" is left over.
INSTANTIATE_TEST_SUITE_P(
    Second, MergeRepeated,
    testing::Values(RepeatCase{"the first occurrence is replaced, also inside a longer word",
                               "One matter of the mat.",
                               "",
                               "One",
                               kPets,
                               "One matter of the ",
                               "mat",
                               kFurniture,
                               {"One matter of the mat.", "dog rugter of the mat.",
                                "horse sofater of the mat.", "bird matter of the mat."}},
                    RepeatCase{"the search for the first occurrence is case-sensitive",
                               "One Mat of the mat.",
                               "",
                               "One",
                               kPets,
                               "One Mat of the ",
                               "mat",
                               kFurniture,
                               {"One Mat of the mat.", "dog Mat of the rug.",
                                "horse Mat of the sofa.", "bird Mat of the mat."}},
                    RepeatCase{"the word the first merge replaced is no longer found",
                               "The cat sat.",
                               "The ",
                               "cat",
                               kPets,
                               "The ",
                               "cat",
                               kFurniture,
                               {"The cat sat.", "The dog sat.", "The horse sat.", "The bird sat."}},
                    RepeatCase{"words beyond the number of copies are not used",
                               "The cat sat on the mat.",
                               "The ",
                               "cat",
                               kFurniture,
                               "The cat sat on the ",
                               "mat",
                               kPets,
                               {"The cat sat on the mat.", "The rug sat on the dog.",
                                "The sofa sat on the horse."}},
                    RepeatCase{"accented words inserted before the second word",
                               "Un café très noir.",
                               "Un ",
                               "café",
                               kPets,
                               "Un café très ",
                               "noir",
                               kFurniture,
                               {"Un café très noir.", "Un dog très rug.", "Un horse très sofa.",
                                "Un bird très noir."}}),
    ByDescription());

// Copies that would take the text past the editor's limit of 32,766 bytes: the Merge changes
// nothing (not even the copies that would fit), says so, and leaves nothing to undo.
TEST_F(Merge, CopiesPastTheEditorsLimitChangeNothing) {
  std::vector<std::string> words;
  for (int i = 0; i < 23; ++i) words.push_back("w" + std::to_string(i));
  // Replaces the two categories of SetUp, so row 0 is now "Many".
  cats_.Categories({{"Many", words}});
  // Ten lines of 190 characters: 23 copies of 1,900 bytes.
  std::string text;
  // The first line has 190 characters and the other nine 182, so with breaks the text takes 1,846
  // bytes. A copy joins the lines and takes about 1,830 with its own break. Sixteen copies would
  // fit below the limit and the seventeenth would not, so a merge that inserted until the space
  // ran out would be noticed.
  for (int n = 0; n < 10; ++n) text += (n == 0 ? "The cat " : "\r\n") + std::string(182, 'x');
  SetText(text);
  // Starts from a cleared flag, so a set one afterwards can come only from the merge.
  Editor().ClearModify();
  Select(4, 7);
  PickCategory(0);
  RunMerge();
  EXPECT_EQ(Text(), text);
  EXPECT_FALSE(Editor().IsModified());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The text would pass 32,766 bytes; nothing was inserted.");
  // If the merge had inserted copies and removed them again, an undo step could remain and this
  // would bring back changed text.
  Editor().Undo();
  EXPECT_EQ(Text(), text);
}

TEST_F(Merge, RepeatedMergeOnlyForTheFirstSentence) {
  FirstMergeOfTheCat();
  const std::string merged = Text();
  // The first copy begins at 25 and its "dog" four characters later. No dialog is scripted, since
  // the merge has to stop before it opens one.
  Select(29, 32);  // "dog" in the first copy
  RunMerge();
  EXPECT_EQ(Text(), merged);
  // The refusal does not end the series: MergeDone stays 1, so a word marked in the first sentence
  // can still repeat the merge.
  EXPECT_EQ(Window().MergeDone, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "To repeat the merge, select a word in the first sentence.");
  EXPECT_EQ(Boxes()[0].caption, "");
  EXPECT_EQ(Boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
}

// When the copies of the last merge are gone (the text was cleared, or replaced by a shorter
// one), Merge starts a new merge on the text as it stands, never replacing in the first
// sentence nor stopping without a word.
TEST_F(Merge, CopiesGoneStartsANewMerge) {
  for (const char* text : {"The cat sat on the mat.", "A big mat."}) {
    SCOPED_TRACE(text);
    // In the second round MergeDone is still 1 from the first, and the text set here has no
    // copies. This call therefore depends on the tested rule itself to make a first merge.
    FirstMergeOfTheCat();
    Editor().Clear();
    SetText(text);
    const std::string sentence = text;
    Mark(sentence.substr(0, sentence.find("mat")), "mat");
    PickCategory(kFurniture);
    RunMerge();
    ExpectCompleted();
    std::vector<std::string> expected{sentence};
    for (const char* word : {"rug", "sofa"}) {
      std::string copy = sentence;
      // replace changes copy and returns it, and push_back stores the result. Each word starts
      // from a fresh sentence, because "mat" is gone from a copy once it has been replaced.
      expected.push_back(copy.replace(copy.find("mat"), 3, word));
    }
    EXPECT_EQ(Lines(), expected);
    // The merge before had three copies, at 2, 3 and 4. The new list has two, so the old third
    // number must not show through.
    EXPECT_EQ(Copies(), (std::vector<int>{2, 3}));
    testhooks::ClearMessageBoxes();
  }
}

TEST_F(Merge, FileNewStartsANewMergeOpeningAFileDoesNot) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("story.txt").toStdString();
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file has bare line feeds, while Lines splits at "\r\n"; the check below thus also needs
  // the breaks to be converted on opening. Its lines look like the copies of the first merge
  // without the last one.
  f.write("The cat sat on the mat.\nThe dog sat on the mat.\nThe horse sat on the mat.\n");
  // Closed before the window opens the file, so that the buffered text has reached it.
  f.close();

  FirstMergeOfTheCat();
  // Opening replaces the text but keeps MergeDone and the copy lines, which now point at the lines
  // of the file.
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  Select(19, 22);
  PickCategory(kFurniture);
  RunMerge();  // still a repeated merge: no copies are added
  EXPECT_EQ(Lines(), (std::vector<std::string>{"The cat sat on the mat.", "The dog sat on the rug.",
                                               "The horse sat on the sofa.", ""}));

  // Queued before the command, because the question comes up while it runs.
  testhooks::QueueMessageBoxAnswer(IDNO);  // do not save the changed text
  Window().Command(CM_FILENEW);
  EXPECT_EQ(Window().MergeDone, 0);
  // Removes the record of the question about saving, which ExpectCompleted would take for a
  // message of the merge.
  testhooks::ClearMessageBoxes();
  SetText("The cat sat on the mat.");
  Select(19, 22);
  PickCategory(kFurniture);
  RunMerge();
  ExpectCompleted();
  // "cat" is back in both copies: they were made from the sentence and not filled in over older
  // ones.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"The cat sat on the mat.", "The cat sat on the rug.",
                                               "The cat sat on the sofa."}));
}

TEST_F(Merge, OneUndoTakesBackEachMerge) {
  FirstMergeOfTheCat();
  const std::string afterFirst = Text();
  Select(19, 22);
  PickCategory(kFurniture);
  RunMerge();
  // The second merge changed two copies, yet one undo restores both; the next takes back the three
  // inserted copies together.
  Editor().Undo();
  EXPECT_EQ(Text(), afterFirst);
  Editor().Undo();
  EXPECT_EQ(Text(), "The cat sat on the mat.");
}

}  // namespace
