// Costs that the runtime promises to keep small: a profiling scope (measuring, and with
// profiling switched off as the game runs without its logs), and an entry on a channel that is
// switched off. The yardstick is one read of the profiling clock; after the run each scope is
// printed as a multiple of it.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>

#include "bench/RatioReporter.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Profiler.h"

namespace {

void ProfileScopeOpenClose(benchmark::State& state) {
  static const char name[] = "bench_scope";
  zorel::ProfileScope root("bench_root");
  for (auto _ : state) {
    zorel::ProfileScope scope(name);
    benchmark::DoNotOptimize(&scope);
  }
}
BENCHMARK(ProfileScopeOpenClose);

void ProfileScopeSwitchedOff(benchmark::State& state) {
  static const char name[] = "bench_scope";
  zorel::set_profiling(false);
  for (auto _ : state) {
    zorel::ProfileScope scope(name);
    benchmark::DoNotOptimize(&scope);
  }
  zorel::set_profiling(true);
}
BENCHMARK(ProfileScopeSwitchedOff);

void Yardstick_ClockRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zorel::profile_ticks());
}
BENCHMARK(Yardstick_ClockRead);

void SwitchedOffLogEntry(benchmark::State& state) {
  static zorel::LogCategory channel("bench.off", zorel::log_flag_info);
  zorel::log_settings().record("bench.off").maximum[zorel::log_level_info] = -1;
  for (auto _ : state) {
    channel.entry() << "never written " << 42 << std::endl;
  }
}
BENCHMARK(SwitchedOffLogEntry);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double yardstick = reporter.seconds["Yardstick_ClockRead"];
  if (yardstick > 0) {
    std::printf("\nscope time / one clock read\n");
    for (const char* name : {"ProfileScopeOpenClose", "ProfileScopeSwitchedOff"})
      std::printf("  %-24s %.2f\n", name, reporter.seconds[name] / yardstick);
  }
  benchmark::Shutdown();
  return 0;
}
