// The display-surface image's software blits on an 800 x 600 window, each timed in the same loop
// as the matching pixman composite or SDL blit on the same pixels. The benchmark's time is the
// engine's; the counter "ratio" is engine time over yardstick time (below 1: the engine is
// faster). Run on one pinned core: taskset -c 2 build/rel/bench/bench_surface_blits
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/PixmanPicture.h"
#include "engine/base/Matrix3.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/swrender/DDImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "engine/swrender/StandaloneDisplay.h"

namespace {

using bench::PixmanPicture;
using bench::Premultiplied;

using platform::SurfaceFormat;

// Measures the engine's blits, fills, stretches, rotations and lines against pixman or SDL doing
// like work on pictures made by the same pixel functions. A benchmark builds a Scene for the
// engine and a matching destination for the yardstick, then hands two callables to Paired, which
// runs them in turn and fills in the counters. The engine's source keeps straight alpha, while
// pixman's copy is premultiplied where it has transparency. Setup stays outside the timed loop,
// and destinations are not reset between iterations, so each pass draws over the result of the
// last.
constexpr int kW = 800;
constexpr int kH = 600;

// A sprite: opaque body, soft edge, transparent corners.
uint32_t SpritePixel(int x, int y, int w, int h) {
  // Distances are scaled so the edge midpoints lie at 1: in an 800 wide picture x = 0 gives dx =
  // -1 and x = 400 gives 0. Both w and h must be at least 2, or the halves become zero divisors.
  const double dx = (x - w / 2) / double(w / 2), dy = (y - h / 2) / double(h / 2);
  const double d = std::sqrt(dx * dx + dy * dy);
  // Alpha falls linearly from 255 at d = 0.6 to 0 at d = 1.0; d = 0.8 gives about half, 127. The
  // colour below stays unscaled even where alpha is 0, so the picture has straight alpha.
  const uint32_t a = d < 0.6 ? 255 : (d > 1.0 ? 0 : uint32_t((1.0 - d) / 0.4 * 255));
  return a << 24 | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
}
// Every pixel partly transparent.
uint32_t TranslucentPixel(int x, int y, int, int) {
  // The remainder runs from 0 to 252, so alpha runs from 1 to 253 and no pixel is fully clear or
  // fully opaque.
  const uint32_t a = 1 + uint32_t((x + 3 * y) % 253);
  return a << 24 | uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 11) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
}
// With alpha 255 straight and premultiplied colour are the same, so this picture can go to pixman
// without conversion. The unnamed size parameters are there to fit the function pointer that
// Picture takes.
uint32_t OpaquePixel(int x, int y, int, int) {
  return 0xFF000000 | uint32_t((x + 2 * y) & 0xFF) << 16 | uint32_t((3 * x) & 0xFF) << 8 | uint32_t(y & 0xFF);
}

// Passes the picture's own size to the pixel function, so a sprite's ellipse scales with it
// instead of being cropped from the window's size.
std::vector<uint32_t> Picture(uint32_t (*pixel)(int, int, int, int), int w = kW, int h = kH) {
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y, w, h);
  return out;
}

// The engine's side: a display of the format, an 800 x 600 surface image on it, and a source.
struct Scene {
  // Declared first because dest and source are built with its address; members are destroyed in
  // reverse order, so the display also outlives both images.
  Nimb::StandaloneDisplay display;
  Nimb::DDImage dest{&display};
  Nimb::MemoryImage source{&display};
  Scene(SurfaceFormat format, const std::vector<uint32_t>& src, int sw, int sh) : display(format) {
    const std::vector<uint32_t> background = Picture(OpaquePixel);
    dest.SetBits(background.data(), kW, kH, true);
    // Runs once here, after the pixels are set, so this preparation is not counted in the timed
    // loop.
    dest.ValidateSurface();
    dest.DropMemoryCopies();
    // The source has its own size, which may differ from the window's: the stretch from 400 x 300
    // and the 256 x 256 matrix sprite depend on that.
    source.SetBits(src.data(), sw, sh, true);
  }
};

// A 16-bit pixman destination.
struct Pixman565 {
  // The vector must come before the image, whose initializer takes a pointer into it.
  std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kW) * kH, 0x4208);
  // pixman takes a uint32_t pointer for all bit formats, hence the cast. The stride is in bytes
  // and must be a multiple of 4; 800 x 2 = 1600 meets that.
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(pixels.data()),
                                                   kW * 2);
  ~Pixman565() { pixman_image_unref(image); }
};

