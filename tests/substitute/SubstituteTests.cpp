// Substitute Highlighted Word, Find Word to Substitute and Replace by Category, run through
// the main window's command table with the Categories dialog operated by scripts.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "categories/Loaders.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/substitute/SubstituteFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using subtest::Choose;
using subtest::FixtureCatNames;
using subtest::Press;
using subtest::Script;

using Substitute = subtest::SubstituteTest;

unsigned RepByCatState(TTestWindow& w) {
  return GetMenuState(GetMenu(&w), CM_REPBYCAT, MF_BYCOMMAND);
}

// ---- Substitute Highlighted Word ----

struct SubCase {
  const char* what;
  std::string text;
  int start, end;        // the marked text
  bool byCategory;       // Replace by Category switched on
  Script user;           // the user in the dialog; none: the dialog must not open
  std::string lookedUp;  // SelText while the dialog runs
  std::pair<int, int> selectionInDialog;
  std::vector<std::string> offered;  // the categories the dialog lists
  std::string result;
  bool notFound = false;  // "Word not found in any category" is shown
};

void PrintTo(const SubCase& c, std::ostream* os) { *os << c.what; }

class SubHiWd : public Substitute, public testing::WithParamInterface<SubCase> {};

const std::string kLong = [] {
  std::string s = "x";
  for (int i = 0; i < 50; ++i) s += "é ";  // 151 bytes, 101 editor characters
  return s;
}();
// Its first 79 characters: "x" and 39 pairs, ending in a blank.
const std::string kLong79 = kLong.substr(0, 1 + 39 * 3);

const SubCase kSubCases[] = {
    {"the marked word and its blank",
     "The cat sat.",
     4,
     8,
     false,
     Choose(0, 1),
     "cat",
     {4, 7},
     FixtureCatNames(),
     "The dog sat."},
    {"a marked word without a blank",
     "The cat sat.",
     4,
     7,
     false,
     Choose(0, 2),
     "cat",
     {4, 7},
     FixtureCatNames(),
     "The tiger sat."},
    {"only one trailing blank goes, leading blanks stay",
     "a  cat  b",
     1,
     8,
     false,
     Choose(0, 1),
     "  cat ",
     {1, 7},
     FixtureCatNames(),
     "adog b"},
    {"text marked across lines is replaced whole",
     "one\r\ntwo three",
     0,
     8,
     false,
     Choose(1, 0),
     "one\r\ntwo",
     {0, 8},
     FixtureCatNames(),
     "red three"},
    {"nothing marked", "The cat sat.", 4, 4, false, nullptr, "", {}, {}, "The cat sat."},
    {"OK without a word",
     "The cat sat.",
     4,
     8,
     false,
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 0);
       d.Click(ID_CATSOK);
     },
     "cat",
     {4, 7},
     FixtureCatNames(),
     "The cat sat."},
    {"Cancel after choosing a word",
     "The cat sat.",
     4,
     8,
     false,
     [](DialogDriver& d) {
       d.SelectItem(ID_CATLISTBOX, 0);
       d.SelectItem(ID_WORDLISTBOX, 1);
       d.Click(2);
     },
     "cat",
     {4, 7},
     FixtureCatNames(),
     "The cat sat."},
    {"by category: only the categories listing the word",
     "The cat sat.",
     4,
     8,
     true,
     Choose(1, 1),
     "cat",
     {4, 7},
     {"ANIMALS", "PETS"},
     "The hamster sat."},
    {"by category: a word of no category",
     "The cat sat.",
     0,
     4,
     true,
     nullptr,
     "The",
     {},
     {},
     "The cat sat.",
     true},
    {"a long marked text: its first 79 characters are looked up, all of it is replaced",
     kLong + "end",
     0,
     101,
     false,
     Choose(0, 1),
     kLong79,
     {0, 100},
     FixtureCatNames(),
     "dog end"},
    {"a long marked text whose cut ends in a blank keeps its last character",
     kLong + "end",
     0,
     104,
     false,
     Choose(0, 1),
     kLong79,
     {0, 104},
     FixtureCatNames(),
     "dog"},
};

