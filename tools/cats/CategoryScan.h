// A whole-file view of a category directory for tessarin-cats: the same byte rules as the
// editor's loaders (categories/Loaders.h), but every field is kept whole, so that the tool can
// tell what the editor would cut, hide or lose.
#pragma once

#include <string>
#include <vector>

namespace cats {

// A file's bytes as the loaders see them: carriage returns dropped, the end at a byte 0x1A.
// False (with errno's number in err) when it cannot be opened.
bool ReadProgramFile(const std::string& programPath, std::string& bytes, int& err);

// The program's path of a file of the category directory: Directory, "\", name.
std::string ProgramPath(const std::string& name);

// Where a program path leads on disk (the same mapping the loaders open through).
std::string DiskPath(const std::string& programPath);

// The index entries the editor reads: up to the first empty one, each cut at a byte 0x00.
struct IndexScan {
  std::vector<std::string> entries;  // whole, not cut to 127
  std::vector<std::string> unread;   // entries after the empty one that ends the index
  bool trailingBreak = false;        // the last entry is only white space (a line break)
};
IndexScan ScanIndex(const std::string& bytes);

// One category file.
struct CatScan {
  std::string displayName;       // as the category list reads it (whole, cut at 0x00)
  bool displayNameHasFF = false; // the list and the word reader end the name differently
  bool hasBar = false;           // a bar after the display name
  std::vector<std::string> words;  // the words offered, whole (not cut to 32)
  // Words of the file that are never offered, and why.
  std::vector<std::string> lost;
  std::string lostReason;
  std::string unbarred;          // a last word without its bar (dropped)
};
CatScan ScanCategory(const std::string& bytes);

// One entry of WORD.NDX as the lookup reads it.
struct WordEntry {
  std::string key;
  std::string file;
};
struct WordIndexScan {
  std::vector<WordEntry> entries;
  bool endsAtFF = false;  // a byte 0xFF in a key ended the index before its end
};
WordIndexScan ScanWordIndex(const std::string& bytes);

// The field as the editor stores it: cut to max bytes, never inside a UTF-8 character.
std::string Cut(const std::string& field, int max);

}  // namespace cats