// The surface points into the vector and does not own its memory: SDL_FreeSurface leaves such
// pixels alone and the vector releases them afterwards. The member order matters, as the surface
// is created from pixels.data().
struct SdlSurface {
  std::vector<uint32_t> pixels;
  SDL_Surface* surface;
  SdlSurface(std::vector<uint32_t> p, uint32_t format, int w = kW, int h = kH)
      : pixels(std::move(p)),
        surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, format)) {}
  ~SdlSurface() { SDL_FreeSurface(surface); }
};

// Times the engine and the yardstick one after the other in every iteration, in processor time
// so that a machine shared with other work (descheduling) weighs on neither side.
template <class Engine, class Yardstick>
void Paired(benchmark::State& state, Engine engine, Yardstick yardstick, int64_t pixels) {
  // std::clock counts in ticks of processor time, so the difference has to be divided by
  // CLOCKS_PER_SEC to give seconds.
  auto seconds = [](std::clock_t from, std::clock_t to) { return double(to - from) / CLOCKS_PER_SEC; };
  double engineTotal = 0, yardstickTotal = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    engine();
    // This reading ends the engine's span and starts the yardstick's, so the two spans meet
    // without a gap.
    const std::clock_t b = std::clock();
    yardstick();
    const std::clock_t c = std::clock();
    const double e = seconds(a, b);
    engineTotal += e;
    yardstickTotal += seconds(b, c);
    // A short step can start and end on the same clock tick and read as 0. The floor keeps the
    // time reported to the benchmark above zero, while engineTotal keeps the raw value for the
    // counters.
    state.SetIterationTime(std::max(e, 1e-9));
  }
  state.counters["yardstick_us"] = yardstickTotal / double(state.iterations()) * 1e6;
  // Dividing the totals, not averaging a ratio per iteration, smooths out the clock's coarse ticks
  // and avoids dividing by a single reading of 0.
  state.counters["ratio"] = engineTotal / yardstickTotal;
  // The division by engineTotal already makes this a rate, so a plain Counter is used. With 480000
  // pixels, 1000 iterations and 0.24 s in total it gives 480 / 0.24 = 2000.
  state.counters["Mpix/s"] = benchmark::Counter(double(pixels) * double(state.iterations()) / 1e6 / engineTotal);
}

// The blits pass this as their colour while the pixman and SDL sides apply no tint, so the two
// sides match only as long as it leaves the source unchanged.
const Nimb::Color kWhite(255, 255, 255, 255);
const Nimb::Rect kWindow(0, 0, kW, kH);

// The scene must already hold the picture made by the same pixel function, since only pixman's
// copy is built here. The operator and the engine's mode must be changed together: callers pair
// OVER with 0 and ADD with 1.
void PixmanOverFrom(benchmark::State& state, uint32_t (*pixel)(int, int, int, int), Scene& scene,
                    pixman_op_t op = PIXMAN_OP_OVER, int mode = 0) {
  // pixman's operators expect colour already multiplied by alpha, while the scene's source was
  // given straight colour. The x8r8g8b8 destination has no alpha to maintain.
  PixmanPicture src(Premultiplied(Picture(pixel)), PIXMAN_a8r8g8b8), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  Paired(
      state, [&] { scene.dest.Blt(&scene.source, 0, 0, kWindow, kWhite, mode); },
      [&] { pixman_image_composite32(op, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); }, kW * kH);
}

// A mixed load: the opaque ellipse covers about 28 percent of the window, the soft ring about 50
// and the clear corners about 21, so both shortcuts and real blending count.
void AlphaSprite_vs_PixmanOver(benchmark::State& state) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(SpritePixel), kW, kH);
  PixmanOverFrom(state, SpritePixel, scene);
}

// The opposite of the sprite: with alpha between 1 and 253 everywhere, no pixel can be skipped as
// clear or copied as opaque.
void AlphaTranslucent_vs_PixmanOver(benchmark::State& state) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(TranslucentPixel), kW, kH);
  PixmanOverFrom(state, TranslucentPixel, scene);
}

