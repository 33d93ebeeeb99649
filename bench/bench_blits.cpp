// The memory image's blits on 800 x 600 pictures, each beside the nearest pixman composite on the
// same pixels and a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/PixmanPicture.h"
#include "engine/gfx/MemoryImage.h"

namespace {

using bench::PixmanPicture;
using bench::Premultiplied;

constexpr int kW = 800;
constexpr int kH = 600;

// A sprite-like picture: opaque body, soft edges, transparent holes.
uint32_t SpritePixel(int x, int y) {
  // Offsets from the centre are scaled by half the width and half the height, so d is 1.0 on an
  // ellipse that touches the picture's edges and about 1.41 in the top left corner.
  const double dx = (x - kW / 2) / double(kW / 2), dy = (y - kH / 2) / double(kH / 2);
  const double d = std::sqrt(dx * dx + dy * dy);
  // Alpha falls in a straight line from 255 at d = 0.6 to 0 at d = 1.0. At (720, 300) dx is 0.8
  // and dy is 0, which gives 0.2 / 0.4 * 255, cut to 127.
  const uint32_t a = d < 0.6 ? 255 : (d > 1.0 ? 0 : uint32_t((1.0 - d) / 0.4 * 255));
  // The colour is not scaled by alpha, so even a fully transparent pixel can carry colour. The
  // pixman benchmarks pass this picture through Premultiplied first.
  return a << 24 | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
}

// Every pixel partly transparent, so that every pixel is blended.
uint32_t TranslucentPixel(int x, int y) {
  // The remainder is 0 to 252, so alpha runs from 1 to 253 and is never fully clear or fully
  // opaque.
  const uint32_t a = 1 + uint32_t((x + 3 * y) % 253);
  return a << 24 | uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 11) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
}

// Alpha is 255 everywhere. Premultiplying would leave such a picture unchanged, which is why the
// pixman benchmarks use it without that step.
uint32_t BackgroundPixel(int x, int y) {
  return 0xFF000000 | uint32_t((x + 2 * y) & 0xFF) << 16 | uint32_t((3 * x) & 0xFF) << 8 | uint32_t(y & 0xFF);
}

// Calls the given function once for each pixel and stores the rows one after another without
// padding, pixel (x, y) at y * kW + x.
std::vector<uint32_t> Picture(uint32_t (*pixel)(int, int)) {
  std::vector<uint32_t> out(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out[size_t(y) * kW + x] = pixel(x, y);
  return out;
}

std::unique_ptr<Nimb::MemoryImage> Image(const std::vector<uint32_t>& pixels) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->SetBits(pixels.data(), kW, kH, true);
  return image;
}

// pixman works on premultiplied colour: the same picture, premultiplied.
void Bytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4); }

// --- engine ----------------------------------------------------------------------------------

void Engine_OpaqueBlit(benchmark::State& state) {
  // Both pictures are made before the loop, so their cost is not timed. The other engine blits
  // follow the same pattern.
  auto src = Image(Picture(BackgroundPixel));
  auto dest = Image(Picture(BackgroundPixel));
  for (auto _ : state) dest->Blt(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 0);
  Bytes(state);
}

void Engine_SpriteBlit(benchmark::State& state) {
  auto src = Image(Picture(SpritePixel));
  auto dest = Image(Picture(BackgroundPixel));
  // The destination is not restored between passes, so from the second pass on the sprite is
  // blended over its own earlier result.
  for (auto _ : state) dest->Blt(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 0);
  Bytes(state);
}

void Engine_AlphaBlit(benchmark::State& state) {
  auto src = Image(Picture(TranslucentPixel));
  auto dest = Image(Picture(BackgroundPixel));
  for (auto _ : state) dest->Blt(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 0);
  Bytes(state);
}

void Engine_AdditiveBlit(benchmark::State& state) {
  auto src = Image(Picture(TranslucentPixel));
  auto dest = Image(Picture(BackgroundPixel));
  // The last argument selects the drawing mode: 1 adds, where the blits above pass 0 to blend.
  for (auto _ : state) dest->Blt(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 1);
  Bytes(state);
}

// An opaque source adds its colour as it is: the closest match to pixman's ADD.
void Engine_AdditiveOpaqueBlit(benchmark::State& state) {
  auto src = Image(Picture(BackgroundPixel));
  auto dest = Image(Picture(BackgroundPixel));
  for (auto _ : state) dest->Blt(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 1);
  Bytes(state);
}

