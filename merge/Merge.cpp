// The Merge command: the text in the editor (the first sentence, at most 10 lines) is copied
// once per word of a chosen category, and in copy i the marked word is replaced by word i. A
// repeated merge, on another word of the first sentence, fills the same copies with the words
// of a second category. MergeDone, MergeEnd and CopyLines remember the copies between merges.
#include <cstring>

#include "categories/Loaders.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "resources/Ids.h"
#include "substitute/CategoriesDialog.h"
#include "window/TestWindow.h"

namespace {

constexpr int kMaxLines = 10;  // lines of a first sentence
constexpr int kLineMax = 199;  // editor characters of a line of it
// A line buffer holds 199 editor characters in UTF-8 and a terminator: one editor character
// takes at most three bytes (a pair of them, four).
constexpr int kLineSize = kLineMax * 3 + 1;
constexpr int kCopySlots = 30;                 // entries of CopyLines
constexpr int kFirstWindow = 15;               // context characters on either side in a first merge
constexpr int kSelTextMax = kSelTextSize - 1;  // bytes SelText holds
// The longest marked word: with a full context on both sides it still fits SelText.
constexpr int kMarkMax = kSelTextChars - 2 * kFirstWindow;  // 49 characters

constexpr unsigned kWarning = MB_OK | MB_ICONEXCLAMATION;

const char kNotOneLine[] = "The Merge feature only works for text highlighted on the same line.";
const char kTooManyLines[] =
    "The Merge feature is only intended for use with sentences or paragraphs of 10 lines or "
    "less.  Please try again with less text.";
const char kNotFirstSentence[] = "To repeat the merge, select a word in the first sentence.";
const char kNoCategory[] = "Word not found in any category";
const char kMarkTooLong[] =
    "The Merge feature only works for a marked word of 49 characters or less.";
const char kLineTooLong[] = "The Merge feature only works for lines of 199 characters or less.";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset of the character after the one at byte offset at (which is not the end).
int NextChar(const char* s, int at) {
  ++at;
  while (IsContinuation(s[at])) ++at;
  return at;
}

// The byte offset of the character before byte offset at (which is above 0).
int PrevChar(const char* s, int at) {
  --at;
  while (at > 0 && IsContinuation(s[at])) --at;
  return at;
}

// The byte offset in a line's text of the editor column column (the line's end at most).
int ByteAtColumn(const char* line, int column) {
  int at = 0;
  int units = 0;
  while (line[at] != '\0' && units < column) {
    const int next = NextChar(line, at);
    units += EditorLength(line + at, next - at);
    at = next;
  }
  return at;
}

// Fills words with the words of the category named in CatArray's first row and returns how
// many there are (at most 23).
int ReadWords(WordList& words) {
  GetWordsFromCat(CatArray[0], words, Directory);
  int count = 0;
  while (count < kWordSlots && words[count][0] != '\0') ++count;
  return count;
}

// Whether the text still holds the first copy of the last merge: the line it began on exists.
bool CopiesExist(const TTestWindow& window) {
  return window.CopyLines[0] > 0 && window.Editor->GetLineIndex(window.CopyLines[0] - 1) >= 0;
}

// Every refusal of Merge is a warning of the main window, without a caption.
void Warn(TTestWindow& window, const char* text) { MessageBox(&window, text, "", kWarning); }

// The first sentence as a first merge reads it: the lines every copy is made of.
struct FirstSentence {
  char lines[kMaxLines][kLineSize];
  int lineCount = 0;
};

// The text looked for in each copy (it stands in SelText) and how many of its editor
// characters, before and after the marked word, are context rather than the word.
struct SearchText {
  int lead = 0;
  int tail = 0;
};

// A run of a line's bytes: from `from` up to, not including, `to`.
struct ByteRange {
  int from;
  int to;
};

// Reads the marked text into SelText and gives its editor positions. One marked blank after
// the word is not part of it: it is dropped from SelText and from end, while the editor's
// selection stays as the user made it. False when nothing is marked.
bool ReadMarkedWord(TTestWindow& window, int& start, int& end) {
  window.Editor->GetSelection(start, end);
  if (start == end) return false;
  window.Editor->GetSubText(window.SelText, start, end, sizeof window.SelText);
  const int markBytes = static_cast<int>(std::strlen(window.SelText));
  if (markBytes > 0 && window.SelText[markBytes - 1] == ' ') {
    window.SelText[markBytes - 1] = '\0';
    --end;
  }
  return true;
}

// Whether the marked word can be merged; if not, the user is told why. The context is found
// within one line, so the mark must lie on one. The word and its context must fit SelText; a
// mark cut short on reading (its bytes did not fit) holds fewer characters than the editor
// marked.
bool MarkFits(TTestWindow& window, int start, int end) {
  if (window.Editor->GetLineFromPos(start) != window.Editor->GetLineFromPos(end)) {
    Warn(window, kNotOneLine);
    return false;
  }
  const int markBytes = static_cast<int>(std::strlen(window.SelText));
  if (end - start > kMarkMax || EditorLength(window.SelText, markBytes) != end - start) {
    Warn(window, kMarkTooLong);
    return false;
  }
  return true;
}

// Reads every line of the text into the first sentence and returns the sum of the lines'
// lengths, each with one more for its line break. Only a short text is multiplied, and a line
// that does not fit its buffer would be copied cut short: both are refused with a message,
// and the result is then -1.
int ReadFirstSentence(TTestWindow& window, FirstSentence& sentence) {
  sentence.lineCount = window.Editor->GetNumLines();
  if (sentence.lineCount > kMaxLines) {
    Warn(window, kTooManyLines);
    return -1;
  }
  std::memset(sentence.lines, 0, sizeof sentence.lines);
  int length = 0;
  for (int n = 0; n < sentence.lineCount; ++n) {
    if (window.Editor->GetLineLength(n) > kLineMax ||
        !window.Editor->GetLine(sentence.lines[n], kLineSize, n)) {
      Warn(window, kLineTooLong);
      return -1;
    }
    length += window.Editor->GetLineLength(n) + 1;
  }
  return length;
}

// A first merge forgets the copies of any earlier one, reads the first sentence and places
// the copies one line break past its end (MergeEnd). False, with the user told why, when the
// text cannot be merged.
bool StartFirstMerge(TTestWindow& window, FirstSentence& sentence) {
  for (int i = 0; i < kCopySlots; ++i) window.CopyLines[i] = 0;
  const int length = ReadFirstSentence(window, sentence);
  if (length < 0) return false;
  window.MergeEnd = static_cast<int16>(length + sentence.lineCount);
  return true;
}

// A repeated merge fills the copies of the first sentence, so the marked word must lie in it.
bool MarkInFirstSentence(TTestWindow& window, int end) {
  if (window.MergeEnd < end) {
    Warn(window, kNotFirstSentence);
    return false;
  }
  return true;
}

// Fills CatArray with the categories to offer: those of the marked word with Replace by
// Category, else all. False when there is none to offer: a failed lookup has told the user
// why (no second message), and an empty list is told here, as the dialog is never shown
// without a category.
bool OfferCategories(TTestWindow& window) {
  if (window.ReplaceByCat != 0) {
    if (!window.GetMatchingCats()) return false;
  } else {
    LoadAllCats();
  }
  if (CatArray[0][0] == '\0') {
    Warn(window, kNoCategory);
    return false;
  }
  return true;
}

// Lets the user choose the category whose words go into the copies; from here on CatArray
// holds just that one. False on Cancel, or when no category was ever chosen.
bool ChooseCategory(TTestWindow& window) {
  if (!OfferCategories(window)) return false;
  window.GetApplication()->ExecDialog(new TDialog1(&window, DLG_CATEGORIES));
  std::memset(CatArray, 0, sizeof CatArray);
  CopyText(CatArray[0], kCatNameSize, SwapCat);
  return CatArray[0][0] != '\0';
}

// Inserts one copy of the first sentence at the caret. Without double spacing its lines are
// joined (an empty one adds nothing); with it each keeps its line and a line break ends the
// copy, so that a blank line follows it.
void InsertCopy(TTestWindow& window, const FirstSentence& sentence) {
  for (int n = 0; n < sentence.lineCount; ++n) {
    if (sentence.lines[n][0] != '\0') window.Editor->Insert(sentence.lines[n]);
    if (DoubleSpace != 0) window.NewLine();
  }
}

// Appends one copy of the first sentence per word of the chosen category, each on a line of
// its own, and records in CopyLines where each begins. With double spacing a blank line comes
// before the first copy.
void AppendCopies(TTestWindow& window, const FirstSentence& sentence) {
  if (DoubleSpace != 0) window.NewLine();
  WordList words;
  const int copies = ReadWords(words);
  for (int i = 0; i < copies && i < kCopySlots; ++i) {
    window.NewLine();
    window.CopyLines[i] = static_cast<int16>(window.Editor->GetNumLines());
    InsertCopy(window, sentence);
  }
}

// The bytes of line around the word's bytes: up to kFirstWindow characters on either side,
// never past the line's start or end.
ByteRange ContextAround(const char* line, ByteRange word) {
  ByteRange context = word;
  for (int k = 0; k < kFirstWindow && context.from > 0; ++k)
    context.from = PrevChar(line, context.from);
  for (int k = 0; k < kFirstWindow && line[context.to] != '\0'; ++k)
    context.to = NextChar(line, context.to);
  return context;
}

// Characters of several bytes can make the context too long for SelText: it gives up context
// characters, the longer side first, never the word itself.
void FitContext(const char* line, ByteRange word, ByteRange& context) {
  while (context.to - context.from > kSelTextMax) {
    const int before = word.from - context.from;
    const int after = context.to - word.to;
    if (before > 0 && (before >= after || after == 0)) context.from = NextChar(line, context.from);
    else context.to = PrevChar(line, context.to);
  }
}

// The search text of a first merge: the marked word with the context of its own line on
// either side, so that in each copy the same place is found, not an earlier equal word.
SearchText MarkedWordInContext(TTestWindow& window, const FirstSentence& sentence, int start,
                               int end) {
  const int n = window.Editor->GetLineFromPos(start);
  const char* line = sentence.lines[n];
  const int lineStart = window.Editor->GetLineIndex(n);
  const ByteRange word{ByteAtColumn(line, start - lineStart), ByteAtColumn(line, end - lineStart)};
  ByteRange context = ContextAround(line, word);
  FitContext(line, word, context);
  std::memcpy(window.SelText, line + context.from, static_cast<size_t>(context.to - context.from));
  window.SelText[context.to - context.from] = '\0';
  return {EditorLength(line + context.from, word.from - context.from),
          EditorLength(line + word.to, context.to - word.to)};
}

// The search text of a repeated merge: the marked word alone (the copies no longer hold the
// first sentence's text around it).
SearchText MarkedWordAlone(TTestWindow& window, int start, int end) {
  window.Editor->GetSubText(window.SelText, start, end, sizeof window.SelText);
  return {};
}

// Replaces the marked word by word in copy i, searching from the copy's first line on. False
// when there is no such copy or the search text is not found: the copies after it stay.
bool ReplaceInCopy(TTestWindow& window, int i, const char* word, SearchText search,
                   int searchLength) {
  if (window.CopyLines[i] == 0) return false;
  const int copyStart = window.Editor->GetLineIndex(window.CopyLines[i] - 1);
  // The copy's line is gone: never search from the first sentence.
  if (copyStart < 0) return false;
  window.Editor->SetSelection(copyStart, copyStart);
  const int found = window.Editor->Search(-1, window.SelText, true);
  if (found < 0) return false;
  window.Editor->SetSelection(found + search.lead, found + searchLength - search.tail);
  window.Editor->DeleteSelection();
  window.Editor->Insert(word);
  return true;
}

// Word i of the chosen category replaces the marked word in copy i, in order, until the words
// or the copies run out or a copy does not hold the search text.
void ReplaceInCopies(TTestWindow& window, SearchText search) {
  const int searchLength =
      EditorLength(window.SelText, static_cast<int>(std::strlen(window.SelText)));
  WordList words;
  const int wordCount = ReadWords(words);
  for (int i = 0; i < wordCount && i < kCopySlots; ++i)
    if (!ReplaceInCopy(window, i, words[i], search, searchLength)) break;
}

}  // namespace

