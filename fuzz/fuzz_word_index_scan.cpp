// The word index fast pass against the exact reader: for any bytes, a lookup with the pass
// finds the entries the exact reader alone finds, and the pass agrees with its bytewise form.
// The words looked up: a few fixed ones and keys of the input itself, so that entries match.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "fuzz/WordIndexScanCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string index(reinterpret_cast<const char*>(data), size);
  std::string words[6] = {"pear", "", "A"};
  // The keys that begin behind the first, the middle and the last bar.
  const size_t bars[] = {index.find('|'), index.find('|', size / 2), index.rfind('|')};
  for (int i = 0; i < 3; ++i)
    if (bars[i] != std::string::npos) words[3 + i] = index.substr(bars[i] + 1, 6).c_str();
  for (const std::string& word : words) {
    std::string why;
    if (!scancheck::Agree(index, word.c_str(), why)) {
      std::fprintf(stderr, "%s (word \"%s\")\n", why.c_str(), word.c_str());
      std::abort();
    }
  }
  return 0;
}
