/*
 * Reduces the editor's command line to at most one file name, in two separate steps.
 * WithoutQtOptions filters the raw arguments down to those Qt would leave, and ReadFileOperand has
 * QCommandLineParser judge such a list. Neither needs an application object, so a usage error can
 * be reported before one exists. The program's name stays first throughout, because the parser
 * skips the first entry.
 */
#include "platform/qtcore/EditorArguments.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

QStringList WithoutQtOptions(int argc, char* const* argv) {
  // The options the Qt application takes out of the arguments (its own, the widgets', the X11
  // platform's), by whether a value follows.
  static const char* const kWithValue[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "geometry",
                                           "qwindowicon",
                                           "icon",
                                           "qwindowtitle",
                                           "title",
                                           "session",
                                           "display",
                                           "name",
                                           "style",
                                           "stylesheet",
                                           "visual",
                                           "qmljsdebugger"};
  static const char* const kAlone[] = {"reverse", "widgetcount", "sync",
                                       "nograb",  "dograb",      "testability"};
  QStringList out;
  bool operands = false;
  for (int i = 0; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    // A plain word or a lone "-" is kept but does not end the search; only "--" does. In "a.txt
    // -style fusion" the last two are still taken out.
    if (i == 0 || operands || !a.startsWith('-') || a == "-") {
      out << a;
      continue;
    }
    if (a == "--") {
      operands = true;
      out << a;
      continue;
    }
    QString name = a.mid(a.startsWith("--") ? 2 : 1);
    const qsizetype eq = name.indexOf('=');
    const bool hasValue = eq >= 0;
    if (hasValue) name = name.left(eq);
    bool qt = false;
    for (const char* o : kWithValue) {
      if (name == QLatin1String(o)) {
        qt = true;
        // In "-style fusion a.txt" this steps over "fusion"; "-style=fusion" is one argument, so
        // the next one stays. An option standing last has nothing to skip.
        if (!hasValue && i + 1 < argc) ++i;  // its value
        break;
      }
    }
    // A flag written with a value, such as "-reverse=1", does not count as Qt's and stays in the
    // list.
    for (const char* o : kAlone) qt = qt || (!hasValue && name == QLatin1String(o));
    if (!qt) out << a;
  }
  return out;
}

int ReadFileOperand(const QStringList& arguments, std::string& file) {
  const std::string name =
      arguments.isEmpty() ? "tessarin" : QFileInfo(arguments.front()).fileName().toStdString();
  const char* program = name.c_str();
  QCommandLineParser parser;
  // Known here only so that they are not unknown: AnswerHelpAndVersion has answered them.
  parser.addOptions({{{QStringLiteral("h"), QStringLiteral("help")}, QString()},
                     {QStringLiteral("version"), QString()}});
  parser.addPositionalArgument(QStringLiteral("file"), QString());
  // An unknown option returns here, as too many operands do below, before file is touched.
  if (!parser.parse(arguments)) return UsageError(program, parser.errorText().toStdString());
  const QStringList operands = parser.positionalArguments();
  if (operands.size() > 1)
    return UsageError(program, "one file at most, not " + std::to_string(operands.size()));
  file = operands.isEmpty() ? std::string() : operands.front().toStdString();
  return -1;
}
