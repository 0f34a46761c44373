#include "categories/FieldRun.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace catread {

namespace {

bool EndsField(unsigned char c, unsigned char sep) {
  return c == '\r' || c == 0x1A || c == 0x00 || c == 0xFF || c == sep;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of every byte of x that is zero. A borrow can also mark a byte above a zero
// one, never below it, so the lowest mark is always the first zero byte.
std::uint64_t ZeroBytes(std::uint64_t x) { return (x - kOnes) & ~x & kHighs; }

}  // namespace

int FieldRunBytewise(const unsigned char* p, int avail, unsigned char sep) {
  int n = 0;
  while (n < avail && !EndsField(p[n], sep)) ++n;
  return n;
}

int FieldRun(const unsigned char* p, int avail, unsigned char sep) {
  int n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t seps = kOnes * sep;
    for (; n + 8 <= avail; n += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + n, sizeof w);
      // 0xFF bytes are the zero bytes of ~w.
      const std::uint64_t ends = ZeroBytes(w) | ZeroBytes(~w) | ZeroBytes(w ^ (kOnes * '\r')) |
                                 ZeroBytes(w ^ (kOnes * 0x1A)) | ZeroBytes(w ^ seps);
      if (ends != 0) return n + std::countr_zero(ends) / 8;
    }
  }
  return n + FieldRunBytewise(p + n, avail - n, sep);
}

bool MayBreakFieldsBytewise(const unsigned char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] < 0x20 || p[i] == 0xFF) return true;
  return false;
}

bool MayBreakFields(const unsigned char* p, int n) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t marks = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, sizeof w);
      // The high bit of a byte below 0x20 (exact when any is), and of a byte 0xFF.
      marks |= ((w - kOnes * 0x20) & ~w & kHighs) | ZeroBytes(~w);
    }
    if (marks != 0) return true;
  }
  return MayBreakFieldsBytewise(p + i, n - i);
}

}  // namespace catread
