#include "categories/Loaders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "categories/CategoryFormats.h"
#include "categories/WordCategories.h"
#include "categories/WordIndexScan.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Paths.h"

namespace {

constexpr unsigned kMessageStyle = MB_OK | MB_ICONEXCLAMATION;

// GetMatchingCats's buffers: the path it opens, its message text, the file name of an entry.
char MatchPath[200];
char MatchMsg[200];
char MatchFile[kMatchFileMax + 1];

using catread::CategoryFileParser;
using catread::Kind;
using catread::Source;

// Makes the n bytes a parser kept of a field in out (out holds outSize bytes, and the parser
// was given them all as its room) a text: cut to outSize - 1 bytes, never inside a UTF-8
// character. The one byte more than the text holds lets the cut see whether it splits one.
void MakeText(char* out, int n, int outSize) { out[Utf8Keep(out, n, outSize - 1)] = '\0'; }

// The program's directory as a string of at most 131 bytes.
int DirLength(const char* dir) { return static_cast<int>(strnlen(dir, kDirectorySize - 1)); }

// Opens a category file named by an index entry; an unsafe name fails as a missing file.
bool OpenIndexedFile(Source& file, const char* path, const char* name) {
  if (IsUnsafeFileName(name)) {
    errno = ENOENT;
    return false;
  }
  return file.Open(path, Kind::CategoryFile);
}

// The same, with the file looked up in dir, the directory of path: path ends in fileName, the
// file's name in dir (the entry and its ".CAT").
bool OpenIndexedFile(Source& file, const OpenDirectory& dir, const char* path, const char* fileName,
                     const char* name) {
  if (IsUnsafeFileName(name)) {
    errno = ENOENT;
    return false;
  }
  return file.Open(dir, fileName, path, Kind::CategoryFile);
}

// Reads a category file's display name as the category list reads it into name (kCatNameSize
// bytes).
void ReadDisplayName(CategoryFileParser& file, char* name) {
  int n = 0;
  file.DisplayName(name, kCatNameSize, n);
  MakeText(name, n, kCatNameSize);
}

// A message of the loaders for a file that cannot be opened: the text as it has always been
// for a missing file, and with the reason after it for a file that is there but cannot be
// read (not a regular file, too large, no permission).
void FormatOpenFailure(char* out, size_t size, const char* text, int err) {
  if (err == ENOENT || err == ENOTDIR) std::snprintf(out, size, "%s", text);
  else std::snprintf(out, size, "%s (%s)", text, OpenErrorText(err));
}

// The first dirLen bytes of directory, "\" and name into out (size bytes); false when they do
// not fit (out is then no path). A lookup builds the path of every file it opens, and the
// formatting machinery cost more than the copy.
bool JoinPath(char* out, size_t size, const char* directory, size_t dirLen, const char* name) {
  const size_t nameLen = std::strlen(name);
  if (dirLen + 1 + nameLen >= size) return false;
  std::memcpy(out, directory, dirLen);
  out[dirLen] = '\\';
  std::memcpy(out + dirLen + 1, name, nameLen + 1);
  return true;
}

// directory + "\" + name + ".CAT" into out (room for kDirectorySize + kShortNameMax + 8 bytes),
// the directory cut to 131 bytes and the name to eight as every caller has them.
void CategoryPath(char* out, const char* directory, const char* name) {
  const int dirLen = DirLength(directory);
  const int nameLen = static_cast<int>(strnlen(name, kShortNameMax));
  std::memcpy(out, directory, static_cast<size_t>(dirLen));
  out[dirLen] = '\\';
  std::memcpy(out + dirLen + 1, name, static_cast<size_t>(nameLen));
  std::memcpy(out + dirLen + 1 + nameLen, ".CAT", 5);
}

// Whether the words of a category file, read as GetWordsFromCat reads them, include word
// itself (the list ends at an empty word).
bool CategoryWordsHold(CategoryFileParser& cat, const char* word) {
  for (int s = 0; s < kWordsPerCat; ++s) {
    char w[kWordSize];
    int n = 0;
    if (!cat.NextWord(w, kWordSize, n)) return false;
    MakeText(w, n, kWordSize);
    if (w[0] == '\0') return false;
    if (wordcats::SameWord(w, word)) return true;
  }
  return false;
}

// The character that the UTF-8 text at p begins with, in u; returns its bytes, or 0 when
// they are no lead byte and its continuation bytes.
int CharacterAt(const unsigned char* p, char32_t& u) {
  u = *p;
  if (u < 0x80) return 1;
  const int len = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 0;
  if (len == 0) return 0;
  u &= 0x3F >> (len - 1);
  for (int k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    u = (u << 6) | (p[k] & 0x3F);
  }
  return len;
}

// The UTF-8 name in Windows-1252, into old (n bytes). False when a character has no byte
// there, the name does not fit old with a terminator, or the name is ASCII (its bytes are
// the same in both).
bool ToWindows1252(const char* name, char (&old)[kSwapSize], int& n) {
  n = 0;
  bool ascii = true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0;) {
    char32_t u = 0;
    const int len = CharacterAt(p, u);
    if (len == 0) return false;
    if (len > 1) ascii = false;
    const int b = catread::Windows1252Byte(u);
    if (b < 0 || n == kSwapSize - 1) return false;
    old[n++] = static_cast<char>(b);
    p += len;
  }
  return !ascii;
}

}  // namespace

