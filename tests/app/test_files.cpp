// The main window as a text-file editor: the save question before New, Open and closing,
// reading files of 1 to 32,766 bytes, writing them back with their own encoding and line
// breaks, Save As over an existing file, and saves that fail without harm.
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string_view>

#include "platform/Windows.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "tests/app/ShellSupport.h"

namespace {

using Files = AppFixture;

std::string Caption(TTestWindow& w) { return w.Widget()->windowTitle().toStdString(); }

void ExpectBox(const testhooks::MessageBoxCall& box, const std::string& text,
               const std::string& caption, unsigned style) {
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.style, style);
}

void ExpectReadError(const testhooks::MessageBoxCall& box, const std::string& path,
                     const std::string& reason) {
  ExpectBox(box, "Unable to read file \"" + path + "\" from disk: " + reason, "Tessarin",
            MB_OK | MB_ICONEXCLAMATION);
}

void ExpectWriteError(const testhooks::MessageBoxCall& box, const std::string& path,
                      const std::string& reason) {
  ExpectBox(box, "Unable to write file \"" + path + "\" to disk: " + reason, "Tessarin",
            MB_OK | MB_ICONEXCLAMATION);
}

// --- The save question ---------------------------------------------------------------------

enum class Action { New, Open, Close };

struct QuestionCase {
  const char* name;
  Action action;
  int answer;
};

const QuestionCase kQuestions[] = {
    {"NewYes", Action::New, IDYES},           {"NewNo", Action::New, IDNO},
    {"NewCancel", Action::New, IDCANCEL},     {"OpenYes", Action::Open, IDYES},
    {"OpenNo", Action::Open, IDNO},           {"OpenCancel", Action::Open, IDCANCEL},
    {"CloseYes", Action::Close, IDYES},       {"CloseNo", Action::Close, IDNO},
    {"CloseCancel", Action::Close, IDCANCEL},
};

class SaveQuestion : public Files, public testing::WithParamInterface<QuestionCase> {
 protected:
  // Runs the action; for Open the file dialog answers `other`.
  void Run(Action action, const std::string& other) {
    switch (action) {
      case Action::New:
        Window().Command(CM_FILENEW);
        break;
      case Action::Open:
        testhooks::QueueFileDialogAnswer(other);
        Window().Command(CM_FILEOPEN);
        break;
      case Action::Close:
        Window().Widget()->close();
        break;
    }
  }

  // Cancel: the window as it was, with its modified text and its file; Open asked for no file.
  void ExpectNothingDone(const std::string& path) {
    EXPECT_EQ(Text(), "new text\r\n");
    EXPECT_STREQ(Window().GetFileName(), path.c_str());
    EXPECT_TRUE(Editor().IsModified());
    EXPECT_TRUE(Window().Widget()->isVisible());
    EXPECT_TRUE(testhooks::FileDialogs().empty());
  }

  // Yes or No: the action done. New leaves an untitled empty text, Open shows `other`, Close
  // closes the window.
  void ExpectDone(Action action, const std::string& other) {
    switch (action) {
      case Action::New:
        EXPECT_EQ(Text(), "");
        EXPECT_STREQ(Window().GetFileName(), "");
        EXPECT_EQ(Caption(Window()), "Tessarin - (Untitled)");
        EXPECT_FALSE(Editor().IsModified());
        break;
      case Action::Open:
        EXPECT_EQ(Text(), "other text\r\n");
        EXPECT_STREQ(Window().GetFileName(), other.c_str());
        EXPECT_EQ(Caption(Window()), "Tessarin - " + other);
        break;
      case Action::Close:
        EXPECT_FALSE(Window().Widget()->isVisible());
        break;
    }
  }
};

