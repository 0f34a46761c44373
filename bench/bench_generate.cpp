// tessarin-cats generate --all to lines on /dev/null, over four words of 23 (331,776 sentences
// with the original words) and over five (7,962,624), beside its floor and its peer:
// - the floor (_Floor) is bench_generate_floor, a plain C++ program that writes the same lines
//   from the same word lists with nested loops (memcpy into a buffer, one write per buffer);
// - the peer (_Baseline) is a small Python expander over the same lists (itertools.product).
// All three are started the same way, without a shell (posix_spawn, standard output and error
// on /dev/null): a command-line tool's user pays its start, so its floor pays a start too. Each
// is timed by the processor time it took (the time it ran is shown as wall_ms). The floor's
// lines are checked against the tool's before it is timed. Paired runs the tool and the floor in
// turn, so that both meet the same load: its tool_over_floor is the figure to read on a busy
// machine. Beside them: the start alone (--version against the floor program's shortest run),
// the floor's loops inside this process (no start at all), to show where the time goes, and the
// same set in the record format. Then a sample and a count of sets far too large to write.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/GenerateFloor.h"
#include "bench/RatioReporter.h"
#include "categories/Loaders.h"
#include "state/ProgramState.h"

namespace {

struct Place {
  const char* word;
  const char* category;
};
// The sentence's words and the places replaced: "the dog made the add and the best hand".
const char* const kSentence[] = {"the", "dog", "made", "the", "add", "and", "the", "best", "hand"};
const Place kPlaces[] = {{"dog", "ANIMALS"},
                         {"made", "ACTION AND EVENT"},
                         {"add", "ADD AND REMOVE"},
                         {"best", "BEST AND WORST"},
                         {"hand", "BODY PARTS"}};
const int kPlaceAt[] = {1, 2, 4, 7, 8};

std::vector<std::string> CategoryWords(const char* name) {
  char n[kSwapSize];
  CopyText(n, sizeof n, name);
  WordList words{};
  GetWordsFromCat(n, words, "GEN1");
  std::vector<std::string> list;
  for (int w = 0; w < kWordsPerCat && words[w][0] != '\0'; ++w) list.push_back(words[w]);
  return list;
}

// The sentence of `places` replaced words: all of kSentence up to the last place's word.
std::vector<std::string> SentenceOf(int places) {
  return {std::begin(kSentence), std::begin(kSentence) + kPlaceAt[places - 1] + 1};
}

// Runs argv[0] with standard output and error on /dev/null (or output on `out`); its status.
// `cpu` gets the processor time the program took (user and system), `wall` the time it ran.
int Spawn(const std::vector<std::string>& args, const char* out = "/dev/null",
          double* cpu = nullptr, double* wall = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto began = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  if (cpu != nullptr) *cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (wall != nullptr)
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return WEXITSTATUS(status);
}

// Times runs of a program: each iteration is the processor time the program took, which on a
// machine shared with other work is what the program costs (the time it ran also holds the time
// it waited for a processor); the time it ran is shown beside it as wall_ms.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& args, int expected) {
  double wallTotal = 0;
  for (auto _ : state) {
    double cpu = 0, wall = 0;
    if (Spawn(args, "/dev/null", &cpu, &wall) != expected) {
      state.SkipWithError((args[0] + " failed").c_str());
      break;
    }
    state.SetIterationTime(cpu);
    wallTotal += wall;
  }
  state.counters["wall_ms"] =
      benchmark::Counter(wallTotal * 1e3, benchmark::Counter::kAvgIterations);
}

std::vector<std::string> ToolArgs(int places, const char* format = "lines") {
  std::vector<std::string> args = {TESSARIN_CATS_TOOL, "generate", "-d", "GEN1", "--all",
                                   "--format",         format};
  for (int p = 0; p < places; ++p)
    args.insert(args.end(), {"--word", std::string(kPlaces[p].word) + "=" + kPlaces[p].category});
  std::string sentence;
  for (const std::string& w : SentenceOf(places)) sentence += (sentence.empty() ? "" : " ") + w;
  args.push_back(sentence);
  return args;
}

