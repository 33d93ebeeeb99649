// Costs that the runtime promises to keep small: a profiling scope, and an entry on a
// channel that is switched off.
#include <benchmark/benchmark.h>

#include <climits>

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

void SwitchedOffLogEntry(benchmark::State& state) {
  static zorel::LogCategory channel("bench.off", zorel::log_flag_info);
  zorel::log_settings().record("bench.off").maximum[zorel::log_level_info] = -1;
  for (auto _ : state) {
    channel.entry() << "never written " << 42 << std::endl;
  }
}
BENCHMARK(SwitchedOffLogEntry);

}  // namespace
