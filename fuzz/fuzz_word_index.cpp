// WORD.NDX: the input is the word index; it is looked up for a few words, among them the
// input's own first key so that entries match. The list must be the reference reader's: the
// display names of the files named by the entries whose key matches, in file order, up to the
// first that cannot be opened (with its message).
#include <cstdint>
#include <cstring>
#include <string>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"
#include "fuzz/FuzzCommon.h"
#include "fuzz/Reference.h"

namespace {

void Expect(const std::string& input, const std::string& word, std::vector<std::string>& names,
            std::string& message) {
  const std::vector<ref::WordEntry> entries = ref::WordEntries(ref::Seen(input, 1 << 22, false));
  const bool utf8 = ref::KeysUtf8(entries);
  for (const ref::WordEntry& e : entries) {
    if (names.size() == 500) return;
    if (!ref::Matches(ref::KeyAsRead(e.key, utf8), word)) continue;
    // The file is a name inside the directory: one of the category files, the word index
    // itself, or the directory (an empty name or ".").
    const std::string* bytes = nullptr;
    bool directory = false;
    if (e.file.size() <= 39 && !ref::Unsafe(e.file)) {
      directory = e.file.empty() || e.file == ".";
      for (const auto& [name, content] : fuzzcats::FixedFiles())
        if (ref::SameIgnoringCase(name, e.file)) bytes = &content;
      if (ref::SameIgnoringCase("WORD.NDX", e.file)) bytes = &input;
    }
    if (bytes == nullptr) {
      message = directory ? "Couldn't Open File. Is a directory"
                          : "Couldn't Open File. No such file or directory";
      return;
    }
    names.push_back(ref::DisplayName(ref::Seen(*bytes, ref::kCatFileMost, true)));
  }
}

// The parser itself, over the whole index: each entry's key (decoded in an old index) and file
// name as the reference splits them, and its end where the reference's is.
void CheckParser(const std::string& input) {
  catread::Source in;
  if (!fuzzcats::Open(in, "WORD.NDX", catread::Kind::WordIndex)) return;  // too large
  const std::vector<ref::WordEntry> entries = ref::WordEntries(ref::Seen(input, 1 << 22, false));
  const bool utf8 = ref::KeysUtf8(entries);
  catread::WordIndexParser parser(in);
  constexpr int kRoom = catread::kKeyRoomMax;
  char key[kRoom];
  char file[kRoom];
  int n = 0;
  for (const ref::WordEntry& e : entries) {
    fuzzcats::Require(parser.NextKey(key, kRoom, n), "an entry the reference finds");
    const std::string raw = e.key.substr(0, kRoom);
    const std::string want = utf8 ? raw : ref::CutUtf8(ref::FromWindows1252(raw), kRoom);
    fuzzcats::Require(std::string(key, static_cast<size_t>(n)) == want, "key");
    parser.FileName(file, kRoom, n);
    fuzzcats::Require(std::string(file, static_cast<size_t>(n)) == e.file.substr(0, kRoom),
                      "file name");
  }
  fuzzcats::Require(!parser.NextKey(key, kRoom, n), "the index ends where the reference's does");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  fuzzcats::WriteFile("WORD.NDX", data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckParser(input);
  char own[kSwapSize];
  CopyText(own, sizeof own, input.substr(0, input.find('@')).c_str());
  for (const char* word : {static_cast<const char*>(own), "", "pear", "A"}) {
    testhooks::ClearMessageBoxes();
    std::memset(CatArray, 0x55, sizeof CatArray);
    for (auto& row : CatArray) row[sizeof row - 1] = '\0';
    LoadMatchingCats(word);
    fuzzcats::CheckCatArray();

    std::vector<std::string> names;
    std::string message;
    Expect(input, word, names, message);
    for (size_t k = 0; k < names.size(); ++k) fuzzcats::Require(names[k] == CatArray[k], "match");
    if (names.size() < static_cast<size_t>(kCatCount))
      fuzzcats::Require(CatArray[names.size()][0] == '\0', "row after the matches");
    fuzzcats::RequireMessage(message);
  }
  return 0;
}
