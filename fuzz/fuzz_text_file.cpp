// A text file through the editor and back: every file the editor accepts (at most 32,766
// bytes, no zero character) is decoded into lines, shown in the real editor, read back from it
// and encoded again; the lines must be the editor's lines and the bytes the file's bytes. Then
// one line is edited: the bytes written must decode to the edited lines, and their number must
// be the saved size the editor's limit counts.
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/TestApp.h"
#include "fuzz/PendingEvents.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/qtcore/TextCodec.h"
#include "platform/qtcore/Utf8.h"
#include "platform/TestHooks.h"
#include "window/TestWindow.h"

namespace {

TTestApp* app = nullptr;
TTestWindow* window = nullptr;

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
  }
}

QStringList EditorLines() {
  const int len = window->Editor->GetTextLen();
  std::string buf(static_cast<size_t>(len) * 4 + 4, '\0');
  window->Editor->GetText(buf.data(), static_cast<int>(buf.size()));
  return Utf8Text(buf.c_str()).split(QStringLiteral("\r\n"));
}

}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __asan_default_options() { return fuzzqt::kAsanOptions; }

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\n"
         "leak:libdbus\nleak:libglib\n";
}

// NOLINTNEXTLINE(readability-non-const-parameter): the signature libFuzzer calls
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  SetProcessArguments(*argc, *argv);
  testhooks::SetTestMode(true);
  app = new TTestApp("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  app->InitInstance();
  window = static_cast<TTestWindow*>(app->MainWindow);
  Require(window != nullptr && window->Editor != nullptr, "main window");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzqt::DeliverPendingEvents deliver;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // What File Open refuses.
  if (size > 32766) return 0;
  TextFile file = DecodeTextFile(bytes);
  if (HoldsZeroCharacter(file)) return 0;
  Require(file.breaks.size() + 1 == file.lines.size(), "one break fewer than lines");
  window->Editor->SetText(file.lines.join('\n').toUtf8().constData());
  const QStringList shown = EditorLines();
  Require(shown == file.lines, "the editor's lines are not the file's lines");
  Require(window->Editor->GetNumLines() == shown.size(), "line count");

  TextFile unchanged = file;
  Require(SavedSize(shown, file) == bytes.size(), "saved size of the unchanged text");
  Require(EncodeTextFile(shown, unchanged) == bytes, "an unchanged text saved is other bytes");

  // One line edited (the input's size picks it), one line put after it.
  QStringList edited = shown;
  const qsizetype k = static_cast<qsizetype>(size % static_cast<size_t>(edited.size()));
  edited[k] += QStringLiteral("x\u00E9");
  edited.insert(k + 1, QStringLiteral("new"));
  const qsizetype expected = SavedSize(edited, file);
  const QByteArray written = EncodeTextFile(edited, file);
  Require(written.size() == expected, "saved size of the edited text");
  const TextFile again = DecodeTextFile(written);
  Require(again.lines == edited, "edited lines read back");
  return 0;
}
