// The shell's own commands: the five Help documents and Edit Categories start programs
// without waiting and tell in a box when nothing could be started; About shows a box that
// leaves the main window usable.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDialog>

#include <cstdlib>
#include <optional>

#include "platform/core/Paths.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "tests/app/ShellSupport.h"

namespace {

// Sets (or unsets, for nullptr) an environment variable for the test's duration.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using ShellCommands = AppFixture;

struct HelpCase {
  int command;
  const char* document;
};

const HelpCase kHelp[] = {
    {CM_READ_ME, "tsreadme"}, {CM_GETSTARTED, "tsstart"}, {CM_GENERAL, "tsgenerl"},
    {CM_THEORY, "tstheory"},  {CM_ORDER, "tsorder"},
};

TEST_F(ShellCommands, HelpOpensItsDocumentWithTheDocumentOpener) {
  const EnvVar write("TESSARIN_WRITE", nullptr);
  for (const HelpCase& h : kHelp) {
    SCOPED_TRACE(h.document);
    Window().Command(h.command);
    ASSERT_FALSE(testhooks::ProgramStarts().empty());
    const testhooks::ProgramStart& start = testhooks::ProgramStarts().back();
    EXPECT_EQ(start.program, "xdg-open");
    const std::string doc = DataDirectory() + "/help/" + h.document + ".html";
    EXPECT_EQ(start.args, std::vector<std::string>{doc});
    EXPECT_TRUE(QFileInfo(QString::fromStdString(doc)).isFile()) << doc << " is not shipped";
  }
  EXPECT_EQ(testhooks::ProgramStarts().size(), std::size(kHelp));
  EXPECT_TRUE(Boxes().empty());
}

// A file of a help document's name in the current folder is not the help document.
TEST_F(ShellCommands, HelpNeverOpensASameNamedFileOfTheCurrentFolder) {
  const EnvVar write("TESSARIN_WRITE", nullptr);
  TempFiles here;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(here.Path(""))));
  for (const HelpCase& h : kHelp) here.Write(std::string(h.document) + ".wri", "not the help");
  for (const HelpCase& h : kHelp) Window().Command(h.command);
  QDir::setCurrent(previous);
  ASSERT_EQ(testhooks::ProgramStarts().size(), std::size(kHelp));
  for (size_t i = 0; i < std::size(kHelp); ++i)
    EXPECT_EQ(testhooks::ProgramStarts()[i].args,
              std::vector<std::string>{DataDirectory() + "/help/" + kHelp[i].document + ".html"});
}

TEST_F(ShellCommands, HelpUsesTheWordProcessorNamedInTheEnvironment) {
  const EnvVar write("TESSARIN_WRITE", "/opt/words/bin/wp");
  Window().Command(CM_THEORY);
  ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
  EXPECT_EQ(testhooks::ProgramStarts()[0].program, "/opt/words/bin/wp");
  EXPECT_EQ(testhooks::ProgramStarts()[0].args,
            std::vector<std::string>{DataDirectory() + "/help/tstheory.html"});
}

TEST_F(ShellCommands, EditCategoriesStartsTheCategoryEditor) {
  {
    const EnvVar dict("TESSARIN_DICT", nullptr);
    Window().Command(CM_EDITWDS);
  }
  {
    const EnvVar dict("TESSARIN_DICT", "/usr/local/bin/my-dict");
    Window().Command(CM_EDITWDS);
  }
  ASSERT_EQ(testhooks::ProgramStarts().size(), 2u);
  EXPECT_EQ(testhooks::ProgramStarts()[0].program, "tessarin-dict");
  // The directory the editor reads now, as the loaders find it: here the shipped GEN1.
  EXPECT_EQ(testhooks::ProgramStarts()[0].args,
            std::vector<std::string>{DataDirectory() + "/categories/GEN1"});
  EXPECT_EQ(testhooks::ProgramStarts()[1].program, "/usr/local/bin/my-dict");
  EXPECT_TRUE(Boxes().empty());
}

// A start that fails is told, one box per command, naming the program and the reason; the text
// is left as it was.
TEST_F(ShellCommands, FailedStartIsReportedAndChangesNothing) {
  const EnvVar write("TESSARIN_WRITE", nullptr);
  const EnvVar dict("TESSARIN_DICT", nullptr);
  testhooks::SetProgramStartResult(false, "it is busy");
  SetText("some text");
  Select(2, 4);
  for (const int command : {CM_READ_ME, CM_GETSTARTED, CM_GENERAL, CM_THEORY, CM_ORDER, CM_EDITWDS})
    Window().Command(command);
  EXPECT_EQ(testhooks::ProgramStarts().size(), 6u);
  ASSERT_EQ(Boxes().size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Boxes()[i].text, "Could not start xdg-open: it is busy.");
  EXPECT_EQ(Boxes()[5].text, "Could not start tessarin-dict: it is busy.");
  for (const testhooks::MessageBoxCall& box : Boxes()) {
    EXPECT_EQ(box.owner, &Window());
    EXPECT_EQ(box.caption, "Tessarin");
    EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
  }
  EXPECT_EQ(Text(), "some text");
  EXPECT_EQ(Selection(), std::make_pair(2, 4));
  EXPECT_FALSE(Editor().IsModified());
}

// Really started: a word processor or category editor that does not exist is named in the box
// with the system's reason.
TEST_F(ShellCommands, MissingWordProcessorOrCategoryEditorIsReported) {
  const EnvVar write("TESSARIN_WRITE", "/nonexistent/word-processor");
  const EnvVar dict("TESSARIN_DICT", "tessarin-dict-not-installed");
  testhooks::SetStartProgramsForReal(true);
  Window().Command(CM_READ_ME);
  Window().Command(CM_EDITWDS);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text,
            "Could not start /nonexistent/word-processor: No such file or directory.");
  EXPECT_EQ(Boxes()[1].text,
            "Could not start tessarin-dict-not-installed: no program of that name was found in "
            "the search path (PATH).");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ShellCommands, AboutNamesTheProgramAndItsVersion) {
  Window().Command(CM_ABOUT);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].owner, nullptr);
  EXPECT_NE(Boxes()[0].text.find("Tessarin"), std::string::npos);
  EXPECT_NE(Boxes()[0].text.find(TESSARIN_VERSION), std::string::npos);
  EXPECT_EQ(Boxes()[0].style & 0x0F, MB_OK);
}

// The real box: it has no owner and no modality, so the text can be edited while it is open.
TEST_F(ShellCommands, AboutLeavesTheMainWindowUsable) {
  testhooks::SetTestMode(false);
  SetText("");
  Window().Command(CM_ABOUT);
  QDialog* about = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QDialog*>(w); box != nullptr && box->isVisible()) about = box;
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->parentWidget(), nullptr);
  EXPECT_EQ(about->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_NE(about->property("messageText").toString().indexOf(QStringLiteral(TESSARIN_VERSION)), -1);

  FocusEditor(Window());
  QTest::keyClicks(Editor().Widget(), "still typing");
  EXPECT_EQ(Text(), "still typing");
  PressOnEditor(Window(), Qt::Key_Delete, Qt::ControlModifier);  // a command still runs
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(about->isVisible());

  about->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  testhooks::SetTestMode(true);
}

}  // namespace
