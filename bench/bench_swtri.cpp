// The software triangle rasterizer beside pixman's triangle compositing, on the same 800 x 600
// surface without alpha (32-bit, and 16-bit 565) and the same triangles: triangles per second for
// small, middle and large textured triangles, and pixels per second for bilinear sampling with
// texture alpha.
// After the run each engine result is printed as a ratio to its pixman counterpart.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawShape.h"
#include "engine/gfx/SWDrawTable.h"
#include "bench/RatioReporter.h"

namespace {

// Draws the same pseudo-random textured triangles with the engine's rasterizer and with pixman,
// and compares their speed. Triangles builds the geometry and TexturePixels the texture;
// DrawEngine and DrawPixman share one signature, so the same wrapper can run either through a
// DrawFn. Each timed iteration draws the whole list it was given onto a surface that is not
// cleared in between. After the run, main matches results by benchmark name, so the two names of a
// pair must differ only in their prefix.
constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kTex = 64;
constexpr int kBatch = 256;

// Positions are in surface pixels; u and v run from 0 to 1 across the texture.
struct Tri {
  float x[3], y[3], u[3], v[3];
};

// kBatch right triangles with legs of `size` pixels, turned at random, anywhere on the surface.
std::vector<Tri> Triangles(int size) {
  // Seeding with the size gives both contenders the same triangles for a given argument, and
  // repeats them from run to run.
  std::mt19937 random(size);
  // The size must not exceed kH, or the range for py turns negative. The ranges fit an unturned
  // square: a turned corner lies size x 0.707 from the centre, so large triangles can stick out
  // past the surface and need clipping.
  std::uniform_real_distribution<float> px(0, float(kW - size)), py(0, float(kH - size)), turn(0, 6.2831853f);
  std::vector<Tri> out(kBatch);
  for (Tri& t : out) {
    const float cx = px(random) + size / 2.0f, cy = py(random) + size / 2.0f, a = turn(random);
    // Half a leg along the turned axis. The corners below lie at -1 and 1, so a leg is 2 x size /
    // 2 = size pixels long, with the right angle at corner 0.
    const float c = std::cos(a) * size / 2, s = std::sin(a) * size / 2;
    const float lx[3] = {-1, 1, -1}, ly[3] = {-1, -1, 1}, lu[3] = {0, 1, 0}, lv[3] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
      t.x[k] = cx + lx[k] * c - ly[k] * s;
      t.y[k] = cy + lx[k] * s + ly[k] * c;
      t.u[k] = lu[k], t.v[k] = lv[k];
    }
  }
  return out;
}

std::vector<uint32_t> TexturePixels(bool translucent) {
  std::vector<uint32_t> t(size_t(kTex) * kTex);
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) {
      // Translucent alpha runs from 40 to 239, so no texel can be skipped as clear or copied as
      // opaque.
      const uint32_t a = translucent ? uint32_t(40 + (x * 3 + y * 2) % 200) : 255;
      t[size_t(y) * kTex + x] = a << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x ^ y) * 4 & 0xFF);
    }
  return t;
}

// --- engine ----------------------------------------------------------------------------------

void DrawEngine(benchmark::State& state, const std::vector<Tri>& tris, bool translucent, bool linear, bool rgb565) {
  Nimb::InitSWDrawTable();
  // A 565 surface of the same size lies in the first half of the words.
  std::vector<uint32_t> surface(size_t(kW) * kH, rgb565 ? 0x334D334D : 0xFF336699);
  Nimb::MemoryImage texture;
  const std::vector<uint32_t> texels = TexturePixels(translucent);
  texture.SetBits(texels.data(), kTex, kTex, true);
  Nimb::SWSurface dest;
  dest.pixels = surface.data();
  // In bytes, not pixels: 1600 for 565 and 3200 for 32-bit.
  dest.pitch = kW * (rgb565 ? 2 : 4);
  dest.width = kW;
  dest.height = kH;
  dest.format = rgb565 ? Nimb::kSWFormat565 : Nimb::kSWFormat888;
  const Nimb::Color white(255, 255, 255, 255);
  for (auto _ : state) {
    for (const Tri& t : tris) {
      Nimb::SWShapeVertex v[3];
      // Building the vertices is part of the engine's measured time, whereas DrawPixman prepares
      // its triangles and transforms before the loop.
      for (int k = 0; k < 3; ++k) v[k] = {t.x[k], t.y[k], t.u[k], t.v[k], 0xFFFFFFFF};
      Nimb::SWDrawShape(v, 3, &texture, white, 0, Nimb::Rect(0, 0, kW, kH), dest, linear, false);
    }
    benchmark::ClobberMemory();
  }
}