TEST_P(SaveQuestion, OfANamedFile) {
  const QuestionCase& c = GetParam();
  TempFiles files;
  const std::string path = files.Write("story.txt", "old text\n");
  const std::string other = files.Write("other.txt", "other text\n");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  Select(0, 3);
  Editor().Insert("new");
  ASSERT_TRUE(Editor().IsModified());

  testhooks::QueueMessageBoxAnswer(c.answer);
  Run(c.action, other);

  ASSERT_EQ(Boxes().size(), 1u);
  ExpectBox(Boxes()[0], "File \"" + path + "\" has changed.  Save?", "File Changed",
            MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(Boxes()[0].owner, &Window());
  EXPECT_EQ(TempFiles::Read(path), c.answer == IDYES ? "new text\n" : "old text\n");
  if (c.answer == IDCANCEL) {
    ExpectNothingDone(path);
  } else {
    ExpectDone(c.action, other);
  }
}

TEST_P(SaveQuestion, OfAnUntitledText) {
  const QuestionCase& c = GetParam();
  TempFiles files;
  const std::string other = files.Write("other.txt", "other text\n");
  const std::string saved = files.Path("saved.txt");
  SetText("");
  QTest::keyClicks(Editor().Widget(), "typed");
  ASSERT_TRUE(Editor().IsModified());

  testhooks::QueueMessageBoxAnswer(c.answer);
  if (c.answer == IDYES) testhooks::QueueFileDialogAnswer(saved);  // Save As, first
  Run(c.action, other);

  ASSERT_EQ(Boxes().size(), 1u);
  ExpectBox(Boxes()[0], "Untitled file has changed.  Save?", "File Changed",
            MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(TempFiles::Read(saved), c.answer == IDYES ? "typed" : "<missing>");
  if (c.answer == IDYES) {
    ASSERT_FALSE(testhooks::FileDialogs().empty());
    EXPECT_TRUE(testhooks::FileDialogs()[0].save);
  }
  const bool done = c.answer != IDCANCEL;
  EXPECT_EQ(Window().Widget()->isVisible(), !(done && c.action == Action::Close));
  if (!done) {
    EXPECT_EQ(Text(), "typed");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveQuestion, testing::ValuesIn(kQuestions),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Files, UnmodifiedTextIsNotQuestioned) {
  TempFiles files;
  const std::string path = files.Write("a.txt", "text");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  Window().Command(CM_FILENEW);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Text(), "");
}

// Yes to the question, and the save fails: nothing is lost, the window stays.
TEST_F(Files, QuestionAnsweredYesWhoseSaveFailsKeepsEverything) {
  TempFiles files;
  const std::string bad = files.Path("missing/dir/a.txt");
  SetText("");
  QTest::keyClicks(Editor().Widget(), "typed");
  testhooks::QueueMessageBoxAnswer(IDYES);
  testhooks::QueueFileDialogAnswer(bad);
  Window().Widget()->close();
  ASSERT_EQ(Boxes().size(), 2u);
  ExpectWriteError(Boxes()[1], bad, "No such file or directory");
  EXPECT_TRUE(Window().Widget()->isVisible());
  EXPECT_EQ(Text(), "typed");
  EXPECT_TRUE(Editor().IsModified());

  testhooks::QueueMessageBoxAnswer(IDYES);
  testhooks::QueueFileDialogAnswer("");  // Save As cancelled
  Window().Command(CM_FILENEW);
  EXPECT_EQ(Text(), "typed");
}

// --- Reading -------------------------------------------------------------------------------

constexpr char kTooLarge[] =
    "it is larger than the editor's limit of 32,766 bytes; open it in another program";

enum class Kind { Bytes, Missing, Directory, ZeroByte, Utf16Zero, Fifo, LinkToDevZero, Device };

struct ReadCase {
  const char* name;
  Kind kind;
  int size;            // of a file of Kind::Bytes
  const char* reason;  // nullptr: the file is read
};

const ReadCase kReads[] = {
    {"Empty", Kind::Bytes, 0, nullptr},
    {"OneByte", Kind::Bytes, 1, nullptr},
    {"Largest", Kind::Bytes, 32766, nullptr},
    {"OneByteTooLarge", Kind::Bytes, 32767, kTooLarge},
    {"Missing", Kind::Missing, 0, "No such file or directory"},
    {"Directory", Kind::Directory, 0, "Is a directory"},
    {"ZeroByte", Kind::ZeroByte, 0, "it holds a zero byte and is not a text file"},
    {"Utf16ZeroCharacter", Kind::Utf16Zero, 0, "it holds a zero byte and is not a text file"},
    // Special files are refused at once, never waited on or read without end.
    {"Fifo", Kind::Fifo, 0, "not a regular file"},
    {"LinkToDevZero", Kind::LinkToDevZero, 0, "not a regular file"},
    {"Device", Kind::Device, 0, "not a regular file"},
};

class OpenFile : public Files, public testing::WithParamInterface<ReadCase> {
 protected:
  // The window shows the file's bytes (with "\r\n" line breaks), unmodified, named by it.
  void ExpectOpened(const std::string& path, const std::string& bytes) {
    EXPECT_TRUE(Boxes().empty());
    EXPECT_STREQ(Window().GetFileName(), path.c_str());
    EXPECT_EQ(Caption(Window()), "Tessarin - " + path);
    std::string crlf;
    for (char ch : bytes) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(Text(), crlf);
    EXPECT_FALSE(Editor().IsModified());
  }
  // A box tells why the file is not read, and the window keeps the file it showed.
  void ExpectRefused(const std::string& path, const char* reason, const std::string& before) {
    ASSERT_EQ(Boxes().size(), 1u);
    ExpectReadError(Boxes()[0], path, reason);
    EXPECT_STREQ(Window().GetFileName(), before.c_str());
    EXPECT_EQ(Caption(Window()), "Tessarin - " + before);
    EXPECT_EQ(Text(), "before");
  }
};

TEST_P(OpenFile, ReadsRegularFilesUpTo32766Bytes) {
  const ReadCase& c = GetParam();
  TempFiles files;
  const std::string before = files.Write("before.txt", "before");
  ASSERT_TRUE(Window().ReplaceWith(before.c_str()));
  std::string path = files.Path("file.txt");
  std::string bytes;
  switch (c.kind) {
    case Kind::Bytes:
      for (int i = 0; i < c.size; ++i)
        bytes += (i % 50 == 49) ? '\n' : static_cast<char>('a' + i % 26);
      files.Write("file.txt", bytes);
      break;
    case Kind::Missing:
      break;
    case Kind::Directory:
      path = files.Path("");
      break;
    case Kind::ZeroByte:
      files.Write("file.txt", std::string("text\0more text", 14));
      break;
    case Kind::Utf16Zero:
      files.Write("file.txt", std::string("\xFF\xFEx\0\0\0y\0", 8));
      break;
    case Kind::Fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::LinkToDevZero:
      ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
      break;
    case Kind::Device:
      path = "/dev/null";
      break;
  }
  testhooks::QueueFileDialogAnswer(path);
  Window().Command(CM_FILEOPEN);
  if (c.reason == nullptr) {
    ExpectOpened(path, bytes);
  } else {
    ExpectRefused(path, c.reason, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFile, testing::ValuesIn(kReads),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Writing back ----------------------------------------------------------------------------

struct RoundTripCase {
  const char* name;
  std::string_view bytes;    // the file as read
  std::string_view shown;    // the editor's text, UTF-8 with "\r\n"
  std::string_view written;  // the file after " end" was added to its first line and it was saved
};

using namespace std::string_view_literals;

const RoundTripCase kRoundTrips[] = {
    {"Utf8Lf", "caf\xC3\xA9\nline two\n", "caf\xC3\xA9\r\nline two\r\n",
     "caf\xC3\xA9 end\nline two\n"},
    {"Utf8CrLf", "one\r\ntwo", "one\r\ntwo", "one end\r\ntwo"},
    {"Utf8WithByteOrderMark", "\xEF\xBB\xBFone\ntwo\n", "one\r\ntwo\r\n",
     "\xEF\xBB\xBFone end\ntwo\n"},
    // Windows-1252: e acute, euro sign, curly quotes, and 0x81, which it leaves undefined.
    {"Windows1252CrLf", "caf\xE9 \x80 \x93q\x94\r\n\x81z\r\n",
     "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\r\n\xC2\x81z\r\n",
     "caf\xE9 \x80 \x93q\x94 end\r\n\x81z\r\n"},
    {"Windows1252Lf",
     "na\xEFve\nfa\xE7"
     "ade",
     "na\xC3\xAFve\r\nfa\xC3\xA7"
     "ade",
     "na\xEFve end\nfa\xE7"
     "ade"},
    // Line breaks of every kind the editor knows stay as they were on the lines not edited;
    // the edited first line takes the file's most used break.
    {"LoneCarriageReturns", "one\rtwo\r", "one\r\ntwo\r\n", "one end\rtwo\r"},
    {"MixedBreaks", "one\r\ntwo\nthree\rfour\n", "one\r\ntwo\r\nthree\r\nfour\r\n",
     "one end\ntwo\nthree\rfour\n"},
    {"CrCrLf", "one\r\r\ntwo\r\r\n", "one\r\n\r\ntwo\r\n\r\n", "one end\r\r\ntwo\r\r\n"},
    {"ParagraphSeparator", "one\xE2\x80\xA9two\n", "one\r\ntwo\r\n", "one end\xE2\x80\xA9two\n"},
    // A second byte order mark is text: the first one is the file's, written back before it.
    {"SecondByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBFone\n", "\xEF\xBB\xBFone\r\n",
     "\xEF\xBB\xBF\xEF\xBB\xBFone end\n"},
    // UTF-16 with its byte order mark, in either byte order, stays UTF-16 in that order.
    {"Utf16LittleEndian",
     "\xFF\xFE"
     "c\0a\0f\0\xE9\0\r\0\n\0t\0w\0o\0"sv,
     "caf\xC3\xA9\r\ntwo",
     "\xFF\xFE"
     "c\0a\0f\0\xE9\0 \0e\0n\0d\0\r\0\n\0t\0w\0o\0"sv},
    {"Utf16BigEndian", "\xFE\xFF\0a\xD8\x3D\xDE\x00\x4E\x2D\0\n\0b"sv,
     "a\xF0\x9F\x98\x80\xE4\xB8\xAD\r\nb",
     "\xFE\xFF\0a\xD8\x3D\xDE\x00\x4E\x2D\0 \0e\0n\0d\0\n\0b"sv},
};

class WriteBack : public Files, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(WriteBack, KeepsEncodingAndLineBreaks) {
  const RoundTripCase& c = GetParam();
  TempFiles files;
  const std::string path = files.Write("file.txt", std::string(c.bytes));
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  EXPECT_EQ(Text(), c.shown);
  Select(Editor().GetLineLength(0), Editor().GetLineLength(0));
  Editor().Insert(" end");
  Window().Command(CM_FILESAVE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TempFiles::Read(path), c.written);
  EXPECT_FALSE(Editor().IsModified());
}

TEST_P(WriteBack, UnchangedTextSavedAsIsTheSameBytes) {
  const RoundTripCase& c = GetParam();
  TempFiles files;
  const std::string path = files.Write("file.txt", std::string(c.bytes));
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  const std::string copy = files.Path("copy.txt");
  testhooks::QueueFileDialogAnswer(copy);
  Window().Command(CM_FILESAVEAS);
  EXPECT_EQ(TempFiles::Read(copy), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, WriteBack, testing::ValuesIn(kRoundTrips),
                         [](const auto& p) { return std::string(p.param.name); });

// Edits in two places and a line put between: the untouched lines between them and after them
// keep their own breaks; the edited and the new lines take the most used one ("\n").
TEST_F(Files, LinesNotEditedKeepTheirBreaks) {
  TempFiles files;
  const std::string path = files.Write("file.txt", "one\rtwo\nthree\nfour\rfive\r\nsix\n");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  Select(0, 3);
  Editor().Insert("ONE");
  const int three = Editor().GetLineIndex(2) + 5;
  Select(three, three);
  Editor().Insert("\r\nnew");
  const int six = Editor().GetLineIndex(6);
  Select(six, six + 3);
  Editor().Insert("SIX");
  Window().Command(CM_FILESAVE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(TempFiles::Read(path), "ONE\ntwo\nthree\nnew\nfour\rfive\r\nSIX\n");

  // The next save compares with what was saved: undoing nothing, typing on "five" only.
  const int five = Editor().GetLineIndex(5) + 4;
  Select(five, five);
  Editor().Insert("!");
  Window().Command(CM_FILESAVE);
  EXPECT_EQ(TempFiles::Read(path), "ONE\ntwo\nthree\nnew\nfour\rfive!\nSIX\n");
}

TEST_F(Files, NewTextIsSavedAsUtf8WithLineFeeds) {
  TempFiles files;
  SetText("");
  Editor().Insert("\xC3\xA9t\xC3\xA9\r\nhiver");
  const std::string path = files.Path("new.txt");
  testhooks::QueueFileDialogAnswer(path);
  Window().Command(CM_FILESAVE);  // a new file: Save As
  EXPECT_EQ(TempFiles::Read(path), "\xC3\xA9t\xC3\xA9\nhiver");
  EXPECT_STREQ(Window().GetFileName(), path.c_str());
  EXPECT_EQ(Caption(Window()), "Tessarin - " + path);
}

// A Windows-1252 file given a character it cannot hold is saved as UTF-8 rather than lose it.
TEST_F(Files, CharacterOutsideWindows1252IsNotLost) {
  TempFiles files;
  const std::string path = files.Write("file.txt", "caf\xE9");
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  Select(4, 4);
  Editor().Insert(" \xC5\x8D");  // o with macron
  Window().Command(CM_FILESAVE);
  EXPECT_EQ(TempFiles::Read(path), "caf\xC3\xA9 \xC5\x8D");
}

// --- Save As over an existing file ---------------------------------------------------------

TEST_F(Files, SaveAsAsksBeforeReplacingAFile) {
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    testhooks::SetTestMode(true);
    TempFiles files;
    const std::string target = files.Write("target.txt", "target\n");
    SetText("");
    Editor().Insert("mine");
    testhooks::QueueMessageBoxAnswer(answer);
    testhooks::QueueFileDialogAnswer(target);
    Window().Command(CM_FILESAVEAS);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Replace Current \"" + target + "\"?");
    EXPECT_EQ(Boxes()[0].caption, "File Changed");
    EXPECT_EQ(Boxes()[0].style & 0x0F, MB_YESNO);
    if (answer == IDYES) {
      EXPECT_EQ(TempFiles::Read(target), "mine");
      EXPECT_STREQ(Window().GetFileName(), target.c_str());
      EXPECT_FALSE(Editor().IsModified());
    } else {
      EXPECT_EQ(TempFiles::Read(target), "target\n");
      EXPECT_STREQ(Window().GetFileName(), "");
      EXPECT_TRUE(Editor().IsModified());
    }
  }
}

// --- Where the file dialogs start ----------------------------------------------------------

// Open starts in the folder of the current file, Save As with the file itself (its name filled
// in); a window without a file starts in the current directory.
TEST_F(Files, FileDialogsStartAtTheCurrentFile) {
  TempFiles files;
  const std::string letter = files.Write("letter.txt", "Dear Sir\n");
  const std::string folder = QFileInfo(QString::fromStdString(letter)).absolutePath().toStdString();
  struct Case {
    std::string file;
    std::string openStart, saveStart;
  };
  const Case cases[] = {{"", "", ""}, {letter, folder, letter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testhooks::SetTestMode(true);
    Window().SetFileName(c.file.c_str());
    Window().Command(CM_FILEOPEN);
    Window().Command(CM_FILESAVEAS);
    ASSERT_EQ(testhooks::FileDialogs().size(), 2u);
    EXPECT_EQ(testhooks::FileDialogs()[0].start, c.openStart);
    EXPECT_EQ(testhooks::FileDialogs()[1].start, c.saveStart);
  }
}

// --- Saves that fail -----------------------------------------------------------------------

enum class Target { MissingDirectory, DirectoryInItsPlace, ParentIsAFile, ReadOnlyDirectory, Fifo };

struct FailCase {
  const char* name;
  Target target;
  const char* reason;  // the system's reason, in the message
};

const FailCase kFails[] = {
    {"MissingDirectory", Target::MissingDirectory, "No such file or directory"},
    {"DirectoryInItsPlace", Target::DirectoryInItsPlace, "Is a directory"},
    {"ParentIsAFile", Target::ParentIsAFile, "Not a directory"},
    {"ReadOnlyDirectory", Target::ReadOnlyDirectory, "Permission denied"},
    {"Fifo", Target::Fifo, "not a regular file"},  // neither opened (it would block) nor replaced
};

class FailedSave : public Files, public testing::WithParamInterface<FailCase> {};

TEST_P(FailedSave, KeepsTextNameAndModifiedFlag) {
  const FailCase& c = GetParam();
  TempFiles files;
  const std::string mine = files.Write("mine.txt", "mine\n");
  ASSERT_TRUE(Window().ReplaceWith(mine.c_str()));
  Select(0, 4);
  Editor().Insert("changed");
  std::string target;
  switch (c.target) {
    case Target::MissingDirectory:
      target = files.Path("no/such/dir/a.txt");
      break;
    case Target::DirectoryInItsPlace:
      target = files.Path("adir");
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
      testhooks::QueueMessageBoxAnswer(IDYES);  // "Replace Current"
      break;
    case Target::ParentIsAFile:
      target = mine + "/a.txt";
      break;
    case Target::Fifo:
      target = files.Path("fifo");
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
      testhooks::QueueMessageBoxAnswer(IDYES);  // "Replace Current"
      break;
    case Target::ReadOnlyDirectory: {
      if (::geteuid() == 0) GTEST_SKIP() << "a read-only directory does not stop root";
      const std::string dir = files.Path("ro");
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
      target = dir + "/a.txt";
      QFile::setPermissions(QString::fromStdString(dir), QFile::ReadOwner | QFile::ExeOwner);
      break;
    }
  }
  testhooks::QueueFileDialogAnswer(target);
  Window().Command(CM_FILESAVEAS);
  ASSERT_FALSE(Boxes().empty());
  ExpectWriteError(Boxes().back(), target, c.reason);
  EXPECT_EQ(Boxes().back().owner, &Window());
  EXPECT_EQ(Text(), "changed\r\n");
  EXPECT_STREQ(Window().GetFileName(), mine.c_str());
  EXPECT_EQ(Caption(Window()), "Tessarin - " + mine);
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(TempFiles::Read(mine), "mine\n");
  if (c.target == Target::Fifo) {
    struct stat st {};
    EXPECT_TRUE(::lstat(target.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FailedSave, testing::ValuesIn(kFails),
                         [](const auto& p) { return std::string(p.param.name); });

// The disk fills up while the file is being saved: the old file stays whole, and no partly
// written file is left beside it.
TEST_F(Files, SaveThatRunsOutOfSpaceLeavesTheOldFileWhole) {
  TempFiles files;
  const std::string old = "the old text\n";
  const std::string path = files.Write("story.txt", old);
  ASSERT_TRUE(Window().ReplaceWith(path.c_str()));
  Select(0, 0);
  Editor().Insert(std::string(20000, 'x').c_str());

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Window().Command(CM_FILESAVE);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  ASSERT_EQ(Boxes().size(), 1u);
  ExpectWriteError(Boxes()[0], path, "File too large");
  EXPECT_EQ(TempFiles::Read(path), old);
  EXPECT_EQ(files.Names(), std::vector<std::string>{"story.txt"});
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(Text().size(), 20000 + old.size() + 1);  // "\n" shown as "\r\n"
}

}  // namespace