void ShortenCatName(char* name) {
  int len = static_cast<int>(strnlen(name, kSwapSize - 1));
  for (int i = 0; i < len && i < kShortNameMax; ++i)
    if (name[i] == ' ') name[i] = '_';
  while (len > 0 && name[len - 1] == '-') name[--len] = '\0';
  if (len > kShortNameMax) {
    len = Utf8Keep(name, len, kShortNameMax);
    name[len] = '\0';
  }
}

bool IsUnsafeFileName(const char* name) {
  if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return true;
  return std::strcmp(name, "..") == 0;
}

namespace {

// What LoadAllCats reads, from one directory, into names (at most kCatCount rows), or only
// counted when names is null. A failure is shown when tell is set and always left in failure:
// the text LoadAllCats shows and the path it names. With missing, a name read is taken out of it,
// and the reading stops once it is empty. Returns the number of categories read.
int ReadAllCats(const char* directory, char (*names)[kCatNameSize], bool tell,
                CategoryCount* failure, std::vector<std::string>* missing = nullptr) {
  const int dirLen = DirLength(directory);
  // The index and up to 500 category files are opened in the one directory.
  const OpenDirectory dir(directory, static_cast<size_t>(dirLen));

  char path[kDirectorySize + 16];
  std::snprintf(path, sizeof path, "%.*s\\CATEGORY.NDX", dirLen, directory);
  Source in;
  if (!in.Open(dir, path + dirLen + 1, path, Kind::CategoryIndex)) {
    char msg[100];
    FormatOpenFailure(msg, sizeof msg, "Couldn't Open Category Index!", errno);
    if (tell) MessageBox(nullptr, msg, ShownPath(path).c_str(), kMessageStyle);
    if (failure != nullptr) *failure = {0, false, msg, path};
    return 0;
  }
  catread::IndexParser index(in);
  for (int k = 0; k < kCatCount; ++k) {
    char entry[kIndexEntryMax + 1];
    int n = 0;
    if (!index.Next(entry, sizeof entry, n)) return k;
    MakeText(entry, n, sizeof entry);

    // The whole path is built (it may be longer than the limit) and then judged.
    char catPath[kDirectorySize + kIndexEntryMax + 8];
    const int pathLen =
        std::snprintf(catPath, sizeof catPath, "%.*s\\%s.CAT", dirLen, directory, entry);
    Source cat;
    bool opened = false;
    int err = ENOENT;
    if (pathLen <= kCatPathMax) {
      opened = OpenIndexedFile(cat, dir, catPath, catPath + dirLen + 1, entry);
      if (!opened) err = errno;
    } else {
      // Too long a path is a file that cannot be opened; the caption shows it cut.
      catPath[Utf8Keep(catPath, pathLen, kCatPathMax)] = '\0';
    }
    if (!opened) {
      char msg[100];
      FormatOpenFailure(msg, sizeof msg, "Couldn't Open Category File!", err);
      if (tell) MessageBox(nullptr, msg, ShownPath(catPath).c_str(), kMessageStyle);
      if (failure != nullptr) *failure = {k, true, msg, catPath};
      return k;
    }
    char scratch[kCatNameSize];
    CategoryFileParser file(cat);
    char* name = names != nullptr ? names[k] : scratch;
    ReadDisplayName(file, name);
    if (missing != nullptr) {
      missing->erase(std::remove(missing->begin(), missing->end(), name), missing->end());
      if (missing->empty()) return k + 1;
    }
  }
  return kCatCount;
}

}  // namespace

void LoadAllCats() {
  for (auto& entry : CatArray) entry[0] = '\0';
  ReadAllCats(Directory, CatArray, true, nullptr);
}

