// The category editor's directory work on 500 categories of 23 words: reading the whole
// directory (and the shipped ALL directory), beside a baseline that opens and reads the same
// files with plain reads; saving it with every category changed, beside a baseline that
// writes the same bytes to the same files through the same atomic-write helper. Prints each
// as a ratio to its baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "categories/CategoryStore.h"
#include "platform/core/AtomicWrite.h"

namespace {

using catstore::Category;

struct Fixture {
  std::string dir;
  std::vector<Category> cats;
  std::vector<std::string> files;                          // category files, in index order
  std::vector<std::pair<std::string, std::string>> saved;  // every file as first saved
};

std::string RandomWord(std::mt19937& rng) {
  std::uniform_int_distribution<int> len(3, 10), letter('a', 'z');
  std::string w;
  for (int i = len(rng); i > 0; --i) w += static_cast<char>(letter(rng));
  return w;
}

Fixture& Directory500() {
  static Fixture f = [] {
    Fixture fx;
    char tmpl[] = "/tmp/tessarin-bench-dict-XXXXXX";
    fx.dir = ::mkdtemp(tmpl);
    std::mt19937 rng(99);
    for (int c = 0; c < catstore::kCatsMax; ++c) {
      char name[32];
      std::snprintf(name, sizeof name, "C%05d categories", c);
      Category cat;
      cat.name = name;
      for (int w = 0; w < catstore::kWordsMax; ++w)
        cat.words.push_back(RandomWord(rng) + std::to_string(w));
      fx.cats.push_back(cat);
    }
    const catstore::SaveResult r = catstore::SaveCategoryDirectory(fx.dir, fx.cats, {});
    if (!r.ok) std::abort();
    for (const Category& c : fx.cats) fx.files.push_back(c.file);
    for (const auto& entry : std::filesystem::directory_iterator(fx.dir)) {
      std::FILE* in = std::fopen(entry.path().c_str(), "rb");
      if (in == nullptr) std::abort();
      std::string bytes;
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes.append(buf, n);
      std::fclose(in);
      fx.saved.emplace_back(entry.path().string(), std::move(bytes));
    }
    return fx;
  }();
  return f;
}

// Puts every file back as it was first saved. The saves change the files, and the
// repetitions of the benchmarks run in any order (interleaved at random): each one starts
// from the same directory, so that the open reads what it is checked against.
Fixture& FreshDirectory500() {
  Fixture& f = Directory500();
  for (const auto& [path, bytes] : f.saved) {
    std::string reason;
    if (!WriteFileAtomically(path, bytes, reason)) std::abort();
  }
  return f;
}

// The raw reads of a directory's open: the directory opened once, and CATEGORY.NDX and each of
// the files (names in it) opened in it, its status taken and its bytes read. That is the least
// the open's rules let it do: it finds its files in the directory it holds (a walk along the
// whole path for each file would be work it does not do), and it needs each file's status (it
// reads only a regular file, and keeps the file's size, time and inode to tell a change on disk
// later), which also gives the size, so no read is made to find the end.
void ReadFilesOf(const std::string& dir, const std::vector<std::string>& files) {
  const int dirfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd < 0) std::abort();
  auto readWhole = [dirfd](const char* name) {
    char buf[4096];
    const int fd = ::openat(dirfd, name, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    for (off_t got = 0, n; got < st.st_size; got += n) {
      n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      benchmark::DoNotOptimize(buf);
    }
    ::close(fd);
  };
  readWhole("CATEGORY.NDX");
  for (const std::string& file : files) readWhole(file.c_str());
  ::close(dirfd);
}

void BM_OpenDirectory(benchmark::State& state) {
  const Fixture& f = FreshDirectory500();
  catstore::ReadResult r;
  for (auto _ : state) {
    std::string error;
    if (!catstore::ReadCategoryDirectory(f.dir, r, error)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r);
  }
  if (r.cats.size() != f.cats.size() || !(r.cats.back() == f.cats.back()))
    state.SkipWithError("bad read");
}
BENCHMARK(BM_OpenDirectory);

void BM_OpenDirectory_Baseline(benchmark::State& state) {
  const Fixture& f = FreshDirectory500();
  for (auto _ : state) ReadFilesOf(f.dir, f.files);
}
BENCHMARK(BM_OpenDirectory_Baseline);

// The shipped ALL directory, beside the plain reads of its category index and the files it
// lists.
const std::string& ShippedAll() {
  static const std::string dir = std::string(TESSARIN_SOURCE_DATA_DIR) + "/categories/ALL";
  return dir;
}

void BM_OpenDirectoryAll(benchmark::State& state) {
  catstore::ReadResult r;
  for (auto _ : state) {
    std::string error;
    if (!catstore::ReadCategoryDirectory(ShippedAll(), r, error))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r);
  }
  if (r.cats.size() < 100 || !r.notes.empty()) state.SkipWithError("bad read");
}
BENCHMARK(BM_OpenDirectoryAll);

