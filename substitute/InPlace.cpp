// The editor's context menu on a word and the marks of Show Category Words.
//
// A word is bounded as Find Word to Substitute bounds it (IsWordDelimiter) within its line.
// The menu offers what Substitute Highlighted Word with Replace by Category offers for it:
// the categories that GetMatchingCats finds, each once, with their words; a chosen word is put
// in place of the word as one undo step, its capitals kept.
#include "substitute/InPlace.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "categories/CategoryReader.h"
#include "categories/Loaders.h"
#include "platform/core/Paths.h"
#include "platform/Windows.h"
#include "resources/Ids.h"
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

// A word index key as the match compares it: its first four bytes, the letters A to Z as
// lower case, and their number.
std::uint64_t KeyOf(const char* s, int len) {
  std::uint64_t key = 0;
  const int n = std::min(len, 4);
  for (int i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    key |= static_cast<std::uint64_t>(c) << (8 * i);
  }
  return key | static_cast<std::uint64_t>(n) << 32;
}

// What GetMatchingCats finds in a category file that the word index names: whether it opens,
// and whether its display name is not empty.
struct CategoryFileState {
  bool opens = false;
  bool named = false;
};

CategoryFileState StateOf(const char* file, int dirLen) {
  CategoryFileState state;
  if (IsUnsafeFileName(file)) return state;
  char path[200];
  std::snprintf(path, sizeof path, "%.*s\\%s", dirLen, Directory, file);
  catread::Source in;
  if (!in.Open(path, catread::Kind::CategoryFile)) return state;
  state.opens = true;
  // Whether the name has a first byte is all that counts.
  char first = 0;
  int kept = 0;
  catread::ReadDisplayName(in, &first, 1, kept);
  state.named = kept > 0;
  return state;
}

// For each key of the word index, the files of the entries the lookup reaches, in order: the
// lookup stops after 500 matches. The keys and file names are read as the lookup reads them
// (CategoryReader.h): the first four bytes of a key take part, and a file name is cut to its
// limit.
std::unordered_map<std::uint64_t, std::vector<std::string>> ReadKeyFiles(catread::Source& in) {
  std::unordered_map<std::uint64_t, std::vector<std::string>> entries;
  for (;;) {
    char key[4];
    int keyLen = 0;
    if (catread::KeyEndsIndex(catread::ReadKey(in, key, sizeof key, keyLen))) break;
    char file[kMatchFileMax + 1];
    int fileLen = 0;
    catread::ReadFileName(in, file, sizeof file, fileLen);
    std::vector<std::string>& files = entries[KeyOf(key, keyLen)];
    if (static_cast<int>(files.size()) < kCatCount)
      files.emplace_back(file, static_cast<size_t>(FieldCut(file, fileLen, kMatchFileMax)));
  }
  return entries;
}

// What the lookup finds in the category files, each asked once.
class CategoryFileStates {
 public:
  CategoryFileStates() : dirLen_(static_cast<int>(strnlen(Directory, kDirectorySize - 1))) {}

  // Whether a key whose entries name files is offered a category: the file of its first
  // entry opens and has a display name (the category listed first). A later file that does
  // not open ends the lookup, but the categories before it are still offered.
  bool Offered(const std::vector<std::string>& files) { return Of(files.front()).named; }

 private:
  CategoryFileState Of(const std::string& file) {
    auto it = states_.find(file);
    if (it == states_.end()) it = states_.emplace(file, StateOf(file.c_str(), dirLen_)).first;
    return it->second;
  }

  const int dirLen_;
  std::unordered_map<std::string, CategoryFileState> states_;  // by file name
};

}  // namespace

// ---- The context menu ----

