// Substitute Highlighted Word, Find Word to Substitute and Replace by Category.
//
// The editor counts characters (UTF-16 units, a line break counting two) while SelText,
// FindLine and FindWord hold UTF-8 bytes: a byte offset within a line becomes an editor
// position through EditorLength, or by counting lead bytes as a scan passes them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "categories/Loaders.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "substitute/CategoriesDialog.h"
#include "substitute/MenuSwitch.h"
#include "substitute/WordRules.h"
#include "window/TestWindow.h"

namespace {

// Find Word to Substitute: the line being scanned and the word being collected from it. A word
// of at most 19 characters is looked up, held in UTF-8 (at most three bytes a character).
constexpr int kFindWordMax = 19;
char FindLine[200];
char FindWord[kFindWordMax * 3 + 1];

// Reads the whole of line n. A line that fits is read into FindLine; a longer one into
// longLine, sized for it (an editor character takes at most three UTF-8 bytes), so that the
// scan sees every byte of the line and its byte offsets stay those of the editor's line.
const char* ReadLine(TEdit* editor, int n, std::vector<char>& longLine) {
  if (editor->GetLine(FindLine, sizeof FindLine, n)) return FindLine;
  longLine.assign(static_cast<size_t>(editor->GetLineLength(n)) * 3 + 1, '\0');
  editor->GetLine(longLine.data(), static_cast<int>(longLine.size()), n);
  return longLine.data();
}

// Puts text in place of the editor's selection as one step of the editor's undo.
void ReplaceSelection(TEdit* editor, const char* text) {
  TEdit::EditGroup group(editor);
  editor->DeleteSelection();
  editor->Insert(text);
}

// The Categories dialog for the word the scan has selected: the word is scrolled into view,
// named in the caption, and not covered by the dialog.
TDialog1* OfferDialog(TTestWindow* window) {
  window->Editor->ScrollToSelection();
  auto* dialog = new TDialog1(window, DLG_CATEGORIES);
  dialog->OfferFor(window->SelText, window->Editor);
  return dialog;
}

// Puts the chosen word (SwapWord), with the capitals of the text it replaces (SelText), in
// place of the editor's selection. Returns the bytes it inserted.
int ReplaceByChosenWord(TTestWindow& window) {
  char inserted[kSwapSize];
  KeepCapitals(window.SelText, SwapWord, inserted, sizeof inserted);
  ReplaceSelection(window.Editor, inserted);
  return static_cast<int>(std::strlen(inserted));
}

// Whether the Categories dialog ended with a word to put in place of the marked one. A chosen
// word always comes with Replace; an empty SwapWord never deletes the marked text (as when the
// dialog could not be shown and Replace still holds an earlier run's value).
bool WordChosen() { return Replace != 0 && SwapWord[0] != '\0'; }

// The editor characters a byte of UTF-8 text adds: a lead byte starts a character, and one
// beyond the Basic Multilingual Plane counts two.
int EditorUnitsOfByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  if ((b & 0xC0) == 0x80) return 0;
  return b >= 0xF0 ? 2 : 1;
}

// Find Word to Substitute's scan of one line, kept as it goes so that a word's place in the
// editor is known without reading the line again. The word's bytes are counted even past
// what FindWord holds, and its editor characters too: a longer word is passed over whole,
// never looked up by a part of it.
struct LineScan {
  std::vector<char> longLine;  // a line too long for FindLine
  const char* line = nullptr;
  int length = 0;     // the line's bytes
  int lineStart = 0;  // the editor position of its first character
  int chars = 0;      // editor characters of the line before the byte being looked at
  int wordLen = 0;    // bytes of the word being collected; 0 between words
  int wordChars = 0;  // editor characters of that word
};

// What the scan does after a word was looked up.
enum class ScanGoesOn { Yes, No };

// Reads line n whole into the scan.
void ReadScanLine(TEdit* editor, int n, LineScan& scan) {
  scan.line = ReadLine(editor, n, scan.longLine);
  scan.length = static_cast<int>(std::strlen(scan.line));
}

// Forgets the word collected: the next byte that is no delimiter begins a new one.
void StartWord(LineScan& scan) {
  FindWord[0] = '\0';
  scan.wordLen = 0;
  scan.wordChars = 0;
}

// Adds byte c, which adds units editor characters, to the word; FindWord keeps what it holds.
void CollectWordByte(LineScan& scan, char c, int units) {
  if (scan.wordLen < static_cast<int>(sizeof FindWord) - 1) FindWord[scan.wordLen] = c;
  ++scan.wordLen;
  scan.wordChars += units;
}

// Replaces the selected word by the chosen one and moves the scan of line n (standing at the
// delimiter at byte k) behind the inserted word, in the changed line.
void ReplaceScannedWord(TTestWindow& window, int n, int& k, LineScan& scan) {
  k += ReplaceByChosenWord(window) - scan.wordLen;
  ReadScanLine(window.Editor, n, scan);
  scan.chars = EditorLength(scan.line, std::min(k + 1, scan.length));
}