TEST_P(SubHiWd, ReplacesTheMarkedText) {
  const SubCase& c = GetParam();
  SetText(c.text);
  if (c.byCategory) Window().Command(CM_REPBYCAT);
  Select(c.start, c.end);
  if (c.user) {
    InDialog([&](DialogDriver& d) {
      EXPECT_EQ(std::string(Window().SelText), c.lookedUp);
      EXPECT_EQ(Selection(), c.selectionInDialog);
      EXPECT_EQ(d.Items(ID_CATLISTBOX), c.offered);
      c.user(d);
    });
  }
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(Text(), c.result);
  if (c.notFound) {
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Word not found in any category");
    EXPECT_EQ(Boxes()[0].caption, "");
    EXPECT_EQ(Boxes()[0].owner, &Window());
    EXPECT_EQ(Boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
  } else {
    EXPECT_TRUE(Boxes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SubHiWd, testing::ValuesIn(kSubCases), ByDescription());

TEST_F(Substitute, SubstitutionIsOneUndoStepAndLeavesTheCaretAfterTheWord) {
  SetText("The cat sat.");
  Select(4, 8);
  InDialog(Choose(0, 2));
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(Text(), "The tiger sat.");
  EXPECT_EQ(Selection(), std::make_pair(9, 9));
  Editor().Undo();
  EXPECT_EQ(Text(), "The cat sat.");
}

TEST_F(Substitute, DoubleClickChoosesTheWord) {
  SetText("blue sky");
  Select(0, 4);
  InDialog([](DialogDriver& d) {
    d.SelectItem(ID_CATLISTBOX, 1);
    d.DoubleClickItem(ID_WORDLISTBOX, 3);
  });
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(Text(), "noir sky");
}

// ---- Replace by Category ----

TEST_F(Substitute, ReplaceByCategoryFlipsTheCheckMarkAndTheSwitch) {
  EXPECT_EQ(RepByCatState(Window()), 0u);
  EXPECT_EQ(Window().ReplaceByCat, 0);
  Window().Command(CM_REPBYCAT);
  EXPECT_EQ(RepByCatState(Window()), MF_CHECKED);
  EXPECT_EQ(Window().ReplaceByCat, 1);
  Window().Command(CM_REPBYCAT);
  EXPECT_EQ(RepByCatState(Window()), 0u);
  EXPECT_EQ(Window().ReplaceByCat, 0);
}

// ---- Whole Word Matches ----

TEST_F(Substitute, WholeWordMatchesIsACheckItemOffAtStart) {
  auto state = [this] { return GetMenuState(GetMenu(&Window()), CM_WHOLEWORD, MF_BYCOMMAND); };
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(Window().WholeWordMatches, 0);
  Window().Command(CM_WHOLEWORD);
  EXPECT_EQ(state(), MF_CHECKED);
  EXPECT_EQ(Window().WholeWordMatches, 1);
  Window().Command(CM_WHOLEWORD);
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(Window().WholeWordMatches, 0);
}

// The three commands that look a word up, each over the same directory with the setting off
// (the four-character match) and on (the categories whose words include the word).
enum class Lookup { SubHiWd, FindWord, Merge };

struct WholeWordCase {
  const char* what;
  std::string word;
  std::vector<std::string> off, on;  // the categories offered; none: nothing is offered
};

const WholeWordCase kWholeWordCases[] = {
    {"the word and longer words", "pear", {"FRUIT", "TREES", "PEARS"}, {"FRUIT"}},
    {"capitals", "PEARL", {"FRUIT", "TREES", "PEARS"}, {"TREES"}},
    {"a word no category holds", "pearls", {"FRUIT", "TREES", "PEARS"}, {}},
    {"a short word", "pea", {}, {}},
    {"an index entry whose category lacks the word", "plum", {"FRUIT"}, {}},
};

class WholeWord : public Substitute, public testing::WithParamInterface<Lookup> {};

TEST_P(WholeWord, KeepsOnlyTheCategoriesThatHoldTheWord) {
  CategoryDir dir;
  dir.Categories(
      {{"FRUIT", {"pear", "apple"}}, {"TREES", {"pearl", "oak"}}, {"PEARS", {"pears", "bosc"}}});
  // The index also lists "plum" for FRUIT, which does not hold it.
  QFile index(QString::fromStdString(dir.Path() + "/WORD.NDX"));
  ASSERT_TRUE(index.open(QIODevice::Append));
  index.write("plum@FRUIT.CAT|");
  index.close();
  dir.Use();
  if (GetParam() != Lookup::FindWord) Window().Command(CM_REPBYCAT);
  for (const bool whole : {false, true}) {
    if (Window().WholeWordMatches != (whole ? 1 : 0)) Window().Command(CM_WHOLEWORD);
    for (const WholeWordCase& c : kWholeWordCases) {
      SCOPED_TRACE(std::string(c.what) + (whole ? ", on" : ", off"));
      const std::vector<std::string>& want = whole ? c.on : c.off;
      SetText(c.word + " x");
      Select(0, static_cast<int>(c.word.size()));
      std::vector<std::string> shown;
      if (!want.empty())
        InDialog([&](DialogDriver& d) {
          shown = d.Items(ID_CATLISTBOX);
          d.Click(IDCANCEL);
        });
      testhooks::ClearMessageBoxes();
      Window().Command(GetParam() == Lookup::SubHiWd    ? CM_SUBHIWD
                       : GetParam() == Lookup::FindWord ? CM_FINDWDTOSUB
                                                        : CM_MERGE);
      EXPECT_EQ(shown, want);
      // Nothing offered is told (Find Word passes the word over and tells it at the end).
      EXPECT_EQ(Boxes().size(), want.empty() ? 1u : 0u);
      EXPECT_EQ(Text(), c.word + " x");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, WholeWord,
                         testing::Values(Lookup::SubHiWd, Lookup::FindWord, Lookup::Merge),
                         [](const testing::TestParamInfo<Lookup>& p) {
                           return p.param == Lookup::SubHiWd    ? std::string("Substitute")
                                  : p.param == Lookup::FindWord ? std::string("FindWord")
                                                                : std::string("Merge");
                         });

// ---- Find Word to Substitute ----

// What the scan showed the user: the word looked up and the editor's selection, per dialog.
struct Offer {
  std::string word;
  std::string selected;
  std::pair<int, int> selection;
  bool operator==(const Offer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Offer& o) {
  return os << "{" << o.word << ", \"" << o.selected << "\", " << o.selection.first << "-"
            << o.selection.second << "}";
}

class FindWord : public Substitute {
 protected:
  // The next dialog records its offer, then the user acts.
  void Expect(Script user) {
    InDialog([this, user](DialogDriver& d) {
      offers_.push_back({Window().SelText, SelectedText(), Selection()});
      user(d);
    });
  }
  // The next dialog records its offer; OK without a word; then "Continue Search?" gets Yes.
  void ExpectAndGoOn() {
    Expect(Press(ID_CATSOK));
    testhooks::QueueMessageBoxAnswer(IDYES);
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> w;
    for (const Offer& o : offers_) w.push_back(o.word);
    return w;
  }
  void ExpectContinueBoxes(size_t n) {
    ASSERT_EQ(Boxes().size(), n);
    for (const auto& box : Boxes()) {
      EXPECT_EQ(box.text, "Continue Search?");
      EXPECT_EQ(box.caption, "");
      EXPECT_EQ(box.owner, &Window());
      EXPECT_EQ(box.style, MB_YESNO);
    }
  }
  std::vector<Offer> offers_;
};

struct ScanCase {
  const char* what;
  std::string text;
  std::vector<Offer> offered;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }

class FindWordScan : public FindWord, public testing::WithParamInterface<ScanCase> {};

const std::string kLongLine = [] {
  std::string s;
  for (int i = 0; i < 50; ++i) s += "été ";  // 200 editor characters, 300 bytes
  return s;
}();

const ScanCase kScans[] = {
    {"the seven delimiters end words",
     "red, green;blue",
     {{"red", "red", {0, 3}}, {"green", "green", {5, 10}}, {"blue", "blue", {11, 15}}}},
    {"colons, full stops and blanks",
     "red:green.  blue:",
     {{"red", "red", {0, 3}}, {"green", "green", {4, 9}}, {"blue", "blue", {12, 16}}}},
    {"a hyphen belongs to the word", "well-known", {{"well-known", "well-known", {0, 10}}}},
    {"a tab belongs to the word", "red\tblue", {}},
    {"one-character lines; empty lines are passed over",
     "\r\na\r\n\r\nb\r\n",
     {{"a", "a", {2, 3}}, {"b", "b", {7, 8}}}},
    {"words of no category are passed over", "The sun rose.", {}},
    {"an empty text", "", {}},
    {"accented letters before the word",
     "Déjà, le thé noir.",
     {{"thé", "thé", {9, 12}}, {"noir", "noir", {13, 17}}}},
    {"a word longer than nineteen characters is passed over",
     "superbsuperbsuperbsuperb cat",
     {{"cat", "cat", {25, 28}}}},
    {"a line longer than 199 bytes is scanned whole",
     kLongLine + "cat\r\nsat",
     {{"cat", "cat", {200, 203}}, {"sat", "sat", {205, 208}}}},
};

TEST_P(FindWordScan, ExaminesEachWord) {
  const ScanCase& c = GetParam();
  SetText(c.text);
  for (size_t i = 0; i < c.offered.size(); ++i) ExpectAndGoOn();
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(offers_, c.offered);
  if (c.offered.empty()) {
    // A scan that finds nothing says so.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "No word of the text is in a category of " + cats_.Path() + ".");
    EXPECT_EQ(Boxes()[0].caption, "");
    EXPECT_EQ(Boxes()[0].owner, &Window());
    EXPECT_EQ(Boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
  } else {
    ExpectContinueBoxes(c.offered.size());
  }
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, FindWordScan, testing::ValuesIn(kScans), ByDescription());

TEST_F(FindWord, GoesOnAfterTheInsertedWord) {
  SetText("The cat sat.");
  Expect(Choose(0, 2));  // cat: ANIMALS, PETS
  testhooks::QueueMessageBoxAnswer(IDYES);
  ExpectAndGoOn();
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Text(), "The tiger sat.");
  ASSERT_EQ(Words(), (std::vector<std::string>{"cat", "sat"}));
  EXPECT_EQ(offers_[1].selection, std::make_pair(10, 13));
  ExpectContinueBoxes(2);
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  Editor().Undo();
  EXPECT_EQ(Text(), "The cat sat.");
}

TEST_F(FindWord, GoesOnAfterAShorterInsertedWord) {
  SetText("tiger sat");
  Expect(Choose(0, 0));  // tiger -> cat
  testhooks::QueueMessageBoxAnswer(IDYES);
  ExpectAndGoOn();
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Text(), "cat sat");
  ASSERT_EQ(Words(), (std::vector<std::string>{"tiger", "sat"}));
  EXPECT_EQ(offers_[1].selection, std::make_pair(4, 7));
}

TEST_F(FindWord, ReplacesInAccentedAndLongLines) {
  const std::string text = "Déjà, le thé noir.\r\n" + kLongLine + "cat sat";
  SetText(text);
  Expect(Choose(0, 1));  // thé -> café
  testhooks::QueueMessageBoxAnswer(IDYES);
  Expect(Choose(0, 4));  // noir -> blanc
  testhooks::QueueMessageBoxAnswer(IDYES);
  Expect(Choose(0, 2));  // cat -> tiger
  testhooks::QueueMessageBoxAnswer(IDYES);
  ExpectAndGoOn();  // sat, behind the inserted word
  Window().Command(CM_FINDWDTOSUB);
  ASSERT_EQ(Words(), (std::vector<std::string>{"thé", "noir", "cat", "sat"}));
  EXPECT_EQ(offers_[1].selection, std::make_pair(14, 18));
  EXPECT_EQ(offers_[3].selected, "sat");
  EXPECT_EQ(Text(), "Déjà, le café blanc.\r\n" + kLongLine + "tiger sat");
}

TEST_F(FindWord, CancelSkipsTheWordWithoutTheQuestion) {
  SetText("cat sat red");
  Expect(Press(2));
  ExpectAndGoOn();
  ExpectAndGoOn();
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Words(), (std::vector<std::string>{"cat", "sat", "red"}));
  ExpectContinueBoxes(2);
  EXPECT_EQ(Text(), "cat sat red");
}

TEST_F(FindWord, NoEndsTheScanWithTheCaretAtTheStart) {
  SetText("red green blue");
  Expect(Choose(0, 2));  // red -> blue
  testhooks::QueueMessageBoxAnswer(IDNO);
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Words(), std::vector<std::string>{"red"});
  ExpectContinueBoxes(1);
  EXPECT_EQ(Text(), "blue green blue");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

// The user sees the word the dialog offers categories for: it is scrolled into view, the
// dialog does not cover it, and the caption names it.
TEST_F(FindWord, TheOfferedWordIsInViewBesideTheDialog) {
  auto* edit = qobject_cast<QPlainTextEdit*>(Editor().Widget());
  ASSERT_NE(edit, nullptr);
  struct Case {
    const char* what;
    std::string before;  // the text before the one word of a category
  };
  std::string far;
  for (int i = 0; i < 200; ++i) far += "line\r\n";
  const Case cases[] = {
      {"a word where the dialog would stand", "\r\n\r\n   "},
      {"a word far down the text", far},
      {"a word far to the right", std::string(150, '-') + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testhooks::SetTestMode(true);
    SetText(c.before + "tiger");
    Select(0, 0);
    InDialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Control(ID_CATLISTBOX)->window()->windowTitle().toStdString(),
                "Categories - tiger");
      QTextCursor from = edit->textCursor();
      from.setPosition(from.selectionStart());
      QRect word = edit->cursorRect(from).united(edit->cursorRect(edit->textCursor()));
      EXPECT_TRUE(edit->viewport()->rect().contains(word));
      word.moveTopLeft(edit->viewport()->mapToGlobal(word.topLeft()));
      EXPECT_FALSE(d.Control(ID_CATLISTBOX)->window()->frameGeometry().intersects(word));
      d.Click(2);
    });
    Window().Command(CM_FINDWDTOSUB);
    EXPECT_EQ(testhooks::DialogFaults(), 0);
  }
}

// A word of 19 characters is looked up whatever bytes they take; one of 20 is passed over.
TEST_F(FindWord, LooksUpWordsOfNineteenCharacters) {
  std::string nineteen, twenty;
  for (int i = 0; i < 19; ++i) nineteen += "é";
  twenty = nineteen + "é";
  cats_.Categories({{"ACCENTS", {nineteen, twenty}}});
  SetText(twenty + " " + nineteen);
  ExpectAndGoOn();
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Words(), std::vector<std::string>{nineteen});
  ExpectContinueBoxes(1);
}

TEST_F(FindWord, LooksUpByWordIndexWhateverTheSwitch) {
  SetText("cat");
  Expect([](DialogDriver& d) {
    EXPECT_EQ(d.Items(ID_CATLISTBOX), (std::vector<std::string>{"ANIMALS", "PETS"}));
    d.Click(ID_CATSOK);
  });
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Window().ReplaceByCat, 0);
  ExpectContinueBoxes(1);
}

