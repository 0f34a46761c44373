/*
 * Answers which categories hold a word, checking what WORD.NDX lists against the words of the
 * category files themselves. One path serves a single lookup: it reads the index entries for the
 * word and its base words, opens the files they name and returns the categories as offers,
 * inflected forms only when the word itself gives none. The other, for many words, reads the whole
 * index and its files once into sets, which are then asked without touching the disk. Those sets
 * show the directory as it was at the last Build.
 */
#include "categories/WordCategories.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"

namespace wordcats {

namespace {

using catread::Source;

// Never looks past kDirectorySize - 1 bytes, so the path buffers sized from kDirectorySize hold
// any directory with its suffix.
int DirLength(const char* dir) { return static_cast<int>(strnlen(dir, kDirectorySize - 1)); }

// A category file that the word index names, read as the lists read its display name and as
// GetWordsFromCat reads its words.
struct CategoryFile {
  // Stays false for an unsafe name or a file that cannot be opened; a file that opens but has no
  // words still sets it.
  bool read = false;
  std::string name;
  std::vector<std::string> words;
};

CategoryFile ReadCategory(const char* directory, const char* file) {
  CategoryFile out;
  if (IsUnsafeFileName(file)) return out;
  char path[kDirectorySize + kMatchFileMax + 8];
  std::snprintf(path, sizeof path, "%.*s\\%s", DirLength(directory), directory, file);
  Source in;
  if (!in.Open(path, catread::Kind::CategoryFile)) return out;
  out.read = true;
  catread::CategoryFileParser parser(in);
  char buf[kCatNameSize];
  int kept = 0;
  // The parser goes forward through the file, so the name must be taken before the words. Each
  // read may fill one byte more than its limit (40 against 39 here, 33 against 32 for a word), and
  // Utf8Keep then cuts it.
  parser.DisplayName(buf, kCatNameSize, kept);
  out.name.assign(buf, static_cast<size_t>(Utf8Keep(buf, kept, kDisplayNameMax)));
  for (int s = 0; s < kWordsPerCat; ++s) {
    if (!parser.NextWord(buf, kWordSize, kept)) break;
    const int keep = Utf8Keep(buf, kept, kWordMax);
    // For example, "Pets|cat||dog|" gives only "cat".
    if (keep == 0) break;  // an empty word ends the list
    out.words.emplace_back(buf, static_cast<size_t>(keep));
  }
  return out;
}

// A category without a display name holds nothing, whatever its words, so it is never offered.
bool Holds(const CategoryFile& cat, std::string_view word) {
  if (!cat.read || cat.name.empty()) return false;
  for (const std::string& w : cat.words)
    if (SameWord(w, word)) return true;
  return false;
}

// The entries of a word index in its order: a folded key and a file name each.
struct Entry {
  // Folded when read, so that callers compare it with == to other folded words.
  std::string key;
  std::string file;
};

// Reads the word index of directory, keeping the entries whose key keep() accepts. False,
// errno set, when it cannot be opened.
template <typename Keep>
bool ReadEntries(const char* directory, Keep keep, std::vector<Entry>& out) {
  char path[kDirectorySize + 16];
  std::snprintf(path, sizeof path, "%.*s\\WORD.NDX", DirLength(directory), directory);
  Source in;
  if (!in.Open(path, catread::Kind::WordIndex)) return false;
  catread::WordIndexParser entries(in);
  for (;;) {
    char key[kWordKeyMax + 2];
    int keyLen = 0;
    if (!entries.NextKey(key, kWordKeyMax + 1, keyLen)) break;
    keyLen = Utf8Keep(key, keyLen, kWordKeyMax);
    const std::string folded = forms::Folded(std::string_view(key, static_cast<size_t>(keyLen)));
    // The file name of an entry that is not kept is passed over.
    if (!keep(folded)) continue;
    char file[kMatchFileMax + 2];
    int fileLen = 0;
    entries.FileName(file, kMatchFileMax + 1, fileLen);
    fileLen = Utf8Keep(file, fileLen, kMatchFileMax);
    out.push_back({folded, std::string(file, static_cast<size_t>(fileLen))});
  }
  return true;
}

}  // namespace

// Lengths are compared first and only A to Z are folded: "Cat" equals "cAT", while bytes beyond
// ASCII must be identical.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool CategoryHolds(const char* directory, const char* file, std::string_view word) {
  return Holds(ReadCategory(directory, file), word);
}

