// The Merge command: the text in the editor (the first sentence, at most 10 lines) is copied
// once per word of a chosen category, and in copy i the marked word is replaced by word i. A
// repeated merge, on another word of the first sentence, fills the same copies with the words
// of a second category. MergeDone, MergeEnd and CopyLines remember the copies between merges.
#include <cstring>

#include "categories/Loaders.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "substitute/CategoriesDialog.h"
#include "window/TestWindow.h"

namespace {

constexpr int kMaxLines = 10;         // lines of a first sentence
constexpr int kLineMax = 199;         // editor characters of a line of it
// A line buffer holds 199 editor characters in UTF-8 and a terminator: one editor character
// takes at most three bytes (a pair of them, four).
constexpr int kLineSize = kLineMax * 3 + 1;
constexpr int kCopySlots = 30;        // entries of CopyLines
constexpr int kFirstWindow = 15;      // context characters on either side in a first merge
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
const char kMarkTooLong[] = "The Merge feature only works for a marked word of 49 characters or less.";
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

}  // namespace

void TTestWindow::NewLine() { Editor->Insert(NewLineText); }

void TTestWindow::CMMerge() {
  char lines[kMaxLines][kLineSize];  // the first sentence, as a first merge read it
  int lineCount = 0;
  int window = 0;

  // 1. No category is offered yet.
  std::memset(CatArray, 0, sizeof CatArray);

  // 2. Nothing marked: nothing to do.
  int start = 0;
  int end = 0;
  Editor->GetSelection(start, end);
  if (start == end) return;

  // 3. The marked word; a marked blank after it is not part of it (the selection stays).
  Editor->GetSubText(SelText, start, end, sizeof SelText);
  int markBytes = static_cast<int>(std::strlen(SelText));
  if (markBytes > 0 && SelText[markBytes - 1] == ' ') {
    SelText[--markBytes] = '\0';
    --end;
  }

  // 4. The context is found within one line, so the mark must lie on one.
  if (Editor->GetLineFromPos(start) != Editor->GetLineFromPos(end)) {
    MessageBox(this, kNotOneLine, "", kWarning);
    return;
  }
  // The word and its context must fit SelText. A mark cut short on reading (its bytes did not
  // fit) holds fewer characters than the editor marked.
  if (end - start > kMarkMax || EditorLength(SelText, markBytes) != end - start) {
    MessageBox(this, kMarkTooLong, "", kWarning);
    return;
  }

  // A repeated merge works on the copies an earlier merge made; when the text no longer holds
  // them (it was cleared, or replaced by a shorter one), a new merge starts on the text as it
  // stands, rather than a repeated merge that finds nothing to fill.
  const bool repeat = MergeDone != 0 && CopiesExist(*this);
  if (!repeat) {
    // 5. A new merge: no copies yet; the word is found in the copies through its context.
    for (int i = 0; i < kCopySlots; ++i) CopyLines[i] = 0;
    window = kFirstWindow;

    // 6. Only a short text is multiplied.
    lineCount = Editor->GetNumLines();
    if (lineCount > kMaxLines) {
      MessageBox(this, kTooManyLines, "", kWarning);
      return;
    }

    // 7. Read the first sentence; the copies begin one line break past its end.
    std::memset(lines, 0, sizeof lines);
    int mergeEnd = 0;
    for (int n = 0; n < lineCount; ++n) {
      // A line that does not fit its buffer would be copied cut short.
      if (Editor->GetLineLength(n) > kLineMax || !Editor->GetLine(lines[n], kLineSize, n)) {
        MessageBox(this, kLineTooLong, "", kWarning);
        return;
      }
      mergeEnd += Editor->GetLineLength(n) + 1;
    }
    MergeEnd = static_cast<int16>(mergeEnd + lineCount);
  } else {
    // 5. The copies exist: the marked word is looked for alone.
    window = 0;

    // 6. The copies hold the first sentence only.
    if (MergeEnd < end) {
      MessageBox(this, kNotFirstSentence, "", kWarning);
      return;
    }
  }

  // 8. The categories to offer.
  // A failed lookup has told the user why: no second message, and nothing is offered.
  if (ReplaceByCat != 0) {
    if (!GetMatchingCats()) return;
  } else {
    LoadAllCats();
  }

  // 9. The dialog is never shown without a category.
  if (CatArray[0][0] == '\0') {
    MessageBox(this, kNoCategory, "", kWarning);
    return;
  }

  // 10. The user's choice; from here on the list holds just that category.
  GetApplication()->ExecDialog(new TDialog1(this, "DIALOG_1"));
  std::memset(CatArray, 0, sizeof CatArray);
  CopyText(CatArray[0], kCatNameSize, SwapCat);

  // 11. Cancel, or no category ever chosen.
  if (CatArray[0][0] == '\0') return;

  // Every change from here on is taken back by one Undo.
  TEdit::EditGroup group(Editor);

  // 12. The copies go behind the first sentence (MergeEnd lies past the end of the text).
  Editor->SetSelection(MergeEnd, MergeEnd);

  WordList words;
  if (!repeat) {
    // 13. Double spacing: a blank line before the first copy.
    if (DoubleSpace != 0) NewLine();

    // 14. One copy per word.
    const int copies = ReadWords(words);

    // 15. Each copy on a line of its own; without double spacing the lines of the first
    // sentence are joined, with it each keeps its line and a blank line follows the copy.
    for (int i = 0; i < copies && i < kCopySlots; ++i) {
      NewLine();
      CopyLines[i] = static_cast<int16>(Editor->GetNumLines());
      for (int n = 0; n < lineCount; ++n) {
        if (lines[n][0] == '\0') {
          if (DoubleSpace != 0) NewLine();
        } else {
          Editor->Insert(lines[n]);
          if (DoubleSpace != 0) NewLine();
        }
      }
    }
  }

  // 16-18. The search text: the marked word with up to `window` characters of its own line on
  // either side. Lead and tail are the editor characters of context before and after it.
  int lead = 0;
  int tail = 0;
  if (window > 0) {
    const int n = Editor->GetLineFromPos(start);
    const char* line = lines[n];
    const int lineStart = Editor->GetLineIndex(n);
    const int wordStart = ByteAtColumn(line, start - lineStart);
    const int wordEnd = ByteAtColumn(line, end - lineStart);
    // 16. Back to the line's start at most.
    int p = wordStart;
    for (int k = 0; k < window && p > 0; ++k) p = PrevChar(line, p);
    // 17. On to the line's end at most.
    int q = wordEnd;
    for (int k = 0; k < window && line[q] != '\0'; ++k) q = NextChar(line, q);
    // Characters of several bytes can make the context too long for SelText: it gives up
    // context characters, the longer side first, never the word itself.
    while (q - p > kSelTextMax) {
      if (p < wordStart && (wordStart - p >= q - wordEnd || q == wordEnd)) p = NextChar(line, p);
      else q = PrevChar(line, q);
    }
    // 18.
    std::memcpy(SelText, line + p, static_cast<size_t>(q - p));
    SelText[q - p] = '\0';
    lead = EditorLength(line + p, wordStart - p);
    tail = EditorLength(line + wordEnd, q - wordEnd);
  } else {
    // 18. The marked word alone.
    Editor->GetSubText(SelText, start, end, sizeof SelText);
  }
  const int searchLength = EditorLength(SelText, static_cast<int>(std::strlen(SelText)));

  // 19.
  Editor->SetSelection(MergeEnd, MergeEnd);

  // 20. Word i replaces the marked word in copy i, found from the copy's first line on.
  const int wordCount = ReadWords(words);
  for (int i = 0; i < wordCount && i < kCopySlots; ++i) {
    if (CopyLines[i] == 0) break;
    const int copyStart = Editor->GetLineIndex(CopyLines[i] - 1);
    if (copyStart < 0) break;  // the copy's line is gone: never search from the first sentence
    Editor->SetSelection(copyStart, copyStart);
    const int found = Editor->Search(-1, SelText, true);
    if (found < 0) break;
    Editor->SetSelection(found + lead, found + searchLength - tail);
    Editor->DeleteSelection();
    Editor->Insert(words[i]);
  }

  // 21.
  Editor->SetSelection(0, 0);
  MergeDone = 1;
}
