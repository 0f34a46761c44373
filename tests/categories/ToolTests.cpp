// tessarin-cats run as a program on directories written by the test: its output bytes, its
// messages on standard error and its exit status.
#include <QDir>
#include <QProcess>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "categories/CategoryReader.h"
#include "state/ProgramState.h"
#include "tests/categories/CatFixture.h"
#include "tests/support/Process.h"

namespace {

using namespace std::string_literals;
using Files = std::map<std::string, std::string>;

struct Result {
  int code;
  std::string out;
  std::string err;
};

class CategoryTool : public cattest::CatDirTest {
 protected:
  Result Run(const std::vector<std::string>& args, const std::string& cwd = {},
             const std::map<std::string, std::string>& env = {}) const {
    QProcess p;
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    if (!cwd.empty()) p.setWorkingDirectory(QString::fromStdString(cwd));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [k, v] : env) e.insert(QString::fromStdString(k), QString::fromStdString(v));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(TESSARIN_CATS_TOOL), list);
    EXPECT_TRUE(FinishOrKill(p));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const QString& n :
         QDir(QString::fromStdString(dir_)).entryList(QDir::Files | QDir::Hidden))
      names.push_back(n.toStdString());
    return names;
  }
};

TEST_F(CategoryTool, ListsWordsAndMatchesAsTheEditorReadsThem) {
  WriteThreeCategories();
  Write("ODD.CAT", "ODD|a|\r\nb|");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"list", dir_}, "FRUIT\nTREES\nSEA BIRDS\n"},
      {{"-0", "list", dir_}, "FRUIT\0TREES\0SEA BIRDS\0"s},
      {{"words", dir_, "SEA BIRDS"}, "gull\ntern\npuffin\n"},
      {{"-0", "words", dir_, "ODD"}, "a\0\nb\0"s},
      {{"match", dir_, "Pears"}, "FRUIT\nTREES\n"},
      {{"match", dir_, "pea"}, ""},
      {{"match", dir_, std::string(100, 'p')}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Result r = Run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
  }
}

TEST_F(CategoryTool, MessagesGoToStandardErrorAndExitOne) {
  WriteThreeCategories();
  Write("CATEGORY.NDX", "FRUIT|NOPE|");
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } cases[] = {
      {{"list", dir_}, "FRUIT\n", dir_ + "/NOPE.CAT: Couldn't Open Category File!\n"},
      {{"words", dir_, "NO SUCH"}, "", ": Could not open NO_SUCH\n"},
      {{"list", dir_ + "/missing"},
       "",
       dir_ + "/missing/CATEGORY.NDX: Couldn't Open Category Index!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Result r = Run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.code, 1);
  }
  std::remove((dir_ + "/WORD.NDX").c_str());
  const Result r = Run({"match", dir_, "pear"});
  EXPECT_EQ(r.err, dir_ + "/WORD.NDX: Couldn't Open File.  No such file or directory\n");
  EXPECT_EQ(r.code, 1);
}

// The tool looks words up as the editor does: an old directory's Windows-1252 key finds "café".
TEST_F(CategoryTool, MatchFindsAnOldIndexsKeyBeyondAscii) {
  Write("CATEGORY.NDX", "DRINKS|");
  Write("DRINKS.CAT", "DRINKS|caf\xE9|th\xE9|");
  Write("WORD.NDX", "caf\xE9@DRINKS.CAT|th\xE9@DRINKS.CAT|");
  const Result r = Run({"match", dir_, "caf\xC3\xA9"});
  EXPECT_EQ(r.out, "DRINKS\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
}

TEST_F(CategoryTool, UsageErrorsExitTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"-0"},
                                             {"list"},
                                             {"frobnicate", dir_},
                                             {"words", dir_},
                                             {"match", dir_, "a", "b"},
                                             {"list", dir_, "extra"},
                                             {"check", "-0", dir_}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.code, 2) << args.size();
    EXPECT_EQ(r.err.rfind("Usage: tessarin-cats", 0), 0u);
    EXPECT_EQ(r.out, "");
  }
}

