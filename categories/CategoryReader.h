// The reading of the three files of a category directory, shared by the loaders, the word
// marks, the category editor's store and tessarin-cats: one source of bytes per file and the
// reading of one field, on which the parser of each format stands (CategoryFormats.h), so that
// every program that reads a category directory sees the same fields.
//
// Every file is read the way the program's text-mode reads have always seen it: a carriage
// return is skipped wherever it stands, a byte 0x1A is the end of the file (for good), a byte
// 0x00 ends the string it stands in, and the reads that stop at the end of the file also stop at
// a byte 0xFF (the next read goes on behind it).
//
// Bounds. A file is opened without blocking and must be a regular file (see
// OpenMappedForReading). It is read no further than its size at open and than the most its
// format can use (kIndexReadMax, kCatFileReadMax): what lies behind is read as if the file
// ended there. A word index larger than kWordIndexMax is refused as a whole (EFBIG), because a
// lookup would otherwise read it once for every word of a text.
//
// Encoding. A category file that is not valid UTF-8 (its bytes 0xFF apart) was written by the
// old program in Windows-1252; it is decoded to UTF-8 as a whole when it is opened, so that its
// names and words reach the program's tables as UTF-8. The byte 0xFF keeps its old meaning and is
// not decoded (in Windows-1252 it would be 'ÿ'). The limits of the stored fields stay byte limits
// and apply to the decoded text: a name or word that grows past its field by decoding is cut there,
// never inside a character. A word index that is not valid UTF-8 (its bytes 0xFF apart) is an old
// one too: its keys are decoded as they are read, so that they compare with the words of the text.
// Its encoding is told from all of its keys (KeysAreUtf8), and only when a key with a byte of
// 0x80 or more is read: an index of plain ASCII, the common case, is never looked at twice. The
// file names do not count: they are the bytes of the files' names, which an old directory
// keeps in Windows-1252 even where its index's keys were written anew in UTF-8. Entries of
// CATEGORY.NDX and the file names of WORD.NDX are not decoded: they are file names, used as the
// bytes they are.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "categories/FieldRun.h"
#include "platform/core/Paths.h"

namespace catread {

// CATEGORY.NDX: 500 entries of 127 bytes and their bars, twice over for carriage returns.
constexpr long long kIndexReadMax = 256 * 1024;
// A category file: a display name and 23 words, with room for long fields that are cut.
constexpr long long kCatFileReadMax = 64 * 1024;
// WORD.NDX: 11,500 entries (500 categories of 23 words) of a 131-byte key and a 39-byte file
// name, with room to spare. A larger one is refused.
constexpr long long kWordIndexMax = 4 * 1024 * 1024;

enum class Kind { CategoryIndex, CategoryFile, WordIndex };

// One file of the category directory, open for reading. It is closed when the object goes, so
// every path closes what it opened.
class Source {
 public:
  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() {
    if (fd_ >= 0) ::close(fd_);
    if (lent_) GiveBackIndexBuffer();
  }

  // Opens a program path (mapped) as a file of the given kind. False, with errno set, when it
  // cannot be opened or read: kNotRegularFile, EISDIR, EFBIG for too large a word index.
  bool Open(const char* path, Kind kind);
  // The same for a path that is dir's directory, "\" and name (see OpenDirectory).
  bool Open(const OpenDirectory& dir, const char* name, const char* path, Kind kind);
  // Opens a path on disk exactly as written (no matching of names), as Open opens a file, and
  // gives the opened file's status in st: for the programs that edit a directory, which must
  // know which file they read and what it was.
  bool OpenAsWritten(const char* path, Kind kind, struct stat& st);
  // The same for the file name of the directory open as dirfd (a link followed only with
  // followLink).
  bool OpenAt(int dirfd, const char* name, Kind kind, struct stat& st, bool followLink = true);

  // The bytes available before the next refill (none at the end of the file).
  int Peek(const unsigned char*& bytes) {
    if (pos_ == len_ && !ended_) Fill();
    bytes = data_ + pos_;
    return len_ - pos_;
  }
  void Advance(int n) { pos_ += n; }
  void End() {
    ended_ = true;
    pos_ = len_ = 0;
  }

  // Reads n bytes in memory as they are, as a file of the category index or the word index is
  // read (no decoding, no bound: the caller bounds them). The bytes must outlive the reads.
  void View(const unsigned char* bytes, size_t n);

  // Reads the rest of the file, within the bounds of Open, into one buffer, so that a pass
  // can look at it whole (Peek then gives all of it). A read that fails ends the file where
  // it failed, as a refill would.
  void ReadRest();

  // Whether a key of this word index, n bytes read into key, is to be decoded from
  // Windows-1252: it holds a byte of 0x80 or more and the index's keys are not all UTF-8 (told
  // once, from the whole file, the first time it is asked).
  bool KeyInWindows1252(const char* key, int n);

  // Whether the program path path leads to the file open here (see PathLeadsTo): the file
  // its open found, told by one look at the path.
  bool IsFileAt(const char* path) const;

