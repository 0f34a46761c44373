/*
 * Answers help and version requests from a plain scan of the arguments, where the first match
 * wins, and reports usage errors on standard error.
 */
#include "platform/core/CommandLine.h"

#include <cstdio>
#include <cstring>

int AnswerHelpAndVersion(int argc, char* const* argv, const char* program, const char* help) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) break;
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::fputs(help, stdout);
      // Output is buffered, so a full disk may show only at this flush; the result is then 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(a, "--version") == 0) {
      std::printf("%s %s\n", program, TESSARIN_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  return -1;
}

int UsageError(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, message.c_str(),
               program);
  return kUsageErrorStatus;
}