bool OffersFor(const char* directory, std::string_view word, std::vector<Offer>& out) {
  out.clear();
  const std::string folded = forms::Folded(word);
  // An empty word succeeds with no offers, and the index is not opened.
  if (folded.empty()) return true;
  forms::FormsTable table;
  table.Load(directory);
  const std::vector<forms::BaseOf> bases = forms::BasesOf(table, folded);

  std::vector<Entry> entries;
  const bool opened = ReadEntries(
      directory,
      [&](const std::string& key) {
        if (key == folded) return true;
        for (const forms::BaseOf& b : bases)
          if (key == b.base) return true;
        return false;
      },
      entries);
  if (!opened) return false;

  // The word itself first; its forms only when no category holds it.
  std::vector<std::string> files;
  for (const Entry& e : entries) {
    if (e.key != folded || static_cast<int>(out.size()) >= kCatCount) continue;
    if (std::find(files.begin(), files.end(), e.file) != files.end()) continue;
    // Noted before the file is read: each entry of this pass asks for the same word, so a second
    // read could not change the answer.
    files.push_back(e.file);
    CategoryFile cat = ReadCategory(directory, e.file.c_str());
    if (Holds(cat, folded)) out.push_back({std::move(cat.name), std::move(cat.words)});
  }
  if (!out.empty()) return true;
  files.clear();
  for (const Entry& e : entries) {
    if (e.key == folded || static_cast<int>(out.size()) >= kCatCount) continue;
    if (std::find(files.begin(), files.end(), e.file) != files.end()) continue;
    const forms::BaseOf* base = nullptr;
    for (const forms::BaseOf& b : bases)
      if (b.base == e.key) base = &b;
    CategoryFile cat = ReadCategory(directory, e.file.c_str());
    if (base == nullptr || !Holds(cat, base->base)) continue;
    // Noted only once the file holds its base: a file listed under two bases may lack the first
    // and hold the second. After that it is offered no more.
    files.push_back(e.file);
    Offer offer{std::move(cat.name), {}};
    for (const std::string& w : cat.words)
      offer.words.push_back(forms::FormOf(table, forms::Folded(w), base->kinds));
    out.push_back(std::move(offer));
  }
  return true;
}

void WordsWithOffers::Clear() {
  held_.clear();
  tableForms_.clear();
  table_ = forms::FormsTable();
}

// Clears first, so an index that cannot be opened leaves held_ empty and Has answers false for
// every word.
void WordsWithOffers::Build(const char* directory) {
  Clear();
  std::vector<Entry> entries;
  if (!ReadEntries(
          directory, [](const std::string&) { return true; }, entries))
    return;
  // Each file read once; a key is held when a file listed under it holds it.
  std::unordered_map<std::string, CategoryFile> files;
  for (const Entry& e : entries) {
    auto it = files.find(e.file);
    // A file that could not be read is kept too, with read false, so it is tried once however many
    // keys name it.
    if (it == files.end())
      it = files.emplace(e.file, ReadCategory(directory, e.file.c_str())).first;
    if (!held_.contains(e.key) && Holds(it->second, e.key)) held_.insert(e.key);
  }
  table_.Load(directory);
  // The forms of the table whose base is held.
  const std::string& data = table_.Data();
  // held_ must be complete here, since a line counts only when its base is held. In
  // "go\ta:went\tb:gone" the first tab is at 2, so the form runs from 5 up to the tab at 9,
  // "went"; the next starts at 12 and takes the rest, "gone".
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    const std::string_view line(data.data() + start, end - start);
    const size_t tab = line.find('\t');
    if (!line.empty() && line[0] != '#' && tab != std::string_view::npos &&
        held_.contains(std::string(line.substr(0, tab)))) {
      size_t at = tab;
      while (at != std::string_view::npos) {
        const size_t from = at + 3;  // behind "\tk:"
        const size_t to = line.find('\t', at + 1);
        // A field cut short at the end of the line, such as "go\t", would start beyond it, where
        // substr throws.
        if (from <= line.size())
          tableForms_.insert(
              std::string(line.substr(from, to == std::string_view::npos ? to : to - from)));
        at = to;
      }
    }
    start = end + 1;
  }
}

bool WordsWithOffers::Has(const char* word, int len) const {
  // A negative length would become a huge size_t in the cast below.
  if (len <= 0 || held_.empty()) return false;
  const std::string folded = forms::Folded(std::string_view(word, static_cast<size_t>(len)));
  if (held_.contains(folded) || tableForms_.contains(folded)) return true;
  std::vector<forms::BaseOf> rules;
  forms::RuleBasesOf(folded, rules);
  std::string ignored;
  // A form found by rule counts only when its base is held and the table answers Listed::No for
  // that base; otherwise the forms gathered in tableForms_ decide.
  for (const forms::BaseOf& b : rules)
    if (held_.contains(b.base) &&
        table_.FormOf(b.base, "", ignored) == forms::FormsTable::Listed::No)
      return true;
  return false;
}

}  // namespace wordcats
