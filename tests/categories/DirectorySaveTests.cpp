// A category directory saved as a whole: a fault at each file-system call of a save, the
// process ended at each call, readers racing saves, and hostile directories. After each, a
// reader finds the complete old directory or the complete new one, the outcome says which, and
// the next open leaves nothing of the save behind.
#include <QDir>
#include <QProcess>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "categories/CategoryStore.h"
#include "categories/DirectorySave.h"
#include "categories/Loaders.h"
#include "platform/TestHooks.h"
#include "tests/categories/CatFixture.h"
#include "tests/support/FaultFileSystem.h"
#include "tests/support/Process.h"

namespace {

using catstore::Category;
using catstore::DirectoryState;
using Cats = std::vector<std::pair<std::string, std::vector<std::string>>>;
using Mode = testfs::FaultFileSystem::Mode;

Cats Contents(const std::vector<Category>& cats) {
  Cats out;
  for (const Category& c : cats) out.emplace_back(c.name, c.words);
  return out;
}

class DirectorySave : public cattest::CatDirTest {
 protected:
  // The three categories, a file and a folder that are no category's: the old directory.
  void WriteOld() {
    QDir(QString::fromStdString(dir_)).removeRecursively();
    for (const std::string& e : Leftovers())
      QDir(QString::fromStdString(root_ + "/" + e)).removeRecursively();
    WriteThreeCategories();
    Write("README", "notes of the user");
    Write("extra/inside.txt", "a folder of the user");
  }

  // The edit every save of these tests makes: a word added, a category gone, one new.
  static std::vector<Category> Edited(const std::vector<Category>& read) {
    std::vector<Category> cats = read;
    cats[0].words.push_back("fig");
    cats.erase(cats.begin() + 1);
    Category nuts;
    nuts.name = "NUTS";
    nuts.words = {"hazel", "almond"};
    cats.push_back(nuts);
    return cats;
  }
  static Cats Old() {
    return {{"FRUIT", {"apple", "pear", "plum"}},
            {"TREES", {"oak", "pear", "willow"}},
            {"SEA BIRDS", {"gull", "tern", "puffin"}}};
  }
  static Cats New() {
    return {{"FRUIT", {"apple", "pear", "plum", "fig"}},
            {"SEA BIRDS", {"gull", "tern", "puffin"}},
            {"NUTS", {"hazel", "almond"}}};
  }

  // The directory as the category editor reads it.
  Cats View() {
    catstore::ReadResult r;
    std::string error;
    EXPECT_TRUE(catstore::ReadCategoryDirectory(dir_, r, error)) << error;
    return Contents(r.cats);
  }
  // The directory as the editor's loaders read it: the categories offered, each one's words,
  // and the categories the word index lists for "pear"; no message box.
  Cats Loaded() {
    testhooks::ClearMessageBoxes();
    std::strcpy(Directory, dir_.c_str());
    LoadAllCats();
    Cats out;
    for (const std::string& name : Offered()) {
      char buf[kSwapSize];
      std::strcpy(buf, name.c_str());
      WordList words;
      GetWordsFromCat(buf, words, Directory);
      out.emplace_back(name, Words(words));
    }
    LoadMatchingCats("pear");
    out.emplace_back("pear", Offered());
    EXPECT_EQ(Captions(), std::vector<std::string>{});
    testhooks::ClearMessageBoxes();
    return out;
  }
  static Cats WithPear(Cats cats) {
    std::vector<std::string> pear;
    for (const auto& [name, words] : cats)
      for (const std::string& w : words)
        if (w == "pear") pear.push_back(name);
    cats.emplace_back("pear", pear);
    return cats;
  }

  // Saves cats as the directory's first state; files gets the names the save gave their files.
  void SaveFirst(std::vector<Category> cats, std::vector<std::string>& files) {
    ASSERT_TRUE(catstore::SaveCategoryDirectory(dir_, cats, {}).ok);
    for (const Category& c : cats) files.push_back(c.file);
  }

  // What saves left beside the directory.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> out;
    for (const QString& n : QDir(QString::fromStdString(root_))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
      if (catstore::IsSaveLeftoverOf(n.toStdString(), "cats")) out.push_back(n.toStdString());
    return out;
  }

