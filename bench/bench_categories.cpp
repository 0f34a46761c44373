// LoadAllCats over a 500-category directory, and the word index lookup over an 11,500-entry
// WORD.NDX (500 categories of 23 words) and over the shipped ALL directory, each beside a
// baseline that opens and reads the same files with plain 4 KB reads. Beside the lookup's
// baseline runs its floor: one read of the whole word index and one memchr pass over it (and
// the same first reads of the category files it opens). Prints each loader's time as a ratio
// to its baseline and to its floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchFixtures.h"
#include "bench/RatioReporter.h"
#include "categories/Loaders.h"
#include "categories/WordIndexScan.h"
#include "state/ProgramState.h"

namespace {

void BM_LoadAllCats(benchmark::State& state) {
  bench::Use(bench::Directory500());
  for (auto _ : state) {
    LoadAllCats();
    benchmark::DoNotOptimize(CatArray);
  }
  if (std::strcmp(CatArray[kCatCount - 1], "CATEGORY 499") != 0) state.SkipWithError("bad load");
}
BENCHMARK(BM_LoadAllCats);

void BM_LoadAllCats_Baseline(benchmark::State& state) {
  const bench::CatDir& d = bench::Directory500();
  for (auto _ : state) {
    bench::ReadBlocks(d.dir + "/CATEGORY.NDX", true);
    for (const std::string& cat : d.catFiles) bench::ReadBlocks(cat, false);
  }
}
BENCHMARK(BM_LoadAllCats_Baseline);

// A word of the middle of the index: its lookup reads the whole index and opens the files of
// the entries that match it.
std::string LookupWord(const bench::CatDir& d) { return d.entries[d.entries.size() / 2].first; }

// The lookups of d's word in the directory Directory names now (d by its path, or by a name).
void TimeLookups(benchmark::State& state, const bench::CatDir& d) {
  const std::string word = LookupWord(d);
  for (auto _ : state) {
    LoadMatchingCats(word.c_str());
    benchmark::DoNotOptimize(CatArray);
  }
  int found = 0;
  while (found < kCatCount && CatArray[found][0] != '\0') ++found;
  if (found == 0 || found != static_cast<int>(bench::MatchFiles(d, word).size()))
    state.SkipWithError("bad lookup");
}

void MatchingCats(benchmark::State& state, const bench::CatDir& d) {
  bench::Use(d);
  TimeLookups(state, d);
}

void MatchingCatsBaseline(benchmark::State& state, const bench::CatDir& d) {
  const std::vector<std::string> files = bench::MatchFiles(d, LookupWord(d));
  for (auto _ : state) {
    bench::ReadBlocks(d.dir + "/WORD.NDX", true);
    for (const std::string& cat : files) bench::ReadBlocks(cat, false);
  }
}

// The least a lookup can do: one read of the whole index into a buffer that holds it, one
// memchr pass over it (for a byte it does not hold), and the same reads of the files it opens.
void MatchingCatsFloor(benchmark::State& state, const bench::CatDir& d) {
  const std::vector<std::string> files = bench::MatchFiles(d, LookupWord(d));
  const std::string index = d.dir + "/WORD.NDX";
  bench::FloorBuffer buf(index);
  for (auto _ : state) {
    bench::FloorLookup(index, buf);
    for (const std::string& cat : files) bench::ReadBlocks(cat, false);
  }
}

// The floor with the checks the lookup keeps (bench::CheckedFloorLookup).
void MatchingCatsChecked(benchmark::State& state, const bench::CatDir& d) {
  const std::string word = LookupWord(d);
  const std::vector<std::string> files = bench::MatchFiles(d, word);
  const std::string index = d.dir + "/WORD.NDX";
  bench::FloorBuffer buf(index);
  for (auto _ : state) bench::CheckedFloorLookup(index, buf, word.c_str(), files);
}

void BM_GetMatchingCats(benchmark::State& s) { MatchingCats(s, bench::Directory500()); }
void BM_GetMatchingCats_Baseline(benchmark::State& s) {
  MatchingCatsBaseline(s, bench::Directory500());
}
void BM_GetMatchingCats_Floor(benchmark::State& s) { MatchingCatsFloor(s, bench::Directory500()); }
void BM_GetMatchingCats_Checked(benchmark::State& s) {
  MatchingCatsChecked(s, bench::Directory500());
}
void BM_GetMatchingCatsAll(benchmark::State& s) { MatchingCats(s, bench::ShippedAll()); }
void BM_GetMatchingCatsAll_Baseline(benchmark::State& s) {
  MatchingCatsBaseline(s, bench::ShippedAll());
}
void BM_GetMatchingCatsAll_Floor(benchmark::State& s) { MatchingCatsFloor(s, bench::ShippedAll()); }
void BM_GetMatchingCatsAll_Checked(benchmark::State& s) {
  MatchingCatsChecked(s, bench::ShippedAll());
}
// The shipped ALL named as the editor names it, "ALL": the lookup finds it among the
// directories a relative name may mean (the current directory, the user's data home, the
// shipped ones), here with no data home of the user's.
void BM_GetMatchingCatsAllNamed(benchmark::State& s) {
  const bench::CatDir& d = bench::ShippedAll();
  ::setenv("XDG_DATA_HOME", (d.dir + "/no data home").c_str(), 1);
  CopyText(::Directory, kDirectorySize, "ALL");
  TimeLookups(s, d);
  ::unsetenv("XDG_DATA_HOME");
}
void BM_GetMatchingCatsAllNamed_Baseline(benchmark::State& s) {
  MatchingCatsBaseline(s, bench::ShippedAll());
}
void BM_GetMatchingCatsAllNamed_Floor(benchmark::State& s) {
  MatchingCatsFloor(s, bench::ShippedAll());
}
// The fast pass alone over the 500-category word index in memory, in each form that runs here,
// beside one memchr pass over the same bytes (for a byte they do not hold): what each form
// costs over looking at the bytes once.
// The 500-category word index in a buffer that starts on a cache line (one byte more than it).
bench::FloorBuffer IndexInMemory() {
  const std::string path = bench::Directory500().dir + "/WORD.NDX";
  const std::string bytes = bench::ReadAll(path);
  bench::FloorBuffer buf(path);
  std::memcpy(buf.data(), bytes.data(), bytes.size());
  return buf;
}

void WordIndexPass(benchmark::State& state, catread::ScanForm form) {
  bench::FloorBuffer buf = IndexInMemory();
  const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
  const int n = static_cast<int>(buf.size() - 1);
  const catread::KeyProbe probe = catread::ProbeFor(LookupWord(bench::Directory500()).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(bench::PassOver(p, n, probe, form));
}

void WordIndexPassBaseline(benchmark::State& state) {
  bench::FloorBuffer buf = IndexInMemory();
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(buf.data(), 0x1A, buf.size() - 1));
}

void RegisterPasses() {
  const std::pair<catread::ScanForm, const char*> forms[] = {
      {catread::ScanForm::Avx512, "Avx512"},
      {catread::ScanForm::Avx2, "Avx2"},
      {catread::ScanForm::Vector16, "Vector16"},
      {catread::ScanForm::Bytewise, "Bytewise"}};
  for (const auto& [form, formName] : forms) {
    if (!catread::ScanFormRuns(form)) continue;
    const std::string name = std::string("BM_WordIndexPass/") + formName;
    benchmark::RegisterBenchmark(name.c_str(), [f = form](benchmark::State& s) {
      WordIndexPass(s, f);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "_Baseline").c_str(), WordIndexPassBaseline)
        ->Unit(benchmark::kMicrosecond);
  }
}

BENCHMARK(BM_GetMatchingCats);
BENCHMARK(BM_GetMatchingCats_Baseline);
BENCHMARK(BM_GetMatchingCats_Floor);
BENCHMARK(BM_GetMatchingCats_Checked);
BENCHMARK(BM_GetMatchingCatsAll);
BENCHMARK(BM_GetMatchingCatsAll_Baseline);
BENCHMARK(BM_GetMatchingCatsAll_Floor);
BENCHMARK(BM_GetMatchingCatsAll_Checked);
BENCHMARK(BM_GetMatchingCatsAllNamed);
BENCHMARK(BM_GetMatchingCatsAllNamed_Baseline);
BENCHMARK(BM_GetMatchingCatsAllNamed_Floor);

}  // namespace

int main(int argc, char** argv) {
  RegisterPasses();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
