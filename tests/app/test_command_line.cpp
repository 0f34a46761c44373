// The editor's command line: the file it opens at start, and the operands it refuses.
#include <QStringList>

#include <memory>

#include "platform/qtcore/EditorArguments.h"
#include "state/ProgramState.h"
#include "tests/app/ShellSupport.h"

namespace {

// The application made and started as the program starts it with a command line.
struct Started {
  explicit Started(const std::string& cmdLine) {
    ZeroProgramState();
    app = std::make_unique<TTestApp>("Tessarin", nullptr, nullptr, cmdLine.c_str(), SW_SHOWNORMAL);
    app->InitInstance();
    window = static_cast<TTestWindow*>(app->MainWindow);
  }
  ~Started() {
    if (window != nullptr) window->Editor->ClearModify();
  }
  std::string Text() const {
    char buf[256] = {};
    window->Editor->GetText(buf, sizeof buf);
    return buf;
  }
  std::unique_ptr<TTestApp> app;
  TTestWindow* window = nullptr;
};

class CommandLine : public testing::Test {
 protected:
  TempFiles files_;
};

TEST_F(CommandLine, NamedFileOpensAtStart) {
  const std::string path = files_.Write("-letter.txt", "Dear lion,\nroar.\n");
  const Started s(path);
  ASSERT_EQ(s.app->Status, 0);
  EXPECT_STREQ(s.window->GetFileName(), path.c_str());
  EXPECT_EQ(s.window->Widget()->windowTitle().toStdString(), "Tessarin - " + path);
  EXPECT_EQ(s.Text(), "Dear lion,\r\nroar.\r\n");
  EXPECT_FALSE(s.window->Editor->IsModified());
  EXPECT_TRUE(testhooks::MessageBoxes().empty());
}

TEST_F(CommandLine, UnreadableFileLeavesItsMessageAndAnUntitledWindow) {
  const std::string missing = files_.Path("missing.txt");
  const std::string folder = files_.Path("");  // a folder is no text to open
  for (const std::string& path : {missing, folder}) {
    SCOPED_TRACE(path);
    testhooks::ClearMessageBoxes();
    const Started s(path);
    ASSERT_EQ(s.app->Status, 0);
    EXPECT_TRUE(s.window->Widget()->isVisible());
    EXPECT_STREQ(s.window->GetFileName(), "");
    EXPECT_EQ(s.window->Widget()->windowTitle().toStdString(), "Tessarin - (Untitled)");
    EXPECT_EQ(s.Text(), "");
    ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
    // The message the editor's File Open gives (it goes on with the reason).
    const std::string& text = testhooks::MessageBoxes()[0].text;
    EXPECT_EQ(text.rfind("Unable to read file \"" + path + "\" from disk", 0), 0u) << text;
    EXPECT_EQ(testhooks::MessageBoxes()[0].caption, "Tessarin");
  }
}

// The arguments as Qt leaves them: the file operand, "--" before a name that begins with "-",
// and the usage errors (status 2).
TEST(FileOperand, OneFileAtMostAfterTheOptions) {
  const struct {
    QStringList args;
    int status;
    std::string file;
  } cases[] = {
      {{"tessarin"}, -1, ""},
      {{"tessarin", "notes.txt"}, -1, "notes.txt"},
      {{"tessarin", "--", "-notes.txt"}, -1, "-notes.txt"},
      {{"tessarin", "--", "--"}, -1, "--"},
      {{"tessarin", "-notes.txt"}, 2, ""},
      {{"tessarin", "--frobnicate"}, 2, ""},
      {{"tessarin", "a.txt", "b.txt"}, 2, ""},
      {{"tessarin", "--", "a.txt", "b.txt"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    std::string file;
    EXPECT_EQ(ReadFileOperand(c.args, file), c.status);
    EXPECT_EQ(file, c.file);
  }
}

// Qt's own options and their values are taken out before the editor judges the rest, as the
// Qt application would take them: so a usage error is found without a display.
TEST(FileOperand, QtOptionsAreTakenOutBeforeTheApplicationIsMade) {
  const struct {
    std::vector<const char*> argv;
    QStringList left;
  } cases[] = {
      {{"tessarin", "-platform", "offscreen", "notes.txt"}, {"tessarin", "notes.txt"}},
      {{"tessarin", "--platform", "xcb", "-style=fusion", "-reverse", "a"}, {"tessarin", "a"}},
      {{"tessarin", "-display", ":1", "-geometry", "640x480", "--bogus"}, {"tessarin", "--bogus"}},
      {{"tessarin", "-reverse=1"}, {"tessarin", "-reverse=1"}},  // takes no value
      {{"tessarin", "--", "-style", "x"}, {"tessarin", "--", "-style", "x"}},
      {{"tessarin", "-", "-bogus"}, {"tessarin", "-", "-bogus"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left.join(' ').toStdString());
    EXPECT_EQ(
        WithoutQtOptions(static_cast<int>(c.argv.size()), const_cast<char* const*>(c.argv.data())),
        c.left);
  }
}

}  // namespace
