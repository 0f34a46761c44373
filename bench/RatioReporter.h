// Prints, after the usual table, each benchmark's time as a ratio to its baseline: the
// benchmark of the same name with "_Baseline" appended, run in the same process.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions (--benchmark_repetitions) the fastest run counts: on a busy machine it
    // is the one least disturbed by other work.
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const auto [it, added] = times_.emplace(r.benchmark_name(), r.GetAdjustedRealTime());
      if (!added && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    for (const auto& [name, time] : times_) {
      const auto base = times_.find(name + "_Baseline");
      if (base == times_.end() || base->second <= 0) continue;
      std::printf("%s / baseline: %.2fx\n", name.c_str(), time / base->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};
