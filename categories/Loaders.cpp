#include "categories/Loaders.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/Paths.h"
#include "platform/Windows.h"

namespace {

constexpr unsigned kMessageStyle = MB_OK | MB_ICONEXCLAMATION;

// GetMatchingCats's buffers: the path it opens, its message text, the file name of an entry.
char MatchPath[200];
char MatchMsg[200];
char MatchFile[kMatchFileMax + 1];

// One file of the category directory, open for reading, read the way the program's text-mode
// reads see it: carriage returns are skipped and a byte 0x1A is the end of the file (for good:
// nothing behind it is read). The file is read in blocks into this object; it is closed when
// the object goes, so every path closes what it opened.
class CategoryFile {
 public:
  CategoryFile() = default;
  CategoryFile(const CategoryFile&) = delete;
  CategoryFile& operator=(const CategoryFile&) = delete;
  ~CategoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Opens path (mapped) and reads its first block. False, with errno set, when it cannot be
  // opened or read: a directory is no file (EISDIR).
  bool Open(const char* path) {
    fd_ = OpenMappedForReading(path);
    if (fd_ < 0) return false;
    if (!Fill()) {
      ::close(fd_);
      fd_ = -1;
      errno = error_;
      return false;
    }
    return true;
  }

  // The bytes available before the next refill (none at the end of the file).
  int Peek(const unsigned char*& bytes) {
    if (pos_ == len_ && !ended_) Fill();
    bytes = block_ + pos_;
    return len_ - pos_;
  }
  void Advance(int n) { pos_ += n; }
  void End() {
    ended_ = true;
    pos_ = len_ = 0;
  }

 private:
  // False only when the read failed.
  bool Fill() {
    pos_ = 0;
    ssize_t n;
    do {
      n = ::read(fd_, block_, sizeof block_);
    } while (n < 0 && errno == EINTR);
    len_ = n > 0 ? static_cast<int>(n) : 0;
    if (n <= 0) {
      ended_ = true;
      if (n < 0) {
        error_ = errno != 0 ? errno : EIO;
        return false;
      }
    }
    return true;
  }

  int fd_ = -1;
  unsigned char block_[4096];
  int pos_ = 0;
  int len_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

// The length of the run of bytes before the first of the stop bytes S. Sixteen bytes are
// looked at a time where the processor offers it (the files are mostly plain bytes).
template <unsigned char... S>
int Run(const unsigned char* p, int avail) {
  int n = 0;
#if defined(__SSE2__)
  for (; n + 16 <= avail; n += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    const __m128i hit = (_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(S))) | ...);
    if (const int mask = _mm_movemask_epi8(hit); mask != 0) return n + __builtin_ctz(mask);
  }
#endif
  while (n < avail && ((p[n] != S) && ...)) ++n;
  return n;
}

// The stop bytes of the skips.
int SkipRun(const unsigned char* p, int avail, bool ffEnds) {
  return ffEnds ? Run<0x1A, 0xFF, '|'>(p, avail) : Run<0x1A, '|'>(p, avail);
}

enum class Stop { Separator, Byte0xFF, End };

struct Field {
  Stop stop;
  bool sawNul;  // a byte 0x00 stood in the field (the string ends there)
};

// Reads the bytes up to the separator Sep, a byte 0xFF or the end of the file; the stopping
// byte is consumed and not stored. At most room bytes are kept in out (no terminator), and
// none after a byte 0x00, which ends the string; the rest is read all the same, so the next
// read starts behind it. Returns how it stopped and sets kept.
template <unsigned char Sep>
Field ReadTo(CategoryFile& in, char* out, int room, int& kept) {
  int n = 0;
  Field f{Stop::End, false};
  for (;;) {
    const unsigned char* p;
    const int avail = in.Peek(p);
    if (avail == 0) break;
    const int run = Run<'\r', 0x1A, 0x00, 0xFF, Sep>(p, avail);
    if (!f.sawNul) {
      const int take = std::min(run, room - n);
      std::memcpy(out + n, p, static_cast<size_t>(take));
      n += take;
    }
    if (run == avail) {
      in.Advance(run);
      continue;
    }
    const unsigned char c = p[run];
    in.Advance(run + 1);
    if (c == '\r') continue;
    if (c == 0x1A) {
      in.End();
      break;
    }
    if (c == 0xFF) {
      f.stop = Stop::Byte0xFF;
      break;
    }
    if (c == Sep) {
      f.stop = Stop::Separator;
      break;
    }
    f.sawNul = true;  // c == 0x00
  }
  kept = n;
  return f;
}

