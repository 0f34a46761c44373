// Starting programs. The command line is split at its first blank into the program and one
// argument, and the program is started directly (no shell), so nothing in a file name can
// change what is run. A program that cannot be started, or a help document that is not
// there, is reported in a box naming it and the reason (the old system said nothing). The
// word processor's help documents are not handed to any program: the help window shows them.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/Application.h"
#include "platform/HelpWindow.h"
#include "platform/core/Paths.h"
#include "platform/TestHooks.h"
#include "platform/Windows.h"

namespace {

std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : std::string(fallback);
}

// Old program names to the programs that do their work here.
std::string MapProgram(const std::string& program) {
  if (strcasecmp(program.c_str(), "write.exe") == 0) return EnvOr("TESSARIN_WRITE", "xdg-open");
  if (strcasecmp(program.c_str(), "dict.exe") == 0) {
    // The category editor is installed beside the editor (bin/, or the build tree's folder);
    // failing that, the one on PATH.
    const QString beside = QCoreApplication::applicationDirPath() + "/tessarin-dict";
    const std::string fallback =
        QFileInfo(beside).isExecutable() ? beside.toStdString() : std::string("tessarin-dict");
    return EnvOr("TESSARIN_DICT", fallback.c_str());
  }
  return program;
}

// A help document's name stands for one of the shipped help documents, which are HTML files of the
// same base name in the data directory. It is taken from there only: a file of the same name in the
// current folder is someone else's. A help document that is not shipped comes back unchanged, and
// is reported, never opened.
std::string MapDocument(const std::string& arg) {
  const std::string base = HelpDocumentBase(arg);
  if (base.empty()) return arg;
  const std::string html = DataDirectory() + "/help/" + base + ".html";
  return QFileInfo::exists(QString::fromStdString(html)) ? html : arg;
}

// Why the program cannot be run, or "" when it can be tried.
std::string WhyNotRunnable(const std::string& program) {
  if (program.find('/') == std::string::npos) {
    if (QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty())
      return "no program of that name was found in the search path (PATH)";
    return {};
  }
  if (::access(program.c_str(), X_OK) != 0) return std::strerror(errno);
  if (QFileInfo(QString::fromStdString(program)).isDir()) return std::strerror(EISDIR);
  return {};
}

void Report(const std::string& text) {
  TApplication* app = GetApplicationObject();
  MessageBox(app != nullptr ? app->MainWindow : nullptr, text.c_str(),
             app != nullptr ? app->Name.c_str() : "", MB_OK | MB_ICONEXCLAMATION);
}

void ReportNotStarted(const std::string& program, const std::string& reason) {
  Report("Could not start " + program + ": " + reason + ".");
}

// Started programs that are watched, until they end. They are never deleted while they run:
// deleting one would end its program.
std::set<QProcess*>& Watched() {
  static std::set<QProcess*> running;
  return running;
}

// Starts the program and calls onFailure when it ends with a failure. False, with the
// reason, when it could not be started.
bool StartWatched(const testhooks::ProgramStart& start, const QStringList& args,
                  ProgramFailure onFailure, std::string& reason) {
  auto* process = new QProcess;
  process->setProgram(QString::fromStdString(start.program));
  process->setArguments(args);
  // As a detached program would: its input and output are this program's, so nothing fills
  // up unread.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  // Watched from before the start: a program that ends at once is heard of all the same. It
  // is let go of once deleted, after it has ended.
  Watched().insert(process);
  QObject::connect(process, &QObject::destroyed, [process] { Watched().erase(process); });
  const std::string program = start.program;
  QObject::connect(process, &QProcess::finished, process,
                   [process, program, onFailure](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if (status == QProcess::CrashExit) onFailure(program, -1);
                     else if (code != 0) onFailure(program, code);
                   });
  process->start();
  if (!process->waitForStarted()) {
    reason = process->errorString().toStdString();
    Watched().erase(process);
    delete process;
    return false;
  }
  return true;
}

// helpDocuments: whether a help document's name given to the word processor is the help document
// (the Help menu's requests); else it is a file of the user's, whatever its name.
int Start(const char* commandLine, const ProgramFailure& onFailure, bool helpDocuments) {
  if (commandLine == nullptr) return 2;
  std::string line(commandLine);
  const size_t blank = line.find(' ');
  testhooks::ProgramStart start;
  const std::string name = line.substr(0, blank);
  start.program = MapProgram(name);
  // The category editor's argument is a category directory, never a help document.
  const bool help = helpDocuments && strcasecmp(name.c_str(), "dict.exe") != 0;
  std::string document;
  if (blank != std::string::npos && blank + 1 < line.size()) {
    document = line.substr(blank + 1);
    start.args.push_back(help ? MapDocument(document) : document);
  }
  if (start.program.empty()) return 2;
  const bool helpDocument = help && !HelpDocumentBase(document).empty();
  // A help document of the old system that is not among the shipped ones: the opener would
  // start and fail where nobody sees it.
  if (helpDocument && start.args.front() == document) {
    Report("Could not open the help document " + document + ": it is not in " + DataDirectory() +
           "/help.");
    return 2;
  }
  // The word processor's help documents are shown in the program's own help window: help
  // then works on a system with no document opener, or one that fails.
  if (helpDocument && strcasecmp(name.c_str(), "write.exe") == 0) {
    const std::string why = ShowHelpDocument(start.args.front());
    if (why.empty()) return 33;
    Report("Could not open the help document " + start.args.front() + ": " + why + ".");
    return 2;
  }
  bool started = false;
  std::string reason;
  if (testhooks::StartProgram(start, started, reason)) {
    if (!started) ReportNotStarted(start.program, reason);
    const int status = testhooks::ProgramExitStatus();
    if (started && status != 0 && onFailure) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [onFailure, program = start.program, status] { onFailure(program, status); },
          Qt::QueuedConnection);
    }
    return started ? 33 : 2;
  }
  reason = WhyNotRunnable(start.program);
  if (!reason.empty()) {
    ReportNotStarted(start.program, reason);
    return 2;
  }
  QStringList args;
  for (const std::string& a : start.args) args << QString::fromStdString(a);
  if (onFailure) {
    if (!StartWatched(start, args, onFailure, reason)) {
      ReportNotStarted(start.program, reason);
      return 2;
    }
    return 33;
  }
  QProcess process;
  process.setProgram(QString::fromStdString(start.program));
  process.setArguments(args);
  if (!process.startDetached()) {
    ReportNotStarted(start.program, process.errorString().toStdString());
    return 2;
  }
  return 33;
}

}  // namespace

int WinExec(const char* commandLine, int) { return Start(commandLine, nullptr, true); }

int testhooks::WatchedPrograms() {
  int running = 0;
  for (const QProcess* process : Watched())
    if (process->state() != QProcess::NotRunning) ++running;
  return running;
}

int WinExecWatched(const char* commandLine, int, ProgramFailure onFailure) {
  // Only the program's own output is watched: a file of the user's, even one named as a help
  // document.
  return Start(commandLine, onFailure, false);
}
