// The three loaders on directories written byte for byte: what each offers, which messages
// it shows, and that every path closes what it opened.
#include <cstring>
#include <filesystem>
#include <tuple>
#include <ostream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "categories/CategoryReader.h"
#include "categories/Loaders.h"
#include "tests/categories/CatFixture.h"

using cattest::CatDirTest;
using CategoryDirectory = CatDirTest;
using Strings = std::vector<std::string>;
using Files = std::map<std::string, std::string>;
using namespace std::string_literals;

namespace {

struct Box {
  std::string text;
  std::string caption;  // the file name; the test puts the directory in front
};

// --- LoadAllCats -------------------------------------------------------------------------

struct IndexCase {
  const char* what;
  std::string index;
  Files files;  // beside the three category files
  Strings offered;
  std::vector<Box> boxes;
};

const std::vector<IndexCase>& IndexCases() {
  static const std::vector<IndexCase> cases = {
      {"three entries", "FRUIT|TREES|SEA_BIRD|", {}, {"FRUIT", "TREES", "SEA BIRDS"}, {}},
      {"empty index", "", {}, {}, {}},
      {"index beginning with a bar", "|FRUIT|TREES|", {}, {}, {}},
      {"last entry without its bar", "FRUIT|TREES", {}, {"FRUIT", "TREES"}, {}},
      {"line break after the last bar",
       "FRUIT|TREES|\r\n",
       {},
       {"FRUIT", "TREES"},
       {{"Couldn't Open Category File!", "\n.CAT"}}},
      {"two bars end the index", "FRUIT||TREES|", {}, {"FRUIT"}, {}},
      {"0xFF separates entries", "FRUIT\xFFTREES|", {}, {"FRUIT", "TREES"}, {}},
      {"0x1A ends the file", "FRUIT|\x1ATREES|", {}, {"FRUIT"}, {}},
      {"carriage returns are skipped", "FR\rUIT|\rTREES\r|", {}, {"FRUIT", "TREES"}, {}},
      {"0x00 cuts an entry", "FRUIT\0XYZ|TREES|"s, {}, {"FRUIT", "TREES"}, {}},
      {"names match regardless of case", "fruit|Trees|", {}, {"FRUIT", "TREES"}, {}},
      {"a missing file stops the load",
       "FRUIT|NOPE|TREES|",
       {},
       {"FRUIT"},
       {{"Couldn't Open Category File!", "NOPE.CAT"}}},
      {"display name ends at 0xFF",
       "ODD|",
       {{"ODD.CAT",
         "OD\xFF"
         "D|x|"}},
       {"OD"},
       {}},
      {"display name without a bar is the whole file",
       "ODD|",
       {{"ODD.CAT", "ODD\nwords"}},
       {"ODD\nwords"},
       {}},
      {"0x00 cuts a display name", "ODD|", {{"ODD.CAT", "OD\0D|x|"s}}, {"OD"}, {}},
      {"display name of 39 bytes",
       "LONG|",
       {{"LONG.CAT", std::string(39, 'n') + "|x|"}},
       {std::string(39, 'n')},
       {}},
      {"display name of 45 bytes is cut to 39",
       "LONG|TREES|",
       {{"LONG.CAT", std::string(45, 'n') + "|x|"}},
       {std::string(39, 'n'), "TREES"},
       {}},
      {"cut never splits a UTF-8 character",
       "LONG|",
       {{"LONG.CAT", std::string(38, 'n') + "\xC3\xA9|x|"}},
       {std::string(38, 'n')},
       {}},
      {"a directory is not a category file",
       "SUB|TREES|",
       {{"SUB.CAT/x", ""}},
       {},
       {{"Couldn't Open Category File! (Is a directory)", "SUB.CAT"}}},
  };
  return cases;
}

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.what; }

class CategoryIndex : public CatDirTest, public testing::WithParamInterface<IndexCase> {};

TEST_P(CategoryIndex, LoadAllCats) {
  const IndexCase& c = GetParam();
  WriteThreeCategories();
  Write("CATEGORY.NDX", c.index);
  WriteAll(c.files);
  std::strcpy(CatArray[0], "stale");
  const int fds = cattest::OpenFds();

  LoadAllCats();

  EXPECT_EQ(Offered(), c.offered);
  ExpectBoxes(c.boxes);
  EXPECT_EQ(cattest::OpenFds(), fds);
}

INSTANTIATE_TEST_SUITE_P(Loader, CategoryIndex, testing::ValuesIn(IndexCases()),
                         cattest::CaseName<testing::TestParamInfo<IndexCase>>);

TEST_F(CategoryDirectory, MissingIndexEmptiesTheList) {
  std::strcpy(CatArray[0], "stale");
  LoadAllCats();
  EXPECT_EQ(Offered(), Strings{});
  ASSERT_EQ(Captions(), Strings{ShownPath("CATEGORY.NDX")});
  EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Couldn't Open Category Index!");
}

TEST_F(CategoryDirectory, EmptyDisplayNameHidesTheRestButTheyAreLoaded) {
  WriteThreeCategories();
  Write("CATEGORY.NDX", "FRUIT|BLANK|TREES|");
  Write("BLANK.CAT", "|a|b|");
  LoadAllCats();
  EXPECT_EQ(Offered(), Strings{"FRUIT"});
  EXPECT_STREQ(CatArray[2], "TREES");
}

