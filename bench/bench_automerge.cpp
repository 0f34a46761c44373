// The largest Auto Merge runs, from the generator call to the written output file: Simple with
// 5 words of 5 full categories each (576 records) and Complex with 2 words of 2 full categories
// each (47 x 47 = 2,209 records). The output is built in the command's own output stream and
// written as the command writes it, through the atomic-write helper (a temporary file, flushed
// to disk, renamed over the output). Each runs beside a baseline that makes every read the
// generator makes (each category file opened, read to its end and closed as many times as the
// generator loads it) and writes the same bytes through the same helper. Prints each
// generator's time as a ratio to its baseline.
//
// The ratios of whole benchmarks are at the mercy of the shared machine: the generator's
// repetitions and the baseline's run seconds apart, and a write that waits for the disk, or a
// process that waits for a processor, makes one of them slower by more than the generator's
// own work. The paired items (BM_*AutoMerge_Paired) are the measure of the aim: in each of ten
// outer repetitions the generator and its baseline run alternately, five times each, on the
// same warm files, and the fastest of each counts (a disturbance makes a run slower, never
// faster); each outer repetition gives one ratio, and the run ends with how many of the ten
// were at most 1.3x, in real time (the write's wait for the disk counted, as the command waits
// for it) and in processor time (the waits left out of both).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "automerge/MergeOutput.h"
#include "bench/BenchFixtures.h"
#include "bench/RatioReporter.h"
#include "categories/Loaders.h"
#include "platform/core/AtomicWrite.h"
#include "platform/TestHooks.h"
#include "resources/Resources.h"
#include "state/ProgramState.h"
#include "window/TestWindow.h"

namespace {

constexpr int kCategories = 25;

struct Fixture {
  std::string dir;
  std::string output;
  std::vector<std::string> catFiles;  // absolute, in CatArray order
};

std::string RandomWord(std::mt19937& rng) {
  std::uniform_int_distribution<int> len(3, 10), letter('a', 'z');
  std::string w;
  for (int i = len(rng); i > 0; --i) w += static_cast<char>(letter(rng));
  return w;
}

// 25 categories of 23 words each, loaded into CatArray.
const Fixture& Categories() {
  static const Fixture f = [] {
    Fixture fx;
    char tmpl[] = "/tmp/tessarin-bench-am-XXXXXX";
    fx.dir = ::mkdtemp(tmpl);
    fx.output = fx.dir + "/OUT.TXT";
    std::mt19937 rng(4321);
    std::string index;
    for (int c = 0; c < kCategories; ++c) {
      char base[16];
      std::snprintf(base, sizeof base, "CAT%05d", c);
      index += std::string(base) + "|";
      std::string file = std::string(base) + "|";  // the display name gives the file name
      for (int w = 0; w < kWordsPerCat; ++w) file += RandomWord(rng) + "|";
      std::ofstream(fx.dir + "/" + base + ".CAT", std::ios::binary) << file;
      fx.catFiles.push_back(fx.dir + "/" + base + ".CAT");
    }
    std::ofstream(fx.dir + "/CATEGORY.NDX", std::ios::binary) << index;
    CopyText(::Directory, kDirectorySize, fx.dir.c_str());
    LoadAllCats();
    return fx;
  }();
  return f;
}

// The sentence and the choices of the largest run of each kind.
void ChooseSimple() {
  std::memset(SentArray, 0, sizeof SentArray);
  const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs"};
  for (int i = 0; i < 8; ++i) std::strcpy(SentArray[i], words[i]);
  for (auto& row : CatsSelectedPerWord)
    for (int16& e : row) e = -1;
  for (int16& e : WordsSelectedInd) e = -1;
  for (int i = 0; i < 5; ++i) {
    WordsSelectedInd[i] = static_cast<int16>(i + 1);
    for (int c = 0; c < 5; ++c) CatsSelectedPerWord[i][c] = static_cast<int16>(5 * i + c);
  }
}

void ChooseComplex() {
  ChooseSimple();
  for (int i = 2; i < 5; ++i) {
    WordsSelectedInd[i] = -1;
    for (int c = 0; c < 5; ++c) CatsSelectedPerWord[i][c] = -1;
  }
  for (int i = 0; i < 2; ++i)
    for (int c = 2; c < 5; ++c) CatsSelectedPerWord[i][c] = -1;
}

// The category files a generator reads, in order: every category it loads, each time it
// loads it. The loads follow the generators' loops over the chosen words and their rows of
// CatsSelectedPerWord (every category of the fixture holds 23 words).
std::vector<std::string> SimpleReads(const Fixture& f) {
  std::vector<std::string> reads;
  for (int i = 0; i < 5 && WordsSelectedInd[i] != -1; ++i)
    for (int c = 0; c < 5 && CatsSelectedPerWord[i][c] != -1; ++c)
      reads.push_back(f.catFiles[CatsSelectedPerWord[i][c]]);
  return reads;
}

// A category of a chosen word is loaded once, then after each of its words again (its words
// were replaced by those of the later chosen words' categories, each loaded once per word).
std::vector<std::string> ComplexReads(const Fixture& f) {
  std::vector<std::string> reads;
  for (int i = 0; i < 2 && WordsSelectedInd[i] != -1; ++i)
    for (int c = 0; c < 2 && CatsSelectedPerWord[i][c] != -1; ++c) {
      const std::string& own = f.catFiles[CatsSelectedPerWord[i][c]];
      reads.push_back(own);
      for (int w = 0; w < kWordsPerCat; ++w) {
        for (int l = 0; l < 2 && WordsSelectedInd[l] != -1; ++l) {
          if (WordsSelectedInd[l] <= WordsSelectedInd[i]) continue;
          for (int d = 0; d < 2 && CatsSelectedPerWord[l][d] != -1; ++d)
            reads.push_back(f.catFiles[CatsSelectedPerWord[l][d]]);
        }
        reads.push_back(own);
      }
    }
  return reads;
}

TTestWindow* window = nullptr;

// One run of a generator as the command makes it: the records into the command's output
// stream, then one atomic write of its bytes. Returns the bytes written.
size_t RunGenerator(bool complex, const Fixture& f, void (*between)() = nullptr) {
  window->MergeFile = OpenMergeOutput();
  if (window->MergeFile == nullptr) std::abort();
  if (complex) window->DoComplexAutoMerge();
  else window->DoAutoMerge();
  std::string_view bytes;
  int err = 0;
  if (!CloseMergeOutput(window->MergeFile, bytes, err)) std::abort();
  window->MergeFile = nullptr;
  if (between != nullptr) between();
  std::string reason;
  if (!WriteFileAtomically(f.output, bytes, reason)) std::abort();
  const size_t size = bytes.size();
  ReleaseMergeOutput();
  return size;
}

size_t Records(const std::string& out) {
  size_t n = 0;
  for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2)) ++n;
  return n;
}