// ---- A failed word index lookup ----

// The categories of an earlier command stay in CatArray; a lookup that fails must not offer
// them, and a scan must not repeat the failure for every word.
// A directory named relative to the current directory is found once for the words the pass
// looks up between two offers, and again after an offer: while the dialog was open, a
// directory that the name now means first ("CATS" as written, before "cats" of another case)
// came to be, and the next word is looked up there.
TEST_F(FindWord, FindsANamedDirectoryAgainAfterAnOffer) {
  QTemporaryDir cwd;
  ASSERT_TRUE(cwd.isValid());
  const std::string root = cwd.path().toStdString();
  const auto write = [&root](const std::string& name, const std::string& bytes) {
    QDir().mkpath(QString::fromStdString(root + "/" + name.substr(0, name.rfind('/'))));
    QFile f(QString::fromStdString(root + "/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  write("cats/WORD.NDX", "cat@ONE.CAT|red@ONE.CAT|blue@ONE.CAT|");
  write("cats/ONE.CAT", "ONE|dog|");
  const std::string before = QDir::currentPath().toStdString();
  ASSERT_TRUE(QDir::setCurrent(cwd.path()));
  std::strcpy(Directory, "CATS");
  SetText("cat sat red blue");
  std::vector<std::vector<std::string>> listed;
  for (int i = 0; i < 3; ++i) {
    Expect([&](DialogDriver& d) {
      listed.push_back(d.Items(ID_CATLISTBOX));
      if (listed.size() == 1) {
        write("CATS/WORD.NDX", "red@TWO.CAT|blue@TWO.CAT|");
        write("CATS/TWO.CAT", "TWO|green|");
      }
      d.Click(ID_CATSOK);
    });
    testhooks::QueueMessageBoxAnswer(IDYES);
  }
  Window().Command(CM_FINDWDTOSUB);
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(before)));
  EXPECT_EQ(Words(), (std::vector<std::string>{"cat", "red", "blue"}));
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"ONE"}, {"TWO"}, {"TWO"}}));
}

