// Presenting an 800 x 600 software frame to a window, the way the display shows every frame
// in software: through the window's own surface, which the video driver copies to the screen
// itself. The yardsticks, in the same run: one plain copy of the frame (the least any
// presenter does) and the same window surface made as an OpenGL texture, the video driver's
// default, which brings the GL driver into the process (timed last, since the driver stays).
// A frame of which only a part changed (the farm's usual 90 x 90 for a pest moving, and a
// 529 x 209 strip) is also shown by sending that part alone, and one in which two 90 x 90
// parts at opposite corners changed by sending the two, beside sending the box around both.
// After the run each result is printed as a ratio to the window surface.
// Needs a display: run under Xvfb on one pinned core:
//   DISPLAY=:73 taskset -c 2 build/rel/bench/bench_present
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/Window.h"

namespace {

constexpr int kW = 800, kH = 600;

// A frame that changes a little every time, as a moving scene does.
std::vector<uint32_t>& Frame() {
  static std::vector<uint32_t> frame = [] {
    std::vector<uint32_t> out(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out[size_t(y) * kW + x] = 0xFF000000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF);
    return out;
  }();
  return frame;
}

// A window of the frame's size on a display that shows it, or none (the benchmark is skipped).
platform::WindowHandle OpenWindow(benchmark::State& state) {
  if (!platform::InitVideo() || !platform::HasVisibleDisplay()) {
    state.SkipWithError("no display to present to (run under Xvfb)");
    return platform::kNoWindow;
  }
  const platform::WindowHandle window = platform::CreateAppWindow("present", 0, 0, kW, kH, platform::WindowOptions());
  if (window == platform::kNoWindow) state.SkipWithError("no window");
  return window;
}

// With changed parts, a pixel flipped lies in each and only those parts are sent.
void PresentLoop(benchmark::State& state, std::initializer_list<platform::ScreenRect> parts = {}) {
  const platform::WindowHandle window = OpenWindow(state);
  if (window == platform::kNoWindow) return;
  std::vector<uint32_t>& frame = Frame();
  uint32_t tick = 0;
  for (auto _ : state) {
    for (const platform::ScreenRect& part : parts)
      frame[size_t(part.y + int(tick % uint32_t(part.h))) * kW + size_t(part.x)] ^= 0x00FFFFFFu;
    if (parts.size() == 0) frame[tick % frame.size()] ^= 0x00FFFFFFu;
    ++tick;
    const bool shown = parts.size() > 0
                           ? platform::PresentSurfaceFrameParts(window, frame.data(), kW, kH, kW * 4,
                                                                platform::SurfaceFormat::ARGB8888, parts.begin(),
                                                                int(parts.size()))
                           : platform::PresentFrame(window, frame.data(), kW, kH, kW);
    if (!shown) {
      state.SkipWithError("the frame could not be shown");
      break;
    }
  }
  platform::DestroyAppWindow(window);
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void Yardstick_CopyFrame(benchmark::State& state) {
  std::vector<uint32_t>& frame = Frame();
  std::vector<uint32_t> target(frame.size());
  uint32_t tick = 0;
  for (auto _ : state) {
    frame[tick++ % frame.size()] ^= 0x00FFFFFFu;
    std::memcpy(target.data(), frame.data(), frame.size() * 4);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Yardstick_CopyFrame);

void Present_WindowSurface(benchmark::State& state) { PresentLoop(state); }
BENCHMARK(Present_WindowSurface);

void Present_WindowSurfacePart90x90(benchmark::State& state) {
  PresentLoop(state, {{300, 200, 90, 90}});
}
BENCHMARK(Present_WindowSurfacePart90x90);

void Present_WindowSurfacePart529x209(benchmark::State& state) {
  PresentLoop(state, {{100, 250, 529, 209}});
}
BENCHMARK(Present_WindowSurfacePart529x209);

void Present_WindowSurfaceTwoCorners90x90(benchmark::State& state) {
  PresentLoop(state, {{20, 20, 90, 90}, {690, 490, 90, 90}});
}
BENCHMARK(Present_WindowSurfaceTwoCorners90x90);

void Present_WindowSurfaceBoxOfTwoCorners(benchmark::State& state) { PresentLoop(state, {{20, 20, 760, 560}}); }
BENCHMARK(Present_WindowSurfaceBoxOfTwoCorners);

// The video driver reads this setting once, when the first window surface after the video
// start is made, and a setting in the environment outweighs the one the platform layer gives:
// so the video is started again under it.
void Yardstick_GLWindowSurface(benchmark::State& state) {
  platform::QuitVideo();
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
  PresentLoop(state);
  platform::QuitVideo();
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}
BENCHMARK(Yardstick_GLWindowSurface);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ntime / window surface time for one 800 x 600 frame shown (above 1: the window surface is faster)\n");
  const auto ours = reporter.seconds.find("Present_WindowSurface");
  for (const char* name : {"Yardstick_CopyFrame", "Yardstick_GLWindowSurface", "Present_WindowSurfacePart90x90",
                           "Present_WindowSurfacePart529x209", "Present_WindowSurfaceTwoCorners90x90",
                           "Present_WindowSurfaceBoxOfTwoCorners"}) {
    const auto other = reporter.seconds.find(name);
    if (ours != reporter.seconds.end() && other != reporter.seconds.end() && ours->second > 0)
      std::printf("  %-36s / Present_WindowSurface %.2f\n", name, other->second / ours->second);
  }
  platform::QuitVideo();
  benchmark::Shutdown();
  return 0;
}