void AlphaSprite_vs_SDLBlit(benchmark::State& state) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(SpritePixel), kW, kH);
  SdlSurface src(Picture(SpritePixel), SDL_PIXELFORMAT_ARGB8888), dest(Picture(OpaquePixel), SDL_PIXELFORMAT_RGB888);
  // SDL's blend mode multiplies the source by its alpha itself, so this picture is not
  // premultiplied as pixman's is.
  SDL_SetSurfaceBlendMode(src.surface, SDL_BLENDMODE_BLEND);
  // The argument switches run-length encoding off (0) or on (1). SDL encodes the surface at the
  // first blit, so with 1 that cost falls into the first timed iteration.
  SDL_SetSurfaceRLE(src.surface, state.range(0));
  Paired(
      state, [&] { scene.dest.Blt(&scene.source, 0, 0, kWindow, kWhite, 0); },
      [&] { SDL_BlitSurface(src.surface, nullptr, dest.surface, nullptr); }, kW * kH);
}

// Source pixels are 32-bit on both sides and only the destinations are 16-bit, so the time
// includes packing the blended result to 565.
void AlphaSprite565_vs_PixmanOver(benchmark::State& state) {
  Scene scene(SurfaceFormat::RGB565, Picture(SpritePixel), kW, kH);
  PixmanPicture src(Premultiplied(Picture(SpritePixel)), PIXMAN_a8r8g8b8);
  Pixman565 dest;
  Paired(
      state, [&] { scene.dest.Blt(&scene.source, 0, 0, kWindow, kWhite, 0); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); },
      kW * kH);
}

// The x8r8g8b8 source has no alpha, so OVER simply replaces the destination, which makes it the
// counterpart of the engine's copy of an opaque picture.
void OpaqueCopy_vs_PixmanOver(benchmark::State& state) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(OpaquePixel), kW, kH);
  PixmanPicture src(Picture(OpaquePixel), PIXMAN_x8r8g8b8), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  Paired(
      state, [&] { scene.dest.Blt(&scene.source, 0, 0, kWindow, kWhite, 0); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); },
      kW * kH);
}

void OpaqueCopy_vs_SDLBlit(benchmark::State& state) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(OpaquePixel), kW, kH);
  SdlSurface src(Picture(OpaquePixel), SDL_PIXELFORMAT_RGB888), dest(Picture(OpaquePixel), SDL_PIXELFORMAT_RGB888);
  // Turns blending off so that SDL copies pixels too; both surfaces share one format, so no
  // conversion is needed.
  SDL_SetSurfaceBlendMode(src.surface, SDL_BLENDMODE_NONE);
  Paired(
      state, [&] { scene.dest.Blt(&scene.source, 0, 0, kWindow, kWhite, 0); },
      [&] { SDL_BlitSurface(src.surface, nullptr, dest.surface, nullptr); }, kW * kH);
}

void Additive_vs_PixmanAdd(benchmark::State& state) {
  // pixman's ADD sums the premultiplied source into the destination and clamps at 255. As the
  // destination is kept between iterations, its channels climb towards that limit early in the
  // run.
  Scene scene(SurfaceFormat::XRGB8888, Picture(SpritePixel), kW, kH);
  PixmanOverFrom(state, SpritePixel, scene, PIXMAN_OP_ADD, 1);
}

// A whole-window fill with a solid colour, opaque or half transparent, against pixman's OVER of
// the same premultiplied solid.
void FillRect_vs_PixmanOver(benchmark::State& state) {
  // Comes from the Arg values at the registration: 255 for the opaque fill, 128 for the
  // translucent one.
  const int alpha = int(state.range(0));
  Scene scene(SurfaceFormat::XRGB8888, Picture(OpaquePixel), kW, kH);
  PixmanPicture dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  const Nimb::Color color(40, 160, 90, alpha);
  // Scales a channel by alpha with rounding, then widens 8 bits to pixman's 16: times 257 maps 255
  // to exactly 65535. For c = 40 and alpha 128, (5120 + 127) / 255 = 20, stored as 5140.
  auto premul = [alpha](int c) { return uint16_t((c * alpha + 127) / 255 * 257); };
  const pixman_color_t solidColor{premul(40), premul(160), premul(90), uint16_t(alpha * 257)};
  pixman_image_t* solid = pixman_image_create_solid_fill(&solidColor);
  Paired(
      state, [&] { scene.dest.FillRect(kWindow, color, 0); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); }, kW * kH);
  // Released after Paired returns, because the yardstick lambda uses this pointer in every
  // iteration.
  pixman_image_unref(solid);
}

// Additive blit of a picture whose every pixel is partly transparent, against pixman's ADD.
void AdditiveTranslucent_vs_PixmanAdd(benchmark::State& state) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(TranslucentPixel), kW, kH);
  PixmanOverFrom(state, TranslucentPixel, scene, PIXMAN_OP_ADD, 1);
}

