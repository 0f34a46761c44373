#include "platform/core/WordCore.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// kLetterOrDigitRanges: the ranges [first, last] of the characters from U+0080 on that are
// letters or digits, in order, as tools/letters wrote them from Qt's character properties.
#include "platform/core/LetterOrDigitRanges.inc"

// The character of the len bytes at s when they are exactly one whole UTF-8 character (no
// overlong form, no surrogate, at most U+10FFFF), else -1.
long DecodeOne(const unsigned char* s, int len) {
  const unsigned char b = s[0];
  const int n = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
  if (n == 0 || n != len) return -1;
  long c = n == 1 ? b : b & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80) return -1;
    c = c << 6 | (s[i] & 0x3F);
  }
  static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  return c;
}

}  // namespace

bool IsLetterOrDigit(char32_t c) {
  if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
  const auto* end = std::end(kLetterOrDigitRanges);
  // The first range that ends at c or after it.
  const auto* r =
      std::lower_bound(std::begin(kLetterOrDigitRanges), end, c,
                       [](const char32_t(&range)[2], char32_t x) { return range[1] < x; });
  return r != end && (*r)[0] <= c;
}

WordCore CoreOfWord(const char* utf8, int len) {
  WordCore core{-1, -1};
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
  for (int at = 0; at < len;) {
    const unsigned char b = bytes[at];
    // A character's length by its first byte; a stray byte is one on its own.
    const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    const int end = std::min(at + n, len);
    const long c = DecodeOne(bytes + at, end - at);
    if (c >= 0 && IsLetterOrDigit(static_cast<char32_t>(c))) {
      if (core.from < 0) core.from = at;
      core.to = end;
    }
    at = end;
  }
  if (core.from < 0) return {0, len};
  return core;
}