// --- pixman ----------------------------------------------------------------------------------

// pixman composites premultiplied colour through the triangles' coverage mask; the texture is
// mapped onto each triangle by the same affine transform, sampled nearest or bilinearly.
void DrawPixman(benchmark::State& state, const std::vector<Tri>& tris, bool translucent, bool linear, bool rgb565) {
  std::vector<uint32_t> surface(size_t(kW) * kH, rgb565 ? 0x334D334D : 0xFF336699);
  std::vector<uint32_t> texels = TexturePixels(translucent);
  for (uint32_t& p : texels) {
    const uint32_t a = p >> 24;
    // Adding 127 rounds to nearest: for c = 252 and a = 100 this gives 99, where plain truncation
    // would give 98. Alpha 255 leaves the colour unchanged.
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    p = a << 24 | m(p >> 16 & 0xFF) << 16 | m(p >> 8 & 0xFF) << 8 | m(p & 0xFF);
  }
  pixman_image_t* dst = rgb565 ? pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, surface.data(), kW * 2)
                               : pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, surface.data(), kW * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTex, kTex, texels.data(), kTex * 4);
  pixman_image_set_filter(src, linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  // Per triangle: the transform from destination to texture space, and the triangle itself.
  struct Prepared {
    pixman_transform_t toTexture;
    pixman_triangle_t tri;
  };
  std::vector<Prepared> prepared;
  for (const Tri& t : tris) {
    // Destination = origin + e1 * u + e2 * v (in texels); invert it.
    const double ex = (t.x[1] - t.x[0]) / kTex, ey = (t.y[1] - t.y[0]) / kTex;
    const double fx = (t.x[2] - t.x[0]) / kTex, fy = (t.y[2] - t.y[0]) / kTex;
    // The legs are perpendicular and equally long, so this is (size / 64) squared and not zero.
    // For an unturned triangle of size 32 it is 0.25, and a = 0.5 / 0.25 = 2 texels per pixel.
    const double det = ex * fy - fx * ey;
    const double a = fy / det, b = -fx / det, c = -ey / det, d = ex / det;
    Prepared p;
    pixman_transform_init_identity(&p.toTexture);
    p.toTexture.matrix[0][0] = pixman_double_to_fixed(a);
    p.toTexture.matrix[0][1] = pixman_double_to_fixed(b);
    // Shifts corner 0 to texel 0. The entries are 16.16 fixed point and must stay below 32768: at
    // size 8 the scale is 8 and the shift stays near 8000, but at size 1 it could reach about
    // 64000 and overflow.
    p.toTexture.matrix[0][2] = pixman_double_to_fixed(-(a * t.x[0] + b * t.y[0]));
    p.toTexture.matrix[1][0] = pixman_double_to_fixed(c);
    p.toTexture.matrix[1][1] = pixman_double_to_fixed(d);
    p.toTexture.matrix[1][2] = pixman_double_to_fixed(-(c * t.x[0] + d * t.y[0]));
    p.tri.p1 = {pixman_double_to_fixed(t.x[0]), pixman_double_to_fixed(t.y[0])};
    p.tri.p2 = {pixman_double_to_fixed(t.x[1]), pixman_double_to_fixed(t.y[1])};
    p.tri.p3 = {pixman_double_to_fixed(t.x[2]), pixman_double_to_fixed(t.y[2])};
    prepared.push_back(p);
  }
  for (auto _ : state) {
    for (const Prepared& p : prepared) {
      // Each triangle has its own mapping but they share one source image, so the transform must
      // be set just before the composite and the triangles cannot go into a single call.
      pixman_image_set_transform(src, &p.toTexture);
      pixman_composite_triangles(PIXMAN_OP_OVER, src, dst, PIXMAN_a8, 0, 0, 0, 0, 1, &p.tri);
    }
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

using DrawFn = void (*)(benchmark::State&, const std::vector<Tri>&, bool, bool, bool);

void Triangles(benchmark::State& state, DrawFn draw, bool rgb565 = false) {
  const std::vector<Tri> tris = Triangles(int(state.range(0)));
  // Opaque texture with nearest sampling, so these runs stress triangle setup more as the size
  // shrinks.
  draw(state, tris, false, false, rgb565);
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}

// Large triangles (legs of 400 pixels), bilinear, translucent texture: pixels per second.
void BilinearAlpha(benchmark::State& state, DrawFn draw, bool rgb565 = false) {
  const std::vector<Tri> all = Triangles(400);
  // Takes the first 8 of the batch; the 8 in the pixel count below must change with it.
  const std::vector<Tri> tris(all.begin(), all.begin() + 8);
  draw(state, tris, true, true, rgb565);
  // The nominal area, 8 x 400 x 400 / 2 = 640000 pixels per iteration. Parts clipped at the
  // surface's edge are not subtracted, which affects both contenders alike.
  state.counters["pixels"] = benchmark::Counter(double(state.iterations()) * 8 * 400 * 400 / 2,
                                                benchmark::Counter::kIsRate);
}

void SWTri_Textured(benchmark::State& state) { Triangles(state, DrawEngine); }
void Pixman_Textured(benchmark::State& state) { Triangles(state, DrawPixman); }
void SWTri_BilinearAlpha(benchmark::State& state) { BilinearAlpha(state, DrawEngine); }
void Pixman_BilinearAlpha(benchmark::State& state) { BilinearAlpha(state, DrawPixman); }
void SWTri_Textured565(benchmark::State& state) { Triangles(state, DrawEngine, true); }
void Pixman_Textured565(benchmark::State& state) { Triangles(state, DrawPixman, true); }
void SWTri_BilinearAlpha565(benchmark::State& state) { BilinearAlpha(state, DrawEngine, true); }
void Pixman_BilinearAlpha565(benchmark::State& state) { BilinearAlpha(state, DrawPixman, true); }

}  // namespace

// The argument becomes part of the benchmark's name, so the pixman registration needs the same
// sizes for main to find its partner.
BENCHMARK(SWTri_Textured)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(Pixman_Textured)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(SWTri_BilinearAlpha);
BENCHMARK(Pixman_BilinearAlpha);
BENCHMARK(SWTri_Textured565)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(Pixman_Textured565)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(SWTri_BilinearAlpha565);
BENCHMARK(Pixman_BilinearAlpha565);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nengine speed / pixman speed (above 1: the engine is faster)\n");
  for (const auto& [name, time] : reporter.seconds) {
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
    if (name.rfind("SWTri_", 0) != 0) continue;
    // Drops the 6 characters of the prefix: SWTri_Textured/8 looks up Pixman_Textured/8.
    const auto other = reporter.seconds.find("Pixman_" + name.substr(6));
    // The partner can be absent when a command-line filter selects only some benchmarks. The
    // quotient is pixman's time over the engine's, the inverse of the ratio counter in
    // bench_surface_blits.cpp: 30 against 20 prints 1.50.
    if (other != reporter.seconds.end() && time > 0)
      std::printf("  %-28s %.2f\n", name.substr(6).c_str(), other->second / time);
  }
  benchmark::Shutdown();
  return 0;
}