// A relative directory is found as the editor finds it: in the current directory first, then
// in the data directory, its name regardless of case.
TEST_F(CategoryTool, RelativeDirectoryIsLookedUpLikeTheEditorDoes) {
  WriteThreeCategories();
  EXPECT_EQ(Run({"list", "cats"}, root_).out, "FRUIT\nTREES\nSEA BIRDS\n");
  const Result viaData = Run({"list", "CATS"}, "/", {{"TESSARIN_DATA", root_ + "/.."}});
  // Under the data directory the category directories live in categories/.
  EXPECT_EQ(viaData.code, 1);
  Write("../categories/GEN9/CATEGORY.NDX", "ONE|");
  Write("../categories/GEN9/ONE.CAT", "ONE|w|");
  const Result r = Run({"list", "gen9"}, "/", {{"TESSARIN_DATA", root_}});
  EXPECT_EQ(r.out, "ONE\n");
  EXPECT_EQ(r.code, 0);
}

// The user's own directory of a name shadows the shipped one as a whole: index reads and writes
// the user's directory alone, and leaves the shipped one as it was.
TEST_F(CategoryTool, IndexWritesOnlyIntoTheDirectoryFound) {
  Write("../data/categories/GEN9/CATEGORY.NDX", "ONE|");
  Write("../data/categories/GEN9/ONE.CAT", "ONE|shipped|");
  Write("../data/categories/GEN9/WORD.NDX", "shipped@ONE.CAT|");
  Write("../home/tessarin/categories/gen9/CATEGORY.NDX", "TWO|");
  Write("../home/tessarin/categories/gen9/TWO.CAT", "TWO|mine|");
  const std::map<std::string, std::string> env = {{"TESSARIN_DATA", root_ + "/data"},
                                                  {"XDG_DATA_HOME", root_ + "/home"}};
  const Result r = Run({"index", "GEN9"}, dir_, env);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Read("../home/tessarin/categories/gen9/WORD.NDX"), "mine@TWO.CAT|");
  EXPECT_EQ(Read("../data/categories/GEN9/WORD.NDX"), "shipped@ONE.CAT|");
  EXPECT_EQ(Run({"list", "GEN9"}, dir_, env).out, "TWO\n");
  // A folder of that name in the current directory comes first, even without an index.
  QDir().mkpath(QString::fromStdString(dir_ + "/GEN9"));
  const Result here = Run({"list", "GEN9"}, dir_, env);
  EXPECT_EQ(here.out, "");
  EXPECT_NE(here.err.find("Couldn't Open Category Index!"), std::string::npos) << here.err;
}

// --- check ------------------------------------------------------------------------------

