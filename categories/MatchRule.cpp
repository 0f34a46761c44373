#include "categories/MatchRule.h"

#include <cstring>

#include "categories/CategoryReader.h"

namespace {

unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The bytes of the character at s, of at most n bytes: a well-formed UTF-8 sequence, or one
// byte (ASCII, or a byte that begins none).
int CharBytes(const unsigned char* s, size_t n) {
  if (s[0] < 0x80) return 1;
  const size_t len = catread::Utf8SequenceLength(s, n);
  return len == 0 ? 1 : static_cast<int>(len);
}

}  // namespace

bool KeyMatches(const char* keyText, const char* wordText) {
  const auto* key = reinterpret_cast<const unsigned char*>(keyText);
  const auto* word = reinterpret_cast<const unsigned char*>(wordText);
  for (int c = 0; c < kMatchChars; ++c) {
    const unsigned char k = *key;
    const unsigned char w = *word;
    if ((k | w) < 0x80) {
      // Plain ASCII on both sides, the common case.
      if (Fold(k) != Fold(w)) return false;
      if (k == '\0') return true;
      ++key;
      ++word;
      continue;
    }
    // Both strings are terminated, and a sequence is never read past its first byte that is no
    // continuation byte: four bytes is a bound that is never reached beyond the terminator.
    const int n = CharBytes(key, 4);
    if (n != CharBytes(word, 4) || std::memcmp(key, word, static_cast<size_t>(n)) != 0)
      return false;
    key += n;
    word += n;
  }
  return true;
}

std::string MatchForm(const char* text, int len) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  std::string form;
  int i = 0;
  for (int c = 0; c < kMatchChars && i < len && s[i] != '\0'; ++c) {
    const int n = CharBytes(s + i, static_cast<size_t>(len - i));
    if (n == 1) form += static_cast<char>(Fold(s[i]));
    else form.append(text + i, static_cast<size_t>(n));
    i += n;
  }
  return form;
}
