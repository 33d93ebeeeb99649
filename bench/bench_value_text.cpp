// The integer scan that reads offsets, positions, sizes and colours back from their property
// text, as a farm frame reads a product's offset for every drawing of every plant. Beside it, in
// the same loop, the yardstick: the same scan through a classic-locale input stream. The counter
// "ratio" is the scan's time over the yardstick's.
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_value_text
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/lumora/properties/ValueText.h"

namespace {

std::vector<int> StreamScan(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::vector<int> numbers;
  for (;;) {
    int value = 0;
    if (!(in >> value)) break;
    numbers.push_back(value);
    char separator = 0;
    if (!(in >> separator)) break;
  }
  return numbers;
}

// An offset, a size and a colour, as the property files write them.
const std::vector<std::string> kTexts = {"12; -34", "180; 64", "255; 128; 0; 255"};

void ScanIntegers_vs_Stream(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  double scanTotal = 0, yardstickTotal = 0;
  for (auto _ : state) {
    size_t scanned = 0, streamed = 0;
    const auto a = Clock::now();
    for (const std::string& text : kTexts) scanned += zorel::properties::scan_integers(text).size();
    const auto b = Clock::now();
    for (const std::string& text : kTexts) streamed += StreamScan(text).size();
    const auto c = Clock::now();
    if (scanned != streamed) {
      state.SkipWithError("the two scans disagree");
      return;
    }
    scanTotal += seconds(a, b);
    yardstickTotal += seconds(b, c);
    state.SetIterationTime(std::max(seconds(a, b), 1e-9));
  }
  const double texts = double(state.iterations()) * double(kTexts.size());
  state.counters["scan_ns"] = scanTotal / texts * 1e9;
  state.counters["yardstick_ns"] = yardstickTotal / texts * 1e9;
  state.counters["ratio"] = scanTotal / yardstickTotal;
}

}  // namespace

BENCHMARK(ScanIntegers_vs_Stream)->UseManualTime();
