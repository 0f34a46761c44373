// Starting programs. The command line is split at its first blank into the program and one
// argument, and the program is started directly (no shell), so nothing in a file name can
// change what is run.
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <strings.h>

#include <cstdlib>

#include "platform/Paths.h"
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
  if (strcasecmp(program.c_str(), "dict.exe") == 0) return EnvOr("TESSARIN_DICT", "tessarin-dict");
  return program;
}

// A bare document name is one of the shipped help documents, which are HTML files of the same
// base name.
std::string MapDocument(const std::string& arg) {
  if (arg.empty() || arg.find('/') != std::string::npos || QFileInfo::exists(QString::fromStdString(arg)))
    return arg;
  const std::string help = DataDirectory() + "/help/";
  std::string base = arg;
  if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".wri") == 0) {
    base.resize(base.size() - 4);
    if (QFileInfo::exists(QString::fromStdString(help + base + ".html"))) return help + base + ".html";
  }
  if (QFileInfo::exists(QString::fromStdString(help + arg))) return help + arg;
  return arg;
}

}  // namespace

int WinExec(const char* commandLine, int) {
  if (commandLine == nullptr) return 2;
  std::string line(commandLine);
  const size_t blank = line.find(' ');
  testhooks::ProgramStart start;
  start.program = MapProgram(line.substr(0, blank));
  if (blank != std::string::npos && blank + 1 < line.size())
    start.args.push_back(MapDocument(line.substr(blank + 1)));
  bool started = false;
  if (testhooks::StartProgram(start, started)) return started ? 33 : 2;
  if (start.program.empty()) return 2;
  QStringList args;
  for (const std::string& a : start.args) args << QString::fromStdString(a);
  const QString program = QString::fromStdString(start.program);
  if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
    return 2;
  return QProcess::startDetached(program, args) ? 33 : 2;
}
