// A category file: the input is F.CAT, named by the index, read for its display name and for
// its words, by its base name and by the display name it holds.
#include <cstdint>
#include <cstring>

#include "categories/Loaders.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  static const unsigned char index[] = "F|";
  fuzzcats::WriteFile("CATEGORY.NDX", index, 2);
  fuzzcats::WriteFile("F.CAT", data, size);
  LoadAllCats();
  fuzzcats::CheckCatArray();

  WordList words;
  std::memset(words, 0x55, sizeof words);
  char name[kSwapSize] = "F";
  GetWordsFromCat(name, words, Directory);
  fuzzcats::CheckWords(words);
  fuzzcats::Require(std::strcmp(name, "F") == 0, "short name of F");

  // The display name as Merge passes it: a row of CatArray, rewritten in place.
  std::memset(words, 0x55, sizeof words);
  GetWordsFromCat(CatArray[0], words, Directory);
  fuzzcats::CheckWords(words);
  fuzzcats::Require(fuzzcats::TextLength(CatArray[0], kCatNameSize, "short name") <= 8, "short name over 8");
  return 0;
}