void Engine_TintedAlphaBlit(benchmark::State& state) {
  auto src = Image(Picture(TranslucentPixel));
  auto dest = Image(Picture(BackgroundPixel));
  // Red stays at full strength, green and blue are lowered, and the alpha of 200 makes the whole
  // picture fainter. Pixman_TintedOver builds its mask from the same four numbers.
  const Nimb::Color tint(255, 200, 150, 200);
  for (auto _ : state) dest->Blt(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), tint, 0);
  Bytes(state);
}

void Engine_SmoothStretchUp(benchmark::State& state) {
  auto src = Image(Picture(SpritePixel));
  auto dest = Image(Picture(BackgroundPixel));
  // The middle 400 x 300 of the source, starting at (200, 150), fills the whole target at twice
  // its size. Pixman_ScaledUp samples the same area.
  for (auto _ : state)
    dest->StretchBlt(src.get(), Nimb::Rect(0, 0, kW, kH), Nimb::Rect(200, 150, kW / 2, kH / 2),
                     Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 0, false);
  Bytes(state);
}

void Engine_SmoothStretchDown(benchmark::State& state) {
  auto src = Image(Picture(SpritePixel));
  auto dest = Image(Picture(BackgroundPixel));
  // The whole source shrinks to 600 x 450 at (100, 100). Pixman_ScaledDown draws the same size,
  // but at (0, 0).
  for (auto _ : state)
    dest->StretchBlt(src.get(), Nimb::Rect(100, 100, kW * 3 / 4, kH * 3 / 4), Nimb::Rect(0, 0, kW, kH),
                     Nimb::Rect(0, 0, kW, kH), Nimb::Color::White, 0, false);
  // Counts destination pixels, not source pixels: 600 * 450 * 4 = 1,080,000 bytes a pass. Bytes
  // would count the full 800 x 600.
  state.SetBytesProcessed(int64_t(state.iterations()) * (kW * 3 / 4) * (kH * 3 / 4) * 4);
}

void Engine_RotatedBlit(benchmark::State& state) {
  auto src = Image(Picture(SpritePixel));
  auto dest = Image(Picture(BackgroundPixel));
  // Turns by 0.3 radians about the centre (400, 300), the same angle and centre as Pixman_Rotated.
  // The corners of the turned picture fall outside the target, yet Bytes still counts the full
  // area.
  for (auto _ : state)
    dest->BltRotated(src.get(), 0, 0, Nimb::Rect(0, 0, kW, kH), Nimb::Rect(0, 0, kW, kH),
                     Nimb::Color::White, 0, 0.3, kW / 2, kH / 2);
  Bytes(state);
}

// --- pixman ----------------------------------------------------------------------------------

void Pixman_Composite(benchmark::State& state, pixman_op_t op, pixman_image_t* src, pixman_image_t* mask,
                      pixman_image_t* dest) {
  // All offsets are 0, so source, mask and destination line up pixel for pixel. A null mask means
  // that the source is used unscaled.
  for (auto _ : state) pixman_image_composite32(op, src, mask, dest, 0, 0, 0, 0, 0, 0, kW, kH);
  Bytes(state);
}

void Pixman_OpaqueOver(benchmark::State& state) {
  PixmanPicture src(Picture(BackgroundPixel)), dest(Picture(BackgroundPixel));
  Pixman_Composite(state, PIXMAN_OP_OVER, src.image, nullptr, dest.image);
}

void Pixman_SpriteOver(benchmark::State& state) {
  // OVER computes source + destination * (1 - alpha), which is right only for a premultiplied
  // source. The background is opaque and needs no change.
  PixmanPicture src(Premultiplied(Picture(SpritePixel))), dest(Picture(BackgroundPixel));
  Pixman_Composite(state, PIXMAN_OP_OVER, src.image, nullptr, dest.image);
}

void Pixman_AlphaOver(benchmark::State& state) {
  PixmanPicture src(Premultiplied(Picture(TranslucentPixel))), dest(Picture(BackgroundPixel));
  Pixman_Composite(state, PIXMAN_OP_OVER, src.image, nullptr, dest.image);
}

void Pixman_Add(benchmark::State& state) {
  // ADD stops each channel at 255, and the destination keeps its sums, so over many passes
  // channels with a source value above 0 climb to 255 and stay there.
  PixmanPicture src(Premultiplied(Picture(TranslucentPixel))), dest(Picture(BackgroundPixel));
  Pixman_Composite(state, PIXMAN_OP_ADD, src.image, nullptr, dest.image);
}

void Pixman_AddOpaque(benchmark::State& state) {
  PixmanPicture src(Picture(BackgroundPixel)), dest(Picture(BackgroundPixel));
  Pixman_Composite(state, PIXMAN_OP_ADD, src.image, nullptr, dest.image);
}

