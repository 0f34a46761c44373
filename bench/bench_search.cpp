// Replace All in the editor, from the Replace dialog's OK to the last replacement, over texts
// of 8 KB and 30 KB (the editor holds at most 32,766 bytes as saved, with a CR before each
// line feed; a larger text would be refused whole), beside a baseline that finds every match
// of the same text with one pass of QTextDocument::find. The ratio stays the same for both
// sizes when Replace All grows linearly with the text.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <string>

#include "app/TestApp.h"
#include "bench/RatioReporter.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/TestHooks.h"
#include "resources/Ids.h"
#include "window/TestWindow.h"

namespace {

TTestWindow* window = nullptr;

// Lines of prose, each holding the searched word once, up to about `bytes` bytes.
std::string Text(int bytes) {
  static const char* const lines[] = {
      "The cat sat on the mat and looked out at the rain for a while.",
      "A small cat ran along the wall, then stopped by the garden gate.",
      "Nobody saw where the old cat went after the lights went out.",
  };
  std::string text;
  for (int i = 0; static_cast<int>(text.size()) < bytes; ++i)
    text += std::string(lines[i % 3]) + "\n";
  return text;
}

// The Replace dialog as a user fills it in: find, replace with, no prompt, replace all, OK.
void QueueReplaceAll(const char* find, const char* with) {
  testhooks::QueueDialogScript(DLG_REPLACE, [find, with](TDialog& d) {
    qobject_cast<QLineEdit*>(d.ControlWidget(ID_FINDEDIT))->setText(QString::fromUtf8(find));
    qobject_cast<QLineEdit*>(d.ControlWidget(ID_REPLACEEDIT))->setText(QString::fromUtf8(with));
    qobject_cast<QCheckBox*>(d.ControlWidget(ID_PROMPTBOX))->setChecked(false);
    qobject_cast<QCheckBox*>(d.ControlWidget(ID_REPLACEALLBOX))->setChecked(true);
    qobject_cast<QAbstractButton*>(d.ControlWidget(IDOK))->click();
  });
}

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// The replacing itself, as the Replace command runs it after its dialog: one edit group, one
// Replace All from the start of the text. The group's end, which scrolls the editor to the
// caret (a screenful of layout, the same for any size of text), is left out of the time.
void ReplaceAll(benchmark::State& state, int bytes) {
  const std::string text = Text(bytes);
  TEdit* editor = window->Editor;
  editor->SetText(text.c_str());
  // Each iteration replaces every "cat" by "dog" and back, so the text is the same each time.
  bool forth = true;
  int replaced = 0;
  for (auto _ : state) {
    {
      TEdit::EditGroup group(editor);
      editor->SetSelection(0, 0);
      replaced = editor->ReplaceAll(forth ? "cat" : "dog", forth ? "dog" : "cat", false);
      state.PauseTiming();
    }
    state.ResumeTiming();
    forth = !forth;
  }
  if (replaced != Count(text, "cat")) state.SkipWithError("not every match was replaced");
  editor->ClearModify();
}

// The whole command, from the menu through the dialog to the editor scrolled to the caret.
void ReplaceAllCommand(benchmark::State& state, int bytes) {
  const std::string text = Text(bytes);
  window->Editor->SetText(text.c_str());
  bool forth = true;
  for (auto _ : state) {
    QueueReplaceAll(forth ? "cat" : "dog", forth ? "dog" : "cat");
    window->Editor->SetSelection(0, 0);
    window->Command(CM_EDITREPLACE);
    forth = !forth;
  }
  if (!testhooks::MessageBoxes().empty()) state.SkipWithError("a match was not found");
  window->Editor->ClearModify();
}

void ReplaceAll_Baseline(benchmark::State& state, int bytes) {
  const std::string text = Text(bytes);
  QTextDocument doc;
  doc.setPlainText(QString::fromStdString(text));
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (QTextCursor c = doc.find(QStringLiteral("cat")); !c.isNull();
         c = doc.find(QStringLiteral("cat"), c))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  if (found != Count(text, "cat")) state.SkipWithError("wrong match count");
}

constexpr int k8K = 8 * 1024;
constexpr int k30K = 30 * 1024;
void BM_ReplaceAll8K(benchmark::State& state) { ReplaceAll(state, k8K); }
void BM_ReplaceAll8K_Baseline(benchmark::State& state) { ReplaceAll_Baseline(state, k8K); }
void BM_ReplaceAll30K(benchmark::State& state) { ReplaceAll(state, k30K); }
void BM_ReplaceAll30K_Baseline(benchmark::State& state) { ReplaceAll_Baseline(state, k30K); }
BENCHMARK(BM_ReplaceAll8K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll8K_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll30K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll30K_Baseline)->Unit(benchmark::kMillisecond);
void BM_ReplaceAllCommand8K(benchmark::State& state) { ReplaceAllCommand(state, k8K); }
void BM_ReplaceAllCommand30K(benchmark::State& state) { ReplaceAllCommand(state, k30K); }
BENCHMARK(BM_ReplaceAllCommand8K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllCommand30K)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The Replace dialog is filled in by a script rather than waited for.
  testhooks::SetTestMode(true);
  auto app = std::make_unique<TTestApp>("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  app->InitInstance();
  window = static_cast<TTestWindow*>(app->MainWindow);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  window = nullptr;
  benchmark::Shutdown();
  return 0;
}
