// A full-window screen fade in software, as a show or hide effect draws it every frame: a
// translucent black fill over the 800 x 600 window and the screen's picture blitted tinted with
// the fade's opacity. Each is timed in the same loop as pixman doing the same work (a solid
// OVER, and an OVER through a solid mask); the benchmark's time is the engine's, the counter
// "ratio" is engine time over pixman time (below 1: the engine is faster).
// Run on one pinned core: taskset -c 2 build/bench/bench/bench_screen_fade
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kShadeAlpha = 96;    // the fill's opacity at this frame
constexpr int kPictureAlpha = 160;  // the picture's opacity at this frame

std::vector<uint32_t> Picture(uint32_t seed) {
  std::vector<uint32_t> out(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      out[size_t(y) * kW + x] = 0xFF000000u | uint32_t((x * 3 + seed) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 |
                                uint32_t((x ^ y) & 0xFF);
  return out;
}

struct PixmanPicture {
  std::vector<uint32_t> pixels;
  pixman_image_t* image;
  explicit PixmanPicture(std::vector<uint32_t> p, pixman_format_code_t format)
      : pixels(std::move(p)), image(pixman_image_create_bits(format, kW, kH, pixels.data(), kW * 4)) {}
  ~PixmanPicture() { pixman_image_unref(image); }
};

// Times the engine and pixman one after the other in every iteration.
template <class Engine, class Yardstick>
void Paired(benchmark::State& state, Engine engine, Yardstick yardstick) {
  using Clock = std::chrono::steady_clock;
  double engineTotal = 0, yardstickTotal = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    engine();
    const auto b = Clock::now();
    yardstick();
    const auto c = Clock::now();
    const double e = std::chrono::duration<double>(b - a).count();
    engineTotal += e;
    yardstickTotal += std::chrono::duration<double>(c - b).count();
    state.SetIterationTime(e);
  }
  state.counters["yardstick_us"] = yardstickTotal / double(state.iterations()) * 1e6;
  state.counters["ratio"] = engineTotal / yardstickTotal;
  state.counters["Mpix/s"] = benchmark::Counter(double(kW) * kH * double(state.iterations()) / 1e6 / engineTotal);
}

pixman_color_t Grey(int alpha) {
  // Premultiplied: black of the opacity, or white of it as a mask.
  const uint16_t a = uint16_t(alpha * 257);
  return pixman_color_t{0, 0, 0, a};
}

void TranslucentFill_vs_PixmanSolidOver(benchmark::State& state) {
  Nimb::MemoryImage window;
  window.SetBits(Picture(0).data(), kW, kH, true);
  Nimb::Graphics g(&window);
  g.SetColor(Nimb::Color(0, 0, 0, kShadeAlpha));
  PixmanPicture dest(Picture(0), PIXMAN_x8r8g8b8);
  const pixman_color_t shade = Grey(kShadeAlpha);
  pixman_image_t* solid = pixman_image_create_solid_fill(&shade);
  Paired(
      state, [&] { g.FillRect(0, 0, kW, kH); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); });
  pixman_image_unref(solid);
}

void FadeFrame_vs_PixmanSolidOverAndMaskedOver(benchmark::State& state) {
  Nimb::MemoryImage window, picture;
  window.SetBits(Picture(0).data(), kW, kH, true);
  picture.SetBits(Picture(77).data(), kW, kH, true);
  Nimb::Graphics g(&window);
  PixmanPicture dest(Picture(0), PIXMAN_x8r8g8b8), src(Picture(77), PIXMAN_a8r8g8b8);
  const pixman_color_t shade = Grey(kShadeAlpha);
  const pixman_color_t tint{uint16_t(kPictureAlpha * 257), uint16_t(kPictureAlpha * 257),
                            uint16_t(kPictureAlpha * 257), uint16_t(kPictureAlpha * 257)};
  pixman_image_t* solid = pixman_image_create_solid_fill(&shade);
  pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
  Paired(
      state,
      [&] {
        g.SetColor(Nimb::Color(0, 0, 0, kShadeAlpha));
        g.FillRect(0, 0, kW, kH);
        zorel::lumora::draw_image_alpha(&g, &picture, zorel::math::Point2I(0, 0), kPictureAlpha);
      },
      [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH);
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, mask, dest.image, 0, 0, 0, 0, 0, 0, kW, kH);
      });
  pixman_image_unref(mask);
  pixman_image_unref(solid);
}

}  // namespace

BENCHMARK(TranslucentFill_vs_PixmanSolidOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FadeFrame_vs_PixmanSolidOverAndMaskedOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
