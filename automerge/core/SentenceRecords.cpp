#include "automerge/core/SentenceRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/WordCore.h"
#include "base/Utf8Cut.h"

namespace automerge {

namespace {

// The pending line: 70 characters (at most three bytes each), the longest word a copy can hold
// and its space, the closing space, two line breaks and the terminator.
constexpr int kPendingLineSize = kRecordLineBreakAt * 3 + (kCopyWordSize - 1) + 1 + 1 + 4 + 1;

// The word of slot k of a copy; the end of the table counts as the empty slot that ends the
// sentence. A slot is read within its width even if it lacks a terminator. chars counts the
// word's characters as the editor does.
struct SlotText {
  const char* text;
  int len;
  int chars;
};

SlotText Slot(const SentenceCopy& sentence, int k) {
  // As wide as a slot: a word is copied at the slot's width (PendingLine::Append).
  static const char kEndOfTable[kCopyWordSize] = {};
  if (k < 0 || k >= kSentSlots) return {kEndOfTable, 0, 0};
  const char* word = sentence[k];
  constexpr int kMax = kCopyWordSize - 1;
  // The word's length and characters in one pass over its bytes (a record reads every slot,
  // and the words are short): a character is a byte that does not continue one, and one
  // beyond the Basic Multilingual Plane (a lead byte of four) counts two.
  int at = 0;
  int continuing = 0;
  int fourByte = 0;
  for (; at < kMax && word[at] != '\0'; ++at) {
    const unsigned char b = static_cast<unsigned char>(word[at]);
    continuing += (b & 0xC0) == 0x80 ? 1 : 0;
    fourByte += b >= 0xF0 ? 1 : 0;
  }
  return {word, at, at - continuing + fourByte};
}

// The line being built by WriteRecord. Appends never run past its end.
struct PendingLine {
  char text[kPendingLineSize];
  int len = 0;    // bytes
  int chars = 0;  // characters, which decide the line breaks
  // ASCII text.
  void Append(const char* s, int n) {
    if (n > kPendingLineSize - 1 - len) n = kPendingLineSize - 1 - len;
    std::memcpy(text + len, s, static_cast<size_t>(n));
    len += n;
    chars += n;
  }
  // A word of a slot: the slot's whole width is copied where it fits (a copy of a fixed size
  // costs a few moves), and the line takes the word's bytes.
  void Append(SlotText word) {
    if (len <= kPendingLineSize - kCopyWordSize) {
      std::memcpy(text + len, word.text, kCopyWordSize - 1);
      len += word.len;
    } else {
      const int n = Utf8Keep(word.text, word.len, kPendingLineSize - 1 - len);
      std::memcpy(text + len, word.text, static_cast<size_t>(n));
      len += n;
    }
    chars += word.chars;
  }
  void Append(char c) {
    if (len < kPendingLineSize - 1) text[len++] = c;
    ++chars;
  }
  // One write for the whole line.
  void WriteTo(FILE* file) {
    // The stream belongs to the one thread that writes the records: no lock is needed.
    fwrite_unlocked(text, 1, static_cast<size_t>(len), file);
    len = 0;
    chars = 0;
  }
};

}  // namespace

void RecordWriter::Changed(int k) {
  if (k < 0 || k >= kSentSlots) return;
  if (k < from_) from_ = k;
  if (k == 0) measured_ = 0;
  else measured_ &= ~(1ULL << k);
}

void RecordWriter::CopyFrom(const RecordWriter& other) {
  from_ = other.from_;
  measured_ = other.measured_;
  end_ = other.end_;
  std::memcpy(at_, other.at_, sizeof at_);
  std::memcpy(len_, other.len_, sizeof len_);
  std::memcpy(chars_, other.chars_, sizeof chars_);
  // Only the bytes before the first changed slot are of use.
  const int keep = other.at_[std::min(other.from_, other.end_ + 1)].len;
  std::memcpy(record_, other.record_, static_cast<size_t>(keep));
}

// WriteRecord's loop and PendingLine's appends, on the record's bytes from slot from_ on (the
// line's length is its bytes from lineStart), so that the bytes are the same.
void RecordWriter::Render(const SentenceCopy& sentence) {
  static_assert(kSentSlots <= 64, "a slot's measure is one bit");
  static_assert(kLineMax == kPendingLineSize, "a record's lines are cut where WriteRecord's are");
  int k = from_;  // at most end_: the record's bytes before it are those of the last record
  // The line's state in plain locals, each stored on its own: a copy of the whole state read
  // back from memory would wait for the stores of its parts.
  int len = at_[k].len;
  int lineStart = at_[k].lineStart;
  int chars = at_[k].chars;
  for (;; ++k) {
    if (k > 0 && chars > kRecordLineBreakAt) {
      const int n = std::min(2, kLineMax - 1 - (len - lineStart));
      std::memcpy(record_ + len, "\r\n", static_cast<size_t>(n));
      len += n;
      lineStart = len;
      chars = 0;
    }
    at_[k].len = len;
    at_[k].lineStart = lineStart;
    at_[k].chars = chars;
    int wordLen = 0;
    if (k < kSentSlots) {
      if ((measured_ & (1ULL << k)) == 0) {
        const SlotText m = Slot(sentence, k);
        len_[k] = static_cast<unsigned char>(m.len);
        chars_[k] = static_cast<unsigned char>(m.chars);
        measured_ |= 1ULL << k;
      }
      wordLen = len_[k];
      chars += chars_[k];
      const int room = kLineMax - 1 - (len - lineStart);
      if (room >= kCopyWordSize - 1) {
        std::memcpy(record_ + len, sentence[k], kCopyWordSize - 1);
        len += wordLen;
      } else {
        const int n = Utf8Keep(sentence[k], wordLen, room);
        std::memcpy(record_ + len, sentence[k], static_cast<size_t>(n));
        len += n;
      }
    }
    if (len - lineStart < kLineMax - 1) record_[len++] = ' ';
    ++chars;
    if (wordLen == 0) break;
  }
  end_ = k;
  at_[k + 1].len = len;
  at_[k + 1].lineStart = lineStart;
  at_[k + 1].chars = chars;
  from_ = kSentSlots + 1;
}

void RecordWriter::Write(FILE* file, const SentenceCopy& sentence, bool doubleSpace) {
  if (file == nullptr) return;
  if (from_ <= end_) Render(sentence);
  const int len = at_[end_ + 1].len;  // read by its parts, as Render stores them
  const int n = std::min(doubleSpace ? 4 : 2, kLineMax - 1 - (len - at_[end_ + 1].lineStart));
  // The record's end is written behind its bytes and not kept: the next record's words may
  // begin there.
  static constexpr char kTail[4] = {'\r', '\n', '\r', '\n'};
  std::memcpy(record_ + len, kTail, static_cast<size_t>(n));
  fwrite_unlocked(record_, 1, static_cast<size_t>(len + n), file);
}

int Utf8Characters(const char* text, int len) {
  int chars = 0;
  for (int i = 0; i < len; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) chars += b >= 0xF0 ? 2 : 1;
  }
  return chars;
}

