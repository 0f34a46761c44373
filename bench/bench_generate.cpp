// tessarin-cats generate --all to lines on /dev/null, over four words of 23 (331,776 sentences
// with the original words) and over five (7,962,624), beside its floor and its peer:
// - the floor (_Floor) is bench_generate_floor, a plain C++ program that writes the same lines
//   from the same word lists with nested loops (memcpy into a buffer, one write per buffer);
// - the peer (_Baseline) is a small Python expander over the same lists (itertools.product).
// All three are started the same way, without a shell (posix_spawn, standard output and error
// on /dev/null): a command-line tool's user pays its start, so its floor pays a start too. The
// floor's lines are checked against the tool's before it is timed. Beside them: the start alone
// (--version against the floor program's shortest run) and the floor's loops inside this process
// (no start at all), to show where the time goes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/GenerateFloor.h"
#include "bench/RatioReporter.h"
#include "categories/Loaders.h"
#include "state/ProgramState.h"

extern char** environ;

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
int Spawn(const std::vector<std::string>& args, const char* out = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::vector<std::string> ToolArgs(int places) {
  std::vector<std::string> args = {TESSARIN_CATS_TOOL, "generate", "-d", "GEN1", "--all",
                                   "--format",         "lines"};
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

void Tool(benchmark::State& state, int places) {
  const auto args = ToolArgs(places);
  for (auto _ : state)
    if (Spawn(args) != 0) state.SkipWithError("the tool failed");
}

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
  for (auto _ : state)
    if (Spawn(args) != 0) state.SkipWithError("the floor failed");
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
  const std::vector<std::string> args = {"/usr/bin/env", "python3", file};
  for (auto _ : state)
    if (Spawn(args) != 0) state.SkipWithError("python3 failed");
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
void StartTool(benchmark::State& state) {
  const std::vector<std::string> args = {TESSARIN_CATS_TOOL, "--version"};
  for (auto _ : state)
    if (Spawn(args) != 0) state.SkipWithError("the tool failed");
}
void StartPlain(benchmark::State& state) {
  const std::vector<std::string> args = {TESSARIN_GENERATE_FLOOR};
  for (auto _ : state)
    if (Spawn(args) != 2) state.SkipWithError("the floor program did not start");
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("TESSARIN_DATA", TESSARIN_SOURCE_DATA_DIR, 0);
  for (int places : {4, 5}) {
    const std::string name = "BM_GenerateAll" + std::to_string(places);
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark(name.c_str(), Tool, places)->Unit(unit);
    benchmark::RegisterBenchmark((name + "_Baseline").c_str(), Peer, places)->Unit(unit);
    benchmark::RegisterBenchmark((name + "_Floor").c_str(), Floor, places)->Unit(unit);
    benchmark::RegisterBenchmark(("BM_FloorInProcess" + std::to_string(places)).c_str(),
                                 FloorInProcess, places)
        ->Unit(unit);
  }
  benchmark::RegisterBenchmark("BM_Start", StartTool)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Start_Baseline", StartPlain)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  return 0;
}
