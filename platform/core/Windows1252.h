// Windows-1252, the 8-bit encoding of the old program's files, to and from Unicode. One table
// for every reader and writer, so that a text file and a category file decode alike.
#pragma once

namespace cp1252 {

// The characters of bytes 0x80..0x9F; 0 marks the five bytes the encoding leaves undefined.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character of byte b. An undefined byte reads as the C1 control of the same number (as
// Latin-1 has it), so that it survives a round trip.
constexpr char32_t ToUnicode(unsigned char b) {
  return b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : b;
}

// The byte of character u, or -1 when the encoding has none.
constexpr int FromUnicode(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u || (kHigh[i] == 0 && u == static_cast<char32_t>(0x80 + i))) return 0x80 + i;
  return -1;
}

}  // namespace cp1252