TEST_F(CategoryDirectory, IndexStopsAfter500Categories) {
  std::string index;
  for (int i = 0; i < 500; ++i) {
    const std::string name = "C" + std::to_string(i);
    index += name + "|";
    Write(name + ".CAT", name + "|w|");
  }
  index += "MISSING|";  // never reached: no message
  Write("CATEGORY.NDX", index);
  LoadAllCats();
  const Strings offered = Offered();
  ASSERT_EQ(offered.size(), 500u);
  EXPECT_EQ(offered.back(), "C499");
  EXPECT_TRUE(testhooks::MessageBoxes().empty());
}

// Entries of up to 127 bytes are kept whole; a path of more than 131 bytes is not opened and
// is reported as a file that cannot be opened, with the path cut to 131 bytes as caption.
TEST_F(CategoryDirectory, OverlongEntriesAndPathsAreReportedNotOpened) {
  const int room = kCatPathMax - static_cast<int>(std::strlen(Directory)) - 5;  // "\" ".CAT"
  ASSERT_GT(room, 8);
  const std::string fits(room, 'A'), over(room + 1, 'B');
  Write(fits + ".CAT", "FITS|x|");
  Write(over + ".CAT", "OVER|x|");

  struct {
    std::string index;
    Strings offered;
    bool reported;
  } cases[] = {
      {fits + "|", {"FITS"}, false},
      {fits + "|" + over + "|" + fits + "|", {"FITS"}, true},
      {std::string(300, 'C') + "|", {}, true},  // past the 127 of an entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index.substr(0, 20));
    testhooks::ClearMessageBoxes();
    Write("CATEGORY.NDX", c.index);
    LoadAllCats();
    EXPECT_EQ(Offered(), c.offered);
    ASSERT_EQ(testhooks::MessageBoxes().size(), c.reported ? 1u : 0u);
    if (c.reported) {
      const auto& box = testhooks::MessageBoxes()[0];
      EXPECT_EQ(box.text, "Couldn't Open Category File!");
      EXPECT_EQ(box.caption.size(), static_cast<size_t>(kCatPathMax));
      EXPECT_EQ(box.caption.rfind(ShownPath(""), 0), 0u);
    }
  }
}

TEST_F(CategoryDirectory, EmptyDirectoryLooksInTheRoot) {
  Directory[0] = '\0';
  LoadAllCats();
  EXPECT_EQ(Captions(), Strings{"/CATEGORY.NDX"});
}

TEST_F(CategoryDirectory, NothingIsCached) {
  WriteThreeCategories();
  LoadAllCats();
  EXPECT_EQ(Offered().size(), 3u);
  Write("FRUIT.CAT", "FRUITS AND NUTS|a|");
  LoadAllCats();
  EXPECT_EQ(Offered().front(), "FRUITS AND NUTS");
}

// The files are read in blocks of a few kilobytes: a field, a carriage return or a 0x1A that
// falls on the border between two blocks reads as anywhere else.
TEST_F(CategoryDirectory, FieldsAcrossReadBlocks) {
  Write("B.CAT", "B|w|");
  for (int shift = 0; shift < 24; ++shift) {
    SCOPED_TRACE(shift);
    const std::string pad(4080 + shift, 'n');
    Write("SEA_BIRD.CAT", pad + "|ab\rc|" + std::string(40, 'x') +
                              "|d|\x1A"
                              "e|");
    char name[kSwapSize] = "SEA BIRDS";
    WordList words;
    GetWordsFromCat(name, words, Directory);
    EXPECT_EQ(Words(words), (Strings{"abc", std::string(32, 'x'), "d"}));

    Write("WORD.NDX", pad + "@A.CAT|pe\rar@B.CAT|" + "pear@B.CAT\x1A|pear@B.CAT|");
    LoadMatchingCats("pear");
    EXPECT_EQ(Offered(), (Strings{"B", "B"}));
  }
  EXPECT_TRUE(testhooks::MessageBoxes().empty());
}

// --- Unsafe names in the indexes -----------------------------------------------------------

// A name from an index that leads out of the category directory is refused as a missing file,
// even though the file it names exists.
TEST_F(CategoryDirectory, UnsafeNamesAreNotOpened) {
  WriteThreeCategories();
  Write("../OUT.CAT", "OUTSIDE|secret|");
  Write("sub/IN.CAT", "INSIDE|x|");
  Write("...CAT", "DOTS|x|");
  for (const std::string name : {"../OUT", "sub/IN", "sub\\IN", ".."}) {
    SCOPED_TRACE(name);
    testhooks::ClearMessageBoxes();
    Write("CATEGORY.NDX", "FRUIT|" + name + "|TREES|");
    LoadAllCats();
    EXPECT_EQ(Offered(), Strings{"FRUIT"});
    EXPECT_EQ(Captions(), Strings{ShownPath(name + ".CAT")});

    testhooks::ClearMessageBoxes();
    const std::string file = name == ".." ? name : name + ".CAT";
    Write("WORD.NDX", "pear@FRUIT.CAT|pear@" + file + "|pear@TREES.CAT|");
    LoadMatchingCats("pear");
    EXPECT_EQ(Offered(), Strings{"FRUIT"});
    ASSERT_EQ(Captions(), Strings{ShownPath(file)});
    EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Couldn't Open File. No such file or directory");
  }
}

// --- GetMatchingCats -------------------------------------------------------------------------

struct MatchCase {
  const char* what;
  std::string wordIndex;
  const char* selText;
  Strings offered;
  std::vector<Box> boxes;
};

