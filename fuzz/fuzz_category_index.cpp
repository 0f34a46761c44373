// CATEGORY.NDX: the input is the index; the directory holds a few category files.
#include <cstdint>

#include "categories/Loaders.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcats::StartRun();
  fuzzcats::WriteFile("CATEGORY.NDX", data, size);
  LoadAllCats();
  fuzzcats::CheckCatArray();
  return 0;
}
