// tessarin-cats check and the editor's loaders must see the same directory: the input holds
// the files of a category directory (CATEGORY.NDX, A.CAT, B.CAT, C.CAT and WORD.NDX, in that
// order, parted by "##"), and what the tool's scans report of them must be what the loaders
// load: the same categories, words and matches, and a failure where the loader shows one.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "categories/Loaders.h"
#include "cats/CategoryScan.h"
#include "fuzz/FuzzCommon.h"
#include "platform/core/Paths.h"

namespace {

using fuzzcats::Require;

std::vector<std::string> Parts(const std::string& input) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (parts.size() < 4) {
    const size_t sep = input.find("##", pos);
    if (sep == std::string::npos) break;
    parts.push_back(input.substr(pos, sep - pos));
    pos = sep + 2;
  }
  parts.push_back(input.substr(pos));
  return parts;
}

void RequireMessage(const std::string& text) {
  const auto& boxes = testhooks::MessageBoxes();
  if (text.empty()) {
    Require(boxes.empty(), "no message");
    return;
  }
  Require(boxes.size() == 1 && boxes[0].text == text, "the message the scan foresees");
}

// The list the editor loads, from the tool's scans: the categories in index order, up to the
// first entry whose file cannot be opened.
void ExpectList(std::vector<std::string>& names, std::string& message) {
  const cats::IndexScan index = cats::ScanIndex(cats::ProgramPath("CATEGORY.NDX"));
  if (index.err != 0) {
    message = index.err == ENOENT
                  ? "Couldn't Open Category Index!"
                  : std::string("Couldn't Open Category Index! (") + OpenErrorText(index.err) + ")";
    return;
  }
  for (const cats::Text& entry : index.entries) {
    const std::string path = cats::ProgramPath(entry.stored + ".CAT");
    int err = ENOENT;
    if (entry.length <= kIndexEntryMax && path.size() <= static_cast<size_t>(kCatPathMax) &&
        !IsUnsafeFileName(entry.stored.c_str())) {
      const cats::CatScan scan = cats::ScanCategory(path);
      if (scan.err == 0) {
        names.push_back(scan.displayName.stored);
        continue;
      }
      err = scan.err;
    }
    message = err == ENOENT
                  ? "Couldn't Open Category File!"
                  : std::string("Couldn't Open Category File! (") + OpenErrorText(err) + ")";
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  const std::vector<std::string> parts =
      Parts(std::string(reinterpret_cast<const char*>(data), size));
  const char* names[] = {"CATEGORY.NDX", "A.CAT", "B.CAT", "C.CAT", "WORD.NDX"};
  for (size_t i = 0; i < 5; ++i) {
    if (i < parts.size()) fuzzcats::WriteFile(names[i], parts[i]);
    else if (i == 0) fuzzcats::WriteFile(names[i], std::string("A|B|C|"));
    else if (i == 4) std::remove((fuzzcats::Dir() + "/" + names[i]).c_str());
    else fuzzcats::WriteFile(names[i], fuzzcats::FixedFiles()[i - 1].second);
  }

  // The category list.
  LoadAllCats();
  fuzzcats::CheckCatArray();
  std::vector<std::string> list;
  std::string message;
  ExpectList(list, message);
  for (size_t k = 0; k < list.size(); ++k) Require(list[k] == CatArray[k], "category name");
  if (list.size() < static_cast<size_t>(kCatCount))
    Require(CatArray[list.size()][0] == '\0', "row after the list");
  RequireMessage(message);

  // The words of each category file.
  for (const char* base : {"A", "B", "C"}) {
    testhooks::ClearMessageBoxes();
    char name[kSwapSize];
    std::strcpy(name, base);
    WordList words;
    GetWordsFromCat(name, words, Directory);
    const cats::CatScan scan = cats::ScanCategory(cats::ProgramPath(std::string(base) + ".CAT"));
    Require(scan.err == 0, "category file readable");
    size_t k = 0;
    for (; k < scan.words.size(); ++k) Require(scan.words[k].stored == words[k], "word");
    Require(words[k][0] == '\0', "end of the words");
    RequireMessage("");
  }

  // The matches of a few words, the index's own first key among them.
  std::vector<cats::WordEntry> entries;
  bool endsAtFF = false;
  const int err = cats::ScanWordIndex(cats::ProgramPath("WORD.NDX"), endsAtFF,
                                      [&](const cats::WordEntry& e) { entries.push_back(e); });
  std::map<std::string, cats::CatScan> scans;  // the files are the same for every word
  const std::string own = entries.empty() ? "x" : entries[0].key.stored;
  for (const std::string& given : {own, std::string(), std::string("pear"), std::string("a")}) {
    // The word as the lookup holds it (SelText's 79 bytes).
    char held[kSwapSize];
    CopyText(held, sizeof held, given.c_str());
    const std::string word = held;
    testhooks::ClearMessageBoxes();
    std::strcpy(CatArray[0], "stale");
    CatArray[1][0] = '\0';
    LoadMatchingCats(word.c_str());
    fuzzcats::CheckCatArray();
    std::vector<std::string> matches;
    std::string text;
    if (err != 0) {
      // A word index that cannot be read offers no category.
      text = std::string("Couldn't Open File.  ") + OpenErrorText(err);
    } else {
      for (const cats::WordEntry& e : entries) {
        if (matches.size() == static_cast<size_t>(kCatCount)) break;
        if (!KeyMatches(e.key.stored.c_str(), word.c_str())) continue;
        int fileErr = ENOENT;
        if (!IsUnsafeFileName(e.file.stored.c_str())) {
          auto known = scans.find(e.file.stored);
          if (known == scans.end())
            known =
                scans.emplace(e.file.stored, cats::ScanCategory(cats::ProgramPath(e.file.stored)))
                    .first;
          const cats::CatScan& scan = known->second;
          if (scan.err == 0) {
            matches.push_back(scan.displayName.stored);
            continue;
          }
          fileErr = scan.err;
        }
        text = std::string("Couldn't Open File. ") + OpenErrorText(fileErr);
        break;
      }
    }
    for (size_t k = 0; k < matches.size(); ++k) Require(matches[k] == CatArray[k], "match");
    if (matches.size() < static_cast<size_t>(kCatCount))
      Require(CatArray[matches.size()][0] == '\0', "row after the matches");
    RequireMessage(text);
  }
  return 0;
}