const std::vector<MatchCase>& MatchCases() {
  static const std::string threeCategories = cattest::ThreeCategoryFiles().at("WORD.NDX");
  static const std::string keys = "pear@A.CAT|PEARL@B.CAT|pears@C.CAT|pea@D.CAT|cat@E.CAT|";
  static const std::vector<MatchCase> cases = {
      {"Pears in two categories", threeCategories, "Pears", {"FRUIT", "TREES"}, {}},
      {"gulls in one category", threeCategories, "gulls", {"SEA BIRDS"}, {}},
      {"pea, the start of a word, in none", threeCategories, "pea", {}, {}},
      {"first four letters regardless of case", keys, "Pears", {"A", "B", "C"}, {}},
      {"a short word ends where the key ends", keys, "pea", {"D"}, {}},
      {"cat matches CAT only", keys + "CAT@F.CAT|cats@G.CAT|", "cat", {"E", "F"}, {}},
      {"only letters fold", "[ab@A.CAT|{ab@B.CAT|", "{ab", {"B"}, {}},
      {"empty word matches only an empty key", "pear@A.CAT|@B.CAT|", "", {"B"}, {}},
      {"duplicates are listed each time", "pear@A.CAT|pearl@A.CAT|", "pear", {"A", "A"}, {}},
      {"0xFF in a key ends the index",
       "pe\xFF"
       "ar@A.CAT|pear@B.CAT|",
       "pear",
       {},
       {}},
      {"0xFF ends a matched file name", "pear@A.CAT\xFFpear@B.CAT|", "pear", {"A", "B"}, {}},
      {"0x1A ends the index", "pear@A.CAT|\x1Apear@B.CAT|", "pear", {"A"}, {}},
      {"carriage returns are skipped", "pe\rar@A.C\rAT|\r\npear@B.CAT|", "pear", {"A"}, {}},
      {"last file name without its bar counts", "oak@B.CAT|pear@A.CAT", "pear", {"A"}, {}},
      {"key at the end of the file", "pear@A.CAT|pear", "pear", {"A"}, {}},
      {"a missing file stops the lookup; the matches before it stay",
       "pear@A.CAT|pear@NOPE.CAT|pear@B.CAT|",
       "pear",
       {"A"},
       {{"Couldn't Open File. No such file or directory", "NOPE.CAT"}}},
      {"a long key is read to its @",
       std::string(200, 'p') + "@A.CAT|pear@B.CAT|",
       "ppppq",
       {"A"},
       {}},
      {"a file name is cut to 39 bytes",
       "pear@" + std::string(50, 'F') + "|pear@B.CAT|",
       "pear",
       {},
       {{"Couldn't Open File. No such file or directory", std::string(39, 'F')}}},
  };
  return cases;
}

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.what; }

class CategoryWordIndex : public CatDirTest, public testing::WithParamInterface<MatchCase> {};

TEST_P(CategoryWordIndex, GetMatchingCats) {
  const MatchCase& c = GetParam();
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
    Write(std::string(name) + ".CAT", std::string(name) + "|w|");
  WriteThreeCategories();
  Write("WORD.NDX", c.wordIndex);
  std::strcpy(CatArray[0], "stale");
  const int fds = cattest::OpenFds();

  const bool read = LoadMatchingCats(c.selText);

  EXPECT_EQ(Offered(), c.offered);
  // Only a word index that cannot be opened fails the lookup (its own test, below).
  EXPECT_TRUE(read);
  ExpectBoxes(c.boxes);
  EXPECT_EQ(cattest::OpenFds(), fds);
}

INSTANTIATE_TEST_SUITE_P(Loader, CategoryWordIndex, testing::ValuesIn(MatchCases()),
                         cattest::CaseName<testing::TestParamInfo<MatchCase>>);

// The previous command's list is no match for this word: the failed lookup offers nothing,
// and says that it failed.
TEST_F(CategoryDirectory, MissingWordIndexLeavesNoCategories) {
  std::strcpy(CatArray[0], "FRUIT");
  std::strcpy(CatArray[1], "TREES");
  EXPECT_FALSE(LoadMatchingCats("pear"));
  EXPECT_EQ(Offered(), Strings{});
  ASSERT_EQ(Captions(), Strings{ShownPath("WORD.NDX")});
  EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Couldn't Open File.  No such file or directory");
}

