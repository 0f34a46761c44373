// Saving keeps what the user had: the file's other names (hard links), symbolic links, its
// mode bits and owner, another program's changes (asked about first), and on a full or
// inode-less disk either the old file or a copy of it that the message names.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "platform/Windows.h"
#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"
#include "tests/support/Tmpfs.h"

namespace {

// The window with the user's cache folder in a temporary folder of the test's own.
class Save : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    old_ = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
  }
  void TearDown() override {
    qputenv("XDG_CACHE_HOME", old_);
    AppFixture::TearDown();
  }
  std::string CacheFolder() const { return cache_.path().toStdString() + "/tessarin"; }
  // The copies of old contents left in the cache folder.
  QStringList CacheCopies() const {
    return QDir(QString::fromStdString(CacheFolder())).entryList(QDir::Files | QDir::Hidden);
  }
  // Opens path and puts text before its first character, as typed.
  void OpenAndEdit(const std::string& path, const char* text) {
    ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
    Select(0, 0);
    Editor().Insert(text);
  }
  // Writes the file a test then saves over: "old\n", made before the file system is filled.
  static void PutOldFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs("old\n", f);
    std::fclose(f);
  }
  static struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
  }

 private:
  QTemporaryDir cache_;
  QByteArray old_;
};

constexpr char kChangedQuestion[] = "\" has changed on disk since it was opened.  Overwrite it?";

TEST_F(Save, FileChangedOnDiskIsOverwrittenOnlyOnYes) {
  TempFiles files;
  const std::string path = files.Write("story.txt", "mine\n");
  OpenAndEdit(path, "my ");
  files.Write("story.txt", "theirs, written by another program\n");

  testhooks::QueueMessageBoxAnswer(IDNO);
  Window().Command(CM_FILESAVE);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "File \"" + path + kChangedQuestion);
  EXPECT_EQ(Boxes()[0].caption, "File Changed");
  EXPECT_EQ(Boxes()[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  EXPECT_EQ(TempFiles::Read(path), "theirs, written by another program\n");
  EXPECT_TRUE(Editor().IsModified());

  testhooks::QueueMessageBoxAnswer(IDYES);
  Window().Command(CM_FILESAVE);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(TempFiles::Read(path), "my mine\n");
  EXPECT_FALSE(Editor().IsModified());

  // The editor's own save is no change behind its back.
  Select(0, 0);
  Editor().Insert("all ");
  Window().Command(CM_FILESAVE);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(TempFiles::Read(path), "all my mine\n");

  // Opening the file again shows what the disk holds now.
  files.Write("story.txt", "newer\n");
  testhooks::QueueFileDialogAnswer(path);
  Window().Command(CM_FILEOPEN);
  EXPECT_EQ(Text(), "newer\r\n");
  EXPECT_EQ(Boxes().size(), 2u);
}

// "Yes, save" when closing a window whose file changed on disk asks too; No keeps it open.
TEST_F(Save, CloseQuestionAsksAboutAFileChangedOnDisk) {
  TempFiles files;
  const std::string path = files.Write("story.txt", "mine\n");
  OpenAndEdit(path, "my ");
  files.Write("story.txt", "theirs\n");
  testhooks::QueueMessageBoxAnswer(IDYES);  // "... has changed.  Save?"
  testhooks::QueueMessageBoxAnswer(IDNO);   // "... changed on disk ... Overwrite it?"
  Window().Widget()->close();
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, "File \"" + path + kChangedQuestion);
  EXPECT_TRUE(Window().Widget()->isVisible());
  EXPECT_EQ(TempFiles::Read(path), "theirs\n");
}

