// A category file: the input is F.CAT, named by the index, read for its display name and for
// its words, by its base name and by the display name it holds. The name and the words must be
// the reference reader's: the bytes before the first bar within 39 bytes, each word the bytes
// of its field within 32, all of it UTF-8 (a file that is not is read as Windows-1252).
#include <cstdint>
#include <cstring>
#include <string>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"
#include "fuzz/FuzzCommon.h"
#include "fuzz/Reference.h"

namespace {

// The parser itself: the display name and every complete word (past the 23 a list holds), each
// as the reference splits it, and the end of the words where the reference's is.
void CheckParser(const std::string& seen) {
  catread::Source in;
  fuzzcats::Require(fuzzcats::Open(in, "F.CAT", catread::Kind::CategoryFile), "the file opens");
  catread::CategoryFileParser parser(in);
  char field[64];
  int n = 0;
  parser.DisplayName(field, sizeof field, n);
  const std::string name =
      ref::BeforeNul(seen.substr(0, seen.find_first_of(std::string("|\xFF", 2))));
  fuzzcats::Require(std::string(field, static_cast<size_t>(n)) == name.substr(0, sizeof field),
                    "display name as parsed");
  fuzzcats::RequireParsed<64>(
      ref::Words(seen),
      [&](char* out, int room, int& kept) { return parser.NextWord(out, room, kept); },
      "the words as parsed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzzcats::WriteFile("CATEGORY.NDX", std::string("F|"));
  fuzzcats::WriteFile("F.CAT", input);
  const std::string seen = ref::Seen(input, ref::kCatFileMost, true);
  CheckParser(seen);

  LoadAllCats();
  fuzzcats::CheckCatArray();
  const std::string display = ref::DisplayName(seen);
  fuzzcats::Require(display == CatArray[0], "display name");
  fuzzcats::Require(ref::ValidUtf8(CatArray[0]), "display name is UTF-8");
  fuzzcats::RequireMessage("");

  WordList words;
  std::memset(words, 0x55, sizeof words);
  char name[kSwapSize] = "F";
  GetWordsFromCat(name, words, Directory);
  fuzzcats::CheckWords(words);
  fuzzcats::Require(std::strcmp(name, "F") == 0, "short name of F");
  const std::vector<std::string> slots = ref::WordSlots(seen);
  fuzzcats::RequireSlots(words, slots);
  for (const std::string& w : slots) fuzzcats::Require(ref::ValidUtf8(w), "word is UTF-8");
  fuzzcats::RequireMessage("");

  // The display name as Merge passes it: a row of CatArray, rewritten in place, and then given
  // again. It leads to F.CAT, to another file of the directory, or to no file. The row keeps
  // the base name, or a longer start of the name that shortens to it (one that finds the same
  // file when it is given again).
  const std::string shortName = ref::ShortName(display);
  const std::string* bytes = nullptr;
  if (!ref::Unsafe(shortName)) {
    if (ref::SameIgnoringCase(shortName + ".CAT", "F.CAT")) bytes = &input;
    for (const auto& [file, content] : fuzzcats::FixedFiles())
      if (ref::SameIgnoringCase(shortName + ".CAT", file)) bytes = &content;
  }
  for (int pass = 0; pass < 2; ++pass) {
    testhooks::ClearMessageBoxes();
    std::memset(words, 0x55, sizeof words);
    GetWordsFromCat(CatArray[0], words, Directory);
    fuzzcats::CheckWords(words);
    const std::string left = CatArray[0];
    fuzzcats::Require(
        left.compare(0, shortName.size(), shortName) == 0 && ref::ShortName(left) == shortName,
        "short name");
    if (bytes == nullptr) {
      fuzzcats::RequireSlots(words, {});
      fuzzcats::RequireMessage("Could not open " + shortName, false);
    } else {
      fuzzcats::RequireSlots(words, ref::WordSlots(ref::Seen(*bytes, ref::kCatFileMost, true)));
      fuzzcats::RequireMessage("");
    }
  }
  return 0;
}
