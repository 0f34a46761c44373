#include "categories/WordIndexScan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSARIN_SCAN_X86 1
#endif

#include <cstring>

#include "categories/CategoryReader.h"

namespace catread {

namespace {

unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Whether the key at p[q] may match the probe, as far as plain ASCII tells: its bytes are
// compared with the word's as the rule compares ASCII letters, and where a byte of 0x80 or more
// stands in both, the rule (KeyMatches, on the decoded key) decides. A character beyond ASCII on
// one side only never equals the other side's ASCII byte or end, in UTF-8 and Windows-1252
// alike. Also true when it cannot be told here: a key that reaches the end of the bytes, or
// holds a byte left to the exact reader. False only when the key surely does not match.
bool MayMatch(const unsigned char* p, int n, int q, const KeyProbe& probe) {
  for (int i = 0; i < 4; ++i) {
    if (q + i >= n) return true;
    const unsigned char c = p[q + i];
    if (LeftToExactReader(c)) return true;
    const unsigned char k = c == '@' ? 0 : c;  // the key ends at its '@'
    const unsigned char w = static_cast<unsigned char>(probe.word[i]);
    if ((k | w) >= 0x80) return k >= 0x80 && w >= 0x80;
    if (Fold(k) != Fold(w)) return false;
    if (k == 0) return true;
  }
  return true;
}

// Whether p[q], the byte behind a '|' at q - 1, starts a key: an '@' stands between that '|'
// and the '|' before it (or the start, itself a key start). Only the bytes of that one field
// are looked at.
bool StartsKey(const unsigned char* p, int q) {
  for (int i = q - 2; i >= 0; --i) {
    if (p[i] == '@') return true;
    if (p[i] == '|') return false;
  }
  return false;
}

// The key start at or before q (a byte left to the exact reader; no such byte stands before
// it) whose entry holds q: the last '|' before q whose byte behind it starts a key, or 0.
int KeyHolding(const unsigned char* p, int q) {
  for (int b = q - 1; b >= 0; --b)
    if (p[b] == '|' && StartsKey(p, b + 1)) return b + 1;
  return 0;
}

// A candidate q found by a pass: a byte left to the exact reader, or a byte behind a '|' that
// is the probe's first byte. Returns the offset to hand to the exact reader, or -1 to go on.
int Judge(const unsigned char* p, int n, int q, const KeyProbe& probe) {
  if (LeftToExactReader(p[q])) return KeyHolding(p, q);
  if (MayMatch(p, n, q, probe) && StartsKey(p, q)) return q;
  return -1;
}

bool Candidate(const unsigned char* p, int q, const KeyProbe& probe) {
  const unsigned char c = p[q];
  return LeftToExactReader(c) || (p[q - 1] == '|' && (c == probe.lower || c == probe.upper));
}

int Tail(const unsigned char* p, int n, int from, const KeyProbe& probe) {
  for (int q = from; q < n; ++q)
    if (Candidate(p, q, probe))
      if (const int at = Judge(p, n, q, probe); at >= 0) return at;
  return n;
}

#if TESSARIN_SCAN_X86
// 32 bytes a step: the candidates are the bytes left to the exact reader (c + 1, wrapping,
// is at most 0x20) and the bytes equal to the probe's whose byte before is a '|'.
__attribute__((target("avx2"))) int ScanAvx2(const unsigned char* p, int n, const KeyProbe& probe) {
  const __m256i one = _mm256_set1_epi8(1);
  const __m256i space = _mm256_set1_epi8(0x20);
  const __m256i bar = _mm256_set1_epi8('|');
  const __m256i lower = _mm256_set1_epi8(static_cast<char>(probe.lower));
  const __m256i upper = _mm256_set1_epi8(static_cast<char>(probe.upper));
  int i = 1;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1));
    const __m256i shifted = _mm256_add_epi8(x, one);
    const __m256i special = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, space), shifted);
    const __m256i first = _mm256_or_si256(_mm256_cmpeq_epi8(x, lower), _mm256_cmpeq_epi8(x, upper));
    const __m256i hit =
        _mm256_or_si256(special, _mm256_and_si256(first, _mm256_cmpeq_epi8(before, bar)));
    for (unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)); mask != 0;
         mask &= mask - 1)
      if (const int at = Judge(p, n, i + __builtin_ctz(mask), probe); at >= 0) return at;
  }
  return Tail(p, n, i, probe);
}

// The same 16 bytes a step, with what every x86-64 processor has.
int ScanSse2(const unsigned char* p, int n, const KeyProbe& probe) {
  const __m128i one = _mm_set1_epi8(1);
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i bar = _mm_set1_epi8('|');
  const __m128i lower = _mm_set1_epi8(static_cast<char>(probe.lower));
  const __m128i upper = _mm_set1_epi8(static_cast<char>(probe.upper));
  int i = 1;
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    const __m128i shifted = _mm_add_epi8(x, one);
    const __m128i special = _mm_cmpeq_epi8(_mm_min_epu8(shifted, space), shifted);
    const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(x, lower), _mm_cmpeq_epi8(x, upper));
    const __m128i hit = _mm_or_si128(special, _mm_and_si128(first, _mm_cmpeq_epi8(before, bar)));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1)
      if (const int at = Judge(p, n, i + __builtin_ctz(mask), probe); at >= 0) return at;
  }
  return Tail(p, n, i, probe);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

KeyProbe ProbeFor(const char* word) {
  KeyProbe probe{};
  int n = 0;
  while (n < 4 && word[n] != '\0') {
    probe.word[n] = word[n];
    ++n;
  }
  probe.word[n] = '\0';
  const unsigned char c = static_cast<unsigned char>(word[0]);
  if (c == '\0') {
    probe.lower = probe.upper = '@';
  } else if (c >= 0x80) {
    // A first character beyond ASCII begins a key with its own first byte in a UTF-8 index,
    // and with its one byte in an old Windows-1252 one.
    probe.lower = probe.upper = c;
    const auto* w = reinterpret_cast<const unsigned char*>(word);
    if (const size_t len = Utf8SequenceLength(w, 4); len >= 2) {
      char32_t u = w[0] & (0x7Fu >> len);
      for (size_t k = 1; k < len; ++k) u = (u << 6) | (w[k] & 0x3Fu);
      if (const int b = Windows1252Byte(u); b >= 0) probe.upper = static_cast<unsigned char>(b);
    }
  } else {
    probe.lower = Fold(c);
    probe.upper = probe.lower >= 'a' && probe.lower <= 'z' ? probe.lower - 'a' + 'A' : probe.lower;
  }
  return probe;
}

int NextEntryToRead(const unsigned char* p, int n, const KeyProbe& probe) {
  if (n <= 0) return 0;
  // The key at p[0] is a candidate by itself.
  if (LeftToExactReader(p[0]) || MayMatch(p, n, 0, probe)) return 0;
#if TESSARIN_SCAN_X86
  return HasAvx2() ? ScanAvx2(p, n, probe) : ScanSse2(p, n, probe);
#else
  return Tail(p, n, 1, probe);
#endif
}

int NextEntryToReadBytewise(const unsigned char* p, int n, const KeyProbe& probe) {
  if (n <= 0) return 0;
  if (LeftToExactReader(p[0]) || MayMatch(p, n, 0, probe)) return 0;
  return Tail(p, n, 1, probe);
}

}  // namespace catread
