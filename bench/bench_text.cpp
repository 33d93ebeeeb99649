// Text drawn with a system font onto an 800 x 600 display surface: ten lines of fifty characters
// per iteration, as a screen of the game shows. The counter "us_per_glyph" is the cost of one
// character; the aim is under one microsecond. "FirstDraw" times making a font and drawing with
// it once, the work a frame did when the font's glyph image was built on its first use.
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_text
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/SysFont.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/StandaloneDisplay.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
const std::wstring kLine = L"The quick brown fox jumps over the lazy dog 0123456";

struct Screen {
  Nimb::StandaloneDisplay display{platform::SurfaceFormat::XRGB8888};
  Nimb::DDImage image{&display};
  Screen() {
    const std::vector<uint32_t> background(size_t(kW) * kH, 0xFF2F5F35);
    image.SetBits(background.data(), kW, kH, true);
    image.ValidateSurface();
    image.DropMemoryCopies();
  }
};

void Text_TenLines(benchmark::State& state) {
  Screen screen;
  Nimb::SysFont font("DejaVu Sans", 12);
  Nimb::Graphics g(&screen.image);
  g.SetFont(&font);
  g.SetColor(Nimb::Color(255, 240, 200));
  g.DrawString(kLine, 10, 20);  // whatever a first draw prepares is not timed
  using Clock = std::chrono::steady_clock;
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < 10; ++i) g.DrawString(kLine, 10, 20 + i * 18);
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["us_per_glyph"] = total * 1e6 / (double(state.iterations()) * 10 * double(kLine.size()));
}

void Text_FirstDraw(benchmark::State& state) {
  Screen screen;
  using Clock = std::chrono::steady_clock;
  double make = 0, draw = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    Nimb::SysFont font("DejaVu Sans", 12 + int(state.iterations() % 2));
    const auto b = Clock::now();
    Nimb::Graphics g(&screen.image);
    g.SetFont(&font);
    g.DrawString(kLine, 10, 20);
    const auto c = Clock::now();
    make += std::chrono::duration<double>(b - a).count();
    draw += std::chrono::duration<double>(c - b).count();
  }
  state.counters["load_ms"] = make * 1e3 / double(state.iterations());
  state.counters["first_draw_ms"] = draw * 1e3 / double(state.iterations());
}

}  // namespace

BENCHMARK(Text_TenLines);
BENCHMARK(Text_FirstDraw)->Iterations(10);
