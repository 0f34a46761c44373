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
#include "substitute/CategoriesDialog.h"
#include "substitute/WordRules.h"
#include "window/TestWindow.h"

namespace {

// Find Word to Substitute: the line being scanned and the word being collected from it. A word
// of at most 19 characters is looked up, held in UTF-8 (at most three bytes a character).
constexpr int kFindWordMax = 19;
char FindLine[200];
char FindWord[kFindWordMax * 3 + 1];

// The seven characters that end a word; everything else (tabs, digits, hyphens, other
// punctuation) belongs to it.
bool IsDelimiter(char c) { return IsWordDelimiter(c); }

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
  auto* dialog = new TDialog1(window, "DIALOG_1");
  dialog->OfferFor(window->SelText, window->Editor);
  return dialog;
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

  GetApplication()->ExecDialog(new TDialog1(this, "DIALOG_1"));
  // A chosen word always comes with Replace; an empty SwapWord never deletes the marked text
  // (as when the dialog could not be shown and Replace still holds an earlier run's value).
  if (Replace != 0 && SwapWord[0] != '\0') {
    char inserted[kSwapSize];
    KeepCapitals(SelText, SwapWord, inserted, sizeof inserted);
    ReplaceSelection(Editor, inserted);
  }
}

void TTestWindow::CMFindWdToSub() {
  const int numLines = Editor->GetNumLines();
  bool offered = false;  // some word was in a category
  std::vector<char> longLine;
  for (int n = 0; n < numLines; ++n) {
    const char* line = ReadLine(Editor, n, longLine);
    int len = static_cast<int>(std::strlen(line));
    const int lineStart = Editor->GetLineIndex(n);

    // wordLen counts the word's bytes even past what FindWord holds, wordChars its editor
    // characters: a longer word is passed over whole, never looked up by a part of it. chars
    // counts the editor characters of the line before position k, so that a word's place in
    // the editor is known without reading the line again.
    int wordLen = 0;
    int wordChars = 0;
    int chars = 0;
    bool inWord = false;
    FindWord[0] = '\0';
    for (int k = 0; k <= len; ++k) {
      const char c = line[k];
      // A lead byte starts a character; one beyond the Basic Multilingual Plane counts two.
      const unsigned char b = static_cast<unsigned char>(c);
      const int units = (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
      const int before = chars;
      chars += units;
      if (!IsDelimiter(c)) {
        if (wordLen < static_cast<int>(sizeof FindWord) - 1) FindWord[wordLen] = c;
        ++wordLen;
        wordChars += units;
        inWord = true;
        continue;
      }
      if (!inWord) continue;
      inWord = false;

      if (wordChars <= kFindWordMax) {
        FindWord[wordLen] = '\0';
        // The word is looked up as the line holds it (the characters the editor would give
        // for its place); the editor selects it only when a dialog offers it, so a word of no
        // category costs the editor nothing.
        CopyText(SelText, sizeof SelText, FindWord);
        // A failed lookup would fail the same way for every further word: the scan ends.
        if (!GetMatchingCats()) {
          Editor->SetSelection(0, 0);
          return;
        }
        offered = offered || CatArray[0][0] != '\0';
        if (CatArray[0][0] != '\0') {
          const int to = lineStart + before;
          Editor->SetSelection(to - wordChars, to);
        }
        if (CatArray[0][0] != '\0' &&
            GetApplication()->ExecDialog(OfferDialog(this)) != IDCANCEL) {
          if (Replace != 0 && SwapWord[0] != '\0') {
            char inserted[kSwapSize];
            KeepCapitals(SelText, SwapWord, inserted, sizeof inserted);
            ReplaceSelection(Editor, inserted);
            // Go on behind the inserted word, in the changed line.
            k += static_cast<int>(std::strlen(inserted)) - wordLen;
            line = ReadLine(Editor, n, longLine);
            len = static_cast<int>(std::strlen(line));
            chars = EditorLength(line, std::min(k + 1, len));
          }
          if (MessageBox(this, "Continue Search?", "", MB_YESNO) == IDNO) {
            Editor->SetSelection(0, 0);
            return;
          }
        }
      }
      FindWord[0] = '\0';
      wordLen = 0;
      wordChars = 0;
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

void TTestWindow::CMRepByCat() {
  HMENU menu = GetMenu(this);
  const unsigned state = GetMenuState(menu, CM_REPBYCAT, MF_BYCOMMAND);
  if (state == 0) {
    CheckMenuItem(menu, CM_REPBYCAT, MF_BYCOMMAND | MF_CHECKED);
    ReplaceByCat = 1;
  } else if (state == MF_CHECKED) {
    CheckMenuItem(menu, CM_REPBYCAT, MF_BYCOMMAND | MF_UNCHECKED);
    ReplaceByCat = 0;
  }
}
