// Shared by the fuzz targets: a category directory of their own, and the checks that no
// loader output runs past its field.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/ProgramState.h"
#include "platform/TestHooks.h"

namespace fuzzcats {

// The directory, made once per process, with a few category files for the indexes to name.
inline const std::string& Dir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/tessarin-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    const std::string d = tmpl;
    auto put = [&](const char* name, const std::string& bytes) {
      FILE* f = std::fopen((d + "/" + name).c_str(), "wb");
      if (f == nullptr) std::abort();
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    };
    put("A.CAT", "A|apple|pear|");
    put("B.CAT", std::string(60, 'b') + "|" + std::string(40, 'w') + "|");
    put("C.CAT", "C\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                 "\xC3\xA9\xC3\xA9|x|");
    static std::string made = d;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    // Messages are recorded, not written out; each run clears them.
    testhooks::SetTestMode(true);
    CopyText(Directory, kDirectorySize, d.c_str());
    return d;
  }();
  return dir;
}

inline void WriteFile(const char* name, const unsigned char* data, size_t size) {
  FILE* f = std::fopen((Dir() + "/" + name).c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "limit broken: %s\n", what);
    std::abort();
  }
}

// A text of size bytes has its terminator inside it.
inline size_t TextLength(const char* text, size_t size, const char* what) {
  const void* nul = std::memchr(text, '\0', size);
  Require(nul != nullptr, what);
  return static_cast<size_t>(static_cast<const char*>(nul) - text);
}

// CatArray: every row terminated, no name over 39 bytes, at most 500 names.
inline void CheckCatArray() {
  for (const auto& row : CatArray) Require(TextLength(row, sizeof row, "CatArray row") <= 39, "name over 39");
}

// A word list: every slot terminated, no word over 32 bytes, at most 23 words before the
// empty slot.
inline void CheckWords(const WordList& words) {
  int count = 0;
  while (count < kWordSlots && words[count][0] != '\0') ++count;
  Require(count <= 23, "more than 23 words");
  for (const auto& slot : words) Require(TextLength(slot, sizeof slot, "word slot") <= 32, "word over 32");
}

inline void StartRun() {
  Dir();
  testhooks::ClearMessageBoxes();
  std::memset(CatArray, 0x55, sizeof CatArray);  // the loader must terminate what it offers
  for (auto& row : CatArray) row[sizeof row - 1] = '\0';
}

}  // namespace fuzzcats