// The floor's pieces: the fixed text and each place's words, the original first.
std::vector<bench::Piece> FloorPieces(int places) {
  std::vector<bench::Piece> pieces(1);
  const std::vector<std::string> sentence = SentenceOf(places);
  for (int i = 0, next = 0; i < static_cast<int>(sentence.size()); ++i) {
    if (i > 0) pieces.back().text += ' ';
    if (next < places && i == kPlaceAt[next]) {
      pieces.back().words.push_back(kPlaces[next].word);
      for (const auto& w : CategoryWords(kPlaces[next].category)) pieces.back().words.push_back(w);
      pieces.emplace_back();
      ++next;
    } else {
      pieces.back().text += sentence[static_cast<size_t>(i)];
    }
  }
  return pieces;
}

// The floor program's input file (see generate_floor.cpp).
std::string FloorInput(int places) {
  const std::string file = "/tmp/bench_generate_floor_" + std::to_string(places) + ".txt";
  std::ofstream in(file);
  for (const bench::Piece& piece : FloorPieces(places)) {
    in << '=' << piece.text << '\n';
    if (piece.words.empty()) continue;
    in << '*';
    for (size_t w = 0; w < piece.words.size(); ++w) in << (w > 0 ? "\t" : "") << piece.words[w];
    in << '\n';
  }
  return file;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Tool(benchmark::State& state, int places) { TimeRuns(state, ToolArgs(places), 0); }

// The same set in the editor's record format (the default), beside its lines (as the baseline):
// a record's line breaks depend on the sentence before them.
void Records(benchmark::State& state) { TimeRuns(state, ToolArgs(4, "records"), 0); }
void RecordsLines(benchmark::State& state) { TimeRuns(state, ToolArgs(4), 0); }

void Floor(benchmark::State& state, int places) {
  const std::vector<std::string> args = {TESSARIN_GENERATE_FLOOR, FloorInput(places)};
  const std::string mine = "/tmp/bench_generate_floor.out", tools = "/tmp/bench_generate_tool.out";
  const bool same = Spawn(args, mine.c_str()) == 0 && Spawn(ToolArgs(places), tools.c_str()) == 0 &&
                    ReadAll(mine) == ReadAll(tools);
  std::remove(mine.c_str());
  std::remove(tools.c_str());
  if (!same) {
    state.SkipWithError("the floor does not write the tool's lines");
    return;
  }
  TimeRuns(state, args, 0);
}

// The tool and its floor in turn, each iteration one run of each, so that both meet the same
// load of the machine: the iteration's time is the tool's, and tool_over_floor the ratio of the
// two processor times summed over the iterations (the least of the repetitions is the figure
// to read on a busy machine).
void Paired(benchmark::State& state, int places) {
  const std::vector<std::string> tool = ToolArgs(places);
  const std::vector<std::string> floor = {TESSARIN_GENERATE_FLOOR, FloorInput(places)};
  double toolTotal = 0, floorTotal = 0;
  for (auto _ : state) {
    double toolCpu = 0, floorCpu = 0;
    if (Spawn(tool, "/dev/null", &toolCpu) != 0 || Spawn(floor, "/dev/null", &floorCpu) != 0) {
      state.SkipWithError("the tool or the floor failed");
      break;
    }
    state.SetIterationTime(toolCpu);
    toolTotal += toolCpu;
    floorTotal += floorCpu;
  }
  state.counters["floor_ms"] =
      benchmark::Counter(floorTotal * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["tool_over_floor"] = floorTotal > 0 ? toolTotal / floorTotal : 0;
}

// The peer: the same sentences from the same lists in Python, in one write (five places would
// hold about a gigabyte in one string, so there it writes every 65,536 lines).
void Peer(benchmark::State& state, int places) {
  std::string py = "import itertools,sys\nL=[";
  for (int p = 0; p < places; ++p) {
    py += std::string("['") + kPlaces[p].word + "'";
    for (const auto& w : CategoryWords(kPlaces[p].category)) py += ",'" + w + "'";
    py += "],";
  }
  std::string sentence, at;
  for (const std::string& w : SentenceOf(places)) sentence += (sentence.empty() ? "" : " ") + w;
  for (int p = 0; p < places; ++p) at += std::to_string(kPlaceAt[p]) + ",";
  py +=
      "]\nW='" + sentence + "'.split()\nP=[" + at + "]\nout=[]\n" +
      "for c in itertools.product(*L):\n s=list(W)\n for p,x in zip(P,c): s[p]=x\n"
      " out.append(' '.join(s))\n" +
      (places > 4 ? " if len(out)==65536: sys.stdout.write('\\n'.join(out)+'\\n'); out=[]\n" : "") +
      "if out: sys.stdout.write('\\n'.join(out)+'\\n')\n";
  const std::string file = "/tmp/bench_generate_peer_" + std::to_string(places) + ".py";
  std::ofstream(file) << py;
  TimeRuns(state, {"/usr/bin/env", "python3", file}, 0);
}

// The floor's loops in this process: the floor without a program's start.
void FloorInProcess(benchmark::State& state, int places) {
  const std::vector<bench::Piece> pieces = FloorPieces(places);
  const int fd = ::open("/dev/null", O_WRONLY);
  const auto writer = std::make_unique<bench::FloorWriter>(pieces, fd);
  for (auto _ : state) writer->Run();
  ::close(fd);
}

// A program's start alone: the tool answering --version, and the floor program's shortest run
// (no operand: it returns at once), which is what starting a plain C++ program costs.
void StartTool(benchmark::State& state) { TimeRuns(state, {TESSARIN_CATS_TOOL, "--version"}, 0); }
void StartPlain(benchmark::State& state) { TimeRuns(state, {TESSARIN_GENERATE_FLOOR}, 2); }

// Samples and counts of sets too large to write, each run of the tool a child process whose
// time and peak memory (its own, through wait4) are measured.
//
// The directory: P1 to P5 of 23 words and Q of 7, so that a word given P1 to P4 and Q has 99
// others (six such words make 100^6 = 10^12 sentences, two 10^4) and a word given P1 to P5 the
// most the limits allow, 115 (ten such words make 116^10, about 4.4 * 10^20).
// The directory's path, for its removal at exit: a plain array outlives the program's strings.
char setsDirPath[] = "/tmp/tessarin-bench-sets-XXXXXX";

const std::string& SetsDir() {
  static const std::string dir = [] {
    const std::string d = ::mkdtemp(setsDirPath);
    std::string index, words;
    auto category = [&](const std::string& name, int count) {
      std::string file = name + "|";
      for (int w = 1; w <= count; ++w) {
        const std::string word = name + "w" + std::to_string(w);
        file += word + "|";
        words += word + "@" + name + ".CAT|";
      }
      std::ofstream(d + "/" + name + ".CAT", std::ios::binary) << file;
      index += name + "|";
    };
    for (int c = 1; c <= 5; ++c) category("P" + std::to_string(c), kWordsPerCat);
    category("Q", 7);
    std::ofstream(d + "/CATEGORY.NDX", std::ios::binary) << index;
    std::ofstream(d + "/WORD.NDX", std::ios::binary) << words;
    std::atexit([] { std::filesystem::remove_all(setsDirPath); });
    return d;
  }();
  return dir;
}

// generate --all over the first N words of "a b c d ...", each given CATS.
std::vector<std::string> SetArgs(int n, const std::string& cats) {
  std::vector<std::string> args = {"generate", "-d", SetsDir(), "--all"};
  std::string sentence;
  for (int w = 0; w < n; ++w) {
    const std::string word(1, static_cast<char>('a' + w));
    args.insert(args.end(), {"--word", word + "=" + cats});
    sentence += (w > 0 ? " " : "") + word;
  }
  args.push_back(sentence);
  return args;
}

struct ChildRun {
  int status = -1;
  std::string out;
  long maxRssKb = 0;
};

// Runs the tool with ARGS, standard output read through a pipe, standard error dropped.
ChildRun RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), TESSARIN_CATS_TOOL);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ChildRun run;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  char buf[1 << 14];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
    run.out.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.maxRssKb = usage.ru_maxrss;
  return run;
}

