// A frame of the day's end fade through the 3-D path: the busiest farm of bench_farm_frame3d,
// standing still under the fade, then the window darkened by a translucent black fill and a
// 300 x 200 picture of the pushed screen drawn tinted at the centre, into an 800 x 600 back
// buffer on OpenGL. Side by side in one run:
// - Redrawn: the farm drawn again under the fade in every frame (how the fade drew before);
// - Drawn: the farm pictured once over opaque black into a render target, and that picture
//   drawn in its place through the shader (how the fade drew next);
// - Kept: the same picture said to be opaque, which the device then copies into the frame
//   (how the fade draws now);
// - the yardstick: plain OpenGL drawing the same three quads (a window-sized textured quad, the
//   black fill, the picture), one draw each.
// Each frame ends finished by the driver; the ratios are printed at the end.
// Run with no display, on one pinned core: taskset -c 2 build/rel/bench/bench_fade_frame3d
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/PlainGLQuads.h"
#include "bench/RatioReporter.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"
#include "platform/Device3D.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/FarmHudScene.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kPictureW = 300, kPictureH = 200;
constexpr int kShade = 128;    // the fill's opacity at this frame
constexpr int kPictureAlpha = 160;  // the picture's opacity at this frame

hudfarm::FarmDay& farm() {
  static hudfarm::FarmDay* day = [] {  // lives for the run: the skin and the cache hold its pictures
    auto* d = new hudfarm::FarmDay;
    hudscene::busy_day(*d, 1000, 20, 20, true);
    return d;
  }();
  return *day;
}

std::vector<uint32_t> PicturePixels() {
  std::vector<uint32_t> px(size_t(kPictureW) * kPictureH);
  for (int y = 0; y < kPictureH; ++y)
    for (int x = 0; x < kPictureW; ++x) px[size_t(y) * kPictureW + x] = 0xFF000000u | uint32_t(x * 7 + y) << 8;
  return px;
}

enum class Below { Redrawn, Drawn, Kept };

void RunEngine(benchmark::State& state, Below below) {
  hudfarm::FarmDay& day = farm();
  auto d3d = std::make_unique<Nimb::D3DInterface>(platform::CreateDirect3D(platform::GLPath::EglSurfaceless));
  if (!d3d->Init(0, kW, kH, true)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  Nimb::D3DImage screen(nullptr, d3d.get());
  screen.mWidth = kW;
  screen.mHeight = kH;
  Nimb::MemoryImage picture;
  picture.Create(kPictureW, kPictureH);
  const std::vector<uint32_t> px = PicturePixels();
  std::copy(px.begin(), px.end(), picture.GetBits());
  picture.BitsChanged();
  Nimb::RTImage kept(nullptr, d3d.get());
  if (below != Below::Redrawn) {
    kept.Create(kW, kH);
    Nimb::Graphics g(&kept);
    g.SetLinearBlend(true);
    g.begin_draw();
    g.SetColor(Nimb::Color(0, 0, 0, 255));
    g.FillRect(0, 0, kW, kH);
    day.root.draw_to(&g, 0, 0);
    g.end_draw();
    if (below == Below::Kept) kept.SetImageMode(false, false);  // as the window's picture says
  }
  auto frame = [&] {
    Nimb::Graphics g(&screen);
    g.SetLinearBlend(true);
    if (below == Below::Redrawn) {
      day.root.draw_to(&g, 0, 0);
    } else {
      g.DrawImage(&kept, 0, 0);
    }
    g.SetColor(Nimb::Color(0, 0, 0, kShade));
    g.FillRect(0, 0, kW, kH);
    zorel::lumora::draw_image_alpha(&g, &picture, zorel::math::Point2I((kW - kPictureW) / 2, (kH - kPictureH) / 2),
                                    kPictureAlpha);
    g.end_draw();
    d3d->Flush();  // ends the scene; with no window the device finishes the frame
  };
  frame();  // textures are made outside the timing
  for (auto _ : state) frame();
}

void FadeFrame_Redrawn(benchmark::State& state) { RunEngine(state, Below::Redrawn); }
void FadeFrame_Drawn(benchmark::State& state) { RunEngine(state, Below::Drawn); }
void FadeFrame_Kept(benchmark::State& state) { RunEngine(state, Below::Kept); }

void Yardstick_PlainGL(benchmark::State& state) {
  bench::PlainGLQuads quads;
  if (!quads.Make(kW, kH)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  const platform::GLFunctions& gl = quads.gl();
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<uint32_t> window(size_t(kW) * kH);
  for (size_t i = 0; i < window.size(); ++i) window[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  const uint32_t windowTexture = quads.Texture(window.data(), kW, kH);
  const uint32_t pictureTexture = quads.Texture(PicturePixels().data(), kPictureW, kPictureH, true);
  std::vector<float> v;
  bench::PlainGLQuads::Quad(&v, 0, 0, kW, kH, 0, 0, 1, 1);
  bench::PlainGLQuads::Quad(&v, (kW - kPictureW) / 2.0f, (kH - kPictureH) / 2.0f, kPictureW, kPictureH, 0, 0, 1, 1);
  auto frame = [&] {
    quads.Upload(v);
    gl.BindTexture(GL_TEXTURE_2D, windowTexture);
    quads.SetColor(1, 1, 1, 1);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    quads.SetColor(0, 0, 0, kShade / 255.0f);  // the window's opaque texels times black: the fill
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    gl.BindTexture(GL_TEXTURE_2D, pictureTexture);
    quads.SetColor(1, 1, 1, kPictureAlpha / 255.0f);
    gl.DrawArrays(GL_TRIANGLES, 6, 6);
    gl.Finish();
  };
  frame();
  for (auto _ : state) frame();
}

BENCHMARK(FadeFrame_Redrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(FadeFrame_Drawn)->Unit(benchmark::kMillisecond);
BENCHMARK(FadeFrame_Kept)->Unit(benchmark::kMillisecond);
BENCHMARK(Yardstick_PlainGL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatios(argc, argv, "Yardstick_PlainGL",
                                  {"FadeFrame_Redrawn", "FadeFrame_Drawn", "FadeFrame_Kept"}, "plain OpenGL");
}
