#include "categories/WordIndexScan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSARIN_SCAN_X86 1
#endif

#include <bit>
#include <cstdint>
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

// The candidates of p[from, to), in order, judged; -1 when none is to be read.
int Bytewise(const unsigned char* p, int n, int from, int to, const KeyProbe& probe) {
  for (int q = from; q < to; ++q)
    if (Candidate(p, q, probe))
      if (const int at = Judge(p, n, q, probe); at >= 0) return at;
  return -1;
}

// With the compiler's 16-byte vectors, on any processor (SSE2 and NEON have them; elsewhere the
// compiler splits them): the look of the 32-byte form below at 16 bytes, four to a step of 64.
// A step that shows a candidate is looked at byte by byte, from the byte before it, which is
// what the exact look of the other forms comes to.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Signed16 = signed char __attribute__((vector_size(16)));

Bytes16 Load16(const unsigned char* at) {
  Bytes16 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Lanes of 0xFF where a byte of the 16 at at may be a candidate, as the 32-byte form's look
// tells it: behind a '|', the probe's first letter followed by its second (both compared with
// 0x20 set), or a byte below 0x20 or of 0x80 or more.
Bytes16 MayHold16(const unsigned char* at, unsigned char first, unsigned char secondOr,
                  unsigned char second) {
  const Bytes16 x = Load16(at);
  const auto key =
      std::bit_cast<Bytes16>(Load16(at - 1) == '|') & std::bit_cast<Bytes16>((x | 0x20) == first);
  const auto more = std::bit_cast<Bytes16>((Load16(at + 1) | secondOr) == second);
  return (key & more) | std::bit_cast<Bytes16>(std::bit_cast<Signed16>(x) < 0x20);
}

bool AnyLane(Bytes16 v) {
  std::uint64_t halves[2];
  std::memcpy(halves, &v, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

int ScanVector16(const unsigned char* p, int n, const KeyProbe& probe) {
  const unsigned char first = probe.lower | 0x20;
  constexpr int kStep = 64;
  // The look at a step reads the byte after it: a step is taken only when that byte is there.
  int i = 1;
  for (; i + kStep < n; i += kStep) {
    const Bytes16 any = MayHold16(p + i, first, probe.secondOr, probe.second) |
                        MayHold16(p + i + 16, first, probe.secondOr, probe.second) |
                        MayHold16(p + i + 32, first, probe.secondOr, probe.second) |
                        MayHold16(p + i + 48, first, probe.secondOr, probe.second);
    if (!AnyLane(any)) continue;
    if (const int at = Bytewise(p, n, i > 1 ? i - 1 : i, i + kStep, probe); at >= 0) return at;
  }
  const int at = Bytewise(p, n, i > 1 ? i - 1 : i, n, probe);
  return at >= 0 ? at : n;
}

#if TESSARIN_SCAN_X86
// The vector forms take a step of 128 or 256 bytes, and most steps end with one look: whether
// any of its bytes may be a candidate (Candidate) that Judge would not turn down at once. Such
// a byte is one of 0x80 or more or a control byte (a signed byte below 0x20), or a byte behind
// a '|' that is the probe's first letter in either case (compared with 0x20 set) and whose next
// byte is the word's second (the same way). A key that MayMatch accepts shows so, or its second
// byte is one of 0x80 or more or a control byte, which shows itself: the step that holds it is
// then looked at from the byte before it. An index of plain entries has a few such steps for a
// word (the keys that begin with its first two letters), so the pass goes at about the speed
// of its loads. A step that shows one is looked at again with the candidates exactly (the
// bytes left to the exact reader, the probe's first bytes behind a '|'), which Judge takes in
// order.

// Judges the byte before a step that shows a candidate, then the exact candidates of the step
// (a bit each in the masks, from at); -1 when none is to be read.
template <typename Mask, typename Exact>
int JudgeStep(const unsigned char* p, int n, int at, int step, const KeyProbe& probe, Exact exact) {
  if (at > 1 && Candidate(p, at - 1, probe))
    if (const int q = Judge(p, n, at - 1, probe); q >= 0) return q;
  constexpr int kLane = 8 * sizeof(Mask);
  for (int k = at; k < at + step; k += kLane)
    for (Mask mask = exact(p + k); mask != 0; mask &= mask - 1)
      if (const int q = Judge(p, n, k + __builtin_ctzll(mask), probe); q >= 0) return q;
  return -1;
}

#define TESSARIN_AVX2 __attribute__((target("avx2"), always_inline)) inline

// The probe's bytes in every lane.
struct Avx2Probe {
  __m256i bar, space, one, lower, upper, first, secondOr, second;
};

TESSARIN_AVX2 __m256i Set32(int c) { return _mm256_set1_epi8(static_cast<char>(c)); }

TESSARIN_AVX2 __m256i Load32(const unsigned char* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The look at the 32 bytes at at: a lane is set where a byte may be a candidate.
TESSARIN_AVX2 __m256i MayHold32(const Avx2Probe& v, const unsigned char* at) {
  const __m256i x = Load32(at);
  const __m256i key = _mm256_and_si256(_mm256_cmpeq_epi8(Load32(at - 1), v.bar),
                                       _mm256_cmpeq_epi8(_mm256_or_si256(x, v.space), v.first));
  const __m256i more = _mm256_cmpeq_epi8(_mm256_or_si256(Load32(at + 1), v.secondOr), v.second);
  return _mm256_or_si256(_mm256_and_si256(key, more), _mm256_cmpgt_epi8(v.space, x));
}

// The candidates of the 32 bytes at at exactly, a bit each: the bytes left to the exact reader
// (c + 1, wrapping, is at most 0x20) and the probe's first bytes behind a '|'.
TESSARIN_AVX2 unsigned Candidates32(const Avx2Probe& v, const unsigned char* at) {
  const __m256i x = Load32(at);
  const __m256i shifted = _mm256_add_epi8(x, v.one);
  const __m256i special = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, v.space), shifted);
  const __m256i firstByte =
      _mm256_or_si256(_mm256_cmpeq_epi8(x, v.lower), _mm256_cmpeq_epi8(x, v.upper));
  const __m256i key = _mm256_and_si256(firstByte, _mm256_cmpeq_epi8(Load32(at - 1), v.bar));
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(special, key)));
}

