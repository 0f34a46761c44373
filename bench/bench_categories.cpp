// LoadAllCats over a 500-category directory and the word index lookup over an 11,500-entry
// WORD.NDX (500 categories of 23 words), each beside a baseline that opens and reads the same
// files with plain open/read calls. Prints each loader's time as a ratio to its baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/ProgramState.h"
#include "bench/RatioReporter.h"
#include "categories/Loaders.h"

namespace {

struct Fixture {
  std::string dir;
  std::vector<std::string> catFiles;   // every category file, absolute
  std::string lookupWord;              // the word looked up
  std::vector<std::string> matchFiles; // the category files the lookup opens, absolute
};

std::string RandomWord(std::mt19937& rng) {
  std::uniform_int_distribution<int> len(3, 10), letter('a', 'z');
  std::string w;
  for (int i = len(rng); i > 0; --i) w += static_cast<char>(letter(rng));
  return w;
}

// A directory of 500 categories of 23 words each and the word index that lists every word.
const Fixture& Directory500() {
  static const Fixture f = [] {
    Fixture fx;
    char tmpl[] = "/tmp/tessarin-bench-XXXXXX";
    fx.dir = ::mkdtemp(tmpl);
    std::mt19937 rng(1234);
    std::string index, words;
    std::vector<std::pair<std::string, std::string>> entries;  // word, file
    for (int c = 0; c < kCatCount; ++c) {
      char base[16];
      std::snprintf(base, sizeof base, "CAT%05d", c);
      index += std::string(base) + "|";
      std::string file = "CATEGORY " + std::to_string(c) + "|";
      for (int w = 0; w < kWordsPerCat; ++w) {
        const std::string word = RandomWord(rng);
        file += word + "|";
        entries.emplace_back(word, std::string(base) + ".CAT");
      }
      std::ofstream(fx.dir + "/" + base + ".CAT", std::ios::binary) << file;
      fx.catFiles.push_back(fx.dir + "/" + base + ".CAT");
    }
    for (const auto& [word, file] : entries) words += word + "@" + file + "|";
    std::ofstream(fx.dir + "/CATEGORY.NDX", std::ios::binary) << index;
    std::ofstream(fx.dir + "/WORD.NDX", std::ios::binary) << words;
    fx.lookupWord = entries[entries.size() / 2].first;
    for (const auto& [word, file] : entries)
      if (KeyMatches(word.c_str(), fx.lookupWord.c_str())) fx.matchFiles.push_back(fx.dir + "/" + file);
    CopyText(::Directory, kDirectorySize, fx.dir.c_str());
    return fx;
  }();
  return f;
}

// Opens a file and reads it with plain reads: whole, or only its first buffer.
void ReadFile(const std::string& path, bool whole) {
  char buf[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0 && whole;) benchmark::DoNotOptimize(buf);
  benchmark::DoNotOptimize(buf);
  ::close(fd);
}

void BM_LoadAllCats(benchmark::State& state) {
  const Fixture& f = Directory500();
  for (auto _ : state) {
    LoadAllCats();
    benchmark::DoNotOptimize(CatArray);
  }
  if (std::strcmp(CatArray[kCatCount - 1], "CATEGORY 499") != 0) state.SkipWithError("bad load");
  (void)f;
}
BENCHMARK(BM_LoadAllCats);

void BM_LoadAllCats_Baseline(benchmark::State& state) {
  const Fixture& f = Directory500();
  for (auto _ : state) {
    ReadFile(f.dir + "/CATEGORY.NDX", true);
    for (const std::string& cat : f.catFiles) ReadFile(cat, false);
  }
}
BENCHMARK(BM_LoadAllCats_Baseline);

void BM_GetMatchingCats(benchmark::State& state) {
  const Fixture& f = Directory500();
  for (auto _ : state) {
    LoadMatchingCats(f.lookupWord.c_str());
    benchmark::DoNotOptimize(CatArray);
  }
  int found = 0;
  while (found < kCatCount && CatArray[found][0] != '\0') ++found;
  if (found != static_cast<int>(f.matchFiles.size())) state.SkipWithError("bad lookup");
}
BENCHMARK(BM_GetMatchingCats);

void BM_GetMatchingCats_Baseline(benchmark::State& state) {
  const Fixture& f = Directory500();
  for (auto _ : state) {
    ReadFile(f.dir + "/WORD.NDX", true);
    for (const std::string& cat : f.matchFiles) ReadFile(cat, false);
  }
}
BENCHMARK(BM_GetMatchingCats_Baseline);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  if (std::getenv("TESSARIN_BENCH_KEEP") == nullptr) std::filesystem::remove_all(Directory500().dir);
  benchmark::Shutdown();
  return 0;
}
