// The desktop entry that is installed with the program.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/Process.h"

namespace {

// Reads the desktop entry from the source tree and compares its keys with fixed values, then runs
// desktop-file-validate, where it is found, on this entry and a second one.
const char kDesktopFile[] = TESSARIN_SOURCE_DIR "/data/tessarin.desktop";

TEST(DesktopEntry, StartsTheProgramWithItsIcon) {
  QFile f(QString::fromUtf8(kDesktopFile));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  std::map<std::string, std::string> keys;
  while (!f.atEnd()) {
    const QString line = QString::fromUtf8(f.readLine()).trimmed();
    const int eq = static_cast<int>(line.indexOf('='));
    // Splits at the first '=', so a value may hold more of them: "Exec=tessarin %f" has eq 4, key
    // "Exec" and value "tessarin %f". Blank lines and group headers without '=' give -1 and are
    // passed over.
    if (eq > 0) keys[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
  }
  // A missing key reads as an empty string, so it fails the comparison.
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Tessarin");
  EXPECT_EQ(keys["Exec"], "tessarin %f");  // opens the one file it is given
  EXPECT_EQ(keys["Icon"], "tessarin");
  EXPECT_EQ(keys["Categories"], "Utility;TextEditor;");
  EXPECT_EQ(keys["MimeType"], "text/plain;");
}

TEST(DesktopEntry, Validates) {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  // The editor's entry and the category editor's own.
  for (const char* file : {kDesktopFile, TESSARIN_SOURCE_DIR "/dict/tessarin-dict.desktop"}) {
    SCOPED_TRACE(file);
    QProcess p;
    // Standard error joins standard output, so readAll() below returns messages from both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(validator, {QString::fromUtf8(file)});
    ASSERT_TRUE(FinishOrKill(p));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // The streamed readAll() runs only when this check fails, so after a zero exit code the output
    // is still there for the next check.
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    EXPECT_EQ(p.readAll().trimmed().toStdString(), "");  // no hints either
  }
}

}  // namespace