void LoadCatsUpTo(const std::vector<std::string>& names) {
  for (auto& entry : CatArray) entry[0] = '\0';
  std::vector<std::string> missing = names;
  ReadAllCats(Directory, CatArray, true, nullptr, missing.empty() ? nullptr : &missing);
}

CategoryCount CountAllCats(const char* directory) {
  CategoryCount result;
  result.count = ReadAllCats(directory, nullptr, false, &result);
  return result;
}

namespace {

// What one try of a lookup came to.
enum class Lookup { Done, IndexFailed, TryHeld };

// The longest path of a file that a plain try opens: a directory found on disk may be longer
// than the program's 131 bytes.
constexpr size_t kPlainPathMax = 4096 + kMatchFileMax + 2;

// A lookup of LoadMatchingCats. The word index and its category files must come from one
// state of the directory, so that a save that replaces the directory meanwhile is seen whole
// or not at all; a save makes a new directory and exchanges it with the old one (see
// DirectorySave.h). A held try (plainDir null) opens them in the directory held open
// (OpenDirectory), which the save then leaves in place until the lookup ends, and tells what
// it meets. Holding it costs about what the read of a small index does, and most lookups
// (those of a text's words) open no category file, so the lookup first makes a plain try: the
// files are opened by their paths in plainDir (plainLen bytes; Directory itself when it is
// absolute, else the directory it was found to be), with nothing told but an index that
// cannot be opened in Directory itself. When a category file cannot be opened, or the index
// is no longer the one at its path after the category files were opened (the directory was
// replaced in between), the lookup is to be made again, held (TryHeld).
Lookup MatchCats(const char* selText, bool wholeWord, const char* plainDir, size_t plainLen) {
  const bool held = plainDir == nullptr;
  const int dirLen = DirLength(Directory);
  std::optional<OpenDirectory> dir;
  if (held) dir.emplace(Directory, static_cast<size_t>(dirLen));
  // The paths of the files: held, as the messages name them (Directory, "\" and the name);
  // plain, on disk.
  char indexOnDisk[kPlainPathMax];
  char catOnDisk[kPlainPathMax];
  char* const indexPath = held ? MatchPath : indexOnDisk;
  char* const catPath = held ? MatchPath : catOnDisk;
  const size_t pathSize = held ? sizeof MatchPath : kPlainPathMax;
  const char* const base = held ? Directory : plainDir;
  const size_t baseLen = held ? static_cast<size_t>(dirLen) : plainLen;
  if (!JoinPath(indexPath, pathSize, base, baseLen, "WORD.NDX")) return Lookup::TryHeld;
  Source in;
  if (!(dir ? in.Open(*dir, indexPath + dirLen + 1, indexPath, Kind::WordIndex)
            : in.Open(indexPath, Kind::WordIndex))) {
    // A directory found elsewhere is told by the name it was given, as the held try tells it.
    if (!held && plainDir != Directory) return Lookup::TryHeld;
    // An earlier command's list must not be offered as this word's categories.
    const int error = errno;
    for (auto& entry : CatArray) entry[0] = '\0';
    std::snprintf(MatchMsg, sizeof MatchMsg, "Couldn't Open File.  %s", OpenErrorText(error));
    MessageBox(nullptr, MatchMsg, ShownPath(indexPath).c_str(), kMessageStyle);
    return Lookup::IndexFailed;
  }
  for (auto& entry : CatArray) entry[0] = '\0';

  // The word compared: at most 79 bytes, as SelText holds it.
  char word[kSwapSize];
  CopyText(word, sizeof word, selText);

  // The index is read whole, and a fast pass goes over the entries that cannot match; the
  // exact reader reads the others (see WordIndexScan.h).
  catread::WordIndexParser entries(in);
  const catread::KeyProbe probe = catread::ProbeFor(word);
  int k = 0;
  bool opened = false;  // a category file was opened
  while (k < kCatCount) {
    {
      const unsigned char* rest;
      const int avail = entries.Rest(rest);
      const int at = catread::NextEntryToRead(rest, avail, probe);
      if (at == avail) break;
      entries.PassOver(at);
    }
    // With wholeWord the key is read whole (to its limit), else what the match rule compares:
    // its first four characters, within kMatchBytesMax bytes (a cut there never splits one of
    // the four; a key is a field of 131 bytes, and a cut at 131 never reaches into them).
    char key[kWordKeyMax + 2];
    int n = 0;
    if (!entries.NextKey(key, wholeWord ? kWordKeyMax + 1 : kMatchBytesMax, n)) break;
    key[wholeWord ? Utf8Keep(key, n, kWordKeyMax) : n] = '\0';
    // The entry's file name is passed over unless it is asked for.
    if (!KeyMatches(key, word) || (wholeWord && !wordcats::SameWord(key, word))) continue;
    // The file name ends at '|', a byte 0xFF or the end of the file; it is used in each case.
    entries.FileName(MatchFile, sizeof MatchFile, n);
    MakeText(MatchFile, n, sizeof MatchFile);
    if (!JoinPath(catPath, pathSize, base, baseLen, MatchFile)) return Lookup::TryHeld;
    Source cat;
    if (!(dir ? OpenIndexedFile(cat, *dir, catPath, catPath + dirLen + 1, MatchFile)
              : OpenIndexedFile(cat, catPath, MatchFile))) {
      if (!held) return Lookup::TryHeld;
      // The matches before it stay and are offered: the commands go on with them.
      std::snprintf(MatchMsg, sizeof MatchMsg, "Couldn't Open File. %s", OpenErrorText(errno));
      MessageBox(nullptr, MatchMsg, ShownPath(catPath).c_str(), kMessageStyle);
      break;
    }
    opened = true;
    CategoryFileParser file(cat);
    ReadDisplayName(file, CatArray[k]);
    if (wholeWord && !CategoryWordsHold(file, word)) {
      CatArray[k][0] = '\0';
      continue;
    }
    ++k;
  }
  if (!held && opened && !in.IsFileAt(indexPath)) return Lookup::TryHeld;
  return Lookup::Done;
}

// The directory a FoundDirectoryScope keeps: the Directory it was found for and where.
struct FoundDirectory {
  bool scoped = false;
  bool known = false;
  std::string given;
  std::string found;
};
thread_local FoundDirectory foundDirectory;

}  // namespace

