// tessarin-dict: the category editor. Edit Categories starts it with the editor's category
// directory (as the editor finds it) as its one argument; from a shell it takes the same.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

#include "platform/Paths.h"
#include "platform/ResourceTypes.h"
#include "tools/dict/DictWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tessarin-dict");
  QApplication::setApplicationVersion(TESSARIN_VERSION);
  QApplication::setDesktopFileName("tessarin-dict");
  // The editor's own icon: the category editor belongs to it.
  if (const char* const* xpm = FindIconXpm("ICON_1")) QApplication::setWindowIcon(QIcon(QPixmap(xpm)));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "The category editor of Tessarin: adds, renames, deletes and orders categories and\n"
      "their words, and saves them as a category directory the editor reads.\n"
      "DIRECTORY is found as the editor finds a category directory: as given, or for a\n"
      "relative name in the current folder, then in your own directories\n"
      "($XDG_DATA_HOME/tessarin/categories), then among the shipped ones. A directory\n"
      "that does not exist yet is made on the first Save.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("DIRECTORY", "the category directory to open", "[DIRECTORY]");
  parser.process(app);

  const QStringList args = parser.positionalArguments();
  if (args.size() > 1) {
    std::fputs("tessarin-dict: one directory at most\n", stderr);
    return 2;
  }
  DictWindow window;
  if (!args.isEmpty()) {
    const QByteArray given = args[0].toLocal8Bit();
    window.OpenDirectory(QString::fromLocal8Bit(MapCategoryDirectory(given.constData())));
  }
  window.show();
  return app.exec();
}