// Reads one field, up to a bar, into a text of outSize bytes: a longer one is cut to
// outSize - 1 bytes (never inside a UTF-8 character).
Field ReadField(CategoryFile& in, char* out, int outSize) {
  // One byte more than fits, so that the cut can see whether it splits a character.
  char scratch[kIndexEntryMax + 2];
  int n = 0;
  const Field f = ReadTo<'|'>(in, scratch, std::min(outSize, static_cast<int>(sizeof scratch)), n);
  const int keep = FieldCut(scratch, n, outSize - 1);
  std::memcpy(out, scratch, static_cast<size_t>(keep));
  out[keep] = '\0';
  return f;
}

// Reads a word index key up to its '@' and keeps what the match compares: its first four
// bytes. A key is a field of 131 bytes, and a cut at 131 never reaches into the first four.
Stop ReadKey(CategoryFile& in, char (&key)[5]) {
  int n = 0;
  const Field f = ReadTo<'@'>(in, key, 4, n);
  key[n] = '\0';
  return f.stop;
}

// Skips up to and including the next bar; also stops at a byte 0xFF when ffEnds, and at the
// end of the file. Returns false when it ran into the end.
bool Skip(CategoryFile& in, bool ffEnds) {
  for (;;) {
    const unsigned char* p;
    const int avail = in.Peek(p);
    if (avail == 0) return false;
    const int run = SkipRun(p, avail, ffEnds);
    if (run == avail) {
      in.Advance(run);
      continue;
    }
    const unsigned char c = p[run];
    in.Advance(run + 1);
    if (c == 0x1A) {
      in.End();
      return false;
    }
    return true;  // a bar, or 0xFF when ffEnds
  }
}

// The program's directory as a string of at most 131 bytes.
int DirLength(const char* dir) { return static_cast<int>(strnlen(dir, kDirectorySize - 1)); }

// Opens a file named by an index entry; an unsafe name fails as a missing file.
bool OpenIndexedFile(CategoryFile& file, const char* path, const char* name) {
  if (IsUnsafeFileName(name)) {
    errno = ENOENT;
    return false;
  }
  return file.Open(path);
}

// Reads a category file's display name (up to '|', a byte 0xFF or the end) into name.
void ReadDisplayName(CategoryFile& file, char* name) { ReadField(file, name, kCatNameSize); }

// KeyMatches, kept where the lookup can inline it.
inline bool FourMatch(const char* key, const char* word) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int i = 0; i < 4; ++i) {
    if (fold(key[i]) != fold(word[i])) return false;
    if (key[i] == '\0') return true;
  }
  return true;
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

bool KeyMatches(const char* key, const char* word) { return FourMatch(key, word); }

bool IsUnsafeFileName(const char* name) {
  if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return true;
  return std::strcmp(name, "..") == 0;
}

