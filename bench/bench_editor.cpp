// The editor operations that the commands make once per word or per line, and Find Word to
// Substitute over a text none of whose words is in a category.
//
// Each editor operation runs as a pass over a text of 8, 16 and 32 KB (GetSubText of every
// word, GetLine of every line, GetLineFromPos of every word's start, Search from match to
// match), beside a baseline that reads the same document's text once, line by line. The
// ratios stay the same for the three sizes when every call costs in proportion to what it
// returns (Search: to the text it passes over).
//
// Find Word to Substitute runs from its command to its closing message beside a baseline that
// makes the same GetMatchingCats calls, for the same words, alone: the difference is the
// editor's work for the scan. Its floor is as many of the least lookups as it makes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/TestApp.h"
#include "bench/BenchFixtures.h"
#include "bench/RatioReporter.h"
#include "platform/Controls.h"
#include "platform/TestHooks.h"
#include "window/TestWindow.h"

namespace {

TTestWindow* window = nullptr;

struct Text {
  std::string bytes;                       // "\r\n" line breaks, ASCII: a byte is a position
  std::vector<std::pair<int, int>> words;  // [start, end) of every word
  std::vector<std::string> wordTexts;
  int lines = 0;
};

bool Blank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

Text Make(std::string bytes) {
  Text t;
  t.bytes = std::move(bytes);
  t.lines = 1;
  for (int i = 0, n = static_cast<int>(t.bytes.size()); i < n;) {
    if (t.bytes[i] == '\n') ++t.lines;
    if (Blank(t.bytes[i])) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && !Blank(t.bytes[j])) ++j;
    t.words.emplace_back(i, j);
    t.wordTexts.push_back(t.bytes.substr(i, j - i));
    i = j;
  }
  return t;
}

// Lines of prose of about 60 characters, each holding "cat" once, up to `bytes` bytes.
Text Prose(int bytes) {
  static const char* const lines[] = {
      "The cat sat on the mat and looked out at the rain for a while",
      "A small cat ran along the wall then stopped by the garden gate",
      "Nobody saw where the old cat went after the lights went out",
  };
  std::string s;
  for (int i = 0;; ++i) {
    const std::string line = std::string(i > 0 ? "\r\n" : "") + lines[i % 3];
    if (static_cast<int>(s.size() + line.size()) > bytes) break;
    s += line;
  }
  return Make(s);
}

// Words that the directory does not list, in lines of about 60 characters, up to `bytes`.
Text Unlisted(const bench::CatDir& dir, int bytes) {
  const std::vector<std::string> pool = bench::UnlistedWords(dir, 400);
  std::string s;
  int lineLen = 0;
  for (size_t i = 0;; ++i) {
    const std::string& w = pool[(i * 7919) % pool.size()];
    const std::string sep = s.empty() ? "" : lineLen + w.size() + 1 > 60 ? "\r\n" : " ";
    if (static_cast<int>(s.size() + sep.size() + w.size()) > bytes) break;
    if (sep == "\r\n") lineLen = 0;
    s += sep + w;
    lineLen += static_cast<int>(sep.size() == 1 ? w.size() + 1 : w.size());
  }
  return Make(s);
}

void Load(const Text& t) {
  window->Editor->SetText(t.bytes.c_str());
  window->Editor->ClearModify();
  window->Editor->SetSelection(0, 0);
}

QTextDocument* Document() {
  return qobject_cast<QPlainTextEdit*>(window->Editor->Widget())->document();
}

// Reads the document's text once, line by line, as UTF-8.
void ReadDocumentOnce(benchmark::State& state, const Text& t) {
  Load(t);
  for (auto _ : state) {
    size_t total = 0;
    for (QTextBlock b = Document()->begin(); b.isValid(); b = b.next())
      total += b.text().toUtf8().size();
    benchmark::DoNotOptimize(total);
  }
}

void SubTextPass(benchmark::State& state, const Text& t) {
  Load(t);
  char buf[kSelTextSize];
  for (auto _ : state)
    for (const auto& [from, to] : t.words) {
      window->Editor->GetSubText(buf, from, to, sizeof buf);
      benchmark::DoNotOptimize(buf);
    }
  if (std::string(buf) != t.wordTexts.back()) state.SkipWithError("wrong text");
}

void LinePass(benchmark::State& state, const Text& t) {
  Load(t);
  char buf[200];
  for (auto _ : state)
    for (int n = 0; n < t.lines; ++n) {
      window->Editor->GetLine(buf, sizeof buf, n);
      benchmark::DoNotOptimize(buf);
    }
}

void LineFromPosPass(benchmark::State& state, const Text& t) {
  Load(t);
  int line = 0;
  for (auto _ : state)
    for (const auto& w : t.words) {
      line = window->Editor->GetLineFromPos(w.first);
      benchmark::DoNotOptimize(line);
    }
  if (line != t.lines - 1) state.SkipWithError("wrong line");
}

