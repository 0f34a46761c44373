// The editor's text cut into sentence words and written as one record: the input is the text.
// Every slot must stay within its 20 bytes, every output line within 70 characters plus one
// word and its space, each line must end with a carriage return and line feed, and the record
// must hold the sentence's words in order.
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/TestApp.h"
#include "fuzz/PendingEvents.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/TestHooks.h"
#include "state/ProgramState.h"
#include "window/TestWindow.h"

namespace {

// The application lives as long as the process: it is not torn down behind the fuzzer's back.
TTestApp* app = nullptr;
TTestWindow* window = nullptr;

// The characters of UTF-8 text: the line breaks of a record count characters, not bytes.
size_t Characters(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "limit broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __asan_default_options() { return fuzzqt::kAsanOptions; }

// Font fallback for unusual characters fills caches of the system libraries that live as long
// as the process; they are no leak of the code under test.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\n"
         "leak:libdbus\nleak:libglib\n";
}

// NOLINTNEXTLINE(readability-non-const-parameter): the signature libFuzzer calls
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  SetProcessArguments(*argc, *argv);
  testhooks::SetTestMode(true);  // nothing may wait for a user
  app = new TTestApp("Tessarin", nullptr, nullptr, "", SW_SHOWNORMAL);
  app->InitInstance();
  window = static_cast<TTestWindow*>(app->MainWindow);
  Require(window != nullptr && window->Editor != nullptr, "main window");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzqt::DeliverPendingEvents deliver;
  // The editor takes a C string: the text ends at the first byte 0.
  const std::string text(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), size));
  window->Editor->SetText(text.c_str());
  std::memset(SentArray, 0, sizeof SentArray);
  window->LoadSentence();

  std::vector<std::string> words;
  size_t longest = 0;
  for (const auto& slot : SentArray) {
    const void* nul = std::memchr(slot, '\0', sizeof slot);
    Require(nul != nullptr, "sentence slot without its terminator");
    if (slot[0] == '\0') break;
    words.emplace_back(slot);
    if (Characters(words.back()) > longest) longest = Characters(words.back());
    Require(words.back().find_first_of(" \r\n") == std::string::npos, "a delimiter in a word");
  }

  SentenceCopy copy;
  std::memset(copy, 0, sizeof copy);
  for (int i = 0; i < kSentSlots; ++i) std::memcpy(copy[i], SentArray[i], kSentWordSize);
  DoubleSpace = static_cast<int16>(size & 1);

  char* out = nullptr;
  size_t outSize = 0;
  FILE* f = open_memstream(&out, &outSize);
  Require(f != nullptr, "memory stream");
  window->WriteOneSentence(f, copy);
  std::fclose(f);
  const std::string record(out, outSize);
  std::free(out);

  // Lines: each ends with "\r\n" and holds at most 70 characters, one word and its space.
  const std::string end = DoubleSpace != 0 ? "\r\n\r\n" : "\r\n";
  Require(record.size() >= end.size() &&
              record.compare(record.size() - end.size(), end.size(), end) == 0,
          "record end");
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start < record.size()) {
    const size_t br = record.find("\r\n", start);
    Require(br != std::string::npos, "line without its line break");
    const std::string line = record.substr(start, br - start);
    Require(Characters(line) <= 70 + longest + 1, "line over 70 characters, a word and its space");
    Require(line.find_first_of("\r\n") == std::string::npos, "a lone line break character");
    size_t at = 0;
    while (at < line.size()) {
      const size_t sp = line.find(' ', at);
      const size_t stop = sp == std::string::npos ? line.size() : sp;
      if (stop > at) tokens.push_back(line.substr(at, stop - at));
      at = stop + 1;
    }
    start = br + 2;
  }
  Require(tokens == words, "the record does not hold the sentence's words in order");
  return 0;
}
