// The editor's command line on Qt: its arguments without Qt's own options, and its one file
// operand. The GNU conventions they follow (--help, usage errors) are platform/core's.
#pragma once

#include <QStringList>

#include <string>

#include "platform/core/CommandLine.h"

// The editor's operands among its arguments (the program's name first), as the Qt
// application leaves them once it has taken Qt's own options (-platform, -style, -geometry
// ...) out: at most one file name; one that begins with "-" comes after "--". Sets file (""
// for none) and returns -1, or returns the status of a usage error after reporting it under
// the program's own name.
int ReadFileOperand(const QStringList& arguments, std::string& file);

// The editor's arguments as Qt's own options leave them: argv with Qt's options (-platform
// NAME, -style=NAME, -reverse ...; also written with "--") and their values taken out, up to a
// "--". Lets the command line be judged before the Qt application is made, which needs a
// display.
QStringList WithoutQtOptions(int argc, char* const* argv);