void Generator(benchmark::State& state, bool complex, size_t records) {
  const Fixture& f = Categories();
  if (complex) ChooseComplex();
  else ChooseSimple();
  for (auto _ : state) benchmark::DoNotOptimize(RunGenerator(complex, f));
  RunGenerator(complex, f);
  if (Records(bench::ReadAll(f.output)) != records) state.SkipWithError("wrong record count");
  if (!testhooks::MessageBoxes().empty()) state.SkipWithError("a category file was not read");
}

// Opens a category file, reads it as the loader does (one read: the files are smaller than a
// block) and closes it.
void ReadWhole(const std::string& path) {
  char buf[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) == static_cast<ssize_t>(sizeof buf);)
    benchmark::DoNotOptimize(buf);
  benchmark::DoNotOptimize(buf);
  ::close(fd);
}

// Every read the generator makes, then one write of its output.
void BaselineOnce(const std::vector<std::string>& reads, const std::string& bytes,
                  const std::string& output, void (*between)() = nullptr) {
  for (const std::string& path : reads) ReadWhole(path);
  if (between != nullptr) between();
  std::string reason;
  if (!WriteFileAtomically(output, bytes, reason)) std::abort();
}

// What a baseline of the kind of Auto Merge does: the generator's reads, and the bytes of the
// output it writes (the generator is run once to have them).
struct BaselineWork {
  std::vector<std::string> reads;
  std::string bytes;
};
BaselineWork PrepareBaseline(const Fixture& f, bool complex) {
  if (complex) ChooseComplex();
  else ChooseSimple();
  BaselineWork work{complex ? ComplexReads(f) : SimpleReads(f), {}};
  RunGenerator(complex, f);
  work.bytes = bench::ReadAll(f.output);
  return work;
}

void Baseline(benchmark::State& state, bool complex) {
  const Fixture& f = Categories();
  const auto [reads, bytes] = PrepareBaseline(f, complex);
  state.counters["reads"] = static_cast<double>(reads.size());
  for (auto _ : state) BaselineOnce(reads, bytes, f.output);
}

constexpr int kInner = 10;    // alternated runs of each per outer repetition
constexpr double kAim = 1.3;  // the generator's time at most this times its baseline's
struct PairedRatios {
  std::vector<double> real, cpu;  // one per outer repetition
};
std::map<std::string, PairedRatios> paired;