// Runs the tool on each iteration; fails the benchmark unless it succeeds and its output
// passes CHECK. Reports the child's peak memory.
template <typename Check>
void TimeTool(benchmark::State& state, const std::vector<std::string>& args, Check check) {
  long maxRss = 0;
  for (auto _ : state) {
    const ChildRun run = RunTool(args);
    if (run.status != 0 || !check(run.out)) {
      state.SkipWithError("the tool failed or wrote something else");
      break;
    }
    maxRss = std::max(maxRss, run.maxRssKb);
  }
  state.counters["max_rss_kb"] = static_cast<double>(maxRss);
}

bool ThousandLines(const std::string& out) {
  return std::count(out.begin(), out.end(), '\n') == 1000;
}

// --sample 1000 from 10^12 sentences, beside the same from 10^4: the time and the memory do
// not grow with the set.
void BM_Sample1000Of10To12(benchmark::State& state) {
  std::vector<std::string> args = SetArgs(6, "P1,P2,P3,P4,Q");
  args.insert(args.begin() + 4, {"--sample", "1000", "--seed", "1", "--format", "lines"});
  TimeTool(state, args, ThousandLines);
}

void BM_Sample1000Of10To12_Baseline(benchmark::State& state) {
  std::vector<std::string> args = SetArgs(2, "P1,P2,P3,P4,Q");
  args.insert(args.begin() + 4, {"--sample", "1000", "--seed", "1", "--format", "lines"});
  TimeTool(state, args, ThousandLines);
}