// A directory named as the editor names it, relative and in another case ("CATS" for the
// current directory's cats): the lookup finds it once and reads its files, and what it tells
// names them by the directory as it was given.
TEST_F(CategoryDirectory, NamedDirectoryIsFoundAndToldByItsName) {
  struct Case {
    const char* what;
    const char* removed;  // a file of the directory taken away, or ""
    bool read;
    Strings offered;
    const char* text;  // the message, or "" for none
    const char* caption;
  } const cases[] = {
      {"whole", "", true, {"FRUIT", "TREES"}, "", ""},
      {"matched category file missing",
       "TREES.CAT",
       true,
       {"FRUIT"},
       "Couldn't Open File. No such file or directory",
       "CATS/TREES.CAT"},
      {"word index missing",
       "WORD.NDX",
       false,
       {},
       "Couldn't Open File.  No such file or directory",
       "CATS/WORD.NDX"},
  };
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  std::strcpy(Directory, "CATS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteThreeCategories();
    if (*c.removed) {
      ASSERT_EQ(std::remove((dir_ + "/" + c.removed).c_str()), 0);
    }
    testhooks::ClearMessageBoxes();
    std::strcpy(CatArray[0], "stale");
    const int fds = cattest::OpenFds();
    EXPECT_EQ(LoadMatchingCats("pear"), c.read);
    EXPECT_EQ(Offered(), c.offered);
    if (*c.text) {
      ASSERT_EQ(Captions(), Strings{c.caption});
      EXPECT_EQ(testhooks::MessageBoxes()[0].text, c.text);
    } else {
      EXPECT_EQ(Captions(), Strings{});
    }
    EXPECT_EQ(cattest::OpenFds(), fds);
  }
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

// A word index that is not UTF-8 (its bytes 0xFF apart) is an old one in Windows-1252: its keys
// are compared decoded, their file names used as the bytes they are. A UTF-8 index stays as it
// is. The fast pass finds keys that begin with a character beyond ASCII in either form.
TEST_F(CategoryDirectory, OldWordIndexesAreReadAsWindows1252) {
  const std::string cafe = "caf\xC3\xA9", ete = "\xC3\xA9t\xC3\xA9";
  const struct {
    const char* what;
    std::string index;
    std::string word;
    Strings offered;
  } cases[] = {
      {"an old key", "cafe@A.CAT|caf\xE9@B.CAT|", cafe, {"B"}},
      {"an old key of more letters", "caf\xE9s@B.CAT|", "Caf\xC3\xA9", {"B"}},
      {"an old key beginning beyond ASCII", "oak@A.CAT|\xE9t\xE9@B.CAT|", ete, {"B"}},
      {"an old file name is the file's bytes", "caf\xE9@CAF\xC9.CAT|", cafe, {"OLD CAFE"}},
      {"one key that is not UTF-8 makes the whole index old",
       "caf\xE9@B.CAT|caf\xC3\xA9@A.CAT|t\xE9@A.CAT|",
       cafe,
       {"B"}},
      {"a UTF-8 key", "caf\xC3\xA9@B.CAT|" + ete + "@A.CAT|", cafe, {"B"}},
      {"a UTF-8 key beginning beyond ASCII", "oak@B.CAT|" + ete + "s@A.CAT|", ete + "s", {"A"}},
      {"an old directory's file names leave UTF-8 keys UTF-8",
       "caf\xC3\xA9@CAF\xC9.CAT|" + ete + "@A.CAT|",
       cafe,
       {"OLD CAFE"}},
      {"a byte 0xFF leaves a UTF-8 index UTF-8", "caf\xC3\xA9@B.CAT\xFFtea@A.CAT|", cafe, {"B"}},
      {"four characters, not four bytes",
       "na\xC3\xAF"
       "f@A.CAT|na\xC3\xAFve@B.CAT|",
       "na\xC3\xAFve",
       {"B"}},
  };
  Write("A.CAT", "A|w|");
  Write("B.CAT", "B|w|");
  Write("CAF\xC9.CAT", "OLD CAFE|w|");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("WORD.NDX", c.index);
    EXPECT_TRUE(LoadMatchingCats(c.word.c_str()));
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_TRUE(testhooks::MessageBoxes().empty());
  }
}

TEST_F(CategoryDirectory, MatchesStopAfter500) {
  Write("A.CAT", "A|pear|");
  std::string index;
  for (int i = 0; i < 510; ++i) index += "pear@A.CAT|";
  index += "pear@MISSING.CAT|";
  Write("WORD.NDX", index);
  LoadMatchingCats("pear");
  EXPECT_EQ(Offered().size(), 500u);
  EXPECT_TRUE(testhooks::MessageBoxes().empty());
}

// --- GetWordsFromCat ---------------------------------------------------------------------

std::string Numbered(int n) {
  std::string s = "N|";
  for (int i = 1; i <= n; ++i) s += "w" + std::to_string(i) + "|";
  return s;
}
Strings NumberedWords(int n) {
  Strings s;
  for (int i = 1; i <= n; ++i) s.push_back("w" + std::to_string(i));
  return s;
}

struct WordsCase {
  const char* what;
  std::string file;
  Strings words;
};

const std::vector<WordsCase>& WordsCases() {
  static const std::vector<WordsCase> cases = {
      {"three words", "SEA BIRDS|gull|tern|puffin|", {"gull", "tern", "puffin"}},
      {"last word without its bar is dropped", "SEA BIRDS|gull|tern|puffin", {"gull", "tern"}},
      {"23 words of 30", Numbered(30), NumberedWords(23)},
      {"exactly 23 words", Numbered(23), NumberedWords(23)},
      {"a word of 32 bytes fills its slot",
       "N|" + std::string(32, 'x') + "|b|",
       {std::string(32, 'x'), "b"}},
      {"a longer word is cut and the next starts at its bar",
       "N|" + std::string(40, 'x') + "|b|",
       {std::string(32, 'x'), "b"}},
      {"the cut never splits a UTF-8 character",
       "N|" + std::string(31, 'x') + "\xE2\x82\xAC|b|",
       {std::string(31, 'x'), "b"}},
      {"two bars end the list", "N|a||b|", {"a"}},
      {"a|b|c gives a and b", "N|a|b|c", {"a", "b"}},
      {"0x00 after b| ends the list", "N|a|b|\0c|d|"s, {"a", "b"}},
      {"0x00 inside a word drops it", "N|a|b\0x|c|"s, {"a"}},
      {"0xFF ends the list",
       "N|a|\xFF"
       "b|c|",
       {"a"}},
      {"0xFF does not end the display name", "N\xFFM|a|b|", {"a", "b"}},
      {"CR LF between words leaves the LF", "N|a|\r\nb|", {"a", "\nb"}},
      {"0x1A ends the file",
       "N|a|\x1A"
       "b|",
       {"a"}},
      {"no bar at all gives no words", "JUST A NAME", {}},
      {"empty file", "", {}},
  };
  return cases;
}

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.what; }

