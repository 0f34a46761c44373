// The words of an Auto Merge sentence and the records written of it: how a text becomes the
// sentence table, how a category word takes a sentence word's place within its punctuation,
// and the record format of the output (a line broken before a word once it is longer than 70
// characters, CR LF line ends, an empty line after each record when double spaced). The
// editor's Auto Merge and `tessarin-cats generate` both write through here, so that the two
// give the same bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "state/ProgramState.h"

namespace automerge {

// A sentence is cut from the first 999 characters of a text (counted as the editor counts
// them), read in UTF-8: at most three bytes a character. Words are separated by spaces and
// line breaks.
constexpr int kSentenceTextMax = 999;
constexpr int kSentenceTextSize = kSentenceTextMax * 3 + 1;
constexpr char kWordDelimiters[] = " \r\n";

// Cuts a text in place to its first 999 characters, never inside a character.
void CutSentenceText(char* text);

// Why a text does not fit the sentence table: more than 50 words, or a word longer than 19
// characters (that word is given).
struct SentenceFit {
  enum Kind { Fits, TooManyWords, WordTooLong } kind = Fits;
  std::string word;
};
SentenceFit CheckSentence(const char* source);

// Puts the words of source into the table's slots from slot 0 (at most 50, each cut to 19
// characters); the slots after them are left as they are.
void SplitSentence(const char* source, SentenceTable& table);

// The number of characters of a UTF-8 text of len bytes as the editor counts them (a character
// beyond the Basic Multilingual Plane counts two).
int Utf8Characters(const char* text, int len);

// Every slot of a sentence table, or of another copy, into a copy; a slot is read within its
// width even if it lacks a terminator.
template <size_t Width>
void CopySentence(SentenceCopy& copy, const char (&sentence)[kSentSlots][Width]) {
  static_assert(Width <= kCopyWordSize, "a copy's slots hold every word of the table");
  for (int slot = 0; slot < kSentSlots; ++slot) {
    const size_t n = strnlen(sentence[slot], Width);
    std::memcpy(copy[slot], sentence[slot], n);
    std::memset(copy[slot] + n, 0, kCopyWordSize - n);
  }
}

// A copy of another copy, as it is: the bytes behind a slot's terminator are never read.
inline void CopyWhole(SentenceCopy& copy, const SentenceCopy& other) {
  std::memcpy(copy, other, sizeof(SentenceCopy));
}

// The punctuation of a sentence word that stays around the category word put in its place:
// its bytes before its first letter or digit (lead) and after its last (from tail on).
struct Affixes {
  const char* word = "";
  int lead = 0;
  int tail = 0;
  int len = 0;
  bool None() const { return lead == 0 && tail == len; }
};
Affixes AffixesOf(const char* word);

// Puts a category word into slot p of a copy, within the sentence word's punctuation; a slot
// outside the table is left alone.
void PutWord(SentenceCopy& copy, int p, const char (&word)[kWordSize], const Affixes& affixes);

// A line of a record is broken before a word when it is longer than this many characters
// (counted as the editor counts them, Utf8Characters).
constexpr int kRecordLineBreakAt = 70;

// Writes one record of the sentence in copy (its slots up to the first empty one) to file.
// A failed write sets the stream's error flag, which its owner checks.
void WriteRecord(FILE* file, const SentenceCopy& sentence, bool doubleSpace);

// The writer of the records of one copy that changes in a slot or two between its records (as
// the editor's generators change it): it keeps the last record's bytes and, for each slot, the
// slot's length and characters and where its word began in the record, so that a record
// measures and copies again only the slots from the first one it was told changed. Its
// records are the bytes WriteRecord writes of the copy, provided that every change of the copy
// is told (Changed) before the next Write; a new writer knows nothing of its copy yet.
class RecordWriter {
 public:
  RecordWriter() = default;
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Slot k of the copy changed (0 for all of them, as after CopySentence).
  void Changed(int k);
  // Takes over what other knows of its copy, for a copy made of that copy (CopyWhole).
  void CopyFrom(const RecordWriter& other);
  // One record of the copy, as WriteRecord writes it.
  void Write(FILE* file, const SentenceCopy& sentence, bool doubleSpace);

 private:
  // Where the line stood before slot k's word (the line break before it still to be decided).
  struct LineState {
    int len = 0;        // bytes of the record
    int lineStart = 0;  // where its current line begins
    int chars = 0;      // characters of that line
  };
  void Render(const SentenceCopy& sentence);

  static constexpr int kLineMax = 70 * 3 + (kCopyWordSize - 1) + 1 + 1 + 4 + 1;
  // A record has at most a line for each slot and the one after the table; the fixed-width
  // copy of a word may reach a slot's width past the record's end.
  static constexpr int kRecordSize = (kSentSlots + 1) * kLineMax + kCopyWordSize;

  int from_ = 0;                          // the first slot that changed since the last record
  unsigned long long measured_ = 0;       // bit k: slot k's length and characters are known
  int end_ = 0;                           // the empty slot (or kSentSlots) that ended the record
  LineState at_[kSentSlots + 2];          // before each slot's word; at_[end_ + 1] after the last
  unsigned char len_[kSentSlots] = {};    // bytes of each slot's word
  unsigned char chars_[kSentSlots] = {};  // characters of each slot's word
  char record_[kRecordSize];
};

}  // namespace automerge