// The window filtered down to three quarters of its size, against pixman's bilinear SRC.
void StretchDown_vs_PixmanBilinear(benchmark::State& state) {
  const std::vector<uint32_t> big = Picture(OpaquePixel);
  Scene scene(SurfaceFormat::XRGB8888, big, kW, kH);
  // 600 x 450, which is also the area passed to Paired: the pixel rate counts destination pixels,
  // not the source pixels read.
  const int dw = kW * 3 / 4, dh = kH * 3 / 4;
  PixmanPicture src(big, PIXMAN_x8r8g8b8), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  pixman_transform_t t;
  // A pixman transform maps destination to source, so shrinking needs a scale above 1: 800 / 600 =
  // 1.333, and destination x = 300 reads source x = 400.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kW) / dw), pixman_double_to_fixed(double(kH) / dh));
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  Paired(
      state,
      [&] { scene.dest.StretchBlt(&scene.source, Nimb::Rect(0, 0, dw, dh), kWindow, kWindow, kWhite, 0, false); },
      [&] { pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, dw, dh); },
      int64_t(dw) * dh);
}

void StretchFiltered_vs_PixmanBilinear(benchmark::State& state) {
  // A 400 x 300 opaque picture filtered to the whole window, as a fading logo is every frame.
  const std::vector<uint32_t> small = Picture(OpaquePixel, kW / 2, kH / 2);
  Scene scene(SurfaceFormat::XRGB8888, small, kW / 2, kH / 2);
  PixmanPicture src(small, PIXMAN_x8r8g8b8, kW / 2, kH / 2), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  pixman_transform_t t;
  // Below 1 because the picture is enlarged: each destination step moves half a source pixel, and
  // destination x = 400 reads source x = 200.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  Paired(
      state,
      [&] { scene.dest.StretchBlt(&scene.source, kWindow, Nimb::Rect(0, 0, kW / 2, kH / 2), kWindow, kWhite, 0, false); },
      [&] { pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); },
      kW * kH);
}

// A clock hand: an opaque bar from the centre up, everything else clear.
uint32_t HandPixel(int x, int y, int w, int h) {
  // For 800 x 600 the bar spans x from 381 to 419 and y from 76 to 300, which is 39 x 225 = 8775
  // pixels, under 2 percent of the picture.
  const bool bar = std::abs(x - w / 2) < w / 40 && y > h / 8 && y <= h / 2;
  return bar ? 0xFF8B5A2B : 0x00FFFFFF;
}

// The picture turned 0.3 radians about the window's centre, sampled bilinearly.
void RotatedFrom(benchmark::State& state, uint32_t (*pixel)(int, int, int, int)) {
  Scene scene(SurfaceFormat::XRGB8888, Picture(pixel), kW, kH);
  PixmanPicture src(Premultiplied(Picture(pixel)), PIXMAN_a8r8g8b8), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  pixman_transform_t t;
  // These three steps apply in the order written, to destination points: move the centre to the
  // origin, turn, move back. Point (400, 300) thus reads itself. Since the mapping leads from
  // destination to source, the positive sine turns the visible picture counterclockwise, and the
  // engine's 0.3 has to mean the same direction.
  pixman_transform_init_translate(&t, pixman_int_to_fixed(-kW / 2), pixman_int_to_fixed(-kH / 2));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(0.3)), pixman_double_to_fixed(std::sin(0.3)));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(kW / 2), pixman_int_to_fixed(kH / 2));
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  Paired(
      state,
      [&] { scene.dest.BltRotated(&scene.source, 0, 0, kWindow, kWindow, kWhite, 0, 0.3, kW / 2, kH / 2); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, kW, kH); },
      kW * kH);
}

void Rotated_vs_PixmanAffine(benchmark::State& state) { RotatedFrom(state, SpritePixel); }
// Nearly all of this source is clear, yet the rate still counts the whole window, so it is not a
// rate of visible pixels.
void RotatedHand_vs_PixmanAffine(benchmark::State& state) { RotatedFrom(state, HandPixel); }