void LoadAllCats() {
  for (auto& entry : CatArray) entry[0] = '\0';
  const int dirLen = DirLength(Directory);

  char path[kDirectorySize + 16];
  std::snprintf(path, sizeof path, "%.*s\\CATEGORY.NDX", dirLen, Directory);
  CategoryFile in;
  if (!in.Open(path)) {
    MessageBox(nullptr, "Couldn't Open Category Index!", path, kMessageStyle);
    return;
  }
  for (int k = 0; k < kCatCount; ++k) {
    char entry[kIndexEntryMax + 1];
    ReadField(in, entry, sizeof entry);
    if (entry[0] == '\0') break;

    // The whole path is built (it may be longer than the limit) and then judged.
    char catPath[kDirectorySize + kIndexEntryMax + 8];
    const int pathLen = std::snprintf(catPath, sizeof catPath, "%.*s\\%s.CAT", dirLen,
                                      Directory, entry);
    CategoryFile cat;
    bool opened = false;
    if (pathLen <= kCatPathMax) {
      opened = OpenIndexedFile(cat, catPath, entry);
    } else {
      // Too long a path is a file that cannot be opened; the caption shows it cut.
      catPath[FieldCut(catPath, pathLen, kCatPathMax)] = '\0';
    }
    if (!opened) {
      MessageBox(nullptr, "Couldn't Open Category File!", catPath, kMessageStyle);
      break;
    }
    ReadDisplayName(cat, CatArray[k]);
  }
}

bool LoadMatchingCats(const char* selText) {
  const int dirLen = DirLength(Directory);
  std::snprintf(MatchPath, sizeof MatchPath, "%.*s\\WORD.NDX", dirLen, Directory);
  CategoryFile in;
  if (!in.Open(MatchPath)) {
    // An earlier command's list must not be offered as this word's categories.
    const int error = errno;
    for (auto& entry : CatArray) entry[0] = '\0';
    std::snprintf(MatchMsg, sizeof MatchMsg, "Couldn't Open File.  %s", std::strerror(error));
    MessageBox(nullptr, MatchMsg, MatchPath, kMessageStyle);
    return false;
  }
  for (auto& entry : CatArray) entry[0] = '\0';

  // The word compared: at most 79 bytes, as SelText holds it.
  char word[kSwapSize];
  CopyText(word, sizeof word, selText);

  int k = 0;
  while (k < kCatCount) {
    char key[5];
    if (ReadKey(in, key) != Stop::Separator) break;
    if (!FourMatch(key, word)) {
      Skip(in, true);
      continue;
    }
    // The file name ends at '|', a byte 0xFF or the end of the file; it is used in each case.
    ReadField(in, MatchFile, sizeof MatchFile);
    std::snprintf(MatchPath, sizeof MatchPath, "%.*s\\%s", dirLen, Directory, MatchFile);
    CategoryFile cat;
    if (!OpenIndexedFile(cat, MatchPath, MatchFile)) {
      std::snprintf(MatchMsg, sizeof MatchMsg, "Couldn't Open File. %s", std::strerror(errno));
      MessageBox(nullptr, MatchMsg, MatchPath, kMessageStyle);
      return false;
    }
    ReadDisplayName(cat, CatArray[k]);
    ++k;
  }
  return true;
}

void GetWordsFromCat(char* name, WordList& words, const char* directory) {
  std::memset(words, 0, sizeof(WordList));
  ShortenCatName(name);

  char path[kDirectorySize + kShortNameMax + 8];
  std::snprintf(path, sizeof path, "%.*s\\%s.CAT", DirLength(directory), directory, name);
  CategoryFile in;
  if (IsUnsafeFileName(name) || !in.Open(path)) {
    char msg[kShortNameMax + 20];
    std::snprintf(msg, sizeof msg, "Could not open %s", name);
    MessageBox(nullptr, msg, "", kMessageStyle);
    return;
  }
  // The display name is skipped up to its bar; a byte 0xFF does not end it.
  if (Skip(in, false)) {
    for (int s = 0; s < kWordsPerCat; ++s) {
      const Field f = ReadField(in, words[s], kWordSize);
      if (f.stop != Stop::Separator || f.sawNul) {
        // A word that is not ended by its bar is dropped, and the list ends here.
        words[s][0] = '\0';
        break;
      }
    }
  }
}