void TTestWindow::NewLine() { Editor->Insert(NewLineText); }

void TTestWindow::CMMerge() {
  // No category is offered yet.
  std::memset(CatArray, 0, sizeof CatArray);

  int start = 0;
  int end = 0;
  if (!ReadMarkedWord(*this, start, end) || !MarkFits(*this, start, end)) return;

  // A repeated merge works on the copies an earlier merge made; when the text no longer holds
  // them (it was cleared, or replaced by a shorter one), a new merge starts on the text as it
  // stands, rather than a repeated merge that finds nothing to fill.
  const bool repeat = MergeDone != 0 && CopiesExist(*this);
  FirstSentence sentence;  // read by a first merge only
  if (repeat ? !MarkInFirstSentence(*this, end) : !StartFirstMerge(*this, sentence)) return;

  if (!ChooseCategory(*this)) return;

  // Every change from here on is taken back by one Undo.
  TEdit::EditGroup group(Editor);

  // The caret goes to where the copies begin: in a first merge MergeEnd lies past the end of
  // the text, which the editor takes as the end, so the copies follow the first sentence.
  Editor->SetSelection(MergeEnd, MergeEnd);
  if (!repeat) AppendCopies(*this, sentence);

  const SearchText search = repeat ? MarkedWordAlone(*this, start, end)
                                   : MarkedWordInContext(*this, sentence, start, end);
  Editor->SetSelection(MergeEnd, MergeEnd);
  ReplaceInCopies(*this, search);

  // Even when the replacing stopped early the merge is made: the next one is a repeated merge.
  Editor->SetSelection(0, 0);
  MergeDone = 1;
}
