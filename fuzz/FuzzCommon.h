// Shared by the fuzz targets: a category directory of their own, kept in memory (/dev/shm
// where the system has it) so that a target runs at the speed of its parsers, and the checks
// that no loader output runs past its field.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "categories/CategoryReader.h"
#include "platform/TestHooks.h"
#include "state/ProgramState.h"

namespace fuzzcats {

// The category files every target's directory holds, by name.
inline const std::vector<std::pair<std::string, std::string>>& FixedFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = {
      {"A.CAT", "A|apple|pear|"},
      {"B.CAT", std::string(60, 'b') + "|" + std::string(40, 'w') + "|"},
      {"C.CAT",
       "C\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9|x|"},
  };
  return files;
}

// The directory, made once per process, with a few category files for the indexes to name.
inline const std::string& Dir() {
  static const std::string dir = [] {
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string tmplText = base + "/tessarin-fuzz-XXXXXX";
    std::vector<char> tmpl(tmplText.begin(), tmplText.end());
    tmpl.push_back('\0');
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    const std::string d = tmpl.data();
    auto put = [&](const char* name, const std::string& bytes) {
      FILE* f = std::fopen((d + "/" + name).c_str(), "wb");
      if (f == nullptr) std::abort();
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    };
    for (const auto& [name, bytes] : FixedFiles()) put(name.c_str(), bytes);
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

inline void WriteFile(const char* name, const std::string& bytes) {
  WriteFile(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Opens a file of the directory for one of the parsers (categories/CategoryFormats.h).
inline bool Open(catread::Source& in, const char* name, catread::Kind kind) {
  struct stat st;
  return in.OpenAsWritten((Dir() + "/" + name).c_str(), kind, st);
}

inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "limit broken: %s\n", what);
    std::abort();
  }
}

// A parser hands on the reference's fields in order, each as far as room bytes keep it, and
// ends behind the last: next(out, room, kept) is one of its calls (Next, NextWord).
template <int Room, typename Next>
void RequireParsed(const std::vector<std::string>& fields, Next next, const char* what) {
  char out[Room];
  int n = 0;
  for (const std::string& f : fields) {
    Require(next(out, Room, n), what);
    Require(std::string(out, static_cast<size_t>(n)) == f.substr(0, Room), what);
  }
  Require(!next(out, Room, n), what);
}

// A text of size bytes has its terminator inside it.
inline size_t TextLength(const char* text, size_t size, const char* what) {
  const void* nul = std::memchr(text, '\0', size);
  Require(nul != nullptr, what);
  return static_cast<size_t>(static_cast<const char*>(nul) - text);
}

// CatArray: every row terminated, no name over 39 bytes, at most 500 names.
inline void CheckCatArray() {
  for (const auto& row : CatArray)
    Require(TextLength(row, sizeof row, "CatArray row") <= 39, "name over 39");
}

// A word list: every slot terminated, no word over 32 bytes, at most 23 words before the
// empty slot.
inline void CheckWords(const WordList& words) {
  int count = 0;
  while (count < kWordSlots && words[count][0] != '\0') ++count;
  Require(count <= 23, "more than 23 words");
  for (const auto& slot : words)
    Require(TextLength(slot, sizeof slot, "word slot") <= 32, "word over 32");
}

// The categories offered: CatArray up to its first empty row.
inline std::vector<std::string> Offered() {
  std::vector<std::string> out;
  for (const auto& row : CatArray) {
    if (row[0] == '\0') break;
    out.emplace_back(row);
  }
  return out;
}

// A word list's slots hold the reference's slots, and the slot after them is empty.
inline void RequireSlots(const WordList& words, const std::vector<std::string>& slots) {
  for (size_t i = 0; i < slots.size(); ++i) Require(slots[i] == words[i], "word slot content");
  if (slots.size() < kWordSlots) Require(words[slots.size()][0] == '\0', "slot after the words");
}

// The one message a loader showed, or none: its text, and a caption in the directory.
inline void RequireMessage(const std::string& text, bool captionIsPath = true) {
  const auto& boxes = testhooks::MessageBoxes();
  if (text.empty()) {
    Require(boxes.empty(), "no message");
    return;
  }
  Require(boxes.size() == 1, "one message");
  Require(boxes[0].text == text, "message text");
  if (captionIsPath) Require(boxes[0].caption.rfind(Dir() + "/", 0) == 0, "message caption");
}

inline void StartRun() {
  Dir();
  testhooks::ClearMessageBoxes();
  std::memset(CatArray, 0x55, sizeof CatArray);  // the loader must terminate what it offers
  for (auto& row : CatArray) row[sizeof row - 1] = '\0';
}

}  // namespace fuzzcats
