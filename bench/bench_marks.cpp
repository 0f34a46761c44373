// Show Category Words on a 32 KB text of the shipped ALL directory: a keystroke (typing a
// letter and taking it back) and a scroll step (three lines), each with the painting the
// editor does for it, with the marks on, beside the same work with the marks off as baseline.
// On a busy machine run it as
//   bench_marks --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
// so that the ratios compare the fastest of several interleaved runs.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/TestApp.h"
#include "bench/RatioReporter.h"
#include "categories/CategoryFormats.h"
#include "platform/Controls.h"
#include "platform/core/Paths.h"
#include "platform/TestHooks.h"
#include "resources/Ids.h"
#include "state/ProgramState.h"
#include "window/TestWindow.h"

namespace {

TTestWindow* window = nullptr;

QPlainTextEdit* Plain() { return qobject_cast<QPlainTextEdit*>(window->Editor->Widget()); }

// About 32 KB of lines of ten words: every other word is a word of the directory's index.
std::string Text() {
  std::vector<std::string> words;
  catread::Source in;
  struct stat st;
  if (in.OpenAsWritten((DataDirectory() + "/categories/ALL/WORD.NDX").c_str(),
                       catread::Kind::WordIndex, st)) {
    catread::WordIndexParser entries(in);
    char key[catread::kKeyRoomMax];
    int n = 0;
    while (entries.NextKey(key, sizeof key, n))
      if (n > 0) words.emplace_back(key, static_cast<size_t>(n));
  }
  if (words.empty()) words.push_back("word");
  const char* filler[] = {"the", "and", "of", "a", "to", "with"};
  std::string text;
  for (size_t i = 0; text.size() < 32 * 1024; ++i) {
    text += words[(i * 7919) % words.size()];
    text += (i % 10 == 9) ? ".\n" : i % 3 == 0 ? ", " : " ";
    if (i % 10 != 9) text += std::string(filler[i % 6]) + " ";
  }
  return text;
}

void ShowMarks(bool on) {
  if ((window->ShowCatWords != 0) != on) window->Command(CM_SHOWCATWORDS);
  QCoreApplication::processEvents();
}

void Key(Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(Plain(), &press);
  QCoreApplication::sendEvent(Plain(), &release);
  QCoreApplication::processEvents();  // the editor paints what changed, marks and all
}

void Keystroke(benchmark::State& state, bool marks) {
  ShowMarks(marks);
  QScrollBar* bar = Plain()->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QTextCursor c = Plain()->cursorForPosition(QPoint(40, Plain()->viewport()->height() / 2));
  Plain()->setTextCursor(c);
  for (auto _ : state) {
    Key(Qt::Key_S, QStringLiteral("s"));
    Key(Qt::Key_Backspace, QString());
  }
}

void Scroll(benchmark::State& state, bool marks) {
  ShowMarks(marks);
  QScrollBar* bar = Plain()->verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    value = (value + 3) % (bar->maximum() + 1);
    bar->setValue(value);
    QCoreApplication::processEvents();
  }
}

void BM_Keystroke(benchmark::State& state) { Keystroke(state, true); }
void BM_Keystroke_Baseline(benchmark::State& state) { Keystroke(state, false); }
void BM_Scroll(benchmark::State& state) { Scroll(state, true); }
void BM_Scroll_Baseline(benchmark::State& state) { Scroll(state, false); }

// Filling the word menu for a word of many categories of ALL ("apples" matches every key
// beginning "appl"): the lookups and word lists that a right click waits for.
class CountingMenu : public TContextMenu {
 public:
  int AddPopup(const char*) override { return entries++; }
  void AddItem(int, const char*, std::function<void()>) override { ++entries; }
  void AddDisabledItem(const char*) override { ++entries; }
  int entries = 0;
};

void BM_WordMenu(benchmark::State& state) {
  ShowMarks(false);
  window->Editor->SetText("The apples ran.");
  for (auto _ : state) {
    CountingMenu menu;
    window->FillWordMenu(5, false, menu);
    benchmark::DoNotOptimize(menu.entries);
  }
  window->Editor->SetText(Text().c_str());
}
BENCHMARK(BM_WordMenu)->Unit(benchmark::kMillisecond);

// The word menu of an inflected word ("kittens": no category holds it, one holds "kitten"),
// against one read of WORD.NDX and FORMS.TXT and one pass over their bytes.
void BM_WordMenuOfAForm(benchmark::State& state) {
  ShowMarks(false);
  window->Editor->SetText("The kittens ran.");
  for (auto _ : state) {
    CountingMenu menu;
    window->FillWordMenu(5, false, menu);
    benchmark::DoNotOptimize(menu.entries);
  }
  window->Editor->SetText(Text().c_str());
}
void BM_WordMenuOfAForm_Baseline(benchmark::State& state) {
  const std::string files[] = {MapPath("ALL\\WORD.NDX"), MapPath("ALL\\FORMS.TXT")};
  for (auto _ : state) {
    long bars = 0;
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      bars += std::count(bytes.begin(), bytes.end(), '|') +
              std::count(bytes.begin(), bytes.end(), '\n');
    }
    benchmark::DoNotOptimize(bars);
  }
}
BENCHMARK(BM_WordMenuOfAForm_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordMenuOfAForm)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Keystroke_Baseline);
BENCHMARK(BM_Keystroke);
BENCHMARK(BM_Scroll_Baseline);
BENCHMARK(BM_Scroll);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  auto app = std::make_unique<TTestApp>("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  app->InitInstance();
  window = static_cast<TTestWindow*>(app->MainWindow);
  if (window == nullptr) return 1;
  std::strcpy(Directory, "ALL");
  window->Editor->SetText(Text().c_str());
  window->Editor->ClearModify();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  window->Editor->ClearModify();
  app.reset();
  benchmark::Shutdown();
  return 0;
}