__attribute__((target("avx2"))) int ScanAvx2(const unsigned char* p, int n, const KeyProbe& probe) {
  const Avx2Probe v{Set32('|'),
                    Set32(0x20),
                    Set32(1),
                    Set32(probe.lower),
                    Set32(probe.upper),
                    Set32(probe.lower | 0x20),
                    Set32(probe.secondOr),
                    Set32(probe.second)};
  const auto exact = [&v](const unsigned char* at) __attribute__((target("avx2"))) {
    return Candidates32(v, at);
  };
  constexpr int kStep = 128;
  // A step's last byte is followed by the next step's first: a step is taken only when that
  // byte is there.
  int i = 1;
  for (; i + kStep < n; i += kStep) {
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(MayHold32(v, p + i), MayHold32(v, p + i + 32)),
                        _mm256_or_si256(MayHold32(v, p + i + 64), MayHold32(v, p + i + 96)));
    if (_mm256_testz_si256(any, any)) continue;
    if (const int at = JudgeStep<unsigned>(p, n, i, kStep, probe, exact); at >= 0) return at;
  }
  const int at = Bytewise(p, n, i > 1 ? i - 1 : i, n, probe);
  return at >= 0 ? at : n;
}

// With 64-byte vectors the look at a byte is three table lookups, one for each byte of a key
// start: the byte before it (a bar), the byte itself (the probe's first byte, or a byte left to
// the exact reader) and the byte after it (a second byte that MayMatch lets through). Each
// table has 128 entries and is read with the byte's low seven bits (one permute of two
// registers), so a byte of 0x80 or more reads the entry of its ASCII twin: the tables mark
// a superset, and the exact look at a step that shows one turns the extra ones down. A byte
// left to the exact reader reads the entry of a control byte or of 0x7F, all marked. The three
// looks of a byte and the bytes of a step are put together with bitwise ANDs and ORs only, so
// a step of 256 bytes costs three permutes, a ternary logic and an OR for each 64 bytes, and
// one test.
#define TESSARIN_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#define TESSARIN_AVX512 TESSARIN_AVX512_TARGET __attribute__((always_inline)) inline