// Search after Search from the start to the last match, as Replace with prompting makes them
// (inside its edit group, so that the selection is the group's).
void SearchPass(benchmark::State& state, const Text& t) {
  Load(t);
  int found = 0;
  for (auto _ : state) {
    TEdit::EditGroup group(window->Editor);
    window->Editor->SetSelection(0, 0);
    found = 0;
    while (window->Editor->Search(-1, "cat", false) >= 0) ++found;
  }
  if (found != t.lines) state.SkipWithError("wrong match count");
}

// The directory of the lookups: its path, or, named, the name "ALL" as the editor names the
// shipped ALL (found among the directories the name may mean; no data home of the user's).
void UseDirectory(const bench::CatDir& dir, bool named) {
  if (!named) {
    bench::Use(dir);
    return;
  }
  ::setenv("XDG_DATA_HOME", (dir.dir + "/no data home").c_str(), 1);
  CopyText(::Directory, kDirectorySize, "ALL");
}

void FindWord(benchmark::State& state, const bench::CatDir& dir, bool named, const Text& t) {
  UseDirectory(dir, named);
  Load(t);
  for (auto _ : state) window->CMFindWdToSub();
  const auto& boxes = testhooks::MessageBoxes();
  if (boxes.empty() || boxes.back().text.rfind("No word of the text", 0) != 0)
    state.SkipWithError("a word was offered");
  testhooks::ClearMessageBoxes();
}

void FindWordBaseline(benchmark::State& state, const bench::CatDir& dir, bool named,
                      const Text& t) {
  UseDirectory(dir, named);
  for (auto _ : state)
    for (const std::string& w : t.wordTexts) {
      CopyText(window->SelText, sizeof window->SelText, w.c_str());
      window->GetMatchingCats();
    }
  if (CatArray[0][0] != '\0') state.SkipWithError("a word was listed");
}

// The same number of the least lookups (bench::FloorLookup), none of which opens a category
// file: what the pass cannot do without.
void FindWordFloor(benchmark::State& state, const bench::CatDir& dir, const Text& t) {
  const std::string index = dir.dir + "/WORD.NDX";
  bench::FloorBuffer buf(index);
  for (auto _ : state)
    for (size_t i = 0; i < t.wordTexts.size(); ++i) bench::FloorLookup(index, buf);
}

// The same number of checked floor lookups (bench::CheckedFloorLookup), one for each word.
void FindWordChecked(benchmark::State& state, const bench::CatDir& dir, const Text& t) {
  const std::string index = dir.dir + "/WORD.NDX";
  bench::FloorBuffer buf(index);
  const std::vector<std::string> none;
  for (auto _ : state)
    for (const std::string& w : t.wordTexts) bench::CheckedFloorLookup(index, buf, w.c_str(), none);
}

void Register() {
  const std::pair<const char*, int> sizes[] = {
      {"8K", 8 * 1024}, {"16K", 16 * 1024}, {"32K", 32766}};
  using Pass = void (*)(benchmark::State&, const Text&);
  const std::pair<const char*, Pass> passes[] = {{"GetSubText", SubTextPass},
                                                 {"GetLine", LinePass},
                                                 {"GetLineFromPos", LineFromPosPass},
                                                 {"Search", SearchPass}};
  for (const auto& [sizeName, bytes] : sizes) {
    const Text text = Prose(bytes);
    for (const auto& [opName, pass] : passes) {
      const std::string name = std::string("BM_Edit") + opName + "/" + sizeName;
      benchmark::RegisterBenchmark(name.c_str(), [run = pass, text](benchmark::State& s) {
        run(s, text);
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((name + "_Baseline").c_str(), [text](benchmark::State& s) {
        ReadDocumentOnce(s, text);
      })->Unit(benchmark::kMicrosecond);
    }
  }
  struct Dir {
    const char* name;
    const bench::CatDir* dir;
    bool named;
  } const dirs[] = {{"500x23", &bench::Directory500(), false},
                    {"ALL", &bench::ShippedAll(), false},
                    {"ALLNamed", &bench::ShippedAll(), true}};
  for (const auto& [dirName, dir, named] : dirs)
    for (const auto& [sizeName, bytes] : sizes) {
      // The shipped directory at the largest size only.
      if (dir == &bench::ShippedAll() && bytes < 32000) continue;
      const Text text = Unlisted(*dir, bytes);
      const bench::CatDir* d = dir;
      const bool n = named;
      const std::string name = std::string("BM_FindWordToSubstitute/") + dirName + "/" + sizeName;
      benchmark::RegisterBenchmark(name.c_str(), [d, n, text](benchmark::State& s) {
        FindWord(s, *d, n, text);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((name + "_Baseline").c_str(), [d, n, text](benchmark::State& s) {
        FindWordBaseline(s, *d, n, text);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((name + "_Floor").c_str(), [d, text](benchmark::State& s) {
        FindWordFloor(s, *d, text);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((name + "_Checked").c_str(), [d, text](benchmark::State& s) {
        FindWordChecked(s, *d, text);
      })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The closing message of Find Word to Substitute is recorded rather than waited for.
  testhooks::SetTestMode(true);
  auto app = std::make_unique<TTestApp>("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  app->InitInstance();
  window = static_cast<TTestWindow*>(app->MainWindow);
  Register();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  window = nullptr;
  benchmark::Shutdown();
  return 0;
}