class FailedLookup : public FindWord {
 protected:
  void SetUp() override {
    FindWord::SetUp();
    LoadAllCats();  // the list an earlier Substitute Highlighted Word left
    ASSERT_NE(CatArray[0][0], '\0');
  }
  void RemoveWordIndex() {
    ASSERT_TRUE(QFile::remove(QString::fromStdString(cats_.Path() + "/WORD.NDX")));
  }
  void ExpectOneBox(const std::string& text) {
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text);
    EXPECT_EQ(testhooks::DialogFaults(), 0);
  }
};

TEST_F(FailedLookup, MissingWordIndexEndsTheScanAfterOneMessage) {
  RemoveWordIndex();
  SetText("cat sat red\r\nblue");
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_TRUE(offers_.empty());
  ExpectOneBox("Couldn't Open File.  No such file or directory");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

// A category file that cannot be opened is told for each word whose lookup reaches it; the
// categories found before it are offered, and the scan goes on with the next word.
TEST_F(FailedLookup, MissingMatchingCategoryFileKeepsTheMatchesAndTheScanGoesOn) {
  cats_.File("WORD.NDX", "sat@GONE.CAT|red@COLOURS.CAT|red@GONE.CAT|blue@COLOURS.CAT|");
  SetText("sat red blue");
  std::vector<std::vector<std::string>> listed;
  // The boxes are answered in turn: the two warnings, then "Continue Search?" twice.
  for (const int answer : {IDOK, IDOK, IDYES, IDYES}) testhooks::QueueMessageBoxAnswer(answer);
  for (int i = 0; i < 2; ++i)
    Expect([&listed](DialogDriver& d) {
      listed.push_back(d.Items(ID_CATLISTBOX));
      d.Click(ID_CATSOK);
    });
  Window().Command(CM_FINDWDTOSUB);
  EXPECT_EQ(Words(), (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{"COLOURS"}, {"COLOURS"}}));
  std::vector<std::string> texts;
  for (const auto& box : Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Couldn't Open File. No such file or directory",
                                             "Couldn't Open File. No such file or directory",
                                             "Continue Search?", "Continue Search?"}));
  EXPECT_EQ(testhooks::DialogFaults(), 0);
}

