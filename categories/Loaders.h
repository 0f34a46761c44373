// The category store: the three files of a category directory and the loaders that read them.
//
// A category directory (the global Directory) holds
//   CATEGORY.NDX  the base names of the category files, each ended by '|', in the order in
//                 which the categories are offered;
//   NAME.CAT      one per category: the display name, '|', then up to 23 words, each ended
//                 by '|';
//   WORD.NDX      pairs "word@FILE.CAT|": which category files hold a word.
// Every file is read one byte at a time as the program has always read it: a carriage return
// is skipped wherever it stands, a byte 0x1A ends the file, a byte 0x00 ends the string it
// stands in, and the reads that stop at the end of the file also stop at a byte 0xFF (the next
// read goes on behind it). Nothing is cached: each call opens, reads and closes its files, and
// every failure is told in a message box with no owner, whose caption shows the path with "/"
// (ShownPath) where the program joins it with "\".
//
// Where the files go past the limits below:
// - A name, word, key or file name longer than its field is cut to it (never inside a UTF-8
//   character), and the rest of it is read and dropped, so the next field starts at its byte.
// - An index entry is cut to 127 bytes. A category path (Directory "\" entry ".CAT") of more
//   than 131 bytes is not opened: it is reported as a category file that cannot be opened,
//   with the path cut to 131 bytes as the caption, and the load stops there.
// - The lists hold 500 categories; the readers stop after the 500th, reading no further.
// - A word index whose last file name reaches the end of the file without its bar still
//   counts: that category is listed, and the lookup ends.
// - A name read from an index that holds '/', '\' or is ".." is not opened, and neither is a
//   shortened display name that holds one: it is reported as a file that cannot be opened
//   ("No such file or directory"), and the loader goes on as for a missing file.
// - Only regular files are read, opened without blocking: a directory, a FIFO or a device is
//   a file that cannot be opened, and so is a WORD.NDX larger than the most a word index can
//   hold (4 MB; it would cost seconds for every word looked up). Every read is bounded by the
//   file's size at open and by what its format can use (categories/CategoryReader.h).
// - Messages for a file that is there but cannot be read give the reason: in the "%s" of the
//   two "Couldn't Open File." texts, and in parentheses after the other texts, e.g.
//   "Couldn't Open Category Index! (not a regular file)"; a missing file keeps the plain text.
// - A category file that is not valid UTF-8 is read as Windows-1252 (the old program's files)
//   and its names and words are stored as UTF-8, cut to their byte limits.
#pragma once

#include <string>
#include <vector>

#include "base/Utf8Cut.h"  // Utf8Keep: how a field read is cut
#include "categories/MatchRule.h"
#include "platform/core/Paths.h"
#include "state/ProgramState.h"

// Limits of the files' fields, in bytes (a cut never splits a UTF-8 character).
constexpr int kIndexEntryMax = 127;  // an entry of CATEGORY.NDX
constexpr int kCatPathMax = 131;     // Directory + "\" + entry + ".CAT"
constexpr int kWordKeyMax = 131;     // a key of WORD.NDX (four characters take part in a match)
constexpr int kMatchFileMax = 39;    // a file name of WORD.NDX
constexpr int kDisplayNameMax = kCatNameSize - 1;  // 39
constexpr int kWordMax = kWordSize - 1;            // 32
constexpr int kWordsPerCat = kWordSlots - 1;       // 23
constexpr int kShortNameMax = 8;  // a category file's base name, from its display name

// Fills CatArray with the display names of the categories that CATEGORY.NDX lists, in its
// order, at most 500. Messages: "Couldn't Open Category Index!" (CatArray stays empty) and
// "Couldn't Open Category File!" (the categories before it stay; the index is read no
// further), each with the path as caption.
void LoadAllCats();

// LoadAllCats for a command that needs only the categories of these display names: the index
// is read no further than the last of them, so that a command-line run reads a few of a large
// directory's files. CatArray's rows are LoadAllCats' rows, up to there (all of them, with
// their messages, when a name is not among them).
void LoadCatsUpTo(const std::vector<std::string>& names);

