// Category directories the benchmarks share: a generated one of 500 categories of 23 words
// (an 11,500-entry word index) and the shipped ALL directory, with the plain reads their
// baselines are made of.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "categories/CategoryFormats.h"
#include "categories/Loaders.h"
#include "categories/WordIndexScan.h"
#include "state/ProgramState.h"

namespace bench {

struct CatDir {
  std::string dir;                                           // absolute
  std::vector<std::string> catFiles;                         // every category file, absolute
  std::vector<std::pair<std::string, std::string>> entries;  // the word index: key, file
};

inline std::string RandomWord(std::mt19937& rng, int minLen = 3, int maxLen = 10) {
  std::uniform_int_distribution<int> len(minLen, maxLen), letter('a', 'z');
  std::string w;
  for (int i = len(rng); i > 0; --i) w += static_cast<char>(letter(rng));
  return w;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entries of a word index ("key@FILE|" pairs), keys and file names as they stand.
inline std::vector<std::pair<std::string, std::string>> IndexEntries(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  catread::Source in;
  in.View(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  catread::WordIndexParser parser(in, true);
  std::string key(bytes.size(), '\0'), file(bytes.size(), '\0');
  const int room = static_cast<int>(bytes.size());
  int keyLen = 0, fileLen = 0;
  while (parser.NextKey(key.data(), room, keyLen)) {
    parser.FileName(file.data(), room, fileLen);
    entries.emplace_back(key.substr(0, static_cast<size_t>(keyLen)),
                         file.substr(0, static_cast<size_t>(fileLen)));
  }
  return entries;
}

// Directory500's path, for its removal at exit: a plain array outlives the program's strings
// (the handler runs after the fixture's own string is destroyed).
inline char directory500Path[] = "/tmp/tessarin-bench-XXXXXX";

// 500 categories of 23 random words each, with the word index that lists every word. Removed
// when the program ends (unless TESSARIN_BENCH_KEEP is set).

inline const CatDir& Directory500() {
  static const CatDir f = [] {
    CatDir fx;
    fx.dir = ::mkdtemp(directory500Path);
    std::mt19937 rng(1234);
    std::string index, words;
    for (int c = 0; c < kCatCount; ++c) {
      char base[16];
      std::snprintf(base, sizeof base, "CAT%05d", c);
      index += std::string(base) + "|";
      std::string file = "CATEGORY " + std::to_string(c) + "|";
      for (int w = 0; w < kWordsPerCat; ++w) {
        const std::string word = RandomWord(rng);
        file += word + "|";
        words += word + "@" + base + ".CAT|";
        fx.entries.emplace_back(word, std::string(base) + ".CAT");
      }
      std::ofstream(fx.dir + "/" + base + ".CAT", std::ios::binary) << file;
      fx.catFiles.push_back(fx.dir + "/" + base + ".CAT");
    }
    std::ofstream(fx.dir + "/CATEGORY.NDX", std::ios::binary) << index;
    std::ofstream(fx.dir + "/WORD.NDX", std::ios::binary) << words;
    std::atexit([] {
      if (std::getenv("TESSARIN_BENCH_KEEP") == nullptr)
        std::filesystem::remove_all(directory500Path);
    });
    return fx;
  }();
  return f;
}

// The shipped ALL directory of the source tree.
inline const CatDir& ShippedAll() {
  static const CatDir f = [] {
    CatDir fx;
    fx.dir = std::string(TESSARIN_SOURCE_DATA_DIR) + "/categories/ALL";
    fx.entries = IndexEntries(ReadAll(fx.dir + "/WORD.NDX"));
    return fx;
  }();
  return f;
}

// The category files a lookup of word opens, absolute, in the order it opens them.
inline std::vector<std::string> MatchFiles(const CatDir& d, const std::string& word) {
  std::vector<std::string> files;
  for (const auto& [key, file] : d.entries)
    if (KeyMatches(key.c_str(), word.c_str())) files.push_back(d.dir + "/" + file);
  return files;
}

inline void Use(const CatDir& d) { CopyText(::Directory, kDirectorySize, d.dir.c_str()); }

// Opens a file and reads it with plain 4 KB reads: whole, or only its first block.
inline void ReadBlocks(const std::string& path, bool whole) {
  char buf[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && whole;) benchmark::DoNotOptimize(buf);
  benchmark::DoNotOptimize(buf);
  ::close(fd);
}

// A buffer that holds the whole word index at path, one byte more, starting on a cache line:
// the system's copy into a buffer of that start is faster, and a lookup may have it too.
class FloorBuffer {
 public:
  explicit FloorBuffer(const std::string& path) : bytes_(ReadAll(path).size() + 1 + 64) {}
  char* data() {
    const auto at = reinterpret_cast<std::uintptr_t>(bytes_.data());
    return bytes_.data() + ((64 - at % 64) % 64);
  }
  size_t size() const { return bytes_.size() - 64; }

 private:
  std::vector<char> bytes_;
};

// The least a lookup of the word index at path can do, into a buffer that holds the whole
// index and is used again: one read of it and one memchr pass over it (for a byte it does not
// hold).
inline void FloorLookup(const std::string& path, FloorBuffer& buf) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  const ssize_t n = ::read(fd, buf.data(), buf.size());
  ::close(fd);
  benchmark::DoNotOptimize(std::memchr(buf.data(), 0x1A, n > 0 ? static_cast<size_t>(n) : 0));
}

// The fast pass of a lookup over the n bytes of a word index at p, in the given form, going on
// behind each entry it stops at (where the lookup's exact reader reads one). Returns the stops.
inline int PassOver(const unsigned char* p, int n, const catread::KeyProbe& probe,
                    catread::ScanForm form) {
  int stops = 0;
  for (int at = 0; at < n; ++stops) {
    at += catread::NextEntryToRead(p + at, n - at, probe, form);
    const void* bar = std::memchr(p + at, '|', static_cast<size_t>(n - at));
    at = bar != nullptr ? static_cast<int>(static_cast<const unsigned char*>(bar) - p) + 1 : n;
  }
  return stops;
}

// The floor with the checks a lookup keeps on top of it: each file's status taken once it is
// open (what refuses a FIFO or a device before any read, and sizes the read), the lookup's own
// pass over the index for the word (going on behind each entry it stops at), and, when
// category files were opened, the status of the index taken once more at its path (what shows
// that a save replaced the directory in between). A lookup's time beyond this one is what its
// own code costs.
inline void CheckedFloorLookup(const std::string& path, FloorBuffer& buf, const char* word,
                               const std::vector<std::string>& files) {
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  const int fd = ::open(path.c_str(), kFlags);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) >= buf.size())
    std::abort();
  const ssize_t n = ::read(fd, buf.data(), static_cast<size_t>(st.st_size));
  benchmark::DoNotOptimize(PassOver(reinterpret_cast<const unsigned char*>(buf.data()),
                                    static_cast<int>(std::max<ssize_t>(n, 0)),
                                    catread::ProbeFor(word), catread::BestScanForm()));
  char block[4096];
  for (const std::string& file : files) {
    const int cat = ::open(file.c_str(), kFlags);
    struct stat cs {};
    if (cat < 0 || ::fstat(cat, &cs) != 0 || !S_ISREG(cs.st_mode)) std::abort();
    benchmark::DoNotOptimize(
        ::read(cat, block, std::min(sizeof block, static_cast<size_t>(cs.st_size))));
    ::close(cat);
  }
  struct stat again {};
  if (!files.empty() && (::stat(path.c_str(), &again) != 0 || again.st_ino != st.st_ino))
    std::abort();
  ::close(fd);
}

// Words of 3 to 8 letters that no key of the directory matches: a text of them makes every
// lookup read the whole word index and open nothing.
inline std::vector<std::string> UnlistedWords(const CatDir& d, int count) {
  std::mt19937 rng(99);
  std::vector<std::string> out;
  while (static_cast<int>(out.size()) < count) {
    const std::string w = RandomWord(rng, 3, 8);
    bool listed = false;
    for (const auto& e : d.entries)
      if (KeyMatches(e.first.c_str(), w.c_str())) {
        listed = true;
        break;
      }
    if (!listed) out.push_back(w);
  }
  return out;
}

}  // namespace bench