// Looks up the word just collected (it ends at editor position to) and, when a category holds
// it, selects it and offers it in the Categories dialog, then asks whether to go on. The word
// is looked up as the line holds it (the characters the editor would give for its place); the
// editor selects it only when a dialog offers it, so a word of no category costs the editor
// nothing. A word index that cannot be opened would fail the same way for every further word:
// the scan ends. A category file that cannot be opened is told by the lookup, which offers the
// categories found before it, and the scan goes on.
ScanGoesOn OfferScannedWord(TTestWindow& window, int n, int& k, int to, LineScan& scan,
                            bool& offered) {
  FindWord[scan.wordLen] = '\0';
  CopyText(window.SelText, sizeof window.SelText, FindWord);
  if (!window.GetMatchingCats()) return ScanGoesOn::No;
  if (CatArray[0][0] == '\0') return ScanGoesOn::Yes;
  offered = true;
  // The user may change the category directories while the dialogs are open: the next word
  // finds the directory again, whatever was found meanwhile.
  const struct ForgetFound {
    ForgetFound() = default;
    ForgetFound(const ForgetFound&) = delete;
    ForgetFound& operator=(const ForgetFound&) = delete;
    ~ForgetFound() { FoundDirectoryScope::Forget(); }
  } forget;
  window.Editor->SetSelection(to - scan.wordChars, to);
  if (window.GetApplication()->ExecDialog(OfferDialog(&window)) == IDCANCEL) return ScanGoesOn::Yes;
  if (WordChosen()) ReplaceScannedWord(window, n, k, scan);
  return MessageBox(&window, "Continue Search?", "", MB_YESNO) == IDNO ? ScanGoesOn::No
                                                                       : ScanGoesOn::Yes;
}

// Offers each word of line n that is short enough to be looked up, in order. The line's
// terminator ends its last word.
ScanGoesOn ScanLineForWords(TTestWindow& window, int n, LineScan& scan, bool& offered) {
  ReadScanLine(window.Editor, n, scan);
  scan.lineStart = window.Editor->GetLineIndex(n);
  scan.chars = 0;
  StartWord(scan);
  for (int k = 0; k <= scan.length; ++k) {
    const char c = scan.line[k];
    const int units = EditorUnitsOfByte(c);
    const int before = scan.chars;
    scan.chars += units;
    if (!IsWordDelimiter(c)) {
      CollectWordByte(scan, c, units);
      continue;
    }
    if (scan.wordLen == 0) continue;
    if (scan.wordChars <= kFindWordMax &&
        OfferScannedWord(window, n, k, scan.lineStart + before, scan, offered) == ScanGoesOn::No)
      return ScanGoesOn::No;
    StartWord(scan);
  }
  return ScanGoesOn::Yes;
}

}  // namespace

void TTestWindow::CMSubHiWd() {
  SwapWord[0] = '\0';
  int start = 0;
  int end = 0;
  Editor->GetSelection(start, end);
  if (start == end) return;

  // One trailing blank of the marked text is dropped, from the editor's selection too. The
  // last character is taken from the editor: a marked text longer than SelText is cut there
  // (its first 79 characters are looked up) but is still replaced whole.
  char last[8];
  Editor->GetSubText(last, end - 1, end, sizeof last);
  if (std::strcmp(last, " ") == 0) {
    --end;
    Editor->SetSelection(start, end);
  }
  Editor->GetSubText(SelText, start, end, sizeof SelText);
  SelText[CharacterCut(SelText, kSelTextChars)] = '\0';

  // A failed lookup has told the user why: no second message, and nothing is offered.
  if (ReplaceByCat != 0) {
    if (!GetMatchingCats()) return;
  } else {
    LoadAllCats();
  }
  if (CatArray[0][0] == '\0') {
    MessageBox(this, "Word not found in any category", "", MB_OK | MB_ICONEXCLAMATION);
    return;
  }

  GetApplication()->ExecDialog(new TDialog1(this, DLG_CATEGORIES));
  if (WordChosen()) ReplaceByChosenWord(*this);
}

void TTestWindow::CMFindWdToSub() {
  // The pass looks up every word of the text: the directory is found once for the words
  // looked up between two offers.
  const FoundDirectoryScope found;
  const int numLines = Editor->GetNumLines();
  bool offered = false;  // some word was in a category
  LineScan scan;
  for (int n = 0; n < numLines; ++n) {
    if (ScanLineForWords(*this, n, scan, offered) == ScanGoesOn::No) {
      Editor->SetSelection(0, 0);
      return;
    }
  }
  Editor->SetSelection(0, 0);
  // A scan that offered nothing says so, rather than end as if it had not run.
  if (!offered) {
    const std::string text =
        std::string("No word of the text is in a category of ") + Directory + ".";
    MessageBox(this, text.c_str(), "", MB_OK | MB_ICONEXCLAMATION);
  }
}

void TTestWindow::CMRepByCat() { ToggleMenuSwitch(GetMenu(this), CM_REPBYCAT, ReplaceByCat); }

// A switch like Replace by Category: ticked, the lookup keeps only the categories whose words
// include the word itself.
void TTestWindow::CMWholeWord() { ToggleMenuSwitch(GetMenu(this), CM_WHOLEWORD, WholeWordMatches); }