TEST_F(Save, HardLinkedFileIsWrittenInPlace) {
  TempFiles files;
  const std::string path = files.Write("a.txt", "old\n");
  const std::string other = files.Path("b.txt");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  const ino_t inode = Stat(path).st_ino;
  OpenAndEdit(path, "new ");
  Window().Command(CM_FILESAVE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TempFiles::Read(other), "new old\n");
  EXPECT_EQ(Stat(path).st_ino, inode);
  EXPECT_EQ(Stat(path).st_nlink, 2u);
  EXPECT_TRUE(CacheCopies().isEmpty()) << CacheCopies().join(' ').toStdString();
  EXPECT_EQ(files.Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(Save, SymbolicLinkStaysALinkToTheSavedFile) {
  TempFiles files;
  const std::string real = files.Write("real.txt", "old\n");
  const std::string link = files.Path("link.txt");
  ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
  OpenAndEdit(link, "new ");
  Window().Command(CM_FILESAVE);
  EXPECT_TRUE(Boxes().empty());
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(TempFiles::Read(real), "new old\n");
}

TEST_F(Save, ModeBitsAndOwnerAreKept) {
  TempFiles files;
  const std::string dir = files.Path("shared");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
  ASSERT_EQ(::chmod(dir.c_str(), 02775), 0);  // a setgid folder, as for a group's files
  const std::string path = dir + "/notes.txt";
  files.Write("shared/notes.txt", "old\n");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);  // another user's file
  }
  ASSERT_EQ(::chmod(path.c_str(), 02755), 0);
  const struct stat before = Stat(path);
  OpenAndEdit(path, "new ");
  Window().Command(CM_FILESAVE);
  EXPECT_TRUE(Boxes().empty());
  const struct stat after = Stat(path);
  EXPECT_EQ(after.st_mode & 07777, 02755u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(TempFiles::Read(path), "new old\n");
}

// A folder that takes no new file while the file is writable: the file is written in place.
TEST_F(Save, FolderWithoutRoomForANewFileGetsTheFileWrittenInPlace) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "a read-only folder does not stop root (the inode case covers it)";
  TempFiles files;
  const std::string dir = files.Path("ro");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
  files.Write("ro/a.txt", "old\n");
  const std::string path = dir + "/a.txt";
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  OpenAndEdit(path, "new ");
  Window().Command(CM_FILESAVE);
  ::chmod(dir.c_str(), 0755);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TempFiles::Read(path), "new old\n");
  EXPECT_TRUE(CacheCopies().isEmpty());
}

TEST_F(Save, FileSystemWithoutFreeInodesGetsTheFileWrittenInPlace) {
  Tmpfs fs("size=64k,nr_inodes=16");
  if (!fs.SkipReason().empty()) GTEST_SKIP() << fs.SkipReason();
  const std::string path = fs.Path("a.txt");
  ASSERT_NO_FATAL_FAILURE(PutOldFile(path));
  fs.FillInodes();
  OpenAndEdit(path, "new ");
  Window().Command(CM_FILESAVE);
  EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes()[0].text);
  EXPECT_EQ(TempFiles::Read(path), "new old\n");
  EXPECT_TRUE(CacheCopies().isEmpty());
}

// No inode and no block left: writing in place fails, and the message names the copy of the
// old contents, which is whole.
TEST_F(Save, FailedWriteInPlaceNamesTheCopyOfTheOldContents) {
  Tmpfs fs("size=64k,nr_inodes=16");
  if (!fs.SkipReason().empty()) GTEST_SKIP() << fs.SkipReason();
  const std::string path = fs.Path("a.txt");
  ASSERT_NO_FATAL_FAILURE(PutOldFile(path));
  fs.FillBlocks();
  fs.FillInodes();
  OpenAndEdit(path, std::string(20000, 'x').c_str());
  Window().Command(CM_FILESAVE);
  ASSERT_EQ(Boxes().size(), 1u);
  ASSERT_EQ(CacheCopies().size(), 1);
  const std::string copy = CacheFolder() + "/" + CacheCopies()[0].toStdString();
  EXPECT_EQ(Boxes()[0].text, "Unable to write file \"" + path +
                                 "\" to disk: No space left on device. Its old contents are "
                                 "kept in \"" +
                                 copy + "\"");
  EXPECT_EQ(TempFiles::Read(copy), "old\n");
  EXPECT_TRUE(Editor().IsModified());
}

// A full disk: the old file stays whole and no temporary file is left.
TEST_F(Save, FullDiskLeavesTheOldFileWhole) {
  Tmpfs fs("size=64k");
  if (!fs.SkipReason().empty()) GTEST_SKIP() << fs.SkipReason();
  const std::string path = fs.Path("a.txt");
  ASSERT_NO_FATAL_FAILURE(PutOldFile(path));
  fs.FillBlocks();
  OpenAndEdit(path, std::string(20000, 'x').c_str());
  Window().Command(CM_FILESAVE);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Unable to write file \"" + path + "\" to disk: No space left on device");
  EXPECT_EQ(TempFiles::Read(path), "old\n");
  EXPECT_EQ(QDir(QString::fromStdString(fs.Path(""))).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"a.txt", "fill"}));
  EXPECT_TRUE(CacheCopies().isEmpty());
}

}  // namespace