void BM_OpenDirectoryAll_Baseline(benchmark::State& state) {
  std::vector<std::string> files;
  {
    std::FILE* in = std::fopen((ShippedAll() + "/CATEGORY.NDX").c_str(), "rb");
    if (in == nullptr) std::abort();
    std::string name;
    for (int c; (c = std::fgetc(in)) != EOF;) {
      if (c == '\r' || c == '\n') continue;
      if (c != '|') {
        name += static_cast<char>(c);
      } else if (!name.empty()) {
        files.push_back(name + ".CAT");
        name.clear();
      }
    }
    std::fclose(in);
  }
  for (auto _ : state) ReadFilesOf(ShippedAll(), files);
}
BENCHMARK(BM_OpenDirectoryAll_Baseline);

// A save syncs every file to disk, which takes long and varies with the disk's other work:
// each iteration saves this many times, and the baseline writes as often.
constexpr int kRounds = 4;

// Each save changes the last word of every category, so that every file is written.
void BM_SaveDirectory(benchmark::State& state) {
  Fixture& f = FreshDirectory500();
  int round = 0;
  for (auto _ : state) {
    for (int k = 0; k < kRounds; ++k) {
      state.PauseTiming();
      std::vector<Category> cats = f.cats;
      for (Category& c : cats) c.words.back() = "round" + std::to_string(round);
      ++round;
      state.ResumeTiming();
      const catstore::SaveResult r = catstore::SaveCategoryDirectory(f.dir, cats, f.files);
      if (!r.ok) state.SkipWithError("save failed");
    }
  }
}
BENCHMARK(BM_SaveDirectory)->Unit(benchmark::kMillisecond);

void BM_SaveDirectory_Baseline(benchmark::State& state) {
  Fixture& f = FreshDirectory500();
  // The same bytes: category files, word index, category index.
  std::vector<std::pair<std::string, std::string>> writes;
  std::vector<catstore::IndexedCategory> indexed;
  std::vector<Category> cats = f.cats;
  for (size_t i = 0; i < cats.size(); ++i) {
    cats[i].words.back() = "baseline";
    writes.emplace_back(f.dir + "/" + f.files[i], catstore::CategoryFileBytes(cats[i]));
    indexed.push_back({f.files[i], cats[i].words});
  }
  writes.emplace_back(f.dir + "/WORD.NDX",
                      catstore::WordIndexBytes(indexed, [](size_t, const std::string&) {}));
  writes.emplace_back(f.dir + "/CATEGORY.NDX", catstore::IndexBytes(f.files));
  for (auto _ : state) {
    for (int k = 0; k < kRounds; ++k) {
      for (const auto& [path, bytes] : writes) {
        std::string reason;
        if (!WriteFileAtomically(path, bytes, reason)) state.SkipWithError("write failed");
      }
    }
  }
}
BENCHMARK(BM_SaveDirectory_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  if (std::getenv("TESSARIN_BENCH_KEEP") == nullptr)
    std::filesystem::remove_all(Directory500().dir);
  benchmark::Shutdown();
  return 0;
}
