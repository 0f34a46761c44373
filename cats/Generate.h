// tessarin-cats generate: the editor's Auto Merge as a batch tool (see RunGenerate's help).
#pragma once

// Runs "generate" with its arguments (args[0] is "generate"). Returns the exit status: 0 when
// all was written, 1 for a failure, 2 for a usage error.
int RunGenerate(int argc, char** args);

// The help of "generate", as --help shows it.
extern const char kGenerateHelp[];
