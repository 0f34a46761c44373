// tessarin-dict: the category editor. Edit Categories starts it with the editor's category
// directory (as the editor finds it) as its one argument; from a shell it takes the same.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "dict/DictWindow.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Paths.h"
#include "resources/Resources.h"

namespace {

const char kHelp[] =
    "Usage: tessarin-dict [OPTION]... [DIRECTORY]\n"
    "Edit the category directory DIRECTORY in Tessarin's category editor: add, rename, delete\n"
    "and order categories and their words, and save them as a directory the editor reads.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "  --             end of the options: a DIRECTORY that begins with '-' comes after it\n"
    "\n"
    "DIRECTORY is found as the editor finds a category directory: as given, or for a relative\n"
    "name in the current folder, then in your own directories\n"
    "($XDG_DATA_HOME/tessarin/categories), then among the shipped ones. A directory that does\n"
    "not exist yet is made on the first Save. Qt's standard options (-platform NAME,\n"
    "-display DISPLAY, -style STYLE ...) are accepted as well.\n"
    "\n"
    "Exit status: 0 when the editor was closed; 2 for a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything needs a display, so that they work on a console.
  if (const int status = AnswerHelpAndVersion(argc, argv, "tessarin-dict", kHelp); status >= 0)
    return status;
  QApplication app(argc, argv);
  QApplication::setApplicationName("tessarin-dict");
  QApplication::setApplicationVersion(TESSARIN_VERSION);
  QApplication::setDesktopFileName("tessarin-dict");
  // The editor's own icon: the category editor belongs to it.
  InstallProgramResources();
  if (const char* const* xpm = FindIconXpm("ICON_1"))
    QApplication::setWindowIcon(QIcon(QPixmap(xpm)));

  // What Qt's own options leave: the directory, at most one.
  QCommandLineParser parser;
  parser.addPositionalArgument("DIRECTORY", "the category directory to open", "[DIRECTORY]");
  if (!parser.parse(QApplication::arguments()))
    return UsageError("tessarin-dict", parser.errorText().toStdString());
  const QStringList args = parser.positionalArguments();
  if (args.size() > 1)
    return UsageError("tessarin-dict", "one directory at most, not " + std::to_string(args.size()));
  DictWindow window;
  if (!args.isEmpty()) {
    const QByteArray given = args[0].toLocal8Bit();
    window.OpenDirectory(QString::fromLocal8Bit(MapCategoryDirectory(given.constData())));
  }
  window.show();
  return QApplication::exec();
}