struct CheckCase {
  const char* what;
  Files files;                     // over the three categories
  std::vector<std::string> lines;  // each with "<DIR>\" before the file it names
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

// The word index of the three categories without FRUIT's pear and plum.
const std::string kIndexWithoutPearAndPlum =
    "apple@FRUIT.CAT|oak@TREES.CAT|pear@TREES.CAT|willow@TREES.CAT|gull@SEA_BIRD.CAT|"
    "tern@SEA_BIRD.CAT|puffin@SEA_BIRD.CAT|";

const std::vector<CheckCase>& CheckCases() {
  static const std::vector<CheckCase> cases = {
      {"three consistent categories", {}, {}},
      {"a missing category file",
       {{"CATEGORY.NDX", "FRUIT|NOPE|TREES|SEA_BIRD|"}},
       {"NOPE.CAT: cannot be opened: No such file or directory; the categories after it are never "
        "offered"}},
      {"a line break after the last bar",
       {{"CATEGORY.NDX", "FRUIT|TREES|SEA_BIRD|\r\n"}},
       {"CATEGORY.NDX: a line break after the last bar: the editor reports a missing category file "
        "for it"}},
      {"an empty entry hides the rest",
       {{"CATEGORY.NDX", "FRUIT||TREES|SEA_BIRD|"},
        {"WORD.NDX", "apple@FRUIT.CAT|pear@FRUIT.CAT|plum@FRUIT.CAT|"}},
       {"CATEGORY.NDX: an empty entry ends the index: 2 entries after it are never read, the first "
        "\"TREES\""}},
      {"a display name that leads elsewhere",
       {{"SEA_BIRD.CAT", "SEABIRDS|gull|tern|puffin|"}},
       {"SEA_BIRD.CAT: display name \"SEABIRDS\" leads to \"SEABIRDS.CAT\", not to this file"}},
      {"display names lead regardless of case",
       {{"SEA_BIRD.CAT", "Sea Birds|gull|tern|puffin|"}},
       {}},
      {"an old file named in Windows-1252",
       {{"CATEGORY.NDX", "FRUIT|TREES|SEA_BIRD|CAF\xC9|"},
        {"CAF\xC9.CAT", "CAF\xC9|th\xE9|"},
        {"WORD.NDX", cattest::ThreeCategoryFiles().at("WORD.NDX") + "th\xC3\xA9@CAF\xC9.CAT|"}},
       {}},
      {"an empty display name",
       {{"FRUIT.CAT", "|apple|pear|plum|"}},
       {"FRUIT.CAT: empty display name: this category and every one after it are never offered"}},
      {"words behind an empty word",
       {{"FRUIT.CAT", "FRUIT|apple||pear|plum|"},
        {"WORD.NDX",
         "apple@FRUIT.CAT|oak@TREES.CAT|pear@TREES.CAT|willow@TREES.CAT|gull@SEA_BIRD.CAT|tern@SEA_"
         "BIRD.CAT|puffin@SEA_BIRD.CAT|"}},
       {"FRUIT.CAT: 2 word(s) behind an empty word are never offered, the first \"pear\""}},
      {"words behind a byte 0x00 in a word",
       {{"FRUIT.CAT", "FRUIT|apple|pe\0ar|plum|"s}, {"WORD.NDX", kIndexWithoutPearAndPlum}},
       {"FRUIT.CAT: 2 word(s) behind a byte 0x00 are never offered, the first \"pe\""}},
      {"words behind a byte 0xFF in a word",
       {{"FRUIT.CAT",
         "FRUIT|apple|pe\xFF"
         "ar|plum|"},
        {"WORD.NDX", kIndexWithoutPearAndPlum}},
       {"FRUIT.CAT: 3 word(s) behind a byte 0xFF are never offered, the first \"pe\""}},
      {"a byte 0x00 in a last word without its bar",
       {{"FRUIT.CAT", "FRUIT|apple|pe\0ar"s}, {"WORD.NDX", kIndexWithoutPearAndPlum}},
       {"FRUIT.CAT: 1 word(s) behind a byte 0x00 are never offered, the first \"pe\""}},
      {"a last word without its bar",
       {{"SEA_BIRD.CAT", "SEA BIRDS|gull|tern|puffin"}},
       {"SEA_BIRD.CAT: the last word \"puffin\" has no bar and is dropped",
        "WORD.NDX: entry \"puffin@SEA_BIRD.CAT\": the category does not hold the word"}},
      {"a word index entry for a word the category lacks",
       {{"WORD.NDX", cattest::ThreeCategoryFiles().at("WORD.NDX") + "kiwi@FRUIT.CAT|"}},
       {"WORD.NDX: entry \"kiwi@FRUIT.CAT\": the category does not hold the word"}},
      {"a word index entry for a file that is no category",
       {{"WORD.NDX", cattest::ThreeCategoryFiles().at("WORD.NDX") + "ice@COLD.CAT|"}},
       {"WORD.NDX: entry \"ice@COLD.CAT\": \"COLD.CAT\" is not a category of CATEGORY.NDX"}},
      {"a category word missing from the word index",
       {{"FRUIT.CAT", "FRUIT|apple|pear|plum|fig|"}},
       {"FRUIT.CAT: word \"fig\" is not in the word index"}},
      {"words past the 23rd",
       {{"CATEGORY.NDX", "MANY|"},
        {"MANY.CAT",
         [] {
           std::string s = "MANY|";
           for (int i = 1; i <= 25; ++i) s += "w" + std::to_string(i) + "|";
           return s;
         }()},
        {"WORD.NDX",
         [] {
           std::string s;
           for (int i = 1; i <= 23; ++i) s += "w" + std::to_string(i) + "@MANY.CAT|";
           return s;
         }()}},
       {"MANY.CAT: 2 word(s) past the 23rd word are never offered, the first \"w24\""}},
      {"names and words over their limits",
       {{"CATEGORY.NDX", "LONG|"},
        {"LONG.CAT", std::string(40, 'L') + "|" + std::string(33, 'w') + "|"},
        {"WORD.NDX", std::string(32, 'w') + "@LONG.CAT|"}},
       {"LONG.CAT: display name \"" + std::string(40, 'L') + "\" is longer than 39 bytes",
        "LONG.CAT: display name \"" + std::string(40, 'L') +
            "\" leads to \"LLLLLLLL.CAT\", not to this file",
        "LONG.CAT: word 1 \"" + std::string(33, 'w') + "\" is longer than 32 bytes"}},
      {"a name leading out of the directory",
       {{"CATEGORY.NDX", "FRUIT|../TREES|"},
        {"WORD.NDX", "apple@FRUIT.CAT|pear@FRUIT.CAT|plum@FRUIT.CAT|oak@../TREES.CAT|"}},
       {"CATEGORY.NDX: entry \"../TREES\" names a file outside the category directory; it is not "
        "opened",
        "WORD.NDX: entry \"oak@../TREES.CAT\": the file lies outside the category directory"}},
      {"an empty word index",
       {{"WORD.NDX", ""}},
       {"FRUIT.CAT: word \"apple\" is not in the word index",
        "FRUIT.CAT: word \"pear\" is not in the word index",
        "FRUIT.CAT: word \"plum\" is not in the word index",
        "TREES.CAT: word \"oak\" is not in the word index",
        "TREES.CAT: word \"pear\" is not in the word index",
        "TREES.CAT: word \"willow\" is not in the word index",
        "SEA_BIRD.CAT: word \"gull\" is not in the word index",
        "SEA_BIRD.CAT: word \"tern\" is not in the word index",
        "SEA_BIRD.CAT: word \"puffin\" is not in the word index"}},
  };
  return cases;
}

class CategoryToolCheck : public CategoryTool, public testing::WithParamInterface<CheckCase> {};

TEST_P(CategoryToolCheck, ReportsWhatTheEditorWouldLose) {
  const CheckCase& c = GetParam();
  WriteThreeCategories();
  WriteAll(c.files);
  const Result r = Run({"check", dir_});
  std::string expected;
  for (const std::string& line : c.lines) expected += dir_ + "/" + line + "\n";
  if (c.lines.empty()) {
    // All is well: one line says so.
    const std::string count = c.files.empty() ? ": 3 categories, 9 words" : ": ";
    EXPECT_EQ(r.out.rfind(dir_ + count, 0), 0u) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - std::min<size_t>(r.out.size(), 14)), ", no problems\n");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  } else {
    EXPECT_EQ(r.out, expected);
  }
  EXPECT_EQ(r.code, c.lines.empty() ? 0 : 1);
  EXPECT_EQ(r.err, "");
}

