// Replacing a file keeps what the user had: its mode bits, symbolic links pointing at it, and
// on any failure the old contents; no temporary file is left behind either way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/AtomicWrite.h"

namespace {

// Tests run WriteFileAtomically on real files and then ask the file system what is there. The
// fixture gives each test its own temporary folder, and a test stops in SetUp if that folder could
// not be made. Put prepares the old state, Path turns a bare name into the full path to write, and
// Read and Entries show the contents and names left afterwards.
class AtomicWrite : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // The contents end at the first NUL in bytes. Leaving the function closes f, so the data is on
  // disk for the calls that follow.
  void Put(const char* name, const char* bytes) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  std::string Read(const std::string& path) const {
    QFile f(QString::fromStdString(path));
    // The marker keeps a file that cannot be opened distinct from an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  // The names in the folder: a leftover temporary file would show here.
  QStringList Entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir dir_;
};

TEST_F(AtomicWrite, NewFileGetsContentsAndUmaskMode) {
  // The umask belongs to the whole process, so it is fixed for this one call and put back before
  // any ASSERT can leave the test. With 022, 0666 becomes 0644.
  const mode_t mask = ::umask(022);
  std::string reason;
  // The explicit length carries the NUL through; a plain literal would end after "a".
  EXPECT_TRUE(WriteFileAtomically(Path("new.txt"), std::string_view("a\0b", 3), reason));
  ::umask(mask);
  EXPECT_EQ(Read(Path("new.txt")), std::string("a\0b", 3));
  struct stat st {};
  ASSERT_EQ(::stat(Path("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(Entries(), QStringList{"new.txt"});
}

TEST_F(AtomicWrite, ExistingFileKeepsSpecialModeBits) {
  Put("old.txt", "old");
  ASSERT_EQ(::chmod(Path("old.txt").c_str(), 02751), 0);
  struct stat before {};
  ASSERT_EQ(::stat(Path("old.txt").c_str(), &before), 0);
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(Path("old.txt"), "new", reason)) << reason;
  struct stat after {};
  ASSERT_EQ(::stat(Path("old.txt").c_str(), &after), 0);
  // Compared with the mode read back, not with 02751, because chmod may drop the setgid bit for a
  // user outside the file's group.
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(Read(Path("old.txt")), "new");
}

TEST_F(AtomicWrite, RootKeepsAnotherUsersOwnership) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put("theirs.txt", "old");
  // The owner changes before the mode, since chown may clear setgid.
  ASSERT_EQ(::chown(Path("theirs.txt").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(Path("theirs.txt").c_str(), 02640), 0);
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(Path("theirs.txt"), "new", reason)) << reason;
  struct stat st {};
  ASSERT_EQ(::stat(Path("theirs.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
}

TEST_F(AtomicWrite, WritesThroughLinksAndKeepsThem) {
  Put("real.txt", "old");
  // A relative target is resolved from the link's own folder, not from the working directory.
  ASSERT_EQ(::symlink("real.txt", Path("link.txt").c_str()), 0);
  ASSERT_EQ(::symlink("missing.txt", Path("dangling.txt").c_str()), 0);
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(Path("link.txt"), "through", reason)) << reason;
  ASSERT_TRUE(WriteFileAtomically(Path("dangling.txt"), "created", reason)) << reason;
  EXPECT_EQ(Read(Path("real.txt")), "through");
  EXPECT_EQ(Read(Path("missing.txt")), "created");
  struct stat st {};
  // lstat describes the link itself; stat would follow it and report a regular file.
  ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat(Path("dangling.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(AtomicWrite, FailuresLeaveTheOldFileAndSayWhy) {
  Put("keep.txt", "kept");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  ASSERT_EQ(::symlink("loop2", Path("loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", Path("loop2").c_str()), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"directory", Path("folder"), "Is a directory"},
      {"missing folder", Path("nowhere/file.txt"), "No such file or directory"},
      {"link loop", Path("loop1"), "Too many levels of symbolic links"},
  };
  const QStringList before = Entries();
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(c.path, "lost", reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Read(Path("keep.txt")), "kept");
}

TEST_F(AtomicWrite, ReadOnlyFolderRefusesAndKeepsTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  Put("keep.txt", "kept");
  // keep.txt itself stays writable, so only the folder's mode can cause the refusal. The checks
  // before the mode is restored are EXPECTs, so a failure still reaches the restore and the folder
  // can be removed.
  ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0555), 0);
  std::string reason;
  EXPECT_FALSE(WriteFileAtomically(Path("keep.txt"), "lost", reason));
  EXPECT_EQ(reason, "Permission denied");
  ::chmod(dir_.path().toLocal8Bit().constData(), 0755);
  EXPECT_EQ(Read(Path("keep.txt")), "kept");
  EXPECT_EQ(Entries(), QStringList{"keep.txt"});
}

}  // namespace
