// Runs tessarin-cats as a user would and keeps what it says.
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline ToolResult RunCatsTool(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input = {}) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess p;
  p.start(QString::fromStdString(program), list);
  p.waitForStarted();
  if (!input.empty()) p.write(input.data(), static_cast<qint64>(input.size()));
  // Ends the tool's standard input, so that a tool reading to its end does not wait forever; with
  // empty input it sees the end at once.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  ToolResult r;
  // A crash has no exit code of its own, so it is reported as -1.
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}
