// The command line of Tessarin's programs, in the usual GNU form: --help and --version answer
// on standard output with exit status 0; an unknown option or a wrong number of operands is a
// usage error on standard error with exit status 2.
#pragma once

#include <QStringList>

#include <string>

// The exit status of a usage error.
constexpr int kUsageErrorStatus = 2;

// Answers --help (or -h) with help and --version with "program VERSION" when either comes
// before a "--" among the arguments. Returns 0 when it answered, -1 when neither is there.
// It needs neither a display nor a Qt application, so both work on a console.
int AnswerHelpAndVersion(int argc, char* const* argv, const char* program, const char* help);

// Writes "program: message" and a hint to --help to standard error; returns 2.
int UsageError(const char* program, const std::string& message);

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
