// Prints, after the usual table, each benchmark's time as a ratio to its baseline: the
// benchmark of the same name with "_Baseline" appended, run in the same process; and, where
// one was run, to its floor ("_Floor" appended: the least work that gives the same result) and
// to its checked floor ("_Checked": the floor with the checks the code keeps on top of it).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions (--benchmark_repetitions) the fastest run counts: on a busy machine it
    // is the one least disturbed by other work. The medians are shown beside it.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      const double seconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (r.run_type == Run::RT_Iteration) {
        const auto [it, added] = fastest_.emplace(name, seconds);
        if (!added) it->second = std::min(it->second, seconds);
      } else if (r.aggregate_name == "median") {
        medians_[name] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    // Only aggregates reach the reporter with --benchmark_report_aggregates_only.
    const auto& times = fastest_.empty() ? medians_ : fastest_;
    std::printf("Ratios (%s):\n", fastest_.empty() ? "medians" : "fastest runs");
    for (const auto& [name, time] : times) {
      const auto base = times.find(name + "_Baseline");
      if (base == times.end() || base->second <= 0) continue;
      std::printf("%s / baseline: %.2fx", name.c_str(), time / base->second);
      if (const auto floor = times.find(name + "_Floor"); floor != times.end() && floor->second > 0)
        std::printf("   (floor %.1f us; / floor: %.2fx; baseline / floor: %.2fx)",
                    floor->second * 1e6, time / floor->second, base->second / floor->second);
      if (const auto checked = times.find(name + "_Checked");
          checked != times.end() && checked->second > 0) {
        std::printf("   (checked %.1f us; / checked: %.2fx", checked->second * 1e6,
                    time / checked->second);
        if (const auto floor = times.find(name + "_Floor"); floor != times.end())
          std::printf("; checked / floor: %.2fx", checked->second / floor->second);
        std::printf(")");
      }
      if (&times != &medians_) {
        const auto m = medians_.find(name);
        const auto mb = medians_.find(name + "_Baseline");
        if (m != medians_.end() && mb != medians_.end() && mb->second > 0)
          std::printf("   (medians: %.2fx)", m->second / mb->second);
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> fastest_;
  std::map<std::string, double> medians_;
};