  // The file holds more than is read of it (its format's most).
  bool CutAtLimit() const { return cut_; }
  // A category file that was read as Windows-1252.
  bool Decoded() const { return decoded_; }
  // A category file (read whole) with no byte below 0x20 and no 0xFF, so none of the bytes
  // that break a field (a carriage return, 0x1A, 0x00, 0xFF): each of its fields ends at its
  // separator or at the end, and NextPlainField reads it in place.
  bool Plain() const { return plain_; }
  // In a Plain() file: the bytes up to the next byte sep or the end, as a view into the file's
  // bytes (valid while the Source lives); the sep is passed over. True when sep ended them.
  bool NextPlainField(unsigned char sep, std::string_view& field) {
    const unsigned char* p = data_ + pos_;
    const auto avail = static_cast<size_t>(len_ - pos_);
    const auto* at = static_cast<const unsigned char*>(std::memchr(p, sep, avail));
    const size_t run = at != nullptr ? static_cast<size_t>(at - p) : avail;
    field = std::string_view(reinterpret_cast<const char*>(p), run);
    pos_ += static_cast<int>(at != nullptr ? run + 1 : run);
    return at != nullptr;
  }

 private:
  bool Adopt(int fd, long long size, Kind kind);
  bool Fill();
  bool ReadWhole(long long size);
  bool ReadIndex(long long size);
  void GiveBackIndexBuffer();

  int fd_ = -1;
  FileId id_;           // of the file opened by a program path
  long long left_ = 0;  // bytes still to be read from fd_
  const unsigned char* data_ = block_;
  unsigned char block_[4096];
  std::unique_ptr<unsigned char[]> whole_;
  int pos_ = 0;
  int len_ = 0;
  bool ended_ = false;
  bool cut_ = false;
  bool decoded_ = false;
  bool plain_ = false;
  int error_ = 0;
  const unsigned char* indexBytes_ = nullptr;  // a word index, whole
  int indexLength_ = 0;
  int indexUtf8_ = -1;  // not yet told
  bool lent_ = false;   // data_ is the thread's index buffer
};

// The length of the well-formed UTF-8 sequence that starts the n bytes at s with a byte of
// 0x80 or more, or 0 when there is none: no overlong form, no surrogate, nothing past
// U+10FFFF. A byte that is no continuation byte ends the bytes looked at, so a terminated
// string is never read past its terminator.
size_t Utf8SequenceLength(const unsigned char* s, size_t n);

// Whether bytes are valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const unsigned char* s, size_t n);

// Whether the bytes of a category directory's file are UTF-8: valid UTF-8 apart from the
// bytes 0xFF, which keep their old meaning as separators in either encoding and so do not
// decide it.
bool IsUtf8File(const unsigned char* s, size_t n);

// Decodes Windows-1252 bytes to UTF-8 into out (room for 3 * n bytes), leaving a byte 0xFF as
// it is. Returns the bytes written.
size_t DecodeWindows1252(const unsigned char* s, size_t n, unsigned char* out);

// The Windows-1252 byte of a character, or -1 when Windows-1252 has none for it.
int Windows1252Byte(char32_t u);

// The length of the run of bytes before the first of the stop bytes S: one look in a table
// of the 256 bytes for each byte (the fields are short, a word or a name).
template <unsigned char... S>
inline int Run(const unsigned char* p, int avail) {
  static constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> stops{};
    ((stops[S] = true), ...);
    return stops;
  }();
  int n = 0;
  while (n < avail && !kStops[p[n]]) ++n;
  return n;
}

enum class Stop { Separator, Byte0xFF, End };

// What the reading of one field met.
struct Field {
  Stop stop;
  bool sawNul;       // a byte 0x00 stood in the field (the string ends there)
  long long length;  // the string's whole length: its bytes before a 0x00, without CRs
};

// Reads the bytes up to the separator Sep, a byte 0xFF or the end of the file; the stopping
// byte is consumed and not stored. At most room bytes are kept in out (no terminator), and
// none after a byte 0x00, which ends the string; the rest is read all the same, so the next
// read starts behind it. Sets kept.
template <unsigned char Sep>
inline Field ReadTo(Source& in, char* out, int room, int& kept) {
  int n = 0;
  Field f{Stop::End, false, 0};
  for (;;) {
    const unsigned char* p;
    const int avail = in.Peek(p);
    if (avail == 0) break;
    const int run = FieldRun(p, avail, Sep);
    if (!f.sawNul) {
      const int take = std::min(run, room - n);
      std::memcpy(out + n, p, static_cast<size_t>(take));
      n += take;
      f.length += run;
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

// Skips up to and including the next bar; also stops at a byte 0xFF when ffEnds, and at the
// end of the file. Returns false when it ran into the end.
inline bool Skip(Source& in, bool ffEnds) {
  for (;;) {
    const unsigned char* p;
    const int avail = in.Peek(p);
    if (avail == 0) return false;
    const int run = ffEnds ? Run<0x1A, 0xFF, '|'>(p, avail) : Run<0x1A, '|'>(p, avail);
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

// Whether every key of the word index bytes s is valid UTF-8, each as the readers read it: up
// to its '@' (a 0xFF, a 0x1A or the end before it ends the index), carriage returns left out,
// its bytes before a 0x00. File names (to '|', 0xFF or 0x1A) are not looked at.
bool KeysAreUtf8(const unsigned char* s, size_t n);

// The most bytes of a key that a reader keeps and has decoded (tessarin-cats keeps the most).
constexpr int kKeyRoomMax = 256;

// Decodes the n Windows-1252 bytes of a key in place to UTF-8, at most room bytes (never a cut
// character); returns the bytes it holds then. key has room bytes. Only the first kKeyRoomMax
// bytes are decoded: a reader that keeps more (the category editor's store) loses the rest.
int DecodeKey(char* key, int n, int room);

}  // namespace catread
