// Object streams: 10,000 objects (each a few numbers, a flag and a name) written to memory and read back
// through the object stream, beside memcpy of the same number of bytes in the same run. The
// benchmark's time is the stream's; the counter "ratio" is its time over memcpy's.
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_object_stream
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/Object.h"
#include "core/io/OStream.h"

namespace {

using zorel::io::IStream;
using zorel::io::OStream;

// Both benchmarks start from the same generated plots, which Written serialises into one string.
// The write case repeats that step inside its timed part; the read case does it once beforehand
// and then rebuilds the objects from the bytes on each pass. Each iteration takes three clock
// readings, so the stream's span ends exactly where the memcpy's begins, and the sums of both go
// to Report.
constexpr int kObjects = 10000;

struct Plot : zorel::io::Object {
  int32_t x = 0, y = 0;
  float growth = 0;
  bool watered = false;
  std::string crop;
  void write(OStream& out) const override {
    write_int32(out, x);
    write_int32(out, y);
    write_int32(out, growth);
    write_bool(out, watered);
    write_string(out, crop);
  }
  // Takes the fields in the order write puts them out; a field added, dropped or moved in one must
  // change in the other too.
  void read(IStream& in) override {
    read_int32(in, x);
    read_int32(in, y);
    read_int32(in, growth);
    read_bool(in, watered);
    in.read_string(crop);
  }
};

// Has the same class name that Written passes to write_object, so the two strings must stay alike.
zorel::Factory<Plot> plot_factory("class greenvale::bench::Plot");

// std::clock counts processor time, so time spent waiting off the core is left out.
double Seconds(std::clock_t from, std::clock_t to) { return double(to - from) / CLOCKS_PER_SEC; }

void Report(benchmark::State& state, double engineTotal, double yardstickTotal) {
  state.counters["yardstick_us"] = yardstickTotal / double(state.iterations()) * 1e6;
  state.counters["ratio"] = engineTotal / yardstickTotal;
}

// Plot 9999, for example, gets x = 8, y = 103, growth 1, not watered, and "pumpkin", since 9999
// divides by 3.
std::vector<Plot> Plots() {
  std::vector<Plot> plots(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    plots[size_t(i)].x = i % 97;
    plots[size_t(i)].y = i / 97;
    plots[size_t(i)].growth = float(i % 5) / 4;
    plots[size_t(i)].watered = i % 2 == 0;
    plots[size_t(i)].crop = i % 3 ? "wheat" : "pumpkin";
  }
  return plots;
}

std::string Written(const std::vector<Plot>& plots) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out.open_stream();
  for (const Plot& p : plots) out.write_object(&p, "class greenvale::bench::Plot");
  return buffer.str();
}

void WriteTenThousand_vs_Memcpy(benchmark::State& state) {
  const std::vector<Plot> plots = Plots();
  const size_t bytes = Written(plots).size();
  std::vector<char> from(bytes, 1), to(bytes);
  double engineTotal = 0, yardstickTotal = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    const std::string stream = Written(plots);
    const std::clock_t b = std::clock();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    const std::clock_t c = std::clock();
    benchmark::DoNotOptimize(stream.data());
    engineTotal += Seconds(a, b);
    yardstickTotal += Seconds(b, c);
    // A span shorter than one clock tick reads as 0; the floor keeps the reported time positive.
    state.SetIterationTime(std::max(Seconds(a, b), 1e-9));
  }
  Report(state, engineTotal, std::max(yardstickTotal, 1e-9));
}

void ReadTenThousand_vs_Memcpy(benchmark::State& state) {
  const std::string bytes = Written(Plots());
  std::vector<char> to(bytes.size());
  double engineTotal = 0, yardstickTotal = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    // Copying the bytes into the buffer counts as stream time, as does freeing each object in the
    // loop below.
    std::stringbuf source(bytes);
    IStream in(&source);
    in.open_stream();
    int read = 0;
    for (int i = 0; i < kObjects; ++i) {
      std::unique_ptr<zorel::io::Object> object(in.read_object());
      read += object != nullptr;
    }
    const std::clock_t b = std::clock();
    std::memcpy(to.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(to.data());
    const std::clock_t c = std::clock();
    // Checked after the last clock reading, so it costs neither side time; it counts objects and
    // does not compare their fields.
    if (read != kObjects) {
      state.SkipWithError("the stream did not give back every object");
      return;
    }
    engineTotal += Seconds(a, b);
    yardstickTotal += Seconds(b, c);
    state.SetIterationTime(std::max(Seconds(a, b), 1e-9));
  }
  Report(state, engineTotal, std::max(yardstickTotal, 1e-9));
}

}  // namespace

BENCHMARK(WriteTenThousand_vs_Memcpy)->UseManualTime();
BENCHMARK(ReadTenThousand_vs_Memcpy)->UseManualTime();
