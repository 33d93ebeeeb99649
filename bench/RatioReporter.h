#pragma once
// A console reporter that also remembers each result's time per iteration, so that a
// benchmark can print its results as ratios to the yardstick it ran beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  std::map<std::string, double> cpuSeconds;  // as the benchmark measures CPU (see MeasureProcessCPUTime)
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && r.repetitions <= 1) {
        seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        cpuSeconds[r.benchmark_name()] = r.GetAdjustedCPUTime();
      }
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        seconds[r.run_name.str()] = r.GetAdjustedRealTime();
        cpuSeconds[r.run_name.str()] = r.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // One line per named result: its time over the yardstick's, "name / label = ratio".
  void print_ratios(const std::string& yardstick, std::initializer_list<const char*> names,
                    const char* label) {
    const double yard = seconds[yardstick];
    for (const char* name : names) {
      const double t = seconds[name];
      if (t > 0 && yard > 0) std::printf("%s / %s = %.2f\n", name, label, t / yard);
    }
  }
};

// A benchmark program's main: runs the benchmarks asked for on the command line, then prints the
// named results as ratios to the yardstick.
inline int RunAndPrintRatios(int argc, char** argv, const std::string& yardstick,
                             std::initializer_list<const char*> names, const char* label) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios(yardstick, names, label);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
