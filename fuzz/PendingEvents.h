// For the targets that drive real widgets. A fuzzer runs no event loop, so what Qt leaves for
// one would pile up for good: a scroll area posts a queued call each time one of its scroll
// bars changes its range; a scroll bar shown or hidden adds to the region waiting to be
// repainted; objects deleted later would never be. Each input runs the events it left, as the
// program's event loop would, before it returns, so that memory stays flat over any number of
// runs (what still grows is the font caches, bounded by the characters seen).
#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace fuzzqt {

// The AddressSanitizer defaults of these targets (their __asan_default_options; ASAN_OPTIONS
// still overrides them). The sanitizer keeps every distinct allocation stack for good, and a
// stack walked by frame pointers through Qt, which is built without them, reads whatever the
// stack holds: nearly every allocation in Qt's text layout made a new stack, a few hundred
// bytes each input, until the fuzzer's memory limit. Two frames, the caller of the allocation
// and its caller, are walked soundly. To see whole allocation stacks in a report, rerun its
// input with ASAN_OPTIONS=malloc_context_size=30.
inline constexpr char kAsanOptions[] = "malloc_context_size=2";

class DeliverPendingEvents {
 public:
  DeliverPendingEvents() = default;
  DeliverPendingEvents(const DeliverPendingEvents&) = delete;
  DeliverPendingEvents& operator=(const DeliverPendingEvents&) = delete;
  ~DeliverPendingEvents() {
    QCoreApplication::processEvents();
    // Outside an event loop deferred deletes wait for one unless asked for by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

}  // namespace fuzzqt
