// Category paths are built with "\" and matched regardless of case; a relative directory is
// looked for in the current directory, then among the shipped categories.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "platform/Paths.h"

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

TEST_F(Paths, MissingFileFailsWithNoSuchFile) {
  errno = 0;
  EXPECT_EQ(OpenMapped("GEN1\\NOSUCH.CAT", "rt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(OpenMapped("NODIR\\CATEGORY.NDX", "rt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
