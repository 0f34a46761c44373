// The editor's context menu on a word and the marks of Show Category Words.
//
// A word is bounded as Find Word to Substitute bounds it (IsWordDelimiter) within its line.
// The menu offers the categories that hold the word, or for an inflected word its base form,
// their words in the word's form (categories/WordCategories.h); a chosen word is put in place
// of the word, its capitals kept, and an "a" or "an" before it changed to suit it, as one undo
// step. The marks are the words that the menu would offer a category.
#include "substitute/InPlace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "categories/WordCategories.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Paths.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
#include "substitute/Articles.h"
#include "substitute/MenuSwitch.h"
#include "substitute/WordRules.h"
#include "window/TestWindow.h"

namespace {

const char kNoCategory[] = "Word not found in any category";
const char kCategoriesItem[] = "Categories\xE2\x80\xA6";

// The byte offset in a UTF-8 line of the editor offset units (UTF-16 units).
int ByteOffset(const char* line, int len, int units) {
  int i = 0;
  int u = 0;
  while (i < len && u < units) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    u += c >= 0xF0 ? 2 : 1;
    ++i;
    while (i < len && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// A word of the text and where it stands in the editor.
struct TextWord {
  std::string text;
  int from = 0;
  int to = 0;
};

// The word holding the character at pos or, at the caret, the word just before the caret.
bool WordAt(TEdit* editor, int pos, bool atCaret, TextWord& word) {
  if (pos < 0) return false;
  const int n = editor->GetLineFromPos(pos);
  const int lineStart = editor->GetLineIndex(n);
  if (lineStart < 0 || pos < lineStart) return false;
  std::vector<char> buf(static_cast<size_t>(editor->GetLineLength(n)) * 3 + 1, '\0');
  editor->GetLine(buf.data(), static_cast<int>(buf.size()), n);
  const char* line = buf.data();
  const int len = static_cast<int>(std::strlen(line));
  int k = ByteOffset(line, len, pos - lineStart);
  if (IsWordDelimiter(line[k])) {
    if (!atCaret || k == 0 || IsWordDelimiter(line[k - 1])) return false;
    --k;
  }
  int from = k;
  while (from > 0 && !IsWordDelimiter(line[from - 1])) --from;
  int to = k;
  while (to < len && !IsWordDelimiter(line[to])) ++to;
  word.text.assign(line + from, static_cast<size_t>(to - from));
  word.from = lineStart + EditorLength(line, from);
  word.to = lineStart + EditorLength(line, to);
  return true;
}

// Whether the editor still holds the word where it stood.
bool StillThere(TEdit* editor, const TextWord& word) {
  std::string buf(word.text.size() + 8, '\0');
  editor->GetSubText(buf.data(), word.from, word.to, static_cast<int>(buf.size()));
  return word.text == buf.c_str();
}

// The article before a word: "a" or "an" (any capitals) with one blank between, on the
// word's line, the article a word of its own (at the line's start or behind a character that
// is not a letter). [from, to) in editor positions.
struct Article {
  std::string text;
  int from = 0;
  int to = 0;
};

bool ArticleBefore(TEdit* editor, const TextWord& word, Article& article) {
  const int n = editor->GetLineFromPos(word.from);
  const int lineStart = editor->GetLineIndex(n);
  const int col = word.from - lineStart;  // editor characters before the word
  if (col < 2) return false;
  std::string before(static_cast<size_t>(col) * 3 + 1, '\0');
  editor->GetSubText(before.data(), lineStart, word.from, static_cast<int>(before.size()));
  before.resize(std::strlen(before.c_str()));
  if (before.empty() || before.back() != ' ') return false;
  before.pop_back();
  size_t at = before.size();
  while (at > 0 && std::isalpha(static_cast<unsigned char>(before[at - 1])) != 0) --at;
  const std::string text = before.substr(at);
  if (text.empty() || ArticleFor(text, "x").empty()) return false;
  // A letter beyond ASCII before it makes it the end of a longer word.
  if (at > 0 && (static_cast<unsigned char>(before[at - 1]) & 0x80) != 0) return false;
  article.text = text;
  article.to = word.from - 1;
  article.from = article.to - static_cast<int>(text.size());
  return true;
}

}  // namespace

// ---- The context menu ----

void TTestWindow::FillWordMenu(int pos, bool atCaret, TContextMenu& menu) {
  TextWord word;
  if (!WordAt(Editor, pos, atCaret, word)) return;

  // The word as SelText holds it, which "Categories..." looks up.
  char held[kSelTextSize];
  CopyText(held, sizeof held, word.text.c_str());
  held[CharacterCut(held, kSelTextChars)] = '\0';
  std::vector<wordcats::Offer> offers;
  if (!wordcats::OffersFor(Directory, held, offers)) {
    // As the lookup tells it: the word index cannot be read, and nothing is offered.
    char path[kDirectorySize + 16];
    std::snprintf(path, sizeof path, "%.*s\\WORD.NDX",
                  static_cast<int>(strnlen(Directory, kDirectorySize - 1)), Directory);
    char msg[200];
    std::snprintf(msg, sizeof msg, "Couldn't Open File.  %s", OpenErrorText(errno));
    MessageBox(nullptr, msg, path, MB_OK | MB_ICONEXCLAMATION);
  }

  for (const wordcats::Offer& offer : offers) {
    const int popup = menu.AddPopup(offer.name.c_str());
    for (const std::string& w : offer.words) {
      // Shown as it will stand in the text.
      char inserted[kSwapSize];
      KeepCapitals(word.text.c_str(), w.c_str(), inserted, sizeof inserted);
      menu.AddItem(popup, inserted, [this, word, text = std::string(inserted)] {
        if (!StillThere(Editor, word)) return;
        Article article;
        const bool hasArticle = ArticleBefore(Editor, word, article);
        const std::string suits = hasArticle ? ArticleFor(article.text, text) : std::string();
        TEdit::EditGroup group(Editor);
        Editor->SetSelection(word.from, word.to);
        Editor->DeleteSelection();
        Editor->Insert(text.c_str());
        // The article, in the same step, to suit the new word.
        if (hasArticle && suits != article.text) {
          const int caret = word.from + EditorLength(text.c_str(), static_cast<int>(text.size()));
          Editor->SetSelection(article.from, article.to);
          Editor->DeleteSelection();
          Editor->Insert(suits.c_str());
          const int shift = static_cast<int>(suits.size()) - static_cast<int>(article.text.size());
          Editor->SetSelection(caret + shift, caret + shift);
        }
      });
    }
  }
  if (offers.empty()) menu.AddDisabledItem(kNoCategory);
  menu.AddItem(-1, kCategoriesItem, [this, word] {
    if (!StillThere(Editor, word)) return;
    Editor->SetSelection(word.from, word.to);
    CMSubHiWd();
  });
}

// ---- Show Category Words ----

void TTestWindow::CMShowCatWords() {
  ToggleMenuSwitch(GetMenu(this), CM_SHOWCATWORDS, ShowCatWords);
  if (ShowCatWords != 0 && !CatWordMarks) CatWordMarks = std::make_unique<TCategoryWordMarks>();
  Editor->SetWordMarker(ShowCatWords != 0 ? CatWordMarks.get() : nullptr);
}

void TTestWindow::RefreshCategoryWordMarks() {
  if (ShowCatWords != 0) Editor->RefreshMarks();
}

bool TCategoryWordMarks::BeginMarking() {
  char path[kDirectorySize + 16];
  std::snprintf(path, sizeof path, "%.*s\\WORD.NDX",
                static_cast<int>(strnlen(Directory, kDirectorySize - 1)), Directory);
  // Mapped afresh each time: a copy of the directory saved in the user's data home since the
  // last look takes the place of the shipped one, for the loaders and so for the marks.
  const std::string mapped = MapPath(path);
  struct stat st {};
  const bool exists = ::stat(mapped.c_str(), &st) == 0;
  // The forms table beside it, as WORD.NDX is known: a table renamed over it within the same
  // clock tick has the old one's size and time, but it is another file.
  char formsPath[kDirectorySize + 16];
  std::snprintf(formsPath, sizeof formsPath, "%.*s\\FORMS.TXT",
                static_cast<int>(strnlen(Directory, kDirectorySize - 1)), Directory);
  struct stat fst {};
  const bool formsExist = ::stat(MapPath(formsPath).c_str(), &fst) == 0;
  const off_t formsSize = formsExist ? fst.st_size : -1;
  const bool formsSame = formsSize == formsSize_ &&
                         (!formsExist || (fst.st_dev == formsDev_ && fst.st_ino == formsIno_ &&
                                          fst.st_mtim.tv_sec == formsTime_.tv_sec &&
                                          fst.st_mtim.tv_nsec == formsTime_.tv_nsec));
  if (known_ && formsSame &&
      (exists
           ? mapped == mapped_ && st.st_dev == dev_ && st.st_ino == ino_ && st.st_size == size_ &&
                 st.st_mtim.tv_sec == mtime_.tv_sec && st.st_mtim.tv_nsec == mtime_.tv_nsec
           : mapped_.empty()))
    return false;
  known_ = true;
  formsSize_ = formsSize;
  formsTime_ = formsExist ? fst.st_mtim : timespec{};
  formsDev_ = formsExist ? fst.st_dev : 0;
  formsIno_ = formsExist ? fst.st_ino : 0;
  words_.Clear();
  mapped_.clear();
  if (!exists) return true;
  mapped_ = mapped;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  size_ = st.st_size;
  mtime_ = st.st_mtim;
  Build(path);
  return true;
}

void TCategoryWordMarks::Build(const char* /*programPath*/) { words_.Build(Directory); }

bool TCategoryWordMarks::Offers(const char* word, int len) const { return words_.Has(word, len); }

void TCategoryWordMarks::MarkLine(const char* line, int len,
                                  std::vector<std::pair<int, int>>& ranges) {
  if (words_.Empty()) return;
  int i = 0;
  while (i < len) {
    while (i < len && IsWordDelimiter(line[i])) ++i;
    const int from = i;
    while (i < len && !IsWordDelimiter(line[i])) ++i;
    if (i > from && Offers(line + from, i - from)) ranges.emplace_back(from, i);
  }
}
