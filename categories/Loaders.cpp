#include "categories/Loaders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Paths.h"
#include "platform/Windows.h"

namespace {

constexpr unsigned kMessageStyle = MB_OK | MB_ICONEXCLAMATION;

// GetMatchingCats's buffers: the path it opens, its message text, the file name of an entry.
char MatchPath[200];
char MatchMsg[200];
char MatchFile[kMatchFileMax + 1];

// One open file, read the way the program's text-mode reads see it: carriage returns are
// skipped and a byte 0x1A is the end of the file (for good: nothing behind it is read).
class ByteReader {
 public:
  explicit ByteReader(FILE* file) : file_(file) {}
  // The next byte (0 to 255), or EOF.
  int Next() {
    while (!ended_) {
      const int c = std::getc(file_);
      if (c == '\r') continue;
      if (c == EOF || c == 0x1A) {
        ended_ = true;
        break;
      }
      return c;
    }
    return EOF;
  }

 private:
  FILE* file_;
  bool ended_ = false;
};

enum class Stop { Separator, Byte0xFF, End };

struct Field {
  Stop stop;
  bool sawNul;  // a byte 0x00 stood in the field (the string ends there)
  bool cut;     // the field was longer than its buffer
};

// Reads one field: the bytes up to sep, or up to a byte 0xFF when ffEnds, or to the end of the
// file; the stopping byte is consumed and not stored. The field is stored as a text of outSize
// bytes: it ends at a byte 0x00, and a longer one is cut to outSize - 1 bytes (never inside a
// UTF-8 character). Either way the whole field is read, so the next read starts behind it.
Field ReadField(ByteReader& in, char* out, int outSize, char sep, bool ffEnds) {
  // One byte more than fits, so that the cut can see whether it splits a character.
  char scratch[kWordKeyMax + 2];
  const int room = outSize < static_cast<int>(sizeof scratch) ? outSize : static_cast<int>(sizeof scratch);
  int n = 0;
  Field f{Stop::End, false, false};
  for (;;) {
    const int c = in.Next();
    if (c == EOF) break;
    if (ffEnds && c == 0xFF) {
      f.stop = Stop::Byte0xFF;
      break;
    }
    if (c == static_cast<unsigned char>(sep)) {
      f.stop = Stop::Separator;
      break;
    }
    if (f.sawNul) continue;
    if (c == 0) {
      f.sawNul = true;
      continue;
    }
    if (n < room) scratch[n++] = static_cast<char>(c);
    else f.cut = true;
  }
  if (n == room) f.cut = true;
  const int keep = FieldCut(scratch, n, outSize - 1);
  std::memcpy(out, scratch, static_cast<size_t>(keep));
  out[keep] = '\0';
  return f;
}

// Skips up to and including the next sep; also stops at a byte 0xFF when ffEnds, and at the
// end of the file. Returns false when it ran into the end.
bool Skip(ByteReader& in, char sep, bool ffEnds) {
  for (;;) {
    const int c = in.Next();
    if (c == EOF) return false;
    if (c == static_cast<unsigned char>(sep) || (ffEnds && c == 0xFF)) return true;
  }
}

// The program's directory as a string of at most 131 bytes.
int DirLength(const char* dir) { return static_cast<int>(strnlen(dir, kDirectorySize - 1)); }

// Opens a file of the category directory for reading. A directory is no file: it fails with
// EISDIR (a name that is empty or "." would otherwise open the category directory itself).
FILE* OpenForReading(const char* path) {
  FILE* f = OpenMapped(path, "rt");
  if (f == nullptr) return nullptr;
  struct stat st;
  if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

// Opens a file named by an index entry; an unsafe name fails as a missing file.
FILE* OpenIndexedFile(const char* path, const char* name) {
  if (IsUnsafeFileName(name)) {
    errno = ENOENT;
    return nullptr;
  }
  return OpenForReading(path);
}

// Reads a category file's display name (up to '|', a byte 0xFF or the end) into name.
void ReadDisplayName(FILE* file, char* name) {
  ByteReader in(file);
  ReadField(in, name, kCatNameSize, '|', true);
}

}  // namespace

int FieldCut(const char* s, int len, int max) {
  if (len <= max) return len;
  if (max <= 0) return 0;
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  if (!continuation(s[max])) return max;
  // Find the lead byte of the character that s[max] belongs to (at most three bytes back).
  int k = max - 1;
  while (k >= 0 && max - k <= 3 && continuation(s[k])) --k;
  if (k < 0 || continuation(s[k])) return max;
  const unsigned char lead = static_cast<unsigned char>(s[k]);
  const int charLen = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return charLen > 1 && k + charLen > max ? k : max;
}

void ShortenCatName(char* name) {
  int len = static_cast<int>(strnlen(name, kSwapSize - 1));
  for (int i = 0; i < len && i < kShortNameMax; ++i)
    if (name[i] == ' ') name[i] = '_';
  while (len > 0 && name[len - 1] == '-') name[--len] = '\0';
  if (len > kShortNameMax) {
    len = FieldCut(name, len, kShortNameMax);
    name[len] = '\0';
  }
}

bool KeyMatches(const char* key, const char* word) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int i = 0; i < 4; ++i) {
    if (fold(key[i]) != fold(word[i])) return false;
    if (key[i] == '\0') return true;
  }
  return true;
}

