// CATEGORY.NDX: the input is the index; the directory holds a few category files. The list
// loaded must be the one the reference reader finds: the display names of the files the
// entries name, in order, up to the first entry that cannot be opened (with its message).
#include <cstdint>
#include <cstring>
#include <string>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"
#include "fuzz/FuzzCommon.h"
#include "fuzz/Reference.h"

namespace {

// The display names LoadAllCats must offer and the message it must show.
void Expect(const std::string& input, std::vector<std::string>& names, std::string& message) {
  const size_t dirLen = fuzzcats::Dir().size();
  const std::vector<std::string> entries =
      ref::IndexEntries(ref::Seen(input, ref::kIndexMost, false));
  for (size_t k = 0; k < entries.size() && k < 500; ++k) {
    const std::string& entry = entries[k];
    const std::string* bytes = nullptr;
    if (entry.size() <= 127 && dirLen + 1 + entry.size() + 4 <= 131 && !ref::Unsafe(entry))
      for (const auto& [name, content] : fuzzcats::FixedFiles())
        if (ref::SameIgnoringCase(name, entry + ".CAT")) bytes = &content;
    if (bytes == nullptr) {
      message = "Couldn't Open Category File!";
      return;
    }
    names.push_back(ref::DisplayName(ref::Seen(*bytes, ref::kCatFileMost, true)));
  }
}

// The parser itself, over the whole index (past the 500 entries the list holds): each entry as
// the reference splits it, and the end where the reference's is.
void CheckParser(const std::string& input) {
  catread::Source in;
  fuzzcats::Require(fuzzcats::Open(in, "CATEGORY.NDX", catread::Kind::CategoryIndex),
                    "the index opens");
  catread::IndexParser parser(in);
  fuzzcats::RequireParsed<kIndexEntryMax + 1>(
      ref::IndexEntries(ref::Seen(input, ref::kIndexMost, false)),
      [&](char* out, int room, int& kept) { return parser.Next(out, room, kept); },
      "the index entries as parsed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzzcats::WriteFile("CATEGORY.NDX", input);
  CheckParser(input);
  LoadAllCats();
  fuzzcats::CheckCatArray();

  std::vector<std::string> names;
  std::string message;
  Expect(input, names, message);
  // An empty display name hides the rest: compare the rows themselves.
  for (size_t k = 0; k < names.size(); ++k)
    fuzzcats::Require(names[k] == CatArray[k], "display name");
  if (names.size() < static_cast<size_t>(kCatCount))
    fuzzcats::Require(CatArray[names.size()][0] == '\0', "row after the list");
  fuzzcats::RequireMessage(message);
  return 0;
}