void Pixman_TintedOver(benchmark::State& state) {
  // A solid component-alpha mask multiplies each channel: the nearest thing to a tint.
  PixmanPicture src(Premultiplied(Picture(TranslucentPixel))), dest(Picture(BackgroundPixel));
  // pixman wants premultiplied 16-bit channels. Each colour is first scaled by the tint's alpha of
  // 200, then widened by 257, as 255 * 257 = 65535. Green gives 200 * 200 / 255 = 156, then 40092.
  const pixman_color_t tint = {uint16_t(255 * 200 / 255 * 257), uint16_t(200 * 200 / 255 * 257),
                               uint16_t(150 * 200 / 255 * 257), uint16_t(200 * 257)};
  pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
  // Without this flag pixman would use only the mask's alpha, and the tint would fade the picture
  // without colouring it.
  pixman_image_set_component_alpha(mask, 1);
  Pixman_Composite(state, PIXMAN_OP_OVER, src.image, mask, dest.image);
  // The mask was created here, so its reference is released here, after the last composite that
  // uses it.
  pixman_image_unref(mask);
}

// The transform maps destination pixels to source positions, the reverse of how the picture
// appears to move. The w x h given is the destination area, and it also sets the byte count.
void Pixman_Transformed(benchmark::State& state, const pixman_transform_t& transform, int w, int h) {
  PixmanPicture src(Premultiplied(Picture(SpritePixel))), dest(Picture(BackgroundPixel));
  pixman_image_set_transform(src.image, &transform);
  // pixman samples the nearest pixel unless told otherwise; bilinear is chosen to stand beside the
  // engine's smooth drawing.
  pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dest.image, 0, 0, 0, 0, 0, 0, w, h);
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

void Pixman_ScaledUp(benchmark::State& state) {
  // Destination pixel (x, y) samples source (200 + x / 2, 150 + y / 2).
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  // The shift is applied after the scale, so it is in source pixels. The destination's far corner
  // (800, 600) becomes (400, 300) and then (600, 450), the far corner of the stretched area.
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(200), pixman_int_to_fixed(150));
  Pixman_Transformed(state, t, kW, kH);
}

void Pixman_ScaledDown(benchmark::State& state) {
  pixman_transform_t t;
  // Shrinking to three quarters means stepping 4/3 source pixels for each destination pixel, so
  // (600, 450) maps to about (800, 600).
  pixman_transform_init_scale(&t, pixman_double_to_fixed(4.0 / 3), pixman_double_to_fixed(4.0 / 3));
  Pixman_Transformed(state, t, kW * 3 / 4, kH * 3 / 4);
}

void Pixman_Rotated(benchmark::State& state) {
  pixman_transform_t t;
  // The order matters: move the centre to the origin, turn, then move back. Thus (400, 300) goes
  // to (0, 0), stays there under the turn and returns to (400, 300). Turning first would swing the
  // picture about its top left corner.
  pixman_transform_init_translate(&t, pixman_int_to_fixed(-kW / 2), pixman_int_to_fixed(-kH / 2));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(0.3)), pixman_double_to_fixed(std::sin(0.3)));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(kW / 2), pixman_int_to_fixed(kH / 2));
  Pixman_Transformed(state, t, kW, kH);
}

void Memcpy(benchmark::State& state) {
  const std::vector<uint32_t> src = Picture(SpritePixel);
  std::vector<uint32_t> dest(src.size());
  for (auto _ : state) {
    std::memcpy(dest.data(), src.data(), src.size() * 4);
    // Stands for a read of memory after each copy, so that the compiler does not treat the
    // repeated copies as needless.
    benchmark::ClobberMemory();
  }
  Bytes(state);
}

}  // namespace

// Benchmarks run in the order they are registered, so each engine blit is printed directly above
// its pixman counterpart, with the plain copy first.
BENCHMARK(Memcpy);
BENCHMARK(Engine_OpaqueBlit);
BENCHMARK(Pixman_OpaqueOver);
BENCHMARK(Engine_SpriteBlit);
BENCHMARK(Pixman_SpriteOver);
BENCHMARK(Engine_AlphaBlit);
BENCHMARK(Pixman_AlphaOver);
BENCHMARK(Engine_AdditiveBlit);
BENCHMARK(Pixman_Add);
BENCHMARK(Engine_AdditiveOpaqueBlit);
BENCHMARK(Pixman_AddOpaque);
BENCHMARK(Engine_TintedAlphaBlit);
BENCHMARK(Pixman_TintedOver);
BENCHMARK(Engine_SmoothStretchUp);
BENCHMARK(Pixman_ScaledUp);
BENCHMARK(Engine_SmoothStretchDown);
BENCHMARK(Pixman_ScaledDown);
BENCHMARK(Engine_RotatedBlit);
BENCHMARK(Pixman_Rotated);