  // tessarin-cats check: no problem.
  void ExpectCheckClean() {
    QProcess p;
    p.start(QStringLiteral(TESSARIN_CATS_TOOL), {"check", QString::fromStdString(dir_)});
    ASSERT_TRUE(FinishOrKill(p));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
  }

  // The save of the edit, through fs.
  catstore::SaveResult SaveEdit(catstore::FileSystem& fs) {
    catstore::ReadResult read;
    std::string error;
    EXPECT_TRUE(catstore::ReadCategoryDirectory(dir_, read, error));
    std::vector<Category> cats = Edited(read.cats);
    std::vector<std::string> before;
    for (const Category& c : read.cats) before.push_back(c.file);
    catstore::SaveOptions options;
    options.expected = &read.identity;
    options.fs = &fs;
    return catstore::SaveCategoryDirectory(dir_, cats, before, read.carried, options);
  }

  // What the next open does, and what it must leave: nothing of a save beside the directory,
  // the user's file and folder inside it, the same state as before.
  void ExpectNextOpenCleans(const Cats& state) {
    catstore::RemoveSaveLeftovers(dir_);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    EXPECT_EQ(View(), state);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_ + "/README")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_ + "/extra/inside.txt")));
  }

  // The loaders, over and over until each of the two states has been seen often (the saves take
  // their time: every file is synced): every call offers one of the two lists whole, for ALL and
  // for "pear", with no box.
  static void ExpectLoadersSeeOneOfTwoWhole(const std::vector<std::string>& listA,
                                            const std::vector<std::string>& listB) {
    int seenA = 0, seenB = 0;
    for (int i = 0; i < 1000000 && (seenA < 30 || seenB < 30); ++i) {
      testhooks::ClearMessageBoxes();
      LoadAllCats();
      const std::vector<std::string> all = Offered();
      LoadMatchingCats("pear");
      const std::vector<std::string> pear = Offered();
      ASSERT_TRUE(all == listA || all == listB) << i;
      ASSERT_TRUE(pear == listA || pear == listB) << i;
      ASSERT_EQ(Captions(), std::vector<std::string>{}) << i;
      (all == listA ? seenA : seenB)++;
    }
    EXPECT_GE(seenA, 30);
    EXPECT_GE(seenB, 30);
    std::printf("readers saw the first state %d times, the second %d times\n", seenA, seenB);
  }

  // Runs the save of the edit in a child process that the seam ends at call k. Returns whether
  // it was ended there (false: the save had fewer calls and finished).
  bool SaveEndedAt(int k, bool noExchange) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      testfs::FaultFileSystem fs;
      fs.mode = Mode::End;
      fs.at = k;
      fs.noExchange = noExchange;
      SaveEdit(fs);
      ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == testfs::kEndedStatus;
  }
};

struct FaultCase {
  const char* what;
  Mode mode;
  bool noExchange;
};

class DirectorySaveFault : public DirectorySave, public testing::WithParamInterface<FaultCase> {};