// A moment in real and in processor time (this thread's, the kernel's work for it included).
struct Moment {
  double real = 0, cpu = 0;
  static Moment Now() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    const auto r = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(r).count(),
            static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9};
  }
};

// The least time seen of a phase, in real and in processor time.
struct Least {
  double real = 1e9, cpu = 1e9;
  void Keep(const Moment& from, const Moment& to) {
    real = std::min(real, to.real - from.real);
    cpu = std::min(cpu, to.cpu - from.cpu);
  }
};

Moment split;  // where a run's first phase ends and its write begins

void Paired(benchmark::State& state, bool complex, size_t records, const char* name) {
  const Fixture& f = Categories();
  const auto [reads, bytes] = PrepareBaseline(f, complex);
  if (Records(bytes) != records) state.SkipWithError("wrong record count");
  BaselineOnce(reads, bytes, f.output);  // both start warm
  const auto mark = [] { split = Moment::Now(); };
  for (auto _ : state) {
    // Each run in two phases: the generator's records (or the baseline's reads), then the
    // write, which is the same for both: the least of each phase counts, and the least write
    // of all twenty runs is the write of both.
    Least generate, read, write;
    for (int i = 0; i < kInner; ++i) {
      Moment start = Moment::Now();
      RunGenerator(complex, f, mark);
      Moment end = Moment::Now();
      generate.Keep(start, split);
      write.Keep(split, end);
      start = Moment::Now();
      BaselineOnce(reads, bytes, f.output, mark);
      end = Moment::Now();
      read.Keep(start, split);
      write.Keep(split, end);
    }
    const double real = (generate.real + write.real) / (read.real + write.real);
    const double cpu = (generate.cpu + write.cpu) / (read.cpu + write.cpu);
    state.SetIterationTime(generate.real + write.real);
    state.counters["reads_ms"] = read.real * 1e3;
    state.counters["write_ms"] = write.real * 1e3;
    state.counters["real_ratio"] = real;
    state.counters["cpu_ratio"] = cpu;
    paired[name].real.push_back(real);
    paired[name].cpu.push_back(cpu);
  }
  if (!testhooks::MessageBoxes().empty()) state.SkipWithError("a category file was not read");
}

void PrintPaired() {
  for (const auto& [name, ratios] : paired) {
    const std::pair<const char*, const std::vector<double>*> kinds[] = {{"real", &ratios.real},
                                                                        {"processor", &ratios.cpu}};
    for (const auto& [kind, list] : kinds) {
      const auto met =
          std::count_if(list->begin(), list->end(), [](double r) { return r <= kAim; });
      std::printf(
          "%s / its reads plus one write, %s time: %d of %d outer repetitions at most "
          "%.1fx:",
          name.c_str(), kind, static_cast<int>(met), static_cast<int>(list->size()), kAim);
      for (const double r : *list) std::printf(" %.2f", r);
      std::printf("\n");
    }
  }
}

void BM_SimpleAutoMerge(benchmark::State& state) { Generator(state, false, 576); }
void BM_SimpleAutoMerge_Baseline(benchmark::State& state) { Baseline(state, false); }
void BM_ComplexAutoMerge(benchmark::State& state) { Generator(state, true, 47 * 47); }
void BM_ComplexAutoMerge_Baseline(benchmark::State& state) { Baseline(state, true); }
BENCHMARK(BM_SimpleAutoMerge);
BENCHMARK(BM_SimpleAutoMerge_Baseline);
BENCHMARK(BM_ComplexAutoMerge);
BENCHMARK(BM_ComplexAutoMerge_Baseline);
void BM_SimpleAutoMerge_Paired(benchmark::State& state) {
  Paired(state, false, 576, "Simple Auto Merge");
}
void BM_ComplexAutoMerge_Paired(benchmark::State& state) {
  Paired(state, true, 47 * 47, "Complex Auto Merge");
}
BENCHMARK(BM_SimpleAutoMerge_Paired)
    ->Iterations(1)
    ->Repetitions(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexAutoMerge_Paired)
    ->Iterations(1)
    ->Repetitions(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // A message box (a category file that cannot be read) is recorded rather than waited for.
  testhooks::SetTestMode(true);
  InstallProgramResources();
  TTestWindow mainWindow(nullptr, "Tessarin", nullptr);
  window = &mainWindow;
  DoubleSpace = 0;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  PrintPaired();
  window = nullptr;
  if (std::getenv("TESSARIN_BENCH_KEEP") == nullptr) std::filesystem::remove_all(Categories().dir);
  benchmark::Shutdown();
  return 0;
}
