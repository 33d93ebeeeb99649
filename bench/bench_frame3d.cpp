// A frame of the 3-D mode as a busy screen of the game draws it: 150 translucent 64 x 64 sprites
// (eight different images) and ten lines of fifty characters, through the engine's OpenGL path
// into an 800 x 600 target. The yardstick in the same run draws the same 150 textured quads and
// the same number of glyph quads with plain OpenGL calls on a context of the platform layer: one
// small shader, one draw per sprite and one for all the glyphs. Both end with the frame finished
// by the driver. The ratio (engine / yardstick) is printed at the end. The engine draws each glyph
// over its ink only, about the yardstick's 7 x 14; a second yardstick draws whole glyph cells
// (about 30 x 38, as the engine once did), to show what the filled pixels cost.
// Run with no display: build/rel/bench/bench_frame3d (EGL surfaceless, Mesa)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PlainGLQuads.h"
#include "bench/RatioReporter.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "platform/Device3D.h"

namespace {

constexpr int kW = 800, kH = 600, kSprites = 150, kImages = 8, kSpriteSize = 64, kLines = 10;
const std::wstring kLine = L"The quick brown fox jumps over the lazy dog 0123456";

// A sprite with a soft translucent edge, so that every pixel of it is blended.
std::vector<uint32_t> SpritePixels(int which) {
  std::vector<uint32_t> px(size_t(kSpriteSize) * kSpriteSize);
  for (int y = 0; y < kSpriteSize; ++y)
    for (int x = 0; x < kSpriteSize; ++x) {
      const uint32_t a = uint32_t(128 + ((x + y) & 127));
      const uint32_t r = uint32_t(which * 30) & 0xFF, g = uint32_t(x * 4) & 0xFF, b = uint32_t(y * 4) & 0xFF;
      px[size_t(y) * kSpriteSize + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return px;
}

int SpriteX(int i) { return (i * 53) % (kW - kSpriteSize); }
int SpriteY(int i) { return (i * 37) % (kH - kSpriteSize); }

void Frame3D_Engine(benchmark::State& state) {
  auto d3d = std::make_unique<Nimb::D3DInterface>(platform::CreateDirect3D(platform::GLPath::EglSurfaceless));
  if (!d3d->Init(0, kW, kH, true)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  std::vector<std::unique_ptr<Nimb::MemoryImage>> images;
  for (int i = 0; i < kImages; ++i) {
    images.push_back(std::make_unique<Nimb::MemoryImage>());
    const auto px = SpritePixels(i);
    images.back()->SetBits(px.data(), kSpriteSize, kSpriteSize, true);
  }
  Nimb::SysFont font("DejaVu Sans", 12);
  Nimb::D3DImage screen(nullptr, d3d.get());
  screen.mWidth = kW;
  screen.mHeight = kH;
  auto frame = [&] {
    Nimb::Graphics g(&screen);
    for (int i = 0; i < kSprites; ++i) g.DrawImage(images[size_t(i % kImages)].get(), SpriteX(i), SpriteY(i));
    g.SetFont(&font);
    g.SetColor(Nimb::Color(255, 240, 200));
    for (int i = 0; i < kLines; ++i) g.DrawString(kLine, 10, 20 + i * 18);
    g.end_draw();
    d3d->Flush();  // ends the scene; with no window the device finishes the frame
  };
  frame();  // textures and the glyph image are made outside the timing
  for (auto _ : state) frame();
}

// ---- The yardstick: plain OpenGL on a context of the platform layer. ----

// The glyph quads of the yardstick: 7 x 14 pixels, or, for the second yardstick, the system font's
// whole cells (twice the width of 'W' by twice the height).
struct GlyphQuad {
  float width = 7, height = 14;
};

struct PlainGL {
  bench::PlainGLQuads quads;
  GlyphQuad glyph;
  std::vector<uint32_t> textures;
  uint32_t atlas = 0;

  bool Make() {
    if (!quads.Make(kW, kH)) return false;
    quads.gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < kImages; ++i)
      textures.push_back(quads.Texture(SpritePixels(i).data(), kSpriteSize, kSpriteSize));
    const std::vector<uint32_t> glyphs(256 * 256, 0x80FFFFFF);
    atlas = quads.Texture(glyphs.data(), 256, 256);
    return true;
  }
  void Frame() {
    const platform::GLFunctions& gl = quads.gl();
    std::vector<float> v;
    v.reserve(size_t(kSprites + kLines * 51) * 24);
    for (int i = 0; i < kSprites; ++i)
      bench::PlainGLQuads::Quad(&v, float(SpriteX(i)), float(SpriteY(i)), kSpriteSize, kSpriteSize, 0, 0, 1, 1);
    for (int l = 0; l < kLines; ++l)
      for (size_t c = 0; c < kLine.size(); ++c) {
        const float u = float(kLine[c] % 16) / 16.0f, t = float(kLine[c] / 16 % 16) / 16.0f;
        bench::PlainGLQuads::Quad(&v, 10.0f + float(c) * 7.0f, 8.0f + float(l) * 18.0f, glyph.width, glyph.height, u,
                                  t, u + glyph.width / 256, t + glyph.height / 256);
      }
    quads.Upload(v);
    quads.SetColor(1, 1, 1, 1);
    for (int i = 0; i < kSprites; ++i) {
      gl.BindTexture(GL_TEXTURE_2D, textures[size_t(i % kImages)]);
      gl.DrawArrays(GL_TRIANGLES, i * 6, 6);
    }
    quads.SetColor(1.0f, 240 / 255.0f, 200 / 255.0f, 1);
    gl.BindTexture(GL_TEXTURE_2D, atlas);
    gl.DrawArrays(GL_TRIANGLES, kSprites * 6, GLsizei(kLines * kLine.size() * 6));
    gl.Finish();
  }
};

void RunPlainGL(benchmark::State& state, GlyphQuad glyph) {
  PlainGL plain;
  plain.glyph = glyph;
  if (!plain.Make()) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  plain.Frame();
  for (auto _ : state) plain.Frame();
}

void Yardstick_PlainGL(benchmark::State& state) { RunPlainGL(state, GlyphQuad()); }

void Yardstick_PlainGL_CellGlyphs(benchmark::State& state) {
  Nimb::SysFont font("DejaVu Sans", 12);
  RunPlainGL(state, GlyphQuad{float(2 * font.CharWidth(L'W')), float(2 * font.GetHeight())});
}

BENCHMARK(Frame3D_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Yardstick_PlainGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(Yardstick_PlainGL_CellGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double engine = reporter.seconds["Frame3D_Engine"], yard = reporter.seconds["Yardstick_PlainGL"];
  const double cells = reporter.seconds["Yardstick_PlainGL_CellGlyphs"];
  if (engine > 0 && yard > 0) std::printf("frame of 150 sprites and 10 lines: engine / plain OpenGL = %.2f\n", engine / yard);
  if (engine > 0 && cells > 0)
    std::printf("the same with plain OpenGL's glyph quads whole glyph cells: engine / plain OpenGL = %.2f\n",
                engine / cells);
  benchmark::Shutdown();
  return 0;
}