// A fault at each call of the save in turn: the directory is the old one or the new one, the
// outcome says which (checked at the path), and the next open removes what the save left.
TEST_P(DirectorySaveFault, LeavesOldOrNewAndSaysWhich) {
  const FaultCase& c = GetParam();
  WriteOld();
  testfs::FaultFileSystem count;
  count.noExchange = c.noExchange;
  ASSERT_TRUE(SaveEdit(count).ok);
  const int calls = count.calls;
  ASSERT_GT(calls, 20);
  int olds = 0, news = 0;
  for (int k = 0; k < calls; ++k) {
    SCOPED_TRACE("fault at call " + std::to_string(k) + " (" + count.log[static_cast<size_t>(k)] +
                 ")");
    WriteOld();
    testfs::FaultFileSystem fs;
    fs.mode = c.mode;
    fs.at = k;
    fs.noExchange = c.noExchange;
    const catstore::SaveResult r = SaveEdit(fs);
    // Where the file system cannot exchange, a rename that fails and a put-back that fails
    // too leave the old directory under its hidden name: the next open puts it back.
    if (c.noExchange && c.mode == Mode::FailFrom && View().empty()) {
      EXPECT_EQ(r.state, DirectoryState::Unknown);
      catstore::RemoveSaveLeftovers(dir_);
      EXPECT_EQ(View(), Old());
    }
    const Cats view = View();
    ASSERT_TRUE(view == Old() || view == New());
    EXPECT_EQ(Loaded(), WithPear(view));
    if (r.state == DirectoryState::Unknown) {
      // Only when every call fails from some point on can the save not look at the result.
      EXPECT_EQ(c.mode, Mode::FailFrom);
    } else {
      EXPECT_EQ(r.state == DirectoryState::New, view == New());
      EXPECT_EQ(r.ok, view == New());
      EXPECT_EQ(r.failure.empty(), r.ok) << r.failure;
    }
    (view == New() ? news : olds)++;
    ExpectNextOpenCleans(view);
  }
  EXPECT_GT(olds, 0);
  if (c.mode == Mode::FailOnce) {
    EXPECT_GT(news, 0);
  }
  ExpectCheckClean();
}

INSTANTIATE_TEST_SUITE_P(
    Save, DirectorySaveFault,
    testing::Values(FaultCase{"failing once", Mode::FailOnce, false},
                    FaultCase{"failing from then on", Mode::FailFrom, false},
                    FaultCase{"failing once without exchange", Mode::FailOnce, true},
                    FaultCase{"failing on without exchange", Mode::FailFrom, true}),
    cattest::CaseName<testing::TestParamInfo<FaultCase>>);

// The process ended at each call of a small save, as a kill ends it: old or new, clean for
// check, and nothing left once the directory is opened again. Where the file system cannot
// exchange two directories, the moment between the two renames is mended by that open.
TEST_F(DirectorySave, AProcessEndedAtAnyCallLeavesOldOrNew) {
  for (const bool noExchange : {false, true}) {
    int k = 0;
    for (;; ++k) {
      SCOPED_TRACE("ended at call " + std::to_string(k) + (noExchange ? " without exchange" : ""));
      WriteOld();
      const bool ended = SaveEndedAt(k, noExchange);
      if (noExchange) catstore::RemoveSaveLeftovers(dir_);  // a missing directory is put back
      const Cats view = View();
      ASSERT_TRUE(view == Old() || view == New());
      EXPECT_EQ(Loaded(), WithPear(view));
      ExpectCheckClean();
      ExpectNextOpenCleans(view);
      if (!ended) break;
    }
    EXPECT_GT(k, 20);
  }
}

// A large save (every one of 200 categories changed), ended at seeded random calls.
TEST_F(DirectorySave, ALargeSaveEndedAtRandomCallsLeavesOldOrNew) {
  std::vector<Category> big;
  for (int i = 0; i < 200; ++i) {
    Category c;
    c.name = "CAT" + std::to_string(i);
    for (int w = 0; w < 20; ++w)
      c.words.push_back("w" + std::to_string(i) + "x" + std::to_string(w));
    big.push_back(c);
  }
  auto writeBig = [&] {
    QDir(QString::fromStdString(dir_)).removeRecursively();
    for (const std::string& e : Leftovers())
      QDir(QString::fromStdString(root_ + "/" + e)).removeRecursively();
    std::vector<Category> cats = big;
    ASSERT_TRUE(catstore::SaveCategoryDirectory(dir_, cats, {}).ok);
    catstore::RemoveSaveLeftovers(dir_);
  };
  std::vector<Category> changed = big;
  for (Category& c : changed) c.words[0] = "new" + c.words[0];
  auto save = [&](catstore::FileSystem& fs) {
    std::vector<Category> cats = changed;
    std::vector<std::string> before;
    for (const Category& c : big) before.push_back(c.name + ".CAT");
    catstore::SaveOptions o;
    o.fs = &fs;
    return catstore::SaveCategoryDirectory(dir_, cats, before, {}, o);
  };
  writeBig();
  testfs::FaultFileSystem count;
  ASSERT_TRUE(save(count).ok);
  std::mt19937 random(21);
  for (int round = 0; round < 12; ++round) {
    const int k = static_cast<int>(random() % static_cast<unsigned>(count.calls));
    SCOPED_TRACE("ended at call " + std::to_string(k) + " of " + std::to_string(count.calls));
    writeBig();
    const pid_t pid = ::fork();
    if (pid == 0) {
      testfs::FaultFileSystem fs;
      fs.mode = Mode::End;
      fs.at = k;
      save(fs);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), testfs::kEndedStatus);
    const Cats view = View();
    EXPECT_TRUE(view == Contents(big) || view == Contents(changed));
    ExpectCheckClean();
    catstore::RemoveSaveLeftovers(dir_);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    EXPECT_EQ(View(), view);
  }
}