// Nearest-sample stretches of the window to three quarters of its size, upright and mirrored,
// against pixman's nearest-filtered SRC with the matching (mirroring) transform.
void StretchNearest(benchmark::State& state, bool mirror) {
  const std::vector<uint32_t> big = Picture(SpritePixel);
  Scene scene(SurfaceFormat::XRGB8888, big, kW, kH);
  const int dw = kW * 3 / 4, dh = kH * 3 / 4;
  // Premultiplied because the sprite has soft edges and is composited with OVER.
  PixmanPicture src(Premultiplied(big), PIXMAN_a8r8g8b8), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kW) / dw), pixman_double_to_fixed(double(kH) / dh));
  if (mirror) {
    pixman_transform_t flip;
    pixman_transform_init_scale(&flip, pixman_int_to_fixed(-1), pixman_int_to_fixed(1));
    pixman_transform_translate(&flip, nullptr, pixman_int_to_fixed(kW), 0);
    // The product applies t first and flip second, so the mirroring works in source coordinates, x
    // becoming 800 - x. Destination x = 150 scales to 200 and then reads 600; in the reverse order
    // the shift by kW would be scaled as well.
    pixman_transform_multiply(&t, &flip, &t);
  }
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
  const Nimb::Rect to(0, 0, dw, dh);
  Paired(
      state,
      [&] {
        // The last argument is true here and false in the two filtered stretch benchmarks; it must
        // agree with the nearest filter set on pixman's source.
        if (mirror) scene.dest.StretchBltMirror(&scene.source, to, kWindow, kWindow, kWhite, 0, true);
        else scene.dest.StretchBlt(&scene.source, to, kWindow, kWindow, kWhite, 0, true);
      },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, dw, dh); },
      int64_t(dw) * dh);
}
void FastStretch_vs_PixmanNearest(benchmark::State& state) { StretchNearest(state, false); }
void MirroredStretch_vs_PixmanNearest(benchmark::State& state) { StretchNearest(state, true); }

// A 256 x 256 sprite (the triangle rasterizer samples power-of-two textures) placed by a matrix:
// turned 0.3 radians about its centre, at the window's centre, sampled bilinearly; against
// pixman's affine bilinear OVER over the turned picture's bounding box.
void MatrixBlit_vs_PixmanAffine(benchmark::State& state) {
  // Done before the first BltMatrix and outside the timing, as DrawEngine in bench_swtri.cpp does
  // before SWDrawShape.
  Nimb::InitSWDrawTable();
  constexpr int sw = 256, sh = 256;
  constexpr double angle = 0.3;
  const std::vector<uint32_t> sprite = Picture(SpritePixel, sw, sh);
  Scene scene(SurfaceFormat::XRGB8888, sprite, sw, sh);
  Nimb::Matrix3 m;
  const float c = float(std::cos(angle)), s = float(std::sin(angle));
  // Fills the upper-left 2 x 2 part with a rotation from sprite to window; the other elements stay
  // as constructed.
  m.m[0] = c, m.m[1] = -s, m.m[3] = s, m.m[4] = c;
  // Size of the upright box around the turned sprite, rounded up: 256 x 0.955 + 256 x 0.296 is
  // about 320.2, so 321 each way, with its corner at (240, 140).
  const int boxW = int(std::ceil(sw * c + sh * s)), boxH = int(std::ceil(sw * s + sh * c));
  const int boxX = kW / 2 - boxW / 2, boxY = kH / 2 - boxH / 2;
  PixmanPicture src(Premultiplied(sprite), PIXMAN_a8r8g8b8, sw, sh), dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  pixman_transform_t t;
  pixman_transform_init_translate(&t, pixman_int_to_fixed(-kW / 2), pixman_int_to_fixed(-kH / 2));
  // The sine is negated because pixman needs the inverse of m, from window to sprite. The window's
  // centre (400, 300) ends up at the sprite's centre (128, 128).
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(c), pixman_double_to_fixed(-s));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(sw / 2), pixman_int_to_fixed(sh / 2));
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const Nimb::Rect all(0, 0, sw, sh);
  Paired(
      state, [&] { scene.dest.BltMatrix(&scene.source, kW / 2, kH / 2, m, kWindow, kWhite, 0, all, true); },
      [&] {
        // The source offset repeats the box's position because the transform is written in window
        // coordinates; with 0, 0 it would sample the wrong part. The rate counts the sprite's
        // 65536 pixels, not the larger box.
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, boxX, boxY, 0, 0, boxX, boxY, boxW,
                                 boxH);
      },
      int64_t(sw) * sh);
}