// What LoadAllCats would load from directory, counted, without a message and without touching
// CatArray: the number of categories it would list and, when it would tell of a failure, that
// message's text and caption (the path). For the status line, which shows the category
// directory in use.
struct CategoryCount {
  int count = 0;
  bool indexRead = true;  // false: the category index could not be opened
  std::string failure;    // "" when LoadAllCats would show nothing
  std::string path;       // the failing file
};
CategoryCount CountAllCats(const char* directory);

// Fills CatArray with the display names of the categories that WORD.NDX lists for selText
// (KeyMatches: at most its first four characters take part, a to z regardless of case), in
// file order, at most 500. Returns false when WORD.NDX cannot be opened (missing, too large, not a
// regular file): that is told, CatArray is left empty, and every further lookup would fail the same
// way. A matching category file that cannot be opened is told too, and the index is read no
// further, but the matches before it stay and the result is true: the commands go on with
// them. This is the body of TTestWindow::GetMatchingCats, which passes SelText.
// With wholeWord (Whole Word Matches), an entry counts only when its whole key is selText
// (letters regardless of case) and its category's words include selText.
bool LoadMatchingCats(const char* selText, bool wholeWord = false);

// A relative Directory (such as "ALL") is found among the directories it may mean at every
// lookup, which costs more than the lookup's reads when nothing matches. While one of these
// lives (one per thread), it is found once, at the first lookup, and the further lookups
// open their files by the path found while Directory names the same directory; each still
// reads the directory's files anew. A command that looks up many words without a pause (Find
// Word's pass over a text) makes one, and forgets the directory found whenever the user may
// change the directories meanwhile (a dialog is shown). A lookup that meets a failure forgets
// it too.
class FoundDirectoryScope {
 public:
  FoundDirectoryScope();
  FoundDirectoryScope(const FoundDirectoryScope&) = delete;
  FoundDirectoryScope& operator=(const FoundDirectoryScope&) = delete;
  ~FoundDirectoryScope();
  // The next lookup finds the directory again.
  static void Forget();
};

// Fills words with the words of the category whose display name is in name. The file read is
// directory + "\" + base name + ".CAT" (ShortenCatName), or, when that file is missing, the file
// of the name's Windows-1252 form (OldShortCatName) that an old directory holds. On failure
// "Could not open <base name>" is shown with an empty caption and the list stays empty.
// Afterwards name holds the base name, or, where that would lead elsewhere when it is given
// again, the shortest longer start of the name that leads to the same file: a caller may give
// the name left in its buffer again (Merge does) and reads the same category.
void GetWordsFromCat(char* name, WordList& words, const char* directory);

// A category directory held open while one command loads many of its categories (an Auto
// Merge generator loads up to 188): every load still opens, reads and closes its file, but
// looks its name up in the directory alone (see OpenDirectory).
class CategoryDirectoryHandle : public OpenDirectory {
 public:
  explicit CategoryDirectoryHandle(const char* directory);
  const char* Name() const { return directory_; }

 private:
  char directory_[kDirectorySize];
};

// GetWordsFromCat(name, words, directory.Name()), the file opened in the held directory.
void GetWordsFromCat(char* name, WordList& words, const CategoryDirectoryHandle& directory);

// The base name of a category file from its display name, in place: every space among the
// first eight bytes becomes '_', the '-' characters at the end are removed, and the name is
// cut to eight bytes (never inside a UTF-8 character). Writes only within the string.
void ShortenCatName(char* name);

// The base name an old directory gives the category file of a display name that is not
// ASCII: the old program named its files in Windows-1252, so the name is encoded so, then
// shortened as ShortenCatName does, by bytes. False (out untouched) for an ASCII name, which
// has no other base name, or one that Windows-1252 cannot hold. out holds kSwapSize bytes.
bool OldShortCatName(const char* displayName, char* out);

// A name read from an index must name a file inside the category directory: one holding '/',
// '\' or a ".." component is never opened.
bool IsUnsafeFileName(const char* name);
