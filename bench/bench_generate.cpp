// tessarin-cats generate --all over four words of 23 (331,776 sentences with the original
// words) to lines on /dev/null, beside its floor, a plain nested-loop writer over the same word
// lists (memcpy into a buffer, one write per buffer), and a small Python expander
// (itertools.product, one write) as the peer, which the baseline is.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "categories/Loaders.h"
#include "state/ProgramState.h"

namespace {

const char* const kCats[] = {"ANIMALS", "ACTION AND EVENT", "ADD AND REMOVE", "BEST AND WORST"};
const char kSentence[] = "the dog made the add and the best";

std::vector<std::vector<std::string>> Lists() {
  std::vector<std::vector<std::string>> lists;
  for (const char* name : kCats) {
    char n[kSwapSize];
    CopyText(n, sizeof n, name);
    WordList words{};
    GetWordsFromCat(n, words, "GEN1");
    std::vector<std::string> list;
    for (int w = 0; w < kWordsPerCat && words[w][0] != '\0'; ++w) list.push_back(words[w]);
    lists.push_back(list);
  }
  return lists;
}

std::string ToolCommand() {
  std::string cmd = std::string(TESSARIN_CATS_TOOL) + " generate -d GEN1 --all --format lines";
  const char* words[] = {"dog", "made", "add", "best"};
  for (int i = 0; i < 4; ++i) cmd += std::string(" --word '") + words[i] + "=" + kCats[i] + "'";
  return cmd + " '" + kSentence + "' >/dev/null 2>&1";
}

void BM_GenerateAll(benchmark::State& state) {
  const std::string cmd = ToolCommand();
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("the tool failed");
}

// The peer: the same sentences from the same lists in Python.
void BM_GenerateAll_Baseline(benchmark::State& state) {
  const auto lists = Lists();
  std::string py = "import itertools,sys\nL=[";
  for (const auto& l : lists) {
    py += "[None";
    for (const auto& w : l) py += ",'" + w + "'";
    py += "],";
  }
  py +=
      "]\nW='the dog made the add and the best'.split()\nP=[1,2,4,7]\nout=[]\n"
      "for c in itertools.product(*L):\n s=list(W)\n for p,x in zip(P,c):\n  "
      "if x is not None: s[p]=x\n out.append(' '.join(s))\n"
      "sys.stdout.write('\\n'.join(out)+'\\n')\n";
  const std::string file = "/tmp/bench_generate_peer.py";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs(py.c_str(), f);
  std::fclose(f);
  const std::string cmd = "python3 " + file + " >/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("python3 failed");
}

// The floor: nested loops, memcpy into a buffer, one write per buffer.
void BM_GenerateAll_Floor(benchmark::State& state) {
  const auto lists = Lists();
  const int fd = ::open("/dev/null", O_WRONLY);
  std::vector<std::vector<std::string>> opts;
  const char* orig[] = {"dog", "made", "add", "best"};
  for (int i = 0; i < 4; ++i) {
    opts.push_back({orig[i]});
    for (const auto& w : lists[static_cast<size_t>(i)]) opts.back().push_back(w);
  }
  static char buf[1 << 16];
  for (auto _ : state) {
    size_t len = 0;
    auto put = [&](const std::string& s) {
      std::memcpy(buf + len, s.data(), s.size());
      len += s.size();
    };
    for (const auto& a : opts[0])
      for (const auto& b : opts[1])
        for (const auto& c : opts[2])
          for (const auto& d : opts[3]) {
            if (len > sizeof buf - 256) {
              (void)!::write(fd, buf, len);
              len = 0;
            }
            put("the "), put(a), put(" "), put(b), put(" the "), put(c), put(" and the "), put(d),
                put("\n");
          }
    (void)!::write(fd, buf, len);
  }
  ::close(fd);
}

BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAll_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAll_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("TESSARIN_DATA", TESSARIN_SOURCE_DATA_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  return 0;
}
