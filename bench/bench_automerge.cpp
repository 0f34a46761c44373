// The largest Auto Merge runs, from the generator call to the closed output file: Simple with
// 5 words of 5 full categories each (576 records) and Complex with 2 words of 2 full categories
// each (47 x 47 = 2,209 records). Each runs beside a baseline that opens and reads the same
// category files the same number of times with plain reads and writes the same bytes with one
// write. Prints each generator's time as a ratio to its baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/ProgramState.h"
#include "bench/RatioReporter.h"
#include "app/TestWindow.h"
#include "categories/Loaders.h"
#include "platform/TestHooks.h"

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

// The category files a generator reads, in order.
std::vector<std::string> SimpleReads(const Fixture& f) {
  std::vector<std::string> reads;
  for (int c = 0; c < kCategories; ++c) reads.push_back(f.catFiles[c]);
  return reads;
}

std::vector<std::string> ComplexReads(const Fixture& f) {
  // Each word of a first-word category reads both second-word categories and then its own
  // category again.
  std::vector<std::string> reads;
  const int first[] = {CatsSelectedPerWord[0][0], CatsSelectedPerWord[0][1]};
  const int second[] = {CatsSelectedPerWord[1][0], CatsSelectedPerWord[1][1]};
  for (int c : first) {
    reads.push_back(f.catFiles[c]);
    for (int w = 0; w < kWordsPerCat; ++w) {
      for (int d : second) reads.push_back(f.catFiles[d]);
      reads.push_back(f.catFiles[c]);
    }
  }
  for (int d : second) reads.push_back(f.catFiles[d]);
  return reads;
}

TTestWindow* window = nullptr;

std::string RunGenerator(bool complex, const Fixture& f) {
  window->MergeFile = std::fopen(f.output.c_str(), "w");
  if (window->MergeFile == nullptr) std::abort();
  if (complex) window->DoComplexAutoMerge();
  else window->DoAutoMerge();
  std::fclose(window->MergeFile);
  window->MergeFile = nullptr;
  std::ifstream in(f.output, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  for (auto _ : state) {
    window->MergeFile = std::fopen(f.output.c_str(), "w");
    if (complex) window->DoComplexAutoMerge();
    else window->DoAutoMerge();
    std::fclose(window->MergeFile);
    window->MergeFile = nullptr;
  }
  if (Records(RunGenerator(complex, f)) != records) state.SkipWithError("wrong record count");
  if (!testhooks::MessageBoxes().empty()) state.SkipWithError("a category file was not read");
}

void ReadWhole(const std::string& path) {
  char buf[4096];
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) benchmark::DoNotOptimize(buf);
  ::close(fd);
}

void Baseline(benchmark::State& state, bool complex) {
  const Fixture& f = Categories();
  if (complex) ChooseComplex();
  else ChooseSimple();
  const std::vector<std::string> reads = complex ? ComplexReads(f) : SimpleReads(f);
  const std::string bytes = RunGenerator(complex, f);
  for (auto _ : state) {
    for (const std::string& path : reads) ReadWhole(path);
    const int fd = ::open(f.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::abort();
    ::close(fd);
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


}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // A message box (a category file that cannot be read) is recorded rather than waited for.
  testhooks::SetTestMode(true);
  TTestWindow mainWindow(nullptr, "Tessarin", nullptr);
  window = &mainWindow;
  DoubleSpace = 0;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  window = nullptr;
  if (std::getenv("TESSARIN_BENCH_KEEP") == nullptr) std::filesystem::remove_all(Categories().dir);
  benchmark::Shutdown();
  return 0;
}
