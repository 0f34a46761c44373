// Starting programs: the command line becomes a program and one argument, old program names
// become the programs that do their work here, and the word processor's help documents are
// shown in the help window instead.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

#include <QTextBrowser>
#include <QUrl>

#include <cstring>

#include "platform/HelpWindow.h"
#include "platform/core/Paths.h"
#include "platform/TestHooks.h"
#include "platform/Windows.h"
#include <gtest/gtest.h>

namespace {

class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The shipped page of a help document, as the help window names it.
std::string HelpPage(const char* base) {
  return QFileInfo(QString::fromStdString(DataDirectory() + "/help/" + base + ".html"))
      .absoluteFilePath()
      .toStdString();
}

struct StartCase {
  const char* line;
  const char* program;
  std::vector<std::string> args;  // "@help/" stands for the shipped help folder
};

TEST(WinExec, SplitsAndMapsTheCommandLine) {
  const Env write("TESSARIN_WRITE", nullptr);
  const Env dict("TESSARIN_DICT", nullptr);
  const StartCase cases[] = {
      {"dict.exe", "tessarin-dict", {}},
      // The category editor's argument is a category directory, never a help document.
      {"dict.exe tsreadme.wri", "tessarin-dict", {"tsreadme.wri"}},
      {"dict.exe /data/my cats/GEN1", "tessarin-dict", {"/data/my cats/GEN1"}},
      // A document that is not shipped is handed on as it is, as one argument.
      {"write.exe my story; rm -rf x.txt", "xdg-open", {"my story; rm -rf x.txt"}},
      {"write.exe /tmp/out/MERGE.TXT", "xdg-open", {"/tmp/out/MERGE.TXT"}},
      // Only the help documents' names are help documents: other ".wri" files are the user's.
      {"write.exe notes.wri", "xdg-open", {"notes.wri"}},
      {"write.exe tsnosuch.wri", "xdg-open", {"tsnosuch.wri"}},
      {"other-program arg", "other-program", {"arg"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.line);
    testhooks::SetTestMode(true);
    EXPECT_EQ(WinExec(c.line, SW_SHOW), 33);
    ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
    EXPECT_EQ(testhooks::ProgramStarts()[0].program, c.program);
    EXPECT_EQ(testhooks::ProgramStarts()[0].args, c.args);
  }
}

// A help document for the word processor starts no program, whatever TESSARIN_WRITE names
// (one that would fail, here): its shipped page is shown in the help window. Its name is the
// document's in any case, by its old name or its page's.
TEST(WinExec, HelpDocumentsAreShownInTheHelpWindowWithoutAProgram) {
  const Env write("TESSARIN_WRITE", "false");
  const struct {
    const char* line;
    const char* page;
  } cases[] = {
      {"write.exe tsreadme.wri", "tsreadme"},  {"WRITE.EXE tsorder.wri", "tsorder"},
      {"write.exe TSSTART.WRI", "tsstart"},    {"write.exe TsGenerl.Wri", "tsgenerl"},
      {"write.exe TSTHEORY.HTML", "tstheory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    testhooks::SetTestMode(true);
    EXPECT_EQ(WinExec(c.line, SW_SHOW), 33);
    EXPECT_TRUE(testhooks::ProgramStarts().empty());
    EXPECT_TRUE(testhooks::MessageBoxes().empty());
    ASSERT_NE(HelpBrowser(), nullptr);
    EXPECT_EQ(HelpBrowser()->source().toLocalFile().toStdString(), HelpPage(c.page));
    EXPECT_TRUE(HelpBrowser()->window()->isVisible());
  }
  HelpBrowser()->window()->close();
}

// A link between the help pages finds its page whatever the case of its name, or by the
// document's old name, with its place in the page; a link to any other missing file finds
// nothing in its place.
TEST(WinExec, HelpLinksFindTheirPageWhateverTheCase) {
  testhooks::SetTestMode(true);
  ASSERT_EQ(WinExec("write.exe tsreadme.wri", SW_SHOW), 33);
  QTextBrowser* browser = HelpBrowser();
  ASSERT_NE(browser, nullptr);
  const QString help = QString::fromStdString(DataDirectory() + "/help/");
  const struct {
    const char* link;
    const char* page;  // the page shown
    const char* place;
  } cases[] = {
      {"TSSTART.HTML", "tsstart", ""},
      {"TsOrder.html", "tsorder", ""},
      {"TSGENERL.WRI#automerge", "tsgenerl", "automerge"},
      {"tstheory.wri", "tstheory", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    browser->setSource(QUrl::fromLocalFile(help).resolved(QUrl(c.link)));
    EXPECT_EQ(browser->source().toLocalFile().toStdString(), HelpPage(c.page));
    EXPECT_EQ(browser->source().fragment().toStdString(), c.place);
    EXPECT_NE(browser->documentTitle(), QString());
  }
  for (const char* other : {"TSNOSUCH.HTML", "notes.wri"}) {
    SCOPED_TRACE(other);
    const QUrl url = QUrl::fromLocalFile(help + other);
    browser->setSource(url);
    EXPECT_EQ(browser->source(), url);
  }
  browser->window()->close();
}

// A start the system refuses is told in a box naming the program and the reason.
TEST(WinExec, AFailedStartIsReportedWithTheProgramAndTheReason) {
  const Env dict("TESSARIN_DICT", nullptr);
  testhooks::SetTestMode(true);
  testhooks::SetProgramStartResult(false, "it is busy");
  EXPECT_EQ(WinExec("dict.exe", SW_SHOW), 2);
  ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
  const testhooks::MessageBoxCall& box = testhooks::MessageBoxes()[0];
  EXPECT_EQ(box.text, "Could not start tessarin-dict: it is busy.");
  EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(WinExec(nullptr, SW_SHOW), 2);
  EXPECT_EQ(testhooks::MessageBoxes().size(), 1u);
  testhooks::SetTestMode(true);
}

// The real start, with the system's reasons.
TEST(WinExec, ProgramsThatCannotStartAreReportedWithTheSystemsReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string plain = dir.filePath("notes.txt").toStdString();
  QFile(QString::fromStdString(plain)).open(QIODevice::WriteOnly);
  const std::string missing = dir.filePath("no-such-writer").toStdString();
  const struct {
    std::string writer;
    std::string text;  // "" for a program that starts
  } cases[] = {
      {missing, "Could not start " + missing + ": No such file or directory."},
      {plain, "Could not start " + plain + ": Permission denied."},
      {dir.path().toStdString(),
       "Could not start " + dir.path().toStdString() + ": Is a directory."},
      {"tessarin-no-such-program",
       "Could not start tessarin-no-such-program: no program of that name was found in the "
       "search path (PATH)."},
      {"true", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    testhooks::SetTestMode(true);
    testhooks::SetStartProgramsForReal(true);
    const Env write("TESSARIN_WRITE", c.writer.c_str());
    const int result = WinExec("write.exe MERGE.TXT", SW_SHOW);
    ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
    if (c.text.empty()) {
      EXPECT_EQ(result, 33);
      EXPECT_TRUE(testhooks::MessageBoxes().empty());
    } else {
      EXPECT_EQ(result, 2);
      ASSERT_EQ(testhooks::MessageBoxes().size(), 1u);
      EXPECT_EQ(testhooks::MessageBoxes()[0].text, c.text);
    }
  }
  testhooks::SetTestMode(true);
}

// A watched program that ends with a failure is heard of from the event loop, with the
// program and its status; one that succeeds, or an unwatched one, is not.
TEST(WinExec, AWatchedProgramsFailureIsHeardOf) {
  const Env write("TESSARIN_WRITE", nullptr);
  for (const int status : {0, 3}) {
    SCOPED_TRACE(status);
    testhooks::SetTestMode(true);
    testhooks::SetProgramExitStatus(status);
    std::vector<std::pair<std::string, int>> failures;
    EXPECT_EQ(WinExecWatched("write.exe /tmp/out.txt", SW_SHOW,
                             [&failures](const std::string& program, int code) {
                               failures.emplace_back(program, code);
                             }),
              33);
    EXPECT_EQ(WinExec("write.exe /tmp/other.txt", SW_SHOW), 33);
    EXPECT_TRUE(failures.empty());  // not before the program has ended
    QCoreApplication::processEvents();
    if (status == 0) EXPECT_TRUE(failures.empty());
    else EXPECT_EQ(failures, (std::vector<std::pair<std::string, int>>{{"xdg-open", 3}}));
  }
  testhooks::SetTestMode(true);
}

// A watched start hands its file to the word processor whatever its name: the program's output
// named as a help document is the user's file, not the help.
TEST(WinExec, AWatchedStartNeverShowsHelp) {
  const Env write("TESSARIN_WRITE", nullptr);
  for (const char* file : {"tsreadme.wri", "TSORDER.WRI"}) {
    SCOPED_TRACE(file);
    testhooks::SetTestMode(true);
    EXPECT_EQ(WinExecWatched((std::string("write.exe ") + file).c_str(), SW_SHOW,
                             [](const std::string&, int) {}),
              33);
    ASSERT_EQ(testhooks::ProgramStarts().size(), 1u);
    EXPECT_EQ(testhooks::ProgramStarts()[0].program, "xdg-open");
    EXPECT_EQ(testhooks::ProgramStarts()[0].args, std::vector<std::string>{file});
    EXPECT_TRUE(testhooks::MessageBoxes().empty());
  }
  EXPECT_EQ(HelpBrowser(), nullptr);
  testhooks::SetTestMode(true);
}

// The real program's status.
TEST(WinExec, ARealWatchedProgramsStatusIsHeardOf) {
  const struct {
    const char* writer;
    int status;  // heard of; 0: nothing
  } cases[] = {{"false", 1}, {"true", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    testhooks::SetTestMode(true);
    testhooks::SetStartProgramsForReal(true);
    const Env write("TESSARIN_WRITE", c.writer);
    int heard = 0;
    ASSERT_EQ(WinExecWatched("write.exe /tmp/out.txt", SW_SHOW,
                             [&heard](const std::string&, int code) { heard = code; }),
              33);
    // The program ends on its own, and the event loop hears of it; a watched program is let
    // go of once it has ended.
    while (testhooks::WatchedPrograms() != 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(heard, c.status);
  }
  testhooks::SetTestMode(true);
}

}  // namespace