class CategoryFile : public CatDirTest, public testing::WithParamInterface<WordsCase> {};

TEST_P(CategoryFile, GetWordsFromCat) {
  Write("SEA_BIRD.CAT", GetParam().file);
  char name[kSwapSize] = "SEA BIRDS";
  WordList words;
  std::memset(words, 'z', sizeof words);
  const int fds = cattest::OpenFds();

  GetWordsFromCat(name, words, Directory);

  EXPECT_EQ(Words(words), GetParam().words);
  EXPECT_EQ(words[GetParam().words.size()][0], '\0');
  EXPECT_STREQ(name, "SEA_BIRD");
  EXPECT_TRUE(testhooks::MessageBoxes().empty());
  EXPECT_EQ(cattest::OpenFds(), fds);
}

INSTANTIATE_TEST_SUITE_P(Loader, CategoryFile, testing::ValuesIn(WordsCases()),
                         cattest::CaseName<testing::TestParamInfo<WordsCase>>);

TEST(CategoryFileName, DerivedFromTheDisplayName) {
  const struct {
    const char* display;
    const char* base;
  } cases[] = {
      {"A B C D E F", "A_B_C_D_"},
      {"ABCDEFGHIJ-", "ABCDEFGH"},
      {"ABCDEFG-XYZ", "ABCDEFG-"},
      {"SEA BIRDS", "SEA_BIRD"},
      {"COLD -", "COLD_"},
      {"FRUIT", "FRUIT"},
      {"SHIPS AND BOATS", "SHIPS_AN"},
      {"---", ""},
      {"", ""},
      {"ABCDEFGH IJ", "ABCDEFGH"},
      // Eight bytes hold the start of a two-byte character: it is left out whole.
      {"ABCDEFG\xC3\xA9", "ABCDEFG"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9X", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) {
    char name[kSwapSize];
    std::strcpy(name, c.display);
    ShortenCatName(name);
    EXPECT_STREQ(name, c.base) << c.display;
  }
}

TEST_F(CategoryDirectory, WordsFindTheFileRegardlessOfCaseAndKeepTheShortName) {
  Write("SEA_BIRD.CAT", "SEA BIRDS|gull|");
  // A row of CatArray is a caller's buffer too (Merge passes one).
  std::strcpy(CatArray[3], "Sea Birds");
  WordList words;
  GetWordsFromCat(CatArray[3], words, Directory);
  EXPECT_EQ(Words(words), Strings{"gull"});
  EXPECT_STREQ(CatArray[3], "Sea_Bird");
}

TEST_F(CategoryDirectory, MissingCategoryFileEmptiesTheList) {
  Write("../OUT.CAT", "OUT|secret|");
  for (const char* display : {"SEA BIRDS", "../OUT", "a\\b"}) {
    testhooks::ClearMessageBoxes();
    char name[kSwapSize];
    std::strcpy(name, display);
    WordList words;
    std::memset(words, 'z', sizeof words);
    GetWordsFromCat(name, words, Directory);
    EXPECT_EQ(Words(words), Strings{});
    ASSERT_EQ(Captions(), Strings{""});
    EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Could not open "s + name);
  }
}

// A command that loads many categories holds the directory open (CategoryDirectoryHandle): it
// finds the same file as the path does in every case, with the same words, short name and
// message, opens every file anew at each load, and closes what it opened.
TEST_F(CategoryDirectory, HeldDirectoryReadsWhatThePathReads) {
  const struct {
    const char* what;
    Files files;                      // the category directory's files
    const char* display;              // the name asked for
    const char* directory = nullptr;  // the program's directory when not the test's own
  } cases[] = {
      {"the file as named", {{"SEA_BIRD.CAT", "SEA BIRDS|gull|tern|"}}, "SEA BIRDS"},
      {"a file named in other letter case", {{"sea_bird.cat", "SEA BIRDS|gull|"}}, "SEA BIRDS"},
      {"a missing file", {}, "SEA BIRDS"},
      {"a name leading out of the directory", {{"../OUT.CAT", "OUT|secret|"}}, "../OUT"},
      {"a folder in place of the file", {{"SEA_BIRD.CAT/x", ""}}, "SEA BIRDS"},
      {"an old directory's Windows-1252 file name",
       {{"CAF\xC9.CAT", "CAF\xC9|caf\xE9|"}},
       "CAF\xC3\x89"},
      {"a directory given in other letter case",
       {{"SEA_BIRD.CAT", "SEA BIRDS|gull|"}},
       "SEA BIRDS",
       "CATS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(c.files);
    if (c.directory != nullptr) std::strcpy(Directory, (root_ + "/" + c.directory).c_str());
    const int fds = cattest::OpenFds();
    auto load = [&](auto&& directory) {
      testhooks::ClearMessageBoxes();
      char name[kSwapSize];
      std::strcpy(name, c.display);
      WordList words;
      std::memset(words, 'z', sizeof words);
      GetWordsFromCat(name, words, directory);
      Strings texts;
      for (const auto& box : testhooks::MessageBoxes()) texts.push_back(box.text);
      return std::make_tuple(Words(words), std::string(name), texts);
    };
    const auto byPath = load(static_cast<const char*>(Directory));
    {
      const CategoryDirectoryHandle held(Directory);
      EXPECT_EQ(load(held), byPath);
    }
    EXPECT_EQ(cattest::OpenFds(), fds);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    std::strcpy(Directory, dir_.c_str());
  }
}

// The name left in the caller's buffer finds the same file when it is given again, and again
// (Merge reads a category's words twice through one buffer): the base name where it shortens
// to itself, else as much more of the name as that takes.
TEST_F(CategoryDirectory, TheNameLeftInTheBufferFindsTheSameFileAgain) {
  const struct {
    const char* what;
    Files files;
    const char* display;
    const char* left;               // the buffer after each call
    Strings words;                  // at each call
    const char* missing = nullptr;  // the base name of "Could not open", when no file is found
  } cases[] = {
      {"a base name that shortens to itself",
       {{"SEA_BIRD.CAT", "SEA BIRDS|gull|"}},
       "SEA BIRDS",
       "SEA_BIRD",
       {"gull"}},
      {"a base name ending in '-' would lose it",
       {{"ABCDEFG-.CAT", "ABCDEFG-XYZ|dash|"}, {"ABCDEFG.CAT", "ABCDEFG|plain|"}},
       "ABCDEFG-XYZ",
       "ABCDEFG-X",
       {"dash"}},
      {"blanks and dashes after the eighth byte",
       {{"ABCDEFG-.CAT", "N|dash|"}},
       "ABCDEFG-- -Z",
       "ABCDEFG-- ",
       {"dash"}},
      {"a '-' before a character the cut leaves out whole",
       {{"ABCDEF-.CAT", "N|dash|"}, {"ABCDEF.CAT", "N|plain|"}},
       "ABCDEF-\xC3\xA9t\xC3\xA9",
       "ABCDEF-\xC3\xA9",
       {"dash"}},
      {"an old directory's name of eight characters",
       {{"CAF\xC9S_AU.CAT", "N|caf\xE9|"}},
       "CAF\xC3\x89S AU LAIT",
       "CAF\xC3\x89S_AU",
       {"caf\xC3\xA9"}},
      {"an old directory's short name",
       {{"CAF\xC9.CAT", "N|caf\xE9|"}},
       "CAF\xC3\x89",
       "CAF\xC3\x89",
       {"caf\xC3\xA9"}},
      {"no file: the same message each time",
       {{"ABCDEFG.CAT", "N|plain|"}},
       "ABCDEFG-XYZ",
       "ABCDEFG-X",
       {},
       "ABCDEFG-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(c.files);
    char name[kSwapSize];
    std::strcpy(name, c.display);
    for (int call = 0; call < 3; ++call) {
      SCOPED_TRACE(call);
      testhooks::ClearMessageBoxes();
      WordList words;
      GetWordsFromCat(name, words, Directory);
      EXPECT_EQ(Words(words), c.words);
      EXPECT_STREQ(name, c.left);
      Strings texts;
      for (const auto& box : testhooks::MessageBoxes()) texts.push_back(box.text);
      EXPECT_EQ(texts, c.missing != nullptr ? Strings{"Could not open "s + c.missing} : Strings{});
    }
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
  }
}

TEST_F(CategoryDirectory, HeldDirectoryReadsEachFileAsItIsNow) {
  const struct {
    const char* file;
    Strings words;
  } versions[] = {{"SEA BIRDS|gull|", {"gull"}}, {"SEA BIRDS|tern|puffin|", {"tern", "puffin"}}};
  Write("SEA_BIRD.CAT", versions[0].file);
  const CategoryDirectoryHandle held(Directory);
  for (const auto& v : versions) {
    Write("SEA_BIRD.CAT", v.file);
    char name[kSwapSize] = "SEA BIRDS";
    WordList words;
    GetWordsFromCat(name, words, held);
    EXPECT_EQ(Words(words), v.words);
  }
}

}  // namespace

// --- Files that are not regular files, and files too large to read -------------------------

namespace special {

// A file of the category directory that a loader must refuse without blocking: a FIFO (its
// open would wait for a writer) or a link to /dev/zero (its read would never end).
enum class Kind { Fifo, DevZero };

struct SpecialCase {
  const char* what;
  const char* file;  // the special file
  Kind kind;
  int loader;           // 0 LoadAllCats, 1 LoadMatchingCats("pear"), 2 GetWordsFromCat(FRUIT)
  Strings offered;      // CatArray afterwards (or the words, for GetWordsFromCat)
  std::string text;     // the message
  const char* caption;  // the file name in the caption, or "" for an empty caption
};

const std::vector<SpecialCase>& SpecialCases() {
  static const std::vector<SpecialCase> cases = {
      {"FIFO category index",
       "CATEGORY.NDX",
       Kind::Fifo,
       0,
       {},
       "Couldn't Open Category Index! (not a regular file)",
       "CATEGORY.NDX"},
      {"zero device category index",
       "CATEGORY.NDX",
       Kind::DevZero,
       0,
       {},
       "Couldn't Open Category Index! (not a regular file)",
       "CATEGORY.NDX"},
      {"FIFO category file",
       "TREES.CAT",
       Kind::Fifo,
       0,
       {"FRUIT"},
       "Couldn't Open Category File! (not a regular file)",
       "TREES.CAT"},
      {"zero device category file",
       "TREES.CAT",
       Kind::DevZero,
       0,
       {"FRUIT"},
       "Couldn't Open Category File! (not a regular file)",
       "TREES.CAT"},
      {"FIFO word index",
       "WORD.NDX",
       Kind::Fifo,
       1,
       {},
       "Couldn't Open File.  not a regular file",
       "WORD.NDX"},
      {"zero device word index",
       "WORD.NDX",
       Kind::DevZero,
       1,
       {},
       "Couldn't Open File.  not a regular file",
       "WORD.NDX"},
      {"FIFO matched category file",
       "TREES.CAT",
       Kind::Fifo,
       1,
       {"FRUIT"},
       "Couldn't Open File. not a regular file",
       "TREES.CAT"},
      {"FIFO word list",
       "FRUIT.CAT",
       Kind::Fifo,
       2,
       {},
       "Could not open FRUIT (not a regular file)",
       ""},
      {"zero device word list",
       "FRUIT.CAT",
       Kind::DevZero,
       2,
       {},
       "Could not open FRUIT (not a regular file)",
       ""},
  };
  return cases;
}

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.what; }

class SpecialFiles : public CatDirTest, public testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFiles, AreRefusedWithoutBlocking) {
  const SpecialCase& c = GetParam();
  WriteThreeCategories();
  const std::string path = dir_ + "/" + c.file;
  ASSERT_EQ(std::remove(path.c_str()), 0);
  if (c.kind == Kind::Fifo) ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  else ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
  std::strcpy(CatArray[0], "stale");
  const int fds = cattest::OpenFds();
  // A loader that blocks or reads without end fails here instead of stalling the suite.
  ::alarm(60);

  Strings got;
  if (c.loader == 0) {
    LoadAllCats();
    got = Offered();
  } else if (c.loader == 1) {
    LoadMatchingCats("pear");
    got = Offered();
  } else {
    char name[kSwapSize] = "FRUIT";
    WordList words;
    GetWordsFromCat(name, words, Directory);
    got = Words(words);
  }
  ::alarm(0);

  EXPECT_EQ(got, c.offered);
  ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
  EXPECT_EQ(testhooks::MessageBoxes()[0].text, c.text);
  EXPECT_EQ(testhooks::MessageBoxes()[0].caption, *c.caption ? ShownPath(c.caption) : "");
  EXPECT_EQ(cattest::OpenFds(), fds);
}

INSTANTIATE_TEST_SUITE_P(Loader, SpecialFiles, testing::ValuesIn(SpecialCases()),
                         cattest::CaseName<testing::TestParamInfo<SpecialCase>>);

}  // namespace special

