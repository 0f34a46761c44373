// Cutting UTF-8 text to a number of bytes. The standard library only, so that every layer that
// fills a fixed buffer (the program state as well as the platform) cuts text the same way.
#pragma once

// The number of bytes of a text of len bytes to keep within max bytes: all of it when it fits,
// else max bytes, less the bytes of a character that the cut would split. Only a well-formed
// character is stepped back over (a lead byte and the continuation bytes it announces, that
// reach past max); bytes that are not UTF-8 (an old Windows-1252 text, a stray continuation
// byte) are cut at max, so such a text is never cut shorter than it has to be.
inline int Utf8Keep(const char* text, int len, int max) {
  if (len <= max) return len;
  if (max <= 0) return 0;
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  if (!continuation(text[max])) return max;
  // The lead byte of the character that text[max] belongs to (at most three bytes back).
  int k = max - 1;
  while (k >= 0 && max - k <= 3 && continuation(text[k])) --k;
  if (k < 0 || continuation(text[k])) return max;
  const unsigned char lead = static_cast<unsigned char>(text[k]);
  const int charLen = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return charLen > 1 && k + charLen > max ? k : max;
}
