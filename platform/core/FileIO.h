// Reading and saving the files the editor opens. Reads never block and take regular files
// only; saves replace a file atomically, or write it in place where replacing would split
// it from its other names or cannot be done, always keeping a copy of what was there.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

// Reads a regular file of at most `max` bytes. The file is opened without blocking (a FIFO or
// a device is refused, not waited on), and at most the size it had when opened is read. On
// success `st` describes the file read. On failure `reason` says why: the system's reason,
// "not a regular file", or, with `tooLarge` set, nothing (the caller names its limit).
bool ReadRegularFile(const std::string& path, long long max, std::string& bytes, struct stat& st,
                     std::string& reason, bool& tooLarge);

// Saves a text file the user edits. Normally the file is replaced atomically
// (WriteFileAtomically). A file with more than one name (hard links), or one in a folder where
// no new file can be made while the file itself is writable, is instead written in place, so
// that it stays the same file; its old contents are first saved to the user's cache folder
// ($XDG_CACHE_HOME/tessarin), and that copy is removed once the new contents are on disk.
// On failure `reason` holds the system's reason and `backup` the path of the copy of the old
// contents when one was kept (else it is empty).
bool SaveTextFile(const std::string& path, std::string_view bytes, std::string& reason,
                  std::string& backup);