TESSARIN_AVX512 __m512i Set64(int c) { return _mm512_set1_epi8(static_cast<char>(c)); }

// Bit 0 of an entry: the look; bit 1: a byte left to the exact reader (in the table of the key's
// first byte; set everywhere in the others, so that the AND of the three keeps it).
constexpr unsigned char kLook = 1, kLeft = 2;

// The bytes whose entries a table marks, as a set of up to two ASCII values (both the same when
// one), or every entry.
struct Marked {
  bool every;
  unsigned char a, b;
};

// The second bytes MayMatch lets through for the probe: both cases of the word's second letter,
// the '@' that ends a key of one character, or any byte when the word is empty or its first or
// second byte is beyond ASCII (MayMatch then leaves the key to the rule, whatever follows: a
// key's bytes may be another encoding's).
Marked SecondBytes(const KeyProbe& probe) {
  const unsigned char w = static_cast<unsigned char>(probe.word[1]);
  if (probe.word[0] == '\0' || static_cast<unsigned char>(probe.word[0]) >= 0x80 || w >= 0x80)
    return {true, 0, 0};
  if (w == '\0') return {false, '@', '@'};
  const unsigned char folded = Fold(w);
  const unsigned char upper = folded >= 'a' && folded <= 'z' ? folded - 'a' + 'A' : folded;
  return {false, folded, upper};
}

// The two registers of a 128-entry table: kLook on the marked entries; kLeft on the control
// bytes and 0x7F when left is set, else on every entry.
struct Table {
  __m512i low, high;
};

TESSARIN_AVX512 Table MakeTable(const Marked& m, bool left) {
  const __m512i iota = _mm512_set_epi8(
      63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
      40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
      17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const auto half = [&](int base) TESSARIN_AVX512_TARGET {
    const __m512i at = _mm512_add_epi8(iota, Set64(base));
    const __mmask64 look = m.every ? ~0ULL
                                   : _mm512_cmpeq_epi8_mask(at, Set64(m.a & 0x7F)) |
                                         _mm512_cmpeq_epi8_mask(at, Set64(m.b & 0x7F));
    const __mmask64 leftHere =
        left ? _mm512_cmplt_epu8_mask(at, Set64(0x20)) | _mm512_cmpeq_epi8_mask(at, Set64(0x7F))
             : ~0ULL;
    return _mm512_or_si512(_mm512_maskz_mov_epi8(look, Set64(kLook)),
                           _mm512_maskz_mov_epi8(leftHere, Set64(kLeft)));
  };
  return {half(0), half(64)};
}

TESSARIN_AVX512 __m512i LookUp(const Table& t, const unsigned char* at) {
  return _mm512_permutex2var_epi8(t.low, _mm512_loadu_si512(at), t.high);
}

// The exact candidates of the 256 bytes at at, from the byte before them on, judged in order:
// the bytes left to the exact reader (c + 1, wrapping, is at most 0x20) and the probe's first
// bytes behind a '|'. -1 when none is to be read.
TESSARIN_AVX512_TARGET int JudgeStep512(const unsigned char* p, int n, int at,
                                        const KeyProbe& probe) {
  if (at > 1 && Candidate(p, at - 1, probe))
    if (const int q = Judge(p, n, at - 1, probe); q >= 0) return q;
  for (int k = at; k < at + 256; k += 64) {
    const __m512i x = _mm512_loadu_si512(p + k);
    const unsigned long long special =
        _mm512_cmple_epu8_mask(_mm512_add_epi8(x, Set64(1)), Set64(0x20));
    const unsigned long long firstByte = _mm512_cmpeq_epi8_mask(x, Set64(probe.lower)) |
                                         _mm512_cmpeq_epi8_mask(x, Set64(probe.upper));
    const unsigned long long barBefore =
        _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + k - 1), Set64('|'));
    for (unsigned long long mask = special | (firstByte & barBefore); mask != 0; mask &= mask - 1)
      if (const int q = Judge(p, n, k + __builtin_ctzll(mask), probe); q >= 0) return q;
  }
  return -1;
}