bool IsUnsafeFileName(const char* name) {
  if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return true;
  return std::strcmp(name, "..") == 0;
}

void LoadAllCats() {
  for (auto& entry : CatArray) entry[0] = '\0';
  const int dirLen = DirLength(Directory);

  char path[kDirectorySize + 16];
  std::snprintf(path, sizeof path, "%.*s\\CATEGORY.NDX", dirLen, Directory);
  FILE* index = OpenForReading(path);
  if (index == nullptr) {
    MessageBox(nullptr, "Couldn't Open Category Index!", path, kMessageStyle);
    return;
  }
  ByteReader in(index);
  for (int k = 0; k < kCatCount; ++k) {
    char entry[kIndexEntryMax + 1];
    ReadField(in, entry, sizeof entry, '|', true);
    if (entry[0] == '\0') break;

    // The whole path is built (it may be longer than the limit) and then judged.
    char catPath[kDirectorySize + kIndexEntryMax + 8];
    const int pathLen = std::snprintf(catPath, sizeof catPath, "%.*s\\%s.CAT", dirLen,
                                      Directory, entry);
    FILE* cat = nullptr;
    if (pathLen <= kCatPathMax) {
      cat = OpenIndexedFile(catPath, entry);
    } else {
      // Too long a path is a file that cannot be opened; the caption shows it cut.
      catPath[FieldCut(catPath, pathLen, kCatPathMax)] = '\0';
    }
    if (cat == nullptr) {
      MessageBox(nullptr, "Couldn't Open Category File!", catPath, kMessageStyle);
      break;
    }
    ReadDisplayName(cat, CatArray[k]);
    std::fclose(cat);
  }
  std::fclose(index);
}

void LoadMatchingCats(const char* selText) {
  const int dirLen = DirLength(Directory);
  std::snprintf(MatchPath, sizeof MatchPath, "%.*s\\WORD.NDX", dirLen, Directory);
  FILE* index = OpenForReading(MatchPath);
  if (index == nullptr) {
    std::snprintf(MatchMsg, sizeof MatchMsg, "Couldn't Open File.  %s", std::strerror(errno));
    MessageBox(nullptr, MatchMsg, MatchPath, kMessageStyle);
    return;
  }
  for (auto& entry : CatArray) entry[0] = '\0';

  // The word compared: at most 79 bytes, as SelText holds it.
  char word[kSwapSize];
  CopyText(word, sizeof word, selText);

  ByteReader in(index);
  int k = 0;
  while (k < kCatCount) {
    char key[kWordKeyMax + 1];
    if (ReadField(in, key, sizeof key, '@', true).stop != Stop::Separator) break;
    if (!KeyMatches(key, word)) {
      Skip(in, '|', true);
      continue;
    }
    // The file name ends at '|', a byte 0xFF or the end of the file; it is used in each case.
    ReadField(in, MatchFile, sizeof MatchFile, '|', true);
    std::snprintf(MatchPath, sizeof MatchPath, "%.*s\\%s", dirLen, Directory, MatchFile);
    FILE* cat = OpenIndexedFile(MatchPath, MatchFile);
    if (cat == nullptr) {
      std::snprintf(MatchMsg, sizeof MatchMsg, "Couldn't Open File. %s", std::strerror(errno));
      MessageBox(nullptr, MatchMsg, MatchPath, kMessageStyle);
      break;
    }
    ReadDisplayName(cat, CatArray[k]);
    std::fclose(cat);
    ++k;
  }
  std::fclose(index);
}

void GetWordsFromCat(char* name, WordList& words, const char* directory) {
  std::memset(words, 0, sizeof(WordList));
  ShortenCatName(name);

  char path[kDirectorySize + kShortNameMax + 8];
  std::snprintf(path, sizeof path, "%.*s\\%s.CAT", DirLength(directory), directory, name);
  FILE* file = IsUnsafeFileName(name) ? nullptr : OpenForReading(path);
  if (file == nullptr) {
    char msg[kShortNameMax + 20];
    std::snprintf(msg, sizeof msg, "Could not open %s", name);
    MessageBox(nullptr, msg, "", kMessageStyle);
    return;
  }
  ByteReader in(file);
  // The display name is skipped up to its bar; a byte 0xFF does not end it.
  if (Skip(in, '|', false)) {
    for (int s = 0; s < kWordsPerCat; ++s) {
      const Field f = ReadField(in, words[s], kWordSize, '|', true);
      if (f.stop != Stop::Separator || f.sawNul) {
        // A word that is not ended by its bar is dropped, and the list ends here.
        words[s][0] = '\0';
        break;
      }
    }
  }
  std::fclose(file);
}