void CutSentenceText(char* text) { text[CharacterCut(text, kSentenceTextMax)] = '\0'; }

SentenceFit CheckSentence(const char* source) {
  char text[kSentenceTextSize];
  CopyText(text, sizeof text, source);
  int words = 0;
  char* rest = nullptr;
  for (char* word = strtok_r(text, kWordDelimiters, &rest); word != nullptr;
       word = strtok_r(nullptr, kWordDelimiters, &rest)) {
    if (++words > kSentSlots) return {SentenceFit::TooManyWords, {}};
    if (Utf8Characters(word, static_cast<int>(std::strlen(word))) > kSentWordMax)
      return {SentenceFit::WordTooLong, word};
  }
  return {};
}

void SplitSentence(const char* source, SentenceTable& table) {
  char text[kSentenceTextSize];
  CopyText(text, sizeof text, source);
  int slot = 0;
  char* rest = nullptr;
  for (char* word = strtok_r(text, kWordDelimiters, &rest); word != nullptr && slot < kSentSlots;
       word = strtok_r(nullptr, kWordDelimiters, &rest)) {
    // A fitting sentence has no longer word; anything longer is cut to 19 characters.
    word[CharacterCut(word, kSentWordMax)] = '\0';
    CopyText(table[slot], kSentWordSize, word);
    ++slot;
  }
}

Affixes AffixesOf(const char* word) {
  const int len = static_cast<int>(strnlen(word, kSentWordSize - 1));
  const WordCore core = CoreOfWord(word, len);
  return {word, core.from, core.to, len};
}

// Without punctuation the word list's slot is copied at its width, a few moves (the generators
// put a word for every record): a word of the list ends within its slot, and a copy's slot is
// read up to its terminator.
void PutWord(SentenceCopy& copy, int p, const char (&word)[kWordSize], const Affixes& affixes) {
  static_assert(kWordSize <= kCopyWordSize, "a copy's slot holds every category word");
  static_assert((kSentWordSize - 1) - 1 + (kWordSize - 1) < kCopyWordSize,
                "a copy's slot holds a category word within a sentence word's punctuation");
  if (p < 0 || p >= kSentSlots) return;
  char* slot = copy[p];
  if (affixes.None()) {
    std::memcpy(slot, word, kWordSize);
    slot[kWordSize - 1] = '\0';
    return;
  }
  const int n = static_cast<int>(strnlen(word, kWordSize - 1));
  const int tail = affixes.len - affixes.tail;
  std::memcpy(slot, affixes.word, static_cast<size_t>(affixes.lead));
  std::memcpy(slot + affixes.lead, word, static_cast<size_t>(n));
  std::memcpy(slot + affixes.lead + n, affixes.word + affixes.tail, static_cast<size_t>(tail));
  slot[affixes.lead + n + tail] = '\0';
}

void WriteRecord(FILE* file, const SentenceCopy& sentence, bool doubleSpace) {
  if (file == nullptr) return;
  PendingLine line;
  SlotText last = Slot(sentence, 0);  // the slot appended last
  line.Append(last);
  line.Append(' ');
  int k = 1;
  for (;;) {
    if (last.len == 0) break;
    if (line.chars > kRecordLineBreakAt) {
      line.Append("\r\n", 2);
      line.WriteTo(file);
    }
    // The slot after the last word is appended too, with its space.
    last = Slot(sentence, k);
    line.Append(last);
    line.Append(' ');
    ++k;
  }
  if (doubleSpace) line.Append("\r\n\r\n", 4);
  else line.Append("\r\n", 2);
  line.WriteTo(file);
}

}  // namespace automerge
