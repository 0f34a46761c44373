// Category paths are built with "\" and matched regardless of case; a relative directory is
// looked for in the current directory, then among the shipped categories.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Paths.h"

namespace {

class Paths : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath("Gen1"));
    QFile f(dir_.filePath("Gen1/Category.ndx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    old_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  }
  void TearDown() override { QDir::setCurrent(old_); }
  std::string Root() const { return dir_.path().toStdString(); }

  QTemporaryDir dir_;
  QString old_;
};

TEST_F(Paths, MapsSeparatorsAndCase) {
  const std::string real = Root() + "/Gen1/Category.ndx";
  struct Case {
    std::string path;
    std::string mapped;
  };
  const Case cases[] = {
      {real, real},
      {Root() + "\\GEN1\\CATEGORY.NDX", real},
      {"GEN1\\CATEGORY.NDX", "Gen1/Category.ndx"},
      {"gen1\\category.ndx", "Gen1/Category.ndx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MapPath(c.path.c_str()), c.mapped);
  }
}

TEST_F(Paths, RelativeDirectoryFallsBackToTheShippedCategories) {
  const std::string mapped = MapPath("HOME\\CATEGORY.NDX");
  EXPECT_EQ(mapped, DataDirectory() + "/categories/HOME/CATEGORY.NDX");
  FILE* f = OpenMapped("home\\category.ndx", "rt");
  ASSERT_NE(f, nullptr) << "the shipped HOME directory is found regardless of case";
  std::fclose(f);
}

// A relative category directory is the first of the current folder, the user's data home and
// the shipped data that has it as a directory; its files come from there alone.
TEST_F(Paths, RelativeDirectoryIsTheFirstCandidateAsAWhole) {
  const QString xdg = dir_.filePath("xdg");
  const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", xdg.toLocal8Bit());
  const std::string user = xdg.toStdString() + "/tessarin/categories";
  const std::string shipped = DataDirectory() + "/categories";
  auto touch = [](const std::string& path) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  EXPECT_EQ(UserCategoriesDirectory(), user);

  // Only shipped: the shipped HOME.
  EXPECT_EQ(MapPath("HOME\\WORD.NDX"), shipped + "/HOME/WORD.NDX");
  // The user's own HOME, without a word index: it shadows the shipped one, whose WORD.NDX is
  // not borrowed.
  touch(user + "/home/CATEGORY.NDX");
  EXPECT_EQ(MapPath("HOME\\CATEGORY.NDX"), user + "/home/CATEGORY.NDX");
  EXPECT_EQ(MapPath("HOME\\WORD.NDX"), user + "/home/WORD.NDX");
  errno = 0;
  EXPECT_EQ(OpenMapped("HOME\\WORD.NDX", "rt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(MapCategoryDirectory("Home"), user + "/home");
  // A HOME folder in the current directory comes first, even empty.
  ASSERT_TRUE(QDir(dir_.path()).mkpath("HOME"));
  EXPECT_EQ(MapPath("HOME\\CATEGORY.NDX"), "HOME/CATEGORY.NDX");
  EXPECT_EQ(MapCategoryDirectory("home"), "HOME");
  // A file named like the directory is no directory: the next candidate wins.
  touch(Root() + "/GEN2");
  EXPECT_EQ(MapCategoryDirectory("GEN2"), shipped + "/GEN2");
  // Nowhere: the path as written; an empty directory is the root.
  EXPECT_EQ(MapCategoryDirectory("NOSUCH"), "NOSUCH");
  EXPECT_EQ(MapCategoryDirectory(""), "/");

  if (oldXdg.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldXdg);
}

// The user's folders follow the XDG rules: an absolute $XDG_... wins; an unset, empty or
// relative one falls back to the folder under the home folder.
TEST(UserFolders, FollowTheXdgRules) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data"},
      {nullptr, "/home/u", "/home/u/.local/share"},
      {"", "/home/u", "/home/u/.local/share"},
      {"rel/data", "/home/u", "/home/u/.local/share"},
      {nullptr, "/home/u/", "/home/u/.local/share"},
  };
  const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
  const QByteArray oldHome = qgetenv("HOME");
  for (const Case& c : cases) {
    if (c.xdg == nullptr) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", c.xdg);
    qputenv("HOME", c.home);
    EXPECT_EQ(XdgUserDirectory("XDG_DATA_HOME", ".local/share"), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
  }
  qputenv("HOME", oldHome);
  if (oldXdg.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldXdg);
}

// The shipped directories are told apart by where they really are, not by their permissions
// or by how the path is written.
TEST_F(Paths, ShippedCategoryDirectoriesAreKnownByWhereTheyAre) {
  const std::string shipped = DataDirectory() + "/categories";
  ASSERT_TRUE(QFile::link(QString::fromStdString(shipped + "/GEN1"), dir_.filePath("gen1-link")));
  struct Case {
    std::string dir;
    bool isShipped;
  };
  const Case cases[] = {
      {shipped + "/GEN1", true},
      {shipped + "/../categories/HOME/", true},
      {Root() + "/gen1-link", true},  // through a link
      {shipped + "/NEWTYPE", true},   // would be made among the shipped ones
      {shipped + "/NEWTYPE/DEEPER", true},
      {Root() + "/Gen1", false},
      {"Gen1", false},  // relative: the current directory's
      {Root() + "/nothing/here", false},
      {DataDirectory(), false},  // the data directory itself holds help too
      {UserCategoriesDirectory() + "/GEN1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(IsShippedCategoryDirectory(c.dir), c.isShipped);
  }
}

TEST_F(Paths, MissingFileFailsWithNoSuchFile) {
  errno = 0;
  EXPECT_EQ(OpenMapped("GEN1\\NOSUCH.CAT", "rt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(OpenMapped("NODIR\\CATEGORY.NDX", "rt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

// Every test reads this tree's shipped data, named to it (not a folder that another test puts
// beside the test programs for a while), and has a data home of its own, empty at its start
// (not the user's, nor one shared with the tests running beside it).
TEST(TestEnvironment, EachTestHasTheShippedDataAndADataHomeOfItsOwn) {
  const char* data = std::getenv("TESSARIN_DATA");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(DataDirectory(), data);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(DataDirectory() + "/help/tsreadme.html")));
  EXPECT_TRUE(QDir(QString::fromStdString(DataDirectory() + "/categories/GEN1")).exists());
  const char* home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(QDir(home).exists());
  EXPECT_TRUE(QDir(home).isEmpty());
  EXPECT_EQ(UserCategoriesDirectory(), std::string(home) + "/tessarin/categories");
}

}  // namespace
