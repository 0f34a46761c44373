#include "categories/CategoryReader.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>
#include <string>

#include "categories/CategoryFormats.h"
#include "platform/core/Paths.h"
#include "platform/core/Windows1252.h"

namespace catread {

namespace {

// The length of an incomplete UTF-8 sequence at the end of s (0 when it ends whole): a file
// cut at its read limit may end inside a character.
size_t IncompleteTail(const unsigned char* s, size_t n) {
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const unsigned char c = s[n - back];
    if ((c & 0xC0) == 0x80) continue;
    const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

}  // namespace

size_t Utf8SequenceLength(const unsigned char* s, size_t n) {
  const unsigned char c = s[0];
  size_t len;
  unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (len > n || s[1] < lo || s[1] > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((s[k] & 0xC0) != 0x80) return 0;
  return len;
}

namespace {

// Whether s holds valid UTF-8, a byte 0xFF standing for itself when FFStands (it is no part
// of any UTF-8 character, so it cannot hide one).
template <bool FFStands>
bool Utf8Check(const unsigned char* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    // Plain ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      if ((w & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= n) break;
    if (s[i] < 0x80 || (FFStands && s[i] == 0xFF)) {
      ++i;
      continue;
    }
    const size_t len = Utf8SequenceLength(s + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

}  // namespace

bool IsValidUtf8(const unsigned char* s, size_t n) { return Utf8Check<false>(s, n); }

bool IsUtf8File(const unsigned char* s, size_t n) { return Utf8Check<true>(s, n); }

size_t DecodeWindows1252(const unsigned char* s, size_t n, unsigned char* out) {
  size_t o = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = s[i];
    if (b < 0x80 || b == 0xFF) {
      out[o++] = b;
      continue;
    }
    const char32_t u = cp1252::ToUnicode(b);
    if (u < 0x800) {
      out[o++] = static_cast<unsigned char>(0xC0 | (u >> 6));
    } else {
      out[o++] = static_cast<unsigned char>(0xE0 | (u >> 12));
      out[o++] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
    }
    out[o++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
  }
  return o;
}

int Windows1252Byte(char32_t u) { return cp1252::FromUnicode(u); }

bool Source::Open(const char* path, Kind kind) {
  long long size = 0;
  const int fd = OpenMappedForReading(path, &size, &id_);
  return Adopt(fd, size, kind);
}

bool Source::Open(const OpenDirectory& dir, const char* name, const char* path, Kind kind) {
  long long size = 0;
  const int fd = OpenMappedForReading(dir, name, path, &size, &id_);
  return Adopt(fd, size, kind);
}

bool Source::OpenAsWritten(const char* path, Kind kind, struct stat& st) {
  const int fd = OpenForReading(path, &st);
  return Adopt(fd, fd >= 0 ? static_cast<long long>(st.st_size) : 0, kind);
}

bool Source::OpenAt(int dirfd, const char* name, Kind kind, struct stat& st, bool followLink) {
  const int fd = OpenForReadingAt(dirfd, name, &st, followLink);
  return Adopt(fd, fd >= 0 ? static_cast<long long>(st.st_size) : 0, kind);
}

// Takes over a descriptor of a regular file of the given size (or -1, errno set, for a failed
// open) and reads its first bytes; a category file is read whole and closed at once.
bool Source::Adopt(int fd, long long size, Kind kind) {
  fd_ = fd;
  if (fd_ < 0) return false;
  const long long most = kind == Kind::CategoryIndex  ? kIndexReadMax
                         : kind == Kind::CategoryFile ? kCatFileReadMax
                                                      : kWordIndexMax;
  int err = 0;
  if (size > most && kind == Kind::WordIndex) {
    err = EFBIG;
  } else {
    cut_ = size > most;
    left_ = std::min(size, most);
    if (kind == Kind::CategoryFile) {
      if (!ReadWhole(left_)) err = error_;
    } else if (kind == Kind::WordIndex) {
      // Read whole, so that its encoding can be told from all of it when a key needs it.
      if (!ReadIndex(left_)) err = error_;
    } else if (!Fill()) {
      err = error_;
    }
  }
  if (err != 0 || kind == Kind::CategoryFile) {
    ::close(fd_);
    fd_ = -1;
  }
  if (err != 0) {
    errno = err;
    return false;
  }
  return true;
}

bool Source::Fill() {
  pos_ = 0;
  len_ = 0;
  if (left_ <= 0) {
    ended_ = true;
    return true;
  }
  ssize_t n;
  do {
    n = ::read(fd_, block_, static_cast<size_t>(std::min<long long>(sizeof block_, left_)));
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // A file that shrank since it was opened ends where it ends now.
    ended_ = true;
    if (n < 0) {
      error_ = errno != 0 ? errno : EIO;
      return false;
    }
    return true;
  }
  len_ = static_cast<int>(n);
  left_ -= n;
  return true;
}

namespace {

// The buffer a word index is read into, kept for the next index the thread reads: a lookup
// reads the whole index for every word it looks up (a pass over a text makes thousands), and
// a new buffer of that size each time costs a good part of the read. One Source holds it at a
// time; another one open meanwhile reads into a buffer of its own.
//
// It starts on a cache line: the system's copy into a buffer that does not is slower by a
// tenth (about 0.4 us of a 200 KB index).
constexpr std::align_val_t kIndexAlignment{64};
struct AlignedDelete {
  void operator()(unsigned char* p) const { ::operator delete[](p, kIndexAlignment); }
};
using IndexBytes = std::unique_ptr<unsigned char[], AlignedDelete>;
IndexBytes NewIndexBytes(long long size) {
  return IndexBytes(
      static_cast<unsigned char*>(::operator new[](static_cast<size_t>(size), kIndexAlignment)));
}
struct IndexBuffer {
  IndexBytes bytes;
  long long size = 0;
  bool lent = false;
};
thread_local IndexBuffer indexBuffer;

}  // namespace

// A word index is read whole, in one read of its size (at most kWordIndexMax) where the system
// gives it all at once. A read that fails before any byte fails the open; one that fails later,
// or a file that shrank, ends the file there.
bool Source::ReadIndex(long long size) {
  unsigned char* bytes;
  IndexBuffer& buffer = indexBuffer;
  if (!buffer.lent) {
    if (buffer.size < size + 1) {
      buffer.bytes = NewIndexBytes(size + 1);
      buffer.size = size + 1;
    }
    buffer.lent = lent_ = true;
    bytes = buffer.bytes.get();
  } else {
    whole_.reset(new unsigned char[static_cast<size_t>(size + 1)]);
    bytes = whole_.get();
  }
  long long got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd_, bytes + got, static_cast<size_t>(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && got == 0) {
      error_ = errno != 0 ? errno : EIO;
      return false;
    }
    if (n <= 0) break;
    got += n;
  }
  left_ = 0;
  data_ = indexBytes_ = bytes;
  pos_ = 0;
  len_ = indexLength_ = static_cast<int>(got);
  ended_ = true;
  return true;
}

void Source::GiveBackIndexBuffer() { indexBuffer.lent = false; }

bool Source::IsFileAt(const char* path) const { return fd_ >= 0 && PathLeadsTo(path, id_); }

void Source::ReadRest() {
  if (ended_ || fd_ < 0) return;
  if (left_ == 0) {
    // The block holds the rest already.
    ended_ = true;
    return;
  }
  const long long have = len_ - pos_;
  std::unique_ptr<unsigned char[]> whole(new unsigned char[static_cast<size_t>(have + left_ + 1)]);
  std::memcpy(whole.get(), data_ + pos_, static_cast<size_t>(have));
  long long got = have;
  while (left_ > 0) {
    const ssize_t n = ::read(fd_, whole.get() + got, static_cast<size_t>(left_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a failed read, or a file that shrank: it ends here
    got += n;
    left_ -= n;
  }
  whole_ = std::move(whole);
  data_ = whole_.get();
  pos_ = 0;
  len_ = static_cast<int>(got);
  ended_ = true;
}

bool KeysAreUtf8(const unsigned char* s, size_t n) {
  Source in;
  in.View(s, n);
  WordIndexParser entries(in, true);
  // No key is longer than the index.
  std::unique_ptr<char[]> key(new char[n + 1]);
  const int room = static_cast<int>(std::min<size_t>(n + 1, INT_MAX));
  int kept = 0;
  while (entries.NextKey(key.get(), room, kept))
    if (!IsValidUtf8(reinterpret_cast<const unsigned char*>(key.get()), static_cast<size_t>(kept)))
      return false;
  return true;
}

void Source::View(const unsigned char* bytes, size_t n) {
  data_ = bytes;
  len_ = static_cast<int>(std::min<size_t>(n, INT_MAX));
  pos_ = 0;
  ended_ = true;
}

bool Source::KeyInWindows1252(const char* key, int n) {
  bool beyondAscii = false;
  for (int i = 0; i < n && !beyondAscii; ++i)
    beyondAscii = static_cast<unsigned char>(key[i]) >= 0x80;
  if (!beyondAscii) return false;
  if (indexUtf8_ < 0)
    indexUtf8_ = KeysAreUtf8(indexBytes_, static_cast<size_t>(indexLength_)) ? 1 : 0;
  return indexUtf8_ == 0;
}

int DecodeKey(char* key, int n, int room) {
  unsigned char decoded[3 * kKeyRoomMax];
  const size_t len = DecodeWindows1252(reinterpret_cast<const unsigned char*>(key),
                                       static_cast<size_t>(std::min(n, kKeyRoomMax)), decoded);
  // Cut to room, never inside a character.
  size_t keep = std::min(len, static_cast<size_t>(room));
  while (keep > 0 && keep < len && (decoded[keep] & 0xC0) == 0x80) --keep;
  std::memcpy(key, decoded, keep);
  return static_cast<int>(keep);
}

// A category file is read whole (at most kCatFileReadMax bytes), so that its encoding can be
// told before any field of it is read.
bool Source::ReadWhole(long long size) {
  // Most category files fit the block; a larger one gets a buffer of its size.
  unsigned char* raw = block_;
  std::unique_ptr<unsigned char[]> big;
  if (size > static_cast<long long>(sizeof block_)) {
    big.reset(new unsigned char[static_cast<size_t>(size)]);
    raw = big.get();
  }
  long long got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd_, raw + got, static_cast<size_t>(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = errno != 0 ? errno : EIO;
      return false;
    }
    if (n == 0) break;  // the file shrank since it was opened
    got += n;
  }
  size_t valid = static_cast<size_t>(got);
  if (cut_) valid -= IncompleteTail(raw, valid);
  if (IsUtf8File(raw, valid)) {
    whole_ = std::move(big);
    data_ = raw;
    len_ = static_cast<int>(valid);
  } else {
    decoded_ = true;
    whole_.reset(new unsigned char[static_cast<size_t>(got) * 3 + 1]);
    len_ = static_cast<int>(DecodeWindows1252(raw, static_cast<size_t>(got), whole_.get()));
    data_ = whole_.get();
  }
  plain_ = !MayBreakFields(data_, len_);
  pos_ = 0;
  ended_ = true;
  return true;
}

}  // namespace catread