// The counts of the line are written with thousands separators.
TEST_F(CategoryTool, CheckSaysInOneLineThatAllIsWell) {
  std::string index;
  for (int c = 0; c < 50; ++c) {
    const std::string name = "C" + std::to_string(100 + c);
    std::string file = name + "|";
    for (int w = 0; w < 23; ++w) file += "w" + std::to_string(c) + "x" + std::to_string(w) + "|";
    Write(name + ".CAT", file);
    index += name + "|";
  }
  Write("CATEGORY.NDX", index);
  ASSERT_EQ(Run({"index", dir_}).code, 0);
  const Result r = Run({"check", dir_});
  EXPECT_EQ(r.out, dir_ + ": 50 categories, 1,150 words, no problems\n");
  EXPECT_EQ(r.code, 0);
}

INSTANTIATE_TEST_SUITE_P(Tool, CategoryToolCheck, testing::ValuesIn(CheckCases()),
                         cattest::CaseName<testing::TestParamInfo<CheckCase>>);

TEST_F(CategoryTool, CheckReportsMissingIndexes) {
  const Result none = Run({"check", dir_});
  EXPECT_EQ(none.out, dir_ + "/CATEGORY.NDX: cannot be opened: No such file or directory\n");
  EXPECT_EQ(none.code, 1);
  Files files = cattest::ThreeCategoryFiles();
  files.erase("WORD.NDX");
  WriteAll(files);
  const Result noWords = Run({"check", dir_});
  EXPECT_EQ(noWords.out, dir_ + "/WORD.NDX: cannot be opened: No such file or directory\n");
  EXPECT_EQ(noWords.code, 1);
}