// 200 lines of 250 pixels fanned out from the window's centre, in a half-transparent colour,
// plain and antialiased, against pixman drawing each as a one-pixel-wide quad (two triangles)
// through a 1-bit or 8-bit mask.
void Lines_vs_PixmanTriangles(benchmark::State& state) {
  const bool smooth = state.range(0) != 0;
  Scene scene(SurfaceFormat::XRGB8888, Picture(OpaquePixel), kW, kH);
  PixmanPicture dest(Picture(OpaquePixel), PIXMAN_x8r8g8b8);
  const Nimb::Color color(240, 200, 40, 160);
  // Premultiplied with truncating division: 240 x 160 / 255 gives 150, then times 257 gives 38550.
  const pixman_color_t solidColor{uint16_t(240 * 160 / 255 * 257), uint16_t(200 * 160 / 255 * 257),
                                  uint16_t(40 * 160 / 255 * 257), uint16_t(160 * 257)};
  pixman_image_t* solid = pixman_image_create_solid_fill(&solidColor);
  struct Line {
    double x1, y1, x2, y2;
  };
  std::vector<Line> lines;
  std::vector<pixman_triangle_t> tris;
  auto fixed = [](double v) { return pixman_double_to_fixed(v); };
  for (int i = 0; i < 200; ++i) {
    const double a = i * 2 * 3.14159265358979 / 200;
    const Line l{kW / 2.0, kH / 2.0, kW / 2.0 + 250 * std::cos(a), kH / 2.0 + 250 * std::sin(a)};
    lines.push_back(l);
    // Half a pixel to each side of the line.
    const double nx = -std::sin(a) * 0.5, ny = std::cos(a) * 0.5;
    const pixman_point_fixed_t p[4] = {{fixed(l.x1 + nx), fixed(l.y1 + ny)}, {fixed(l.x2 + nx), fixed(l.y2 + ny)},
                                       {fixed(l.x2 - nx), fixed(l.y2 - ny)}, {fixed(l.x1 - nx), fixed(l.y1 - ny)}};
    // The two triangles share the diagonal from p[0] to p[2], so together they cover the quad
    // without overlapping.
    tris.push_back({p[0], p[1], p[2]});
    tris.push_back({p[0], p[2], p[3]});
  }
  Paired(
      state,
      [&] {
        for (const Line& l : lines) {
          if (smooth) scene.dest.DrawLineAA(l.x1, l.y1, l.x2, l.y2, color, 0);
          else scene.dest.DrawLine(l.x1, l.y1, l.x2, l.y2, color, 0);
        }
      },
      [&] {
        // pixman gathers the 400 triangles in one mask and blends once, while the engine blends
        // line by line, so the pictures differ near the centre where lines overlap.
        pixman_composite_triangles(PIXMAN_OP_OVER, solid, dest.image, smooth ? PIXMAN_a8 : PIXMAN_a1, 0, 0, 0, 0,
                                   int(tris.size()), tris.data());
      },
      int64_t(lines.size()) * 250);
  pixman_image_unref(solid);
}

}  // namespace

// UseManualTime makes the benchmark report what Paired passes to SetIterationTime; without it the
// yardstick's work would be counted in the reported time too.
BENCHMARK(AlphaSprite_vs_PixmanOver)->UseManualTime();
BENCHMARK(AlphaSprite_vs_SDLBlit)->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK(AlphaTranslucent_vs_PixmanOver)->UseManualTime();
BENCHMARK(AlphaSprite565_vs_PixmanOver)->UseManualTime();
BENCHMARK(OpaqueCopy_vs_PixmanOver)->UseManualTime();
BENCHMARK(OpaqueCopy_vs_SDLBlit)->UseManualTime();
BENCHMARK(Additive_vs_PixmanAdd)->UseManualTime();
BENCHMARK(StretchFiltered_vs_PixmanBilinear)->UseManualTime();
BENCHMARK(FillRect_vs_PixmanOver)->Arg(255)->Arg(128)->UseManualTime();
BENCHMARK(AdditiveTranslucent_vs_PixmanAdd)->UseManualTime();
BENCHMARK(StretchDown_vs_PixmanBilinear)->UseManualTime();
BENCHMARK(Rotated_vs_PixmanAffine)->UseManualTime();
BENCHMARK(RotatedHand_vs_PixmanAffine)->UseManualTime();
BENCHMARK(FastStretch_vs_PixmanNearest)->UseManualTime();
BENCHMARK(MirroredStretch_vs_PixmanNearest)->UseManualTime();
BENCHMARK(MatrixBlit_vs_PixmanAffine)->UseManualTime();
BENCHMARK(Lines_vs_PixmanTriangles)->Arg(0)->Arg(1)->UseManualTime();