FoundDirectoryScope::FoundDirectoryScope() { foundDirectory.scoped = true; }

FoundDirectoryScope::~FoundDirectoryScope() {
  Forget();
  foundDirectory.scoped = false;
}

void FoundDirectoryScope::Forget() { foundDirectory.known = false; }

bool LoadMatchingCats(const char* selText, bool wholeWord) {
  Lookup result = Lookup::TryHeld;
  const size_t dirLen = static_cast<size_t>(DirLength(Directory));
  if (Directory[0] == '/') {
    result = MatchCats(selText, wholeWord, Directory, dirLen);
  } else if (dirLen > 0) {
    // A relative directory is found once, among the directories it may mean, and the plain
    // try opens its files by the path found: opening each by the name given would look for
    // the directory again at every file.
    FoundDirectory& kept = foundDirectory;
    const std::string_view given(Directory, dirLen);
    std::string mapped;
    const std::string* found = &kept.found;
    if (!kept.known || kept.given != given) {
      mapped = MapCategoryDirectory(std::string(given).c_str());
      found = &mapped;
      if (kept.scoped) {
        kept = {true, true, std::string(given), mapped};
        found = &kept.found;
      }
    }
    result = MatchCats(selText, wholeWord, found->c_str(), found->size());
    if (result != Lookup::Done) kept.known = false;
  }
  if (result == Lookup::TryHeld) result = MatchCats(selText, wholeWord, nullptr, 0);
  return result != Lookup::IndexFailed;
}

bool OldShortCatName(const char* displayName, char* out) {
  char old[kSwapSize];
  int n = 0;
  if (!ToWindows1252(displayName, old, n)) return false;
  // ShortenCatName by bytes: Windows-1252 has one byte per character.
  for (int i = 0; i < n && i < kShortNameMax; ++i)
    if (old[i] == ' ') old[i] = '_';
  while (n > 0 && old[n - 1] == '-') --n;
  n = std::min(n, kShortNameMax);
  std::memcpy(out, old, static_cast<size_t>(n));
  out[n] = '\0';
  return true;
}

