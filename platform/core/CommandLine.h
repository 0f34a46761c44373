// The command line of Tessarin's programs, in the usual GNU form: --help and --version answer
// on standard output with exit status 0; an unknown option or a wrong number of operands is a
// usage error on standard error with exit status 2. No Qt: the command-line tools use it too
// (the editor's operands, as the Qt application leaves them, are platform/qtcore's).
#pragma once

#include <string>

// The exit status of a usage error.
constexpr int kUsageErrorStatus = 2;

// Answers --help (or -h) with help and --version with "program VERSION" when either comes
// before a "--" among the arguments. Returns 0 when it answered, -1 when neither is there.
// It needs neither a display nor a Qt application, so both work on a console.
int AnswerHelpAndVersion(int argc, char* const* argv, const char* program, const char* help);

// Writes "program: message" and a hint to --help to standard error; returns 2.
int UsageError(const char* program, const std::string& message);