// --- index ------------------------------------------------------------------------------

TEST_F(CategoryTool, IndexWritesTheWordIndexTheCategoriesNeed) {
  Files files = cattest::ThreeCategoryFiles();
  files.erase("WORD.NDX");
  WriteAll(files);
  Write("FRUIT.CAT", "FRUIT|apple|pear|plum|pear|");  // a word twice: one entry

  const Result r = Run({"index", dir_});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read("WORD.NDX"), cattest::ThreeCategoryFiles().at("WORD.NDX"));
  EXPECT_EQ(Run({"check", dir_}).out, dir_ + ": 3 categories, 10 words, no problems\n");
  EXPECT_EQ(Run({"match", dir_, "pear"}).out, "FRUIT\nTREES\n");

  // Written anew over a stale index, keeping its permissions, leaving no temporary file.
  Write("WORD.NDX", "stale@GONE.CAT|");
  ::chmod((dir_ + "/WORD.NDX").c_str(), 0640);
  EXPECT_EQ(Run({"index", dir_}).code, 0);
  EXPECT_EQ(Read("WORD.NDX"), cattest::ThreeCategoryFiles().at("WORD.NDX"));
  struct stat st;
  ASSERT_EQ(::stat((dir_ + "/WORD.NDX").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CATEGORY.NDX", "FRUIT.CAT", "SEA_BIRD.CAT",
                                                 "TREES.CAT", "WORD.NDX"}));
}

TEST_F(CategoryTool, IndexFailuresKeepWhatCanBeKept) {
  // Without a category index nothing is written and the old word index stays.
  Write("WORD.NDX", "old@X.CAT|");
  Result r = Run({"index", dir_});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, dir_ + "/CATEGORY.NDX: cannot be opened: No such file or directory\n");
  EXPECT_EQ(Read("WORD.NDX"), "old@X.CAT|");

  // A category file that cannot be read (missing, no permission, a folder) writes nothing:
  // the old word index keeps its words.
  WriteThreeCategories();
  Write("WORD.NDX", "old@X.CAT|");
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } const cases[] = {
      {"missing", [&] { ::unlink((dir_ + "/TREES.CAT").c_str()); }, "No such file or directory"},
      {"a folder", [&] { ::mkdir((dir_ + "/TREES.CAT").c_str(), 0755); }, "Is a directory"},
      {"unreadable",
       [&] {
         Write("TREES.CAT", "TREES|oak|");
         ::chmod((dir_ + "/TREES.CAT").c_str(), 0);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::rmdir((dir_ + "/TREES.CAT").c_str());
    ::unlink((dir_ + "/TREES.CAT").c_str());
    c.make();
    if (std::string(c.what) == "unreadable" && ::geteuid() == 0) continue;  // root reads it
    r = Run({"index", dir_});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, dir_ + "/TREES.CAT: cannot be opened: " + c.reason + "\n" + dir_ +
                         "/WORD.NDX: not written: 1 category file(s) cannot be read and their "
                         "words would be missing; the word index is as it was\n");
    EXPECT_EQ(Read("WORD.NDX"), "old@X.CAT|");
  }
  ::chmod((dir_ + "/TREES.CAT").c_str(), 0644);
}