void TTestWindow::FillWordMenu(int pos, bool atCaret, TContextMenu& menu) {
  TextWord word;
  if (!WordAt(Editor, pos, atCaret, word)) return;

  CopyText(SelText, sizeof SelText, word.text.c_str());
  SelText[CharacterCut(SelText, kSelTextChars)] = '\0';
  // A failed lookup has told the user why; like Substitute Highlighted Word, it offers nothing.
  std::vector<std::string> cats;
  const bool found = GetMatchingCats();
  for (int i = 0; found && i < kCatCount && CatArray[i][0] != '\0'; ++i)
    if (std::find(cats.begin(), cats.end(), CatArray[i]) == cats.end()) cats.emplace_back(CatArray[i]);

  bool offered = false;
  for (const std::string& cat : cats) {
    char name[kSwapSize];
    CopyText(name, sizeof name, cat.c_str());
    WordList words;
    GetWordsFromCat(name, words, Directory);
    if (words[0][0] == '\0') continue;
    const int popup = menu.AddPopup(cat.c_str());
    for (int s = 0; s < kWordSlots && words[s][0] != '\0'; ++s) {
      // Shown as it will stand in the text.
      char inserted[kSwapSize];
      KeepCapitals(word.text.c_str(), words[s], inserted, sizeof inserted);
      menu.AddItem(popup, inserted, [this, word, text = std::string(inserted)] {
        if (!StillThere(Editor, word)) return;
        TEdit::EditGroup group(Editor);
        Editor->SetSelection(word.from, word.to);
        Editor->DeleteSelection();
        Editor->Insert(text.c_str());
      });
    }
    offered = true;
  }
  if (!offered) menu.AddDisabledItem(kNoCategory);
  menu.AddItem(-1, kCategoriesItem, [this, word] {
    if (!StillThere(Editor, word)) return;
    Editor->SetSelection(word.from, word.to);
    CMSubHiWd();
  });
}

// ---- Show Category Words ----

void TTestWindow::CMShowCatWords() {
  HMENU menu = GetMenu(this);
  const unsigned state = GetMenuState(menu, CM_SHOWCATWORDS, MF_BYCOMMAND);
  if (state == 0) {
    CheckMenuItem(menu, CM_SHOWCATWORDS, MF_BYCOMMAND | MF_CHECKED);
    ShowCatWords = 1;
  } else if (state == MF_CHECKED) {
    CheckMenuItem(menu, CM_SHOWCATWORDS, MF_BYCOMMAND | MF_UNCHECKED);
    ShowCatWords = 0;
  }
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
  if (known_ && (exists ? mapped == mapped_ && st.st_dev == dev_ && st.st_ino == ino_ &&
                              st.st_size == size_ && st.st_mtim.tv_sec == mtime_.tv_sec &&
                              st.st_mtim.tv_nsec == mtime_.tv_nsec
                        : mapped_.empty()))
    return false;
  known_ = true;
  keys_.clear();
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

// Reads WORD.NDX as GetMatchingCats reads it: carriage returns are skipped, a byte 0x1A ends
// the file, a key ends at '@' (the end of the file or a byte 0xFF in a key ends the index), a
// file name at '|', a byte 0xFF or the end of the file, and a byte 0x00 ends the string it
// stands in. A key is offered a category when the file of its first entry opens and has a
// display name (the category listed first).
void TCategoryWordMarks::Build(const char* programPath) {
  // A word index that the lookup cannot open (one too large, say) offers nothing.
  catread::Source in;
  if (!in.Open(programPath, catread::Kind::WordIndex)) return;
  CategoryFileStates states;
  for (const auto& [key, files] : ReadKeyFiles(in))
    if (states.Offered(files)) keys_.insert(key);
}

bool TCategoryWordMarks::Offers(const char* word, int len) const {
  return len > 0 && keys_.count(KeyOf(word, len)) != 0;
}

void TCategoryWordMarks::MarkLine(const char* line, int len,
                                  std::vector<std::pair<int, int>>& ranges) {
  if (keys_.empty()) return;
  int i = 0;
  while (i < len) {
    while (i < len && IsWordDelimiter(line[i])) ++i;
    const int from = i;
    while (i < len && !IsWordDelimiter(line[i])) ++i;
    if (i > from && Offers(line + from, i - from)) ranges.emplace_back(from, i);
  }
}
