// For the targets that drive real widgets. A fuzzer runs no event loop, so what Qt leaves for
// one would pile up for good: a scroll area posts a queued call each time one of its scroll
// bars changes its range; a scroll bar shown or hidden adds to the region waiting to be
// repainted; objects deleted later would never be. Each input runs the events it left, as the
// program's event loop would, before it returns: memory stays flat over any number of runs and
// each input frees what it allocated (libFuzzer takes an input that does not for a leak and
// runs LSan on it).
#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace fuzzqt {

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
