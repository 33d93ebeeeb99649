// The application's step: an idle step (no input, an empty screen stack) and a step that
// hands 500 queued window messages to the screen system. The yardstick is copying the same
// 500 message records with memcpy; after the run each step is printed as a multiple of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/lumora/app/AppStepper.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "bench/RatioReporter.h"

namespace {

constexpr int kMessages = 500;
constexpr uint32_t kMouseMove = 0x200;

void AppStep_Idle(benchmark::State& state) {
  zorel::lumora::ScreenSystem screens(nullptr);
  zorel::lumora::AppStepper stepper;
  stepper.set_screen_system(&screens);
  stepper.clock().configure(32, true);
  for (auto _ : state) stepper.step();
}

void AppStep_500Messages(benchmark::State& state) {
  zorel::lumora::ScreenSystem screens(nullptr);
  zorel::lumora::AppStepper stepper;
  stepper.set_screen_system(&screens);
  stepper.clock().configure(32, true);
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i)
      stepper.queue(kMouseMove, 0, static_cast<int32_t>(((i % 600) << 16) | (i % 800)));
    stepper.step();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}

void Memcpy_500Messages(benchmark::State& state) {
  std::vector<zorel::lumora::MessageEntry> source(kMessages), target(kMessages);
  for (int i = 0; i < kMessages; ++i) source[i] = {kMouseMove, 0, i};
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), sizeof(source[0]) * source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}

}  // namespace

BENCHMARK(AppStep_Idle);
BENCHMARK(AppStep_500Messages);
BENCHMARK(Memcpy_500Messages);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double yardstick = reporter.seconds["Memcpy_500Messages"];
  if (yardstick > 0) {
    std::printf("\nstep time / memcpy of the 500 records\n");
    for (const char* name : {"AppStep_Idle", "AppStep_500Messages"})
      std::printf("  %-22s %.1f\n", name, reporter.seconds[name] / yardstick);
  }
  benchmark::Shutdown();
  return 0;
}
