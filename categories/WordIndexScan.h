// The fast pass of a word index lookup. A word index is, nearly always, a run of entries
// "key@FILE.CAT|" of plain bytes, and a key can match a word only when its first letter is the
// word's. The pass finds, many bytes at a time, the next entry that the exact reader must read:
// one whose key matches the word, or one that holds a byte the exact reader treats in its own
// way. Every other entry is passed over unread; the exact reader stays the one that decides.
#pragma once

namespace catread {

// What the pass looks for: the first byte of a key that can match the word (both cases of a
// letter a to z; for a first character beyond ASCII, its first byte in UTF-8 and its byte in
// Windows-1252), and the word's first bytes, which the pass compares as far as they are ASCII.
struct KeyProbe {
  unsigned char lower;
  unsigned char upper;
  // The byte after the first that a key must have to be looked at (compared with 0x20 set, as
  // the letters of both cases are; any byte for an empty word, whose key has none).
  unsigned char secondOr;
  unsigned char second;
  char word[5];  // the word's first four bytes, terminated (shorter when the word is)
};

// The probe for a word as the lookup compares it (KeyMatches, the match rule: the pass is its
// pre-filter, and the lookup confirms each entry it hands on). An empty word matches only an
// empty key, whose first byte is the '@' that ends it.
KeyProbe ProbeFor(const char* word);

// Bytes the exact reader treats in its own way, or that the pass leaves to it: the carriage
// return (skipped), 0x1A (the end), 0x00 (ends a string), 0xFF (ends a key or a file name), and
// the other control bytes.
inline bool LeftToExactReader(unsigned char c) { return c < 0x20 || c == 0xFF; }

// p[0] starts a key (the start of the index, or the byte behind an entry the exact reader has
// read). Returns the offset of the next key start from which the exact reader must go on: the
// first key that may match the probe (MayMatch: as far as ASCII bytes tell), or the key that
// holds the first byte left to the exact reader. Returns n when the rest holds
// neither: no key of it matches, and the lookup is over.
//
// Key starts are found as the exact reader finds them: a key runs to its first '@' (a '|'
// inside it is one of its bytes), its file name to the next '|'; so the byte after a '|' starts
// a key exactly when an '@' stands between that '|' and the '|' before it (or the start).
int NextEntryToRead(const unsigned char* p, int n, const KeyProbe& probe);

// The same, one byte at a time: the reference the fast pass is checked against.
int NextEntryToReadBytewise(const unsigned char* p, int n, const KeyProbe& probe);

// The forms of the pass: with 64-byte and 32-byte vectors where the processor has them, with
// the compiler's 16-byte vectors on any processor, and byte by byte. NextEntryToRead takes the
// first that runs; each gives the same answers.
enum class ScanForm { Avx512, Avx2, Vector16, Bytewise };
bool ScanFormRuns(ScanForm form);
// The form NextEntryToRead takes: the first that runs here.
ScanForm BestScanForm();
// The pass in the given form (or, when it does not run here, the next that does).
int NextEntryToRead(const unsigned char* p, int n, const KeyProbe& probe, ScanForm form);

}  // namespace catread