// A word index linked out of the directory (to a file elsewhere, or dangling) is never written
// through: index names the link and where it points, writes nothing and exits 1.
TEST_F(CategoryTool, IndexRefusesAWordIndexLinkedOutOfTheDirectory) {
  Files files = cattest::ThreeCategoryFiles();
  files.erase("WORD.NDX");
  WriteAll(files);
  const std::string outside = root_ + "/notes.txt";
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    ::unlink(outside.c_str());
    if (!dangling) std::ofstream(outside) << "my notes";
    ::unlink((dir_ + "/WORD.NDX").c_str());
    ASSERT_EQ(::symlink(outside.c_str(), (dir_ + "/WORD.NDX").c_str()), 0);
    const Result r = Run({"index", dir_});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, dir_ + "/WORD.NDX: not written: \"WORD.NDX\" is a link to \"" + outside +
                         "\"" + (dangling ? ", which does not exist" : ", outside the directory") +
                         ": a category directory's files must be its own; the word index is as it "
                         "was\n");
    if (dangling) {
      EXPECT_FALSE(QFile::exists(QString::fromStdString(outside)));
    } else {
      std::ifstream in(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my notes");
    }
  }
}

// A directory path that does not fit the 131 bytes of the editor's directory is refused as a
// whole: cut, it would name another directory.
TEST_F(CategoryTool, ATooLongDirectoryIsRefusedAndNothingIsTouched) {
  // P is a path of exactly 131 bytes ending in "/cat"; P + "s" is the directory asked for.
  std::string p = dir_ + "/";
  p += std::string(131 - p.size() - 4, 'x') + "/cat";
  ASSERT_EQ(p.size(), 131u);
  ASSERT_EQ(QDir().mkpath(QString::fromStdString(p)), true);
  ASSERT_EQ(QDir().mkpath(QString::fromStdString(p + "s")), true);
  for (const std::string& d : {p, p + "s"}) {
    std::ofstream(d + "/CATEGORY.NDX") << "ONE|";
    std::ofstream(d + "/ONE.CAT") << "ONE|" << (d == p ? "short" : "long") << "|";
    std::ofstream(d + "/WORD.NDX") << "keep@ONE.CAT|";
  }
  for (const char* verb : {"list", "check", "index"}) {
    SCOPED_TRACE(verb);
    const Result r = Run({verb, p + "s"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("is longer than the 131 bytes a category directory may have; nothing "
                         "was read or written"),
              std::string::npos)
        << r.err;
  }
  std::ifstream in(p + "/WORD.NDX");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep@ONE.CAT|");
  EXPECT_NE(Run({"list", p}).code, 2);  // 131 bytes fit
}

// A word index kept elsewhere through a symbolic link stays a link; the file it names gets
// the new index and keeps its mode bits.
TEST_F(CategoryTool, IndexWritesThroughALinkAndKeepsTheModeBits) {
  Files files = cattest::ThreeCategoryFiles();
  files.erase("WORD.NDX");
  WriteAll(files);
  Write("INDEX.REAL", "stale@GONE.CAT|");
  ASSERT_EQ(::chmod((dir_ + "/INDEX.REAL").c_str(), 02664), 0);
  ASSERT_EQ(::symlink("INDEX.REAL", (dir_ + "/WORD.NDX").c_str()), 0);
  const Result r = Run({"index", dir_});
  EXPECT_EQ(r.code, 0) << r.err;
  struct stat st;
  ASSERT_EQ(::lstat((dir_ + "/WORD.NDX").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read("INDEX.REAL"), cattest::ThreeCategoryFiles().at("WORD.NDX"));
  ASSERT_EQ(::stat((dir_ + "/INDEX.REAL").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 02664u);
}

}  // namespace

// --- Special and large files ----------------------------------------------------------------

namespace bounded {

// What a run of the tool cost: its output, how it ended and its peak memory.
struct Cost {
  std::string out;
  int status = 0;  // wait status
  long maxRssKb = 0;
};

// Runs the tool with a CPU-time limit (time spent computing, which a loaded machine does not
// stretch) and measures its peak resident memory. A tool that waits instead of computing is
// ended by an alarm (SIGALRM) far past any normal run, so that a hang fails the test.
Cost RunBounded(const std::vector<std::string>& args, int cpuSeconds) {
  Cost cost;
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return cost;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFd[1], 1);
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
    const rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::alarm(kProcessBoundSeconds);  // kept across exec
    std::vector<char*> argv{const_cast<char*>(TESSARIN_CATS_TOOL)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  char buf[65536];
  for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
    if (cost.out.size() < (1u << 20)) cost.out.append(buf, static_cast<size_t>(n));
  ::close(pipeFd[0]);
  rusage usage{};
  ::wait4(pid, &cost.status, 0, &usage);
  if (WIFSIGNALED(cost.status) && WTERMSIG(cost.status) == SIGALRM)
    ADD_FAILURE() << "tessarin-cats still ran after " << kProcessBoundSeconds
                  << " s and was killed";
  cost.maxRssKb = usage.ru_maxrss;
  return cost;
}

}  // namespace bounded

// list, words, match and check refuse a FIFO or a link to /dev/zero as a file that cannot be
// opened, at once, and say why.
TEST_F(CategoryTool, SpecialFilesAreRefused) {
  const struct {
    const char* file;
    bool fifo;
    std::vector<std::string> args;  // after the verb: DIR is added
    std::string err;                // the message, after the path of the file
    std::string checkLine;          // check's line about it
  } cases[] = {
      {"CATEGORY.NDX",
       true,
       {"list"},
       "Couldn't Open Category Index! (not a regular file)",
       "CATEGORY.NDX: cannot be opened: not a regular file"},
      {"TREES.CAT",
       false,
       {"list"},
       "Couldn't Open Category File! (not a regular file)",
       "TREES.CAT: cannot be opened: not a regular file; the categories after it are never "
       "offered"},
      {"WORD.NDX",
       false,
       {"match", "pear"},
       "Couldn't Open File.  not a regular file",
       "WORD.NDX: cannot be opened: not a regular file"},
      {"FRUIT.CAT",
       true,
       {"words", "FRUIT"},
       "Could not open FRUIT (not a regular file)",
       "FRUIT.CAT: cannot be opened: not a regular file; the categories after it are never "
       "offered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteThreeCategories();
    const std::string path = dir_ + "/" + c.file;
    std::remove(path.c_str());
    ASSERT_EQ(c.fifo ? ::mkfifo(path.c_str(), 0644) : ::symlink("/dev/zero", path.c_str()), 0);
    std::vector<std::string> args{c.args[0], dir_};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const Result r = Run(args);
    const std::string where = c.args[0] == "words" ? "" : dir_ + "/" + c.file;
    EXPECT_EQ(r.err, where + ": " + c.err + "\n");
    EXPECT_EQ(r.code, 1);
    const Result check = Run({"check", dir_});
    EXPECT_NE(check.out.find(dir_ + "/" + c.checkLine + "\n"), std::string::npos) << check.out;
    EXPECT_EQ(check.code, 1);
    std::remove(path.c_str());
  }
}

// check keeps to the editor's bounds: on a huge or endless file, and on a large word index,
// its memory stays small, its time linear and its output readable.
TEST_F(CategoryTool, CheckIsBoundedInMemoryTimeAndOutput) {
  // 500 categories of 23 words, and a word index that lists each word many times over, up to
  // the largest index the editor reads (about 320,000 entries).
  std::string index;
  std::string words;
  for (int c = 0; c < kCatCount; ++c) {
    char base[16];
    std::snprintf(base, sizeof base, "C%03d", c);
    index += std::string(base) + "|";
    std::string file = std::string(base) + "|";
    for (int w = 1; w <= 23; ++w) {
      file += "w" + std::to_string(w) + "|";
      words += "w" + std::to_string(w) + "@" + base + ".CAT|";
    }
    Write(std::string(base) + ".CAT", file);
  }
  Write("CATEGORY.NDX", index);
  std::string wordIndex;
  while (wordIndex.size() + words.size() <= catread::kWordIndexMax) wordIndex += words;
  Write("WORD.NDX", wordIndex);

  const struct {
    const char* what;
    std::function<void()> setUp;
    std::string out;  // the start of the output ("" for none)
  } cases[] = {
      {"a large word index", [] {}, ""},
      {"a 1 GB sparse word index",
       [&] { ASSERT_EQ(::truncate((dir_ + "/WORD.NDX").c_str(), 1LL << 30), 0); },
       dir_ + "/WORD.NDX: cannot be opened: File too large\n"},
      {"an endless word index",
       [&] {
         std::remove((dir_ + "/WORD.NDX").c_str());
         ASSERT_EQ(::symlink("/dev/zero", (dir_ + "/WORD.NDX").c_str()), 0);
       },
       dir_ + "/WORD.NDX: cannot be opened: not a regular file\n"},
      {"a 100 MB display name",
       [&] {
         Write("C000.CAT", std::string(200, 'N'));
         ASSERT_EQ(::truncate((dir_ + "/C000.CAT").c_str(), 100LL << 20), 0);
       },
       dir_ + "/C000.CAT: the file is longer than the 65536 bytes the editor reads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // Linear work takes a fraction of a second of CPU here (a few seconds under sanitizers);
    // the quadratic scan of the large index took half a minute.
    const bounded::Cost cost = bounded::RunBounded({"check", dir_}, 10);
    ASSERT_TRUE(WIFEXITED(cost.status)) << "killed by signal " << WTERMSIG(cost.status);
    EXPECT_EQ(WEXITSTATUS(cost.status), c.out.empty() ? 0 : 1) << cost.out.substr(0, 500);
    EXPECT_EQ(cost.out.compare(0, c.out.size(), c.out), 0) << cost.out.substr(0, 500);
    EXPECT_LT(cost.out.size(), 20000u);
    for (std::string::size_type start = 0, end; start < cost.out.size(); start = end + 1) {
      end = cost.out.find('\n', start);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LT(end - start, 400u) << "a line cut to a readable length";
    }
    // The files are gigabytes; the tool stays within a few of its own buffers (sanitizer
    // builds carry their own overhead).
    EXPECT_LT(cost.maxRssKb, 200 * 1024);
  }
}

// A file with more problems than a person reads gets the first hundred and a count of the rest.
TEST_F(CategoryTool, CheckListsAHundredProblemsPerFile) {
  WriteThreeCategories();
  std::string index = cattest::ThreeCategoryFiles().at("WORD.NDX");
  for (int i = 0; i < 150; ++i) index += "ice@COLD.CAT|";
  Write("WORD.NDX", index);
  const Result r = Run({"check", dir_});
  std::string expected;
  for (int i = 0; i < 100; ++i)
    expected +=
        dir_ +
        "/WORD.NDX: entry \"ice@COLD.CAT\": \"COLD.CAT\" is not a category of CATEGORY.NDX\n";
  expected += dir_ + "/WORD.NDX: 50 more problems are not listed\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.code, 1);
}