TESSARIN_AVX512_TARGET int ScanAvx512(const unsigned char* p, int n, const KeyProbe& probe) {
  const Table bar = MakeTable({false, '|', '|'}, false);
  const Table first = MakeTable({false, probe.lower, probe.upper}, true);
  const Table second = MakeTable(SecondBytes(probe), false);
  constexpr int kStep = 256;
  // The look at a step reads the byte after it: a step is taken only when that byte is there.
  int i = 1;
  for (; i + kStep < n; i += kStep) {
    // The four looks of the step, written out: each is independent of the others.
    const auto look = [&](int k) TESSARIN_AVX512_TARGET {
      return _mm512_ternarylogic_epi32(LookUp(bar, p + k - 1), LookUp(first, p + k),
                                       LookUp(second, p + k + 1), 0x80);  // b & f & s
    };
    const __m512i any = _mm512_ternarylogic_epi32(look(i), look(i + 64), look(i + 128), 0xFE);
    const __m512i all = _mm512_or_si512(any, look(i + 192));
    if (_mm512_test_epi8_mask(all, all) == 0) continue;
    if (const int at = JudgeStep512(p, n, i, probe); at >= 0) return at;
  }
  const int at = Bytewise(p, n, i > 1 ? i - 1 : i, n, probe);
  return at >= 0 ? at : n;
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
  // The byte after a key's first that the word lets through: its second byte, or the '@' that
  // ends a key of one character. An empty word lets any through (its key has no second byte).
  const unsigned char w1 = static_cast<unsigned char>(probe.word[c == '\0' ? 0 : 1]);
  probe.secondOr = c == '\0' ? 0xFF : 0x20;
  probe.second = c == '\0' ? 0xFF : static_cast<unsigned char>((w1 == '\0' ? '@' : w1) | 0x20);
  return probe;
}

bool ScanFormRuns(ScanForm form) {
  switch (form) {
#if TESSARIN_SCAN_X86
    case ScanForm::Avx512: {
      static const bool runs = __builtin_cpu_supports("avx512f") &&
                               __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi");
      return runs;
    }
    case ScanForm::Avx2: {
      static const bool runs = __builtin_cpu_supports("avx2");
      return runs;
    }
#else
    case ScanForm::Avx512:
    case ScanForm::Avx2:
      return false;
#endif
    case ScanForm::Vector16:
    case ScanForm::Bytewise:
      return true;
  }
  return false;
}

int NextEntryToRead(const unsigned char* p, int n, const KeyProbe& probe, ScanForm form) {
  if (n <= 0) return 0;
  // The key at p[0] is a candidate by itself.
  if (LeftToExactReader(p[0]) || MayMatch(p, n, 0, probe)) return 0;
#if TESSARIN_SCAN_X86
  if (form == ScanForm::Avx512 && ScanFormRuns(form)) return ScanAvx512(p, n, probe);
  if ((form == ScanForm::Avx512 || form == ScanForm::Avx2) && ScanFormRuns(ScanForm::Avx2))
    return ScanAvx2(p, n, probe);
#endif
  if (form != ScanForm::Bytewise) return ScanVector16(p, n, probe);
  const int at = Bytewise(p, n, 1, n, probe);
  return at >= 0 ? at : n;
}

ScanForm BestScanForm() {
  static const ScanForm best = ScanFormRuns(ScanForm::Avx512) ? ScanForm::Avx512
                               : ScanFormRuns(ScanForm::Avx2) ? ScanForm::Avx2
                                                              : ScanForm::Vector16;
  return best;
}

int NextEntryToRead(const unsigned char* p, int n, const KeyProbe& probe) {
  return NextEntryToRead(p, n, probe, BestScanForm());
}

int NextEntryToReadBytewise(const unsigned char* p, int n, const KeyProbe& probe) {
  return NextEntryToRead(p, n, probe, ScanForm::Bytewise);
}

}  // namespace catread