// --count of the largest set the limits allow (ten words, five categories of 23 words each),
// exact, beside --count of a set of 24: the count costs nothing beside starting the program.
void BM_CountLargest(benchmark::State& state) {
  std::vector<std::string> args = SetArgs(10, "P1,P2,P3,P4,P5");
  args.insert(args.begin() + 4, "--count");
  TimeTool(state, args, [](const std::string& out) { return out == "441143507864991563776\n"; });
}

void BM_CountLargest_Baseline(benchmark::State& state) {
  std::vector<std::string> args = SetArgs(1, "P1");
  args.insert(args.begin() + 4, "--count");
  TimeTool(state, args, [](const std::string& out) { return out == "24\n"; });
}

BENCHMARK(BM_Sample1000Of10To12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sample1000Of10To12_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLargest_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("TESSARIN_DATA", TESSARIN_SOURCE_DATA_DIR, 0);
  for (int places : {4, 5}) {
    const std::string name = "BM_GenerateAll" + std::to_string(places);
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark(name.c_str(), Tool, places)->Unit(unit)->UseManualTime();
    benchmark::RegisterBenchmark((name + "_Baseline").c_str(), Peer, places)
        ->Unit(unit)
        ->UseManualTime();
    benchmark::RegisterBenchmark((name + "_Floor").c_str(), Floor, places)
        ->Unit(unit)
        ->UseManualTime();
    benchmark::RegisterBenchmark((name + "Paired").c_str(), Paired, places)
        ->Unit(unit)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("BM_FloorInProcess" + std::to_string(places)).c_str(),
                                 FloorInProcess, places)
        ->Unit(unit);
  }
  benchmark::RegisterBenchmark("BM_Records4", Records)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_Records4_Baseline", RecordsLines)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_Start", StartTool)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_Start_Baseline", StartPlain)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  return 0;
}
