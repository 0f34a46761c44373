// Tessarin: a creativity editor that puts words from categories in place of marked words.
#include <string>

#include "app/TestApp.h"
#include "platform/qtcore/EditorArguments.h"
#include "platform/Windows.h"

namespace {

const char kHelp[] =
    "Usage: tessarin [OPTION]... [FILE]\n"
    "Open FILE, a plain text, in the Tessarin creativity editor, or start with an untitled\n"
    "text. Mark a word and let the Create menu put words from categories in its place.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "  --             end of the options: a FILE that begins with '-' comes after it\n"
    "\n"
    "Qt's standard options (-platform NAME, -display DISPLAY, -style STYLE, -geometry GEOMETRY,\n"
    "-reverse ...) are accepted as well.\n"
    "\n"
    "Environment:\n"
    "  TESSARIN_DATA   the data directory: category directories and help documents\n"
    "  TESSARIN_WRITE  the program that shows a large Auto Merge output (default: xdg-open);\n"
    "                  the help documents are shown in Tessarin's own help window\n"
    "  TESSARIN_DICT   the category editor of Edit Categories (default: tessarin-dict)\n"
    "\n"
    "Exit status: 0 when the editor was closed; 2 for a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything needs a display, so that they work on a console.
  if (const int status = AnswerHelpAndVersion(argc, argv, "tessarin", kHelp); status >= 0)
    return status;
  // A usage error is told before the Qt application is made: it needs a display, and the
  // error must not.
  std::string file;
  if (const int status = ReadFileOperand(WithoutQtOptions(argc, argv), file); status >= 0)
    return status;
  SetProcessArguments(argc, argv);
  // No command line given: the application reads the file to open from the arguments, once
  // Qt has taken its own options.
  return TessarinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
