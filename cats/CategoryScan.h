// A category directory as tessarin-cats reads it: through the editor's own parsers
// (categories/CategoryFormats.h), field by field and within the same bounds, so that the tool
// sees what the editor sees. Beside the fields as the editor stores them, each scan reports
// what it met on the way: how long a field really was, what ended a list early, what lies
// where the editor never reads. Memory stays bounded: fields are kept to their limits (and to
// kShowMax bytes for messages), and the word index is read one entry at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

class OpenDirectory;

namespace cats {

// The most bytes of a field a message shows.
constexpr int kShowMax = 60;

// A field as read: the bytes the editor stores, the first bytes for messages, its length.
struct Text {
  std::string stored;    // cut to the field's limit, as the editor keeps it
  std::string head;      // at most kShowMax bytes of it, for messages
  long long length = 0;  // its whole length in bytes (before a byte 0x00, without CRs)
};

// CATEGORY.NDX as LoadAllCats reads it.
struct IndexScan {
  int err = 0;                 // not 0: the index cannot be opened (an errno value)
  std::vector<Text> entries;   // the entries the editor reads (at most 500 kept)
  long long count = 0;         // entries before the index ends (may be more than 500)
  long long unread = 0;        // entries behind the empty entry that ends the index
  std::string firstUnread;     // the head of the first of them
  bool trailingBreak = false;  // the last entry read is only white space (a line break)
  bool cutAtLimit = false;     // the file holds more than the editor reads
};
IndexScan ScanIndex(const std::string& programPath);

// One category file, as the category list and GetWordsFromCat read it.
struct CatScan {
  int err = 0;
  Text displayName;               // as the category list reads it (stored: cut to 39)
  bool displayNameHasFF = false;  // the list and the word reader end the name differently
  bool hasBar = false;            // a bar after the display name: the file has words
  std::vector<Text> words;        // the words offered (stored: cut to 32)
  long long lost = 0;             // words of the file that are never offered, and why
  std::string firstLost;
  const char* lostReason = "";
  std::string unbarred;     // the head of a last word without its bar (dropped)
  bool decoded = false;     // read as Windows-1252
  bool cutAtLimit = false;  // the file holds more than the editor reads
};
CatScan ScanCategory(const std::string& programPath);

// One entry of WORD.NDX as the lookup reads it.
struct WordEntry {
  Text key;   // stored: cut to 131
  Text file;  // stored: cut to 39
};

// Reads WORD.NDX entry by entry, calling onEntry(const WordEntry&) for each. Returns 0, or the
// errno value when it cannot be opened; endsAtFF tells that a byte 0xFF in a key ended it.
int ScanWordIndex(const std::string& programPath, bool& endsAtFF,
                  const std::function<void(const WordEntry&)>& onEntry);

// Holds the category directory for the scans that follow (null: each opens its path): every
// file is then read from that one directory, so a command sees one state of it even while a
// save replaces it.
void HoldDirectory(const OpenDirectory* dir);

// The program's path of a file of the category directory: Directory, "\", name.
std::string ProgramPath(const std::string& name);

// Where a program path leads on disk (the same mapping the loaders open through).
std::string DiskPath(const std::string& programPath);

// The field as the editor stores it: cut to max bytes, never inside a UTF-8 character.
std::string Cut(const std::string& field, int max);

}  // namespace cats