// A process that saves two directories in turn, a then b then a..., from the moment it is
// started until the test ends it (it never outlives the test). Started() returns once the
// first save is done.
class AlternatingSaver {
 public:
  // first: the files of a, as its save named them.
  AlternatingSaver(const std::string& dir, const std::vector<Category>& a,
                   const std::vector<Category>& b, const std::vector<std::string>& first)
      : dir_(dir), a_(a), b_(b), first_(first) {}
  ~AlternatingSaver() { Kill(); }

  void Start() {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(ready[0]);
      Loop(ready[1]);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // the saves have begun
    ::close(ready[0]);
  }

  // Ends the saver; a saver that had stopped by itself (a save failed) is a failure.
  void Stop() {
    ASSERT_GT(pid_, 0);
    ::kill(pid_, SIGKILL);
    int status = 0;
    const pid_t pid = pid_;
    pid_ = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << WEXITSTATUS(status);
  }

 private:
  [[noreturn]] void Loop(int ready) {
    std::vector<std::string> before = first_;
    for (unsigned n = 0;; ++n) {
      std::vector<Category> cats = n % 2 == 0 ? b_ : a_;
      const catstore::SaveResult r = catstore::SaveCategoryDirectory(dir_, cats, before);
      if (!r.ok) {
        std::fprintf(stderr, "save failed: %s\n", r.failure.c_str());
        ::_exit(3);
      }
      before.clear();
      for (const Category& c : cats) before.push_back(c.file);
      if (n == 0) (void)!::write(ready, "x", 1);
    }
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  std::string dir_;
  std::vector<Category> a_, b_;
  std::vector<std::string> first_;
  pid_t pid_ = 0;
};

// tessarin-cats check, list and match, each 40 times: clean, and one of the two lists whole.
void ExpectToolSeesOneOfTwoWhole(const std::string& dir, const std::string& listA,
                                 const std::string& listB) {
  for (int i = 0; i < 40; ++i) {
    for (const char* verb : {"check", "list", "match"}) {
      SCOPED_TRACE(verb);
      QProcess p;
      QStringList args = {verb, QString::fromStdString(dir)};
      if (std::string(verb) == "match") args << "pear";
      p.start(QStringLiteral(TESSARIN_CATS_TOOL), args);
      ASSERT_TRUE(FinishOrKill(p));
      const std::string out = p.readAllStandardOutput().toStdString();
      EXPECT_EQ(p.exitCode(), 0) << out << p.readAllStandardError().toStdString();
      if (std::string(verb) != "check") {
        EXPECT_TRUE(out == listA || out == listB) << out;
      }
    }
  }
}

// Readers racing a process that saves two different directories in turn: every loader call and
// every tessarin-cats command sees one of the two whole.
TEST_F(DirectorySave, ReadersRacingSavesSeeOneStateWhole) {
  std::vector<Category> a(2), b(2);
  a[0].name = "FRUIT", a[0].words = {"apple", "pear"};
  a[1].name = "TREES", a[1].words = {"oak", "pear"};
  b[0].name = "NUTS", b[0].words = {"hazel", "pearnut"};
  b[1].name = "BERRIES", b[1].words = {"rasp", "pearberry"};
  std::vector<std::string> first;
  ASSERT_NO_FATAL_FAILURE(SaveFirst(a, first));
  AlternatingSaver saver(dir_, a, b, first);
  ASSERT_NO_FATAL_FAILURE(saver.Start());
  std::strcpy(Directory, dir_.c_str());
  ASSERT_NO_FATAL_FAILURE(ExpectLoadersSeeOneOfTwoWhole({"FRUIT", "TREES"}, {"NUTS", "BERRIES"}));
  ExpectToolSeesOneOfTwoWhole(dir_, "FRUIT\nTREES\n", "NUTS\nBERRIES\n");
  saver.Stop();
  catstore::RemoveSaveLeftovers(dir_);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  const Cats view = View();
  EXPECT_TRUE(view == Contents(a) || view == Contents(b));
}

// The same race with two directories of the same category files: their display names and
// their word indexes differ, so a lookup that read one state's index and the other's category
// files would offer a list of neither. The directory is named by its path, and by a name of
// another case in the current directory (found there before the lookup opens its files).
TEST_F(DirectorySave, LookupsRacingSavesOfTheSameFilesSeeOneState) {
  std::vector<Category> a(2), b(2);
  a[0].name = "FRUITBOWL ONE", a[0].words = {"apple", "pear"};
  a[1].name = "TREESIDE ONE", a[1].words = {"oak", "pear"};
  b[0].name = "FRUITBOWL TWO", b[0].words = {"plum", "pear"};
  b[1].name = "TREESIDE TWO", b[1].words = {"elm", "ash"};
  std::vector<std::string> first;
  ASSERT_NO_FATAL_FAILURE(SaveFirst(a, first));
  ASSERT_EQ(first, (std::vector<std::string>{"FRUITBOW.CAT", "TREESIDE.CAT"}));
  AlternatingSaver saver(dir_, a, b, first);
  ASSERT_NO_FATAL_FAILURE(saver.Start());
  const std::string cwd = QDir::currentPath().toStdString();
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  const std::vector<std::string> pearA = {"FRUITBOWL ONE", "TREESIDE ONE"},
                                 pearB = {"FRUITBOWL TWO"};
  for (const std::string& directory : {dir_, std::string("CATS")}) {
    SCOPED_TRACE(directory);
    std::strcpy(Directory, directory.c_str());
    int seenA = 0, seenB = 0;
    for (int i = 0; i < 1000000 && (seenA < 300 || seenB < 300); ++i) {
      testhooks::ClearMessageBoxes();
      LoadMatchingCats("pear");
      const std::vector<std::string> pear = Offered();
      ASSERT_TRUE(pear == pearA || pear == pearB) << i;
      ASSERT_EQ(Captions(), std::vector<std::string>{}) << i;
      (pear == pearA ? seenA : seenB)++;
    }
    EXPECT_GE(seenA, 300);
    EXPECT_GE(seenB, 300);
  }
  saver.Stop();
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

// Links out of the directory: never read, never written through, named with where they point.
TEST_F(DirectorySave, LinksOutOfTheDirectoryAreRefusedAndNamed) {
  struct Case {
    const char* what;
    const char* link;
    std::string target;  // relative to root_
    const char* told;
  } const cases[] = {
      {"index to a file", "CATEGORY.NDX", "notes.txt", ", outside the directory"},
      {"word index to a file", "WORD.NDX", "notes.txt", ", outside the directory"},
      {"word index dangling", "WORD.NDX", "missing.txt", ", which does not exist"},
      {"category to a folder", "TREES.CAT", "folder", ", a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteOld();
    std::ofstream(root_ + "/notes.txt") << "private|text|";
    QDir().mkpath(QString::fromStdString(root_ + "/folder"));
    const std::string link = dir_ + "/" + c.link;
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink((root_ + "/" + c.target).c_str(), link.c_str()), 0);
    catstore::ReadResult read;
    std::string error;
    ASSERT_TRUE(catstore::ReadCategoryDirectory(dir_, read, error));
    const std::string named =
        "\"" + std::string(c.link) + "\" is a link to \"" + root_ + "/" + c.target + "\"" + c.told;
    std::string notes;
    for (const std::string& n : read.notes) notes += n + "\n";
    EXPECT_NE(notes.find(named), std::string::npos) << notes;
    EXPECT_EQ(notes.find("private"), std::string::npos) << "an outside file's text is shown";

    std::vector<Category> cats = read.cats;
    Category added;
    added.name = "ADDED", added.words = {"one"};
    cats.push_back(added);
    std::vector<std::string> before;
    for (const Category& k : read.cats) before.push_back(k.file);
    catstore::SaveOptions o;
    o.expected = &read.identity;
    const catstore::SaveResult r =
        catstore::SaveCategoryDirectory(dir_, cats, before, read.carried, o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.state, DirectoryState::Old);
    EXPECT_NE(r.failure.find(named), std::string::npos) << r.failure;
    std::ifstream in(root_ + "/notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "private|text|");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(root_ + "/missing.txt")));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// The notes an open gave, one a line.
std::string NotesOf(const catstore::ReadResult& read) {
  std::string notes;
  for (const std::string& n : read.notes) notes += n + "\n";
  return notes;
}

// The bytes of a file.
std::string Bytes(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// The old directory with two categories that cannot be shown, BIG (a file of 3 GB, sparse)
// and PIPE (a FIFO), in the index between FRUIT and TREES, and what an interrupted write of one
// file at a time left.
class CarriedCategories : public DirectorySave {
 protected:
  void SetUp() override {
    DirectorySave::SetUp();
    WriteOld();
    Write("CATEGORY.NDX", "FRUIT|BIG|PIPE|TREES|SEA_BIRD|");
    Write("WORD.NDX", "apple@FRUIT.CAT|huge@BIG.CAT|oak@TREES.CAT|gull@SEA_BIRD.CAT|");
    Write(".WORD.NDX.a1b2c3", "half");
    Write(".FRUIT.CAT.Zz9yX8", "half");
    bigPath_ = dir_ + "/BIG.CAT";
    Write("BIG.CAT", "BIG|huge|");
    ASSERT_EQ(::truncate(bigPath_.c_str(), 3LL << 30), 0);
    ASSERT_EQ(::mkfifo((dir_ + "/PIPE.CAT").c_str(), 0644), 0);
    ASSERT_EQ(::stat(bigPath_.c_str(), &bigBefore_), 0);
  }

  void Read() {
    std::string error;
    ASSERT_TRUE(catstore::ReadCategoryDirectory(dir_, read_, error)) << error;
  }

  // The save of the categories read with "fig" added to FRUIT, through fs.
  catstore::SaveResult SaveWithFig(
      testfs::FaultFileSystem& fs,
      std::function<bool(const std::string&, const std::string&)> leaveOut) {
    std::vector<Category> cats = read_.cats;
    cats[0].words.push_back("fig");
    catstore::SaveOptions o;
    o.fs = &fs;
    o.leaveOut = std::move(leaveOut);
    return catstore::SaveCategoryDirectory(dir_, cats, FilesRead(), read_.carried, o);
  }

  std::vector<std::string> FilesRead() const {
    std::vector<std::string> before;
    for (const Category& k : read_.cats) before.push_back(k.file);
    return before;
  }

  // The open tells of both, and keeps each with its place and its word index entries.
  void ExpectBothCarriedAtOpen() {
    ASSERT_EQ(read_.carried.size(), 2u);
    EXPECT_EQ(read_.carried[0].file, "BIG.CAT");
    EXPECT_EQ(read_.carried[0].before, 1u);
    EXPECT_EQ(read_.carried[0].wordEntries, "huge@BIG.CAT|");
    EXPECT_EQ(read_.carried[1].file, "PIPE.CAT");
    const std::string notes = NotesOf(read_);
    EXPECT_NE(notes.find("BIG.CAT is longer than the 65536 bytes the editor reads"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("PIPE.CAT cannot be read (not a regular file)"), std::string::npos)
        << notes;
  }

  // A carried file that cannot be linked is asked about: No saves nothing.
  void ExpectNoToTheUnlinkableFileSavesNothing(testfs::FaultFileSystem& failing) {
    std::vector<std::string> asked;
    const catstore::SaveResult r = SaveWithFig(failing, [&](const std::string& f, auto&) {
      asked.push_back(f);
      return false;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.state, DirectoryState::Old);
    EXPECT_EQ(asked, std::vector<std::string>{"BIG.CAT"});
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }

  // A save carries both as they are: in the index and the word index, BIG the same file, PIPE
  // still a FIFO; the leftovers of an interrupted write are not carried; the user's file stays.
  void ExpectASaveCarriesBothAsOnDisk() {
    testfs::FaultFileSystem plain;
    const catstore::SaveResult r = SaveWithFig(plain, nullptr);
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(Bytes(dir_ + "/CATEGORY.NDX"), "FRUIT|BIG|PIPE|TREES|SEA_BIRD|");
    const std::string wordIndex = Bytes(dir_ + "/WORD.NDX");
    EXPECT_NE(wordIndex.find("fig@FRUIT.CAT|huge@BIG.CAT|oak@TREES.CAT|"), std::string::npos)
        << wordIndex;
    struct stat bigAfter;
    ASSERT_EQ(::stat(bigPath_.c_str(), &bigAfter), 0);
    EXPECT_EQ(bigAfter.st_ino, bigBefore_.st_ino);
    EXPECT_EQ(bigAfter.st_size, bigBefore_.st_size);
    struct stat pipe;
    ASSERT_EQ(::lstat((dir_ + "/PIPE.CAT").c_str(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  }

  void ExpectTheUsersFilesOnly() {
    EXPECT_FALSE(Exists(dir_ + "/.WORD.NDX.a1b2c3"));
    EXPECT_FALSE(Exists(dir_ + "/.FRUIT.CAT.Zz9yX8"));
    EXPECT_TRUE(Exists(dir_ + "/README"));
  }

  // Yes to the question leaves the unlinkable file out, and its index entry with it.
  void ExpectYesLeavesItOut(testfs::FaultFileSystem& failing) {
    failing.calls = 0;
    const catstore::SaveResult r =
        SaveWithFig(failing, [](const std::string&, const std::string&) { return true; });
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(Bytes(dir_ + "/CATEGORY.NDX"), "FRUIT|PIPE|TREES|SEA_BIRD|");
    EXPECT_FALSE(Exists(bigPath_));
  }

  // A word index of 40 GB (sparse) is told at open; the save writes a new one without reading
  // it.
  void ExpectAHugeWordIndexToldAndNotRead() {
    ASSERT_EQ(::truncate((dir_ + "/WORD.NDX").c_str(), 40LL << 30), 0);
    ASSERT_NO_FATAL_FAILURE(Read());
    const std::string notes = NotesOf(read_);
    EXPECT_NE(
        notes.find("WORD.NDX holds 42949672960 bytes, more than the 4194304 the editor reads"),
        std::string::npos)
        << notes;
    std::vector<Category> cats = read_.cats;
    const catstore::SaveResult r =
        catstore::SaveCategoryDirectory(dir_, cats, FilesRead(), read_.carried);
    ASSERT_TRUE(r.ok) << r.failure;
    struct stat wst;
    ASSERT_EQ(::stat((dir_ + "/WORD.NDX").c_str(), &wst), 0);
    EXPECT_LT(wst.st_size, 1000);
  }

  std::string bigPath_;
  struct stat bigBefore_ = {};
  catstore::ReadResult read_;
};

// Categories that cannot be shown are carried into the saved directory as they are on disk,
// in their place in the index and with their words in the word index; a huge word index is
// reported at open and never read. The steps run in this order, each on what the one before
// left.
TEST_F(CarriedCategories, WhatCannotBeShownIsCarriedAsItIsOnDisk) {
  ASSERT_NO_FATAL_FAILURE(Read());
  ASSERT_NO_FATAL_FAILURE(ExpectBothCarriedAtOpen());
  testfs::FaultFileSystem failing;
  failing.failLinkOf = "BIG.CAT";
  ASSERT_NO_FATAL_FAILURE(ExpectNoToTheUnlinkableFileSavesNothing(failing));
  ASSERT_NO_FATAL_FAILURE(ExpectASaveCarriesBothAsOnDisk());
  ExpectTheUsersFilesOnly();
  catstore::RemoveSaveLeftovers(dir_);
  ASSERT_NO_FATAL_FAILURE(Read());
  ASSERT_NO_FATAL_FAILURE(ExpectYesLeavesItOut(failing));
  ExpectAHugeWordIndexToldAndNotRead();
}

// The directory keeps its mode and its place: a link to the directory stays a link.
TEST_F(DirectorySave, KeepsTheDirectorysModeAndPlace) {
  WriteOld();
  ASSERT_EQ(::chmod(dir_.c_str(), 0750), 0);
  const std::string link = root_ + "/linked";
  ASSERT_EQ(::symlink("cats", link.c_str()), 0);
  std::vector<Category> cats(1);
  cats[0].name = "ONE", cats[0].words = {"a"};
  const catstore::SaveResult r = catstore::SaveCategoryDirectory(link, cats, {"FRUIT.CAT"});
  ASSERT_TRUE(r.ok) << r.failure;
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  std::ifstream index(dir_ + "/CATEGORY.NDX");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(index), {}), "ONE|");
}

}  // namespace

namespace {

// A copy of a directory (the user's own copy of a shipped one) carries the categories that
// cannot be shown from the directory it copies, and leaves that one as it was.
TEST_F(DirectorySave, ACopyCarriesWhatCannotBeShownFromTheDirectoryItCopies) {
  WriteOld();
  ASSERT_EQ(::unlink((dir_ + "/TREES.CAT").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir_ + "/TREES.CAT").c_str(), 0644), 0);
  catstore::ReadResult read;
  std::string error;
  ASSERT_TRUE(catstore::ReadCategoryDirectory(dir_, read, error));
  ASSERT_EQ(read.carried.size(), 1u);
  const std::string copy = root_ + "/home/GEN1";
  std::vector<Category> cats = read.cats;
  catstore::SaveOptions o;
  o.carryFrom = dir_;
  const catstore::SaveResult r = catstore::SaveCategoryDirectory(copy, cats, {}, read.carried, o);
  ASSERT_TRUE(r.ok) << r.failure;
  std::ifstream index(copy + "/CATEGORY.NDX");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(index), {}), "FRUIT|TREES|SEA_BIRD|");
  struct stat st;
  ASSERT_EQ(::lstat((copy + "/TREES.CAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(
      QFile::exists(QString::fromStdString(copy + "/README")));  // the copy is of categories
  std::ifstream old(dir_ + "/CATEGORY.NDX");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "FRUIT|TREES|SEA_BIRD|");
}

// A forms table that cannot be read is asked about, as a carried file is: without it the copy
// is saved and says so; kept, nothing is saved.
TEST_F(DirectorySave, ACopyAsksAboutAFormsTableItCannotRead) {
  WriteOld();
  ASSERT_EQ(::mkfifo((dir_ + "/FORMS.TXT").c_str(), 0644), 0);
  catstore::ReadResult read;
  std::string error;
  ASSERT_TRUE(catstore::ReadCategoryDirectory(dir_, read, error));
  for (const bool without : {false, true}) {
    SCOPED_TRACE(without);
    const std::string copy = root_ + "/home/GEN1";
    std::vector<Category> cats = read.cats;
    std::vector<std::string> asked;
    catstore::SaveOptions o;
    o.carryFrom = dir_;
    o.leaveOut = [&](const std::string& file, const std::string& reason) {
      asked.push_back(file + ": " + reason);
      return without;
    };
    const catstore::SaveResult r = catstore::SaveCategoryDirectory(copy, cats, {}, {}, o);
    EXPECT_EQ(asked, std::vector<std::string>{"FORMS.TXT: not a regular file"});
    EXPECT_EQ(r.ok, without) << r.failure;
    EXPECT_EQ(r.cancelled, !without);
    EXPECT_EQ(QFile::exists(QString::fromStdString(copy + "/CATEGORY.NDX")), without);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(copy + "/FORMS.TXT")));
    const std::vector<std::string> told = {
        "FORMS.TXT was left out: it could not be carried over (not a regular file)"};
    EXPECT_EQ(r.warnings, without ? told : std::vector<std::string>{});
  }
}

}  // namespace