// A word index is read whole for every word looked up: one larger than the most a word index
// can hold (500 categories of 23 words, with room to spare) is refused as a word index that
// cannot be opened, and offers no category; one at that size is read to its end.
TEST_F(CategoryDirectory, WordIndexOverTheLimitIsRefused) {
  WriteThreeCategories();
  const std::string filler = "zz@FRUIT.CAT|";
  const std::string last = "pear@TREES.CAT|";
  std::string index;
  while (index.size() + filler.size() + last.size() <= catread::kWordIndexMax) index += filler;
  // The last key is padded to fill the limit; only its first four letters are compared.
  index += "pear" + std::string(catread::kWordIndexMax - index.size() - last.size(), 's') +
           last.substr(4);
  ASSERT_EQ(index.size(), static_cast<size_t>(catread::kWordIndexMax));
  Write("WORD.NDX", index);
  LoadMatchingCats("pear");
  EXPECT_EQ(Offered(), Strings{"TREES"});
  EXPECT_TRUE(testhooks::MessageBoxes().empty());

  for (const long long size : {catread::kWordIndexMax + 1, 1LL << 30}) {
    SCOPED_TRACE(size);
    testhooks::ClearMessageBoxes();
    Write("WORD.NDX", index + "pear@FRUIT.CAT|");
    ASSERT_EQ(::truncate((dir_ + "/WORD.NDX").c_str(), size), 0);  // sparse: no disk space
    std::strcpy(CatArray[0], "stale");
    CatArray[1][0] = '\0';
    EXPECT_FALSE(LoadMatchingCats("pear"));
    EXPECT_EQ(Offered(), Strings{});
    ASSERT_EQ(Captions(), Strings{ShownPath("WORD.NDX")});
    EXPECT_EQ(testhooks::MessageBoxes()[0].text, "Couldn't Open File.  File too large");
  }
}