namespace {

// Whether a name given to GetWordsFromCat again would look for the files that display led to:
// it shortens to the same base name, and has the same old base name (or, like display, none).
bool FindsTheSameFiles(const char* name, const char* shortName, const char* display) {
  char again[kSwapSize];
  CopyText(again, sizeof again, name);
  ShortenCatName(again);
  if (std::strcmp(again, shortName) != 0) return false;
  char oldOfName[kSwapSize];
  char oldOfDisplay[kSwapSize];
  const bool nameHasOld = OldShortCatName(name, oldOfName);
  if (nameHasOld != OldShortCatName(display, oldOfDisplay)) return false;
  return !nameHasOld || std::strcmp(oldOfName, oldOfDisplay) == 0;
}

// The name GetWordsFromCat leaves in its caller's buffer for display, whose base name is
// shortName: the base name itself where that finds the same files when it is given again
// (nearly always), else the shortest longer start of the display name, taken after the blanks
// and '-' steps of ShortenCatName, that does. A base name may shorten again ("ABCDEFG-XYZ"
// gives "ABCDEFG-", which would give "ABCDEFG"), and an old directory's file is found through
// the eight characters of its Windows-1252 name ("CAFÉS AU LAIT" gives "CAFÉS_A", but its file
// is CAFÉS_AU). The whole of that form always finds the same files, so the search ends; it is
// never longer than display, so it fits the caller's buffer. Callers such as Merge give the
// name left in the buffer again.
void LeftoverName(const char* display, const char* shortName, char* out) {
  char steps[kSwapSize];
  CopyText(steps, sizeof steps, display);
  int len = static_cast<int>(std::strlen(steps));
  for (int i = 0; i < len && i < kShortNameMax; ++i)
    if (steps[i] == ' ') steps[i] = '_';
  while (len > 0 && steps[len - 1] == '-') steps[--len] = '\0';
  int n = static_cast<int>(std::strlen(shortName));
  for (;;) {
    char candidate[kSwapSize];
    std::memcpy(candidate, steps, static_cast<size_t>(n));
    candidate[n] = '\0';
    if (n >= len || FindsTheSameFiles(candidate, shortName, display)) {
      std::memcpy(out, candidate, static_cast<size_t>(n) + 1);
      return;
    }
    // One more character, whole.
    ++n;
    while (n < len && (static_cast<unsigned char>(steps[n]) & 0xC0) == 0x80) ++n;
  }
}

// GetWordsFromCat, with the files looked up in dir when it is given (it is then the open
// directory, cut to DirLength, of directory).
void LoadWords(char* name, WordList& words, const char* directory, const OpenDirectory* dir) {
  std::memset(words, 0, sizeof(WordList));
  char display[kSwapSize];
  CopyText(display, sizeof display, name);
  ShortenCatName(name);

  // The file's own name, "NAME.CAT", ends the path: the open in dir takes it from there.
  const int nameAt = DirLength(directory) + 1;
  auto openFile = [&](Source& in, const char* path, const char* base) {
    return dir != nullptr ? OpenIndexedFile(in, *dir, path, path + nameAt, base)
                          : OpenIndexedFile(in, path, base);
  };
  char path[kDirectorySize + kShortNameMax + 8];
  CategoryPath(path, directory, name);
  Source in;
  bool opened = openFile(in, path, name);
  if (!opened && (errno == ENOENT || errno == ENOTDIR)) {
    // An old directory's file of a name that is not ASCII.
    char old[kSwapSize];
    if (OldShortCatName(display, old)) {
      char oldPath[kDirectorySize + kShortNameMax + 8];
      CategoryPath(oldPath, directory, old);
      opened = openFile(in, oldPath, old);
    }
  }
  if (!opened) {
    char text[kShortNameMax + 20];
    std::snprintf(text, sizeof text, "Could not open %s", name);
    char msg[sizeof text + 40];
    FormatOpenFailure(msg, sizeof msg, text, errno);
    MessageBox(nullptr, msg, "", kMessageStyle);
  }
  const std::string shortName(name);
  LeftoverName(display, shortName.c_str(), name);
  if (!opened) return;
  // Every complete word fills a slot, an empty one too (the list's users stop at it); the
  // first word that is not complete is dropped, and the list ends there.
  CategoryFileParser file(in);
  for (int s = 0; s < kWordsPerCat; ++s) {
    int n = 0;
    if (!file.NextWord(words[s], kWordSize, n)) {
      words[s][0] = '\0';
      break;
    }
    MakeText(words[s], n, kWordSize);
  }
}

}  // namespace

void GetWordsFromCat(char* name, WordList& words, const char* directory) {
  LoadWords(name, words, directory, nullptr);
}

CategoryDirectoryHandle::CategoryDirectoryHandle(const char* directory)
    : OpenDirectory(directory, static_cast<size_t>(DirLength(directory))) {
  // The bytes the directory was opened with, as every path of the loads begins.
  const int n = DirLength(directory);
  std::memcpy(directory_, directory, static_cast<size_t>(n));
  directory_[n] = '\0';
}

void GetWordsFromCat(char* name, WordList& words, const CategoryDirectoryHandle& directory) {
  LoadWords(name, words, directory.Name(), &directory);
}
