// WORD.NDX: the input is the word index; it is looked up for a few words, among them the
// input's own first key so that entries match.
#include <cstdint>
#include <cstring>
#include <string>

#include "categories/Loaders.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  fuzzcats::WriteFile("WORD.NDX", data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  char own[kSwapSize];
  CopyText(own, sizeof own, input.substr(0, input.find('@')).c_str());
  for (const char* word : {static_cast<const char*>(own), "", "pear", "A"}) {
    std::memset(CatArray, 0x55, sizeof CatArray);
    for (auto& row : CatArray) row[sizeof row - 1] = '\0';
    LoadMatchingCats(word);
    fuzzcats::CheckCatArray();
  }
  return 0;
}