// A category file is read no further than the most its format can use: what lies behind is
// read as if the file ended there.
TEST_F(CategoryDirectory, CategoryFileIsReadToItsLimit) {
  const long long most = catread::kCatFileReadMax;
  struct {
    std::string file;
    Strings words;
  } cases[] = {
      {"N|a|" + std::string(most - 6, 'x') + "|b|", {"a", std::string(32, 'x')}},
      {"N|a|" + std::string(most - 4, 'x') + "|b|", {"a"}},  // the bar lies past the limit
      // The limit falls inside a character: the file is still UTF-8.
      {"N|caf\xC3\xA9|" + std::string(most - 9, 'x') + "\xC3\xA9|", {"caf\xC3\xA9"}},
  };
  for (const auto& c : cases) {
    Write("SEA_BIRD.CAT", c.file);
    char name[kSwapSize] = "SEA BIRDS";
    WordList words;
    GetWordsFromCat(name, words, Directory);
    EXPECT_EQ(Words(words), c.words);
  }
}

// --- Category files of the old program ------------------------------------------------------

// A category file that is not valid UTF-8 is Windows-1252, decoded per file: its name and
// words reach the lists as UTF-8, cut to their byte limits without splitting a character; a
// valid UTF-8 file stays as it is, and a byte 0xFF keeps its meaning in either.
TEST_F(CategoryDirectory, OldFilesAreReadAsWindows1252) {
  const std::string e = "\xC3\xA9";  // é in UTF-8
  const struct {
    const char* what;
    std::string file;
    std::string name;
    Strings words;
  } cases[] = {
      {"Windows-1252",
       "CAF\xC9|caf\xE9|na\xEFve|\x80uro|",
       "CAF\xC3\x89",
       {"caf" + e, "na\xC3\xAFve", "\xE2\x82\xACuro"}},
      {"UTF-8 stays", "CAF\xC3\x89|caf" + e + "|", "CAF\xC3\x89", {"caf" + e}},
      {"decided per file, by the whole file", "CAFE|cafe|caf\xE9|", "CAFE", {"cafe", "caf" + e}},
      {"0xFF still ends the list",
       "N\xE9|a|\xFF"
       "b|",
       "N" + e,
       {"a"}},
      {"0xFF does not make a UTF-8 file Windows-1252",
       "CAF\xC3\x89\xFF|caf" + e +
           "|\xFF"
           "b|",
       "CAF\xC3\x89",
       {"caf" + e}},
      {"decoded name cut to 39 bytes",
       std::string(38, 'n') + "\xE9|w|",
       std::string(38, 'n'),
       {"w"}},
      {"decoded word cut to 32 bytes",
       "N|" + std::string(31, 'w') + "\xE9\xE9|b|",
       "N",
       {std::string(31, 'w'), "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("CATEGORY.NDX", "OLD|");
    Write("OLD.CAT", c.file);
    LoadAllCats();
    EXPECT_EQ(Offered(), Strings{c.name});
    char name[kSwapSize] = "OLD";
    WordList words;
    GetWordsFromCat(name, words, Directory);
    EXPECT_EQ(Words(words), c.words);
    EXPECT_TRUE(testhooks::MessageBoxes().empty());
  }
}

// The old base name of a display name: its Windows-1252 bytes, shortened as ShortenCatName
// shortens, by bytes; none for an ASCII name or one that Windows-1252 cannot hold.
TEST(OldShortCatName, IsTheWindows1252FormShortenedByBytes) {
  const struct {
    const char* what;
    const char* display;  // UTF-8
    const char* old;      // Windows-1252, or null for none
  } cases[] = {
      {"an ASCII name has none", "FRUIT", nullptr},
      {"one byte per character", "CAF\xC3\x89", "CAF\xC9"},
      {"blanks of the first eight bytes become '_', then the name is cut to eight",
       "CAF\xC3\x89S AU LAIT", "CAF\xC9S_AU"},
      {"'-' at the end goes before the cut", "\xC3\x89T\xC3\x89--", "\xC9T\xC9"},
      {"a '-' inside the first eight bytes stays", "\xC3\x89T\xC3\x89-- LONG", "\xC9T\xC9--_LO"},
      {"the euro sign has a byte of its own", "\xE2\x82\xAC", "\x80"},
      {"a character Windows-1252 lacks", "CAF\xC3\x89 \xE7\x8C\xAB", nullptr},
      {"a character beyond the Basic Multilingual Plane", "\xF0\x9F\x90\xB1", nullptr},
      {"a stray continuation byte", "CAF\x89", nullptr},
      {"a sequence cut short by the end", "CAF\xC3", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char out[kSwapSize];
    std::strcpy(out, "untouched");
    EXPECT_EQ(OldShortCatName(c.display, out), c.old != nullptr);
    EXPECT_STREQ(out, c.old != nullptr ? c.old : "untouched");
  }
}

// An old directory names the file of a display name that is not ASCII in Windows-1252, and
// shortens it by those bytes: the words are found there when the UTF-8 name has no file.
TEST_F(CategoryDirectory, OldFileNamesOfNamesThatAreNotAscii) {
  const struct {
    std::string file;       // the file's base name, in Windows-1252
    std::string display;    // its display name, in Windows-1252
    std::string shortName;  // what the caller's buffer holds afterwards (UTF-8)
  } cases[] = {
      {"CAF\xC9", "CAF\xC9", "CAF\xC3\x89"},
      // "CAFÉS_A" would look for CAFÉS_A and CAF\xC9S_A: the buffer keeps what finds the file.
      {"CAF\xC9S_AU", "CAF\xC9S AU LAIT", "CAF\xC3\x89S_AU"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortName);
    testhooks::ClearMessageBoxes();
    Write("CATEGORY.NDX", c.file + "|");
    Write(c.file + ".CAT", c.display + "|caf\xE9|");
    LoadAllCats();
    ASSERT_EQ(Offered().size(), 1u);
    WordList words;
    GetWordsFromCat(CatArray[0], words, Directory);
    EXPECT_EQ(Words(words), Strings{"caf\xC3\xA9"});
    EXPECT_STREQ(CatArray[0], c.shortName.c_str());
    EXPECT_TRUE(testhooks::MessageBoxes().empty());
    std::remove((dir_ + "/" + c.file + ".CAT").c_str());
  }
}