// Substitute Highlighted Word with Replace by Category offers the categories found before a
// category file that cannot be opened.
TEST_F(FailedLookup, SubstituteByCategoryOffersTheMatchesBeforeAMissingFile) {
  cats_.File("WORD.NDX", "cat@PETS.CAT|cat@GONE.CAT|cat@ANIMALS.CAT|");
  SetText("The cat sat.");
  Window().Command(CM_REPBYCAT);
  Select(4, 7);
  std::vector<std::string> listed;
  InDialog([&listed](DialogDriver& d) {
    listed = d.Items(ID_CATLISTBOX);
    d.SelectItem(ID_CATLISTBOX, 0);
    d.SelectItem(ID_WORDLISTBOX, 1);
    d.Click(ID_CATSOK);
  });
  Window().Command(CM_SUBHIWD);
  EXPECT_EQ(listed, std::vector<std::string>{"PETS"});
  ExpectOneBox("Couldn't Open File. No such file or directory");
  EXPECT_EQ(Text(), "The hamster sat.");
}

TEST_F(FailedLookup, SubstituteByCategoryOffersNothingAfterTheMessage) {
  RemoveWordIndex();
  SetText("The cat sat.");
  Window().Command(CM_REPBYCAT);
  Select(4, 7);
  Window().Command(CM_SUBHIWD);
  ExpectOneBox("Couldn't Open File.  No such file or directory");
  EXPECT_EQ(Text(), "The cat sat.");
}

}  // namespace
