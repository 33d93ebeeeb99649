// Stretched blits (nearest walk, clipping, routes) and the rotated blit (geometry, row clipping,
// bilinear weights and the blend variants), with pixels worked out from their rules.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "SurfaceTestDisplay.h"

namespace stretch_rotate_test {

using namespace Nimb;
using swtest::SurfacePixel;
using swtest::TestDisplay;
using platform::SurfaceFormat;

namespace {

const Color kWhite(255, 255, 255, 255);
constexpr uint32_t A = 0xFF000011, B = 0xFF000022, C = 0xFF000033, D = 0xFF000044;

std::vector<uint32_t> Row(const DDImage& image, int y) {
  std::vector<uint32_t> out;
  for (int x = 0; x < image.mWidth; ++x) out.push_back(SurfacePixel(image, x, y));
  return out;
}

using Pixels = std::set<std::pair<int, int>>;

Pixels Changed(const DDImage& image, uint32_t fill) {
  Pixels out;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x)
      if (SurfacePixel(image, x, y) != fill) out.insert({x, y});
  return out;
}

struct Fixture {
  TestDisplay display;
  DDImage dest;
  MemoryImage source;
  Fixture(SurfaceFormat f, int w, int h, uint32_t fill, int sw, int sh, const std::vector<uint32_t>& px)
      : display(f), dest(&display), source(&display) {
    swtest::MakeSurfaceImage(dest, w, h, fill);
    source.SetBits(px.data(), sw, sh, true);
  }
};

}  // namespace

TEST(Stretch, SameSizeCopiesPixelForPixel) {
  Fixture t(SurfaceFormat::XRGB8888, 6, 1, 0, 4, 1, {A, B, C, D});
  t.dest.StretchBlt(&t.source, Rect(1, 0, 4, 1), Rect(0, 0, 4, 1), Rect(0, 0, 6, 1), kWhite, 0, true);
  EXPECT_EQ(Row(t.dest, 0), (std::vector<uint32_t>{0, A, B, C, D, 0}));
}

TEST(Stretch, NearestDoublesAndClips) {
  Fixture t(SurfaceFormat::XRGB8888, 4, 1, 0, 2, 1, {A, B});
  t.dest.StretchBlt(&t.source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), kWhite, 0, true);
  EXPECT_EQ(Row(t.dest, 0), (std::vector<uint32_t>{A, A, B, B}));
  // A clip cutting the left half starts the source at 0 + 2 x 0.5 = 1.
  Fixture u(SurfaceFormat::XRGB8888, 4, 1, 0, 2, 1, {A, B});
  u.dest.StretchBlt(&u.source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(2, 0, 2, 1), kWhite, 0, true);
  EXPECT_EQ(Row(u.dest, 0), (std::vector<uint32_t>{0, 0, B, B}));
}

TEST(Stretch, MirroredStartsOnTheRight) {
  Fixture t(SurfaceFormat::XRGB8888, 4, 1, 0, 2, 1, {A, B});
  // The filtered request is drawn nearest all the same.
  t.dest.StretchBltMirror(&t.source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), kWhite, 0, false);
  EXPECT_EQ(Row(t.dest, 0), (std::vector<uint32_t>{B, B, A, A}));
  // Cutting the right half skips the left half of the source.
  Fixture u(SurfaceFormat::XRGB8888, 4, 1, 0, 2, 1, {A, B});
  u.dest.StretchBltMirror(&u.source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 2, 1), kWhite, 0, true);
  EXPECT_EQ(Row(u.dest, 0), (std::vector<uint32_t>{B, B, 0, 0}));
}

TEST(Stretch, PixelRules) {
  struct Case {
    const char* name;
    SurfaceFormat format;
    uint32_t source, before;
    Color color;
    int mode;
    bool mirror;
    uint32_t after;
  } cases[] = {
      // Normal white on 32-bit: the whole native pixel goes in, alpha byte included.
      {"normal X888", SurfaceFormat::XRGB8888, 0xFF102030, 0, kWhite, 0, false, 0xFF102030},
      // Alpha 128 red over white 565: 0xFFFF scaled by 128/256 per channel (0x7800 | 0x3E0 | 0xF)
      // plus the premultiplied red 16 << 11.
      {"normal 565", SurfaceFormat::RGB565, 0x80FF0000, 0xFFFF, kWhite, 0, false, 0xFBEF},
      {"transparent", SurfaceFormat::RGB565, 0x00FF0000, 0x1234, kWhite, 0, false, 0x1234},
      // Tinted: (255, 255, 255, 254) gives a' = 254 and k = 254: 0xFF x 254 >> 8 = 0xFD.
      {"tinted X888", SurfaceFormat::XRGB8888, 0xFFFFFFFF, 0, Color(255, 255, 255, 254), 0, false, 0x00FDFDFD},
      {"additive 565", SurfaceFormat::RGB565, 0xFFA00000, 20u << 11, kWhite, 1, false, 0xF800},
      {"additive black", SurfaceFormat::RGB565, 0x00000000, 0x1234, kWhite, 1, false, 0x1234},
      // Multiply draws additively when upright and not at all when mirrored.
      {"multiply", SurfaceFormat::RGB565, 0xFFA00000, 20u << 11, kWhite, 2, false, 0xF800},
      {"multiply mirrored", SurfaceFormat::RGB565, 0xFFA00000, 20u << 11, kWhite, 2, true, 20u << 11},
      {"additive mirrored", SurfaceFormat::RGB565, 0xFFA00000, 20u << 11, kWhite, 1, true, 0xF800},
  };
  for (const Case& c : cases) {
    Fixture t(c.format, 2, 2, c.before, 1, 1, {c.source});
    if (c.mirror)
      t.dest.StretchBltMirror(&t.source, Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), c.color, c.mode, true);
    else
      t.dest.StretchBlt(&t.source, Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), c.color, c.mode, true);
    EXPECT_EQ(SurfacePixel(t.dest, 1, 1), c.after) << c.name;
    EXPECT_EQ(SurfacePixel(t.dest, 0, 0), c.after) << c.name;
  }
}

TEST(Stretch, SurfacesScaleWithTheSourceKey) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage source(&display), dest(&display);
  const std::vector<uint32_t> px = {0xFFFF0000, 0x00000000};
  source.SetBits(px.data(), 2, 1, true);
  swtest::MakeSurfaceImage(dest, 4, 1, 0x07E0);
  dest.StretchBlt(&source, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), kWhite, 0, true);
  EXPECT_EQ(Row(dest, 0), (std::vector<uint32_t>{0xF800, 0xF800, 0x07E0, 0x07E0}));
  EXPECT_NE(source.mSurface, nullptr);
}

TEST(Stretch, Routes) {
  // Filtered onto a transparent image: the memory image's stretch; fast onto a translucent one,
  // which cannot have a surface: nothing.
  TestDisplay display(SurfaceFormat::XRGB8888);
  MemoryImage source(&display);
  const std::vector<uint32_t> red = {0xFFFF0000};
  source.SetBits(red.data(), 1, 1, true);
  DDImage transparent(&display), translucent(&display);
  const std::vector<uint32_t> clear = {0, 0xFF000000};
  transparent.SetBits(clear.data(), 2, 1, true);
  transparent.StretchBlt(&source, Rect(0, 0, 2, 1), Rect(0, 0, 1, 1), Rect(0, 0, 2, 1), kWhite, 0, false);
  EXPECT_EQ(transparent.mSurface, nullptr);
  EXPECT_GE(transparent.GetBits()[1] & 0x00FF0000, 0x00F00000u);  // the memory stretch drew it
  const std::vector<uint32_t> half = {0x80000000, 0x80000000};
  translucent.SetBits(half.data(), 2, 1, true);
  translucent.StretchBlt(&source, Rect(0, 0, 2, 1), Rect(0, 0, 1, 1), Rect(0, 0, 2, 1), kWhite, 0, true);
  EXPECT_EQ(translucent.GetBits()[0], 0x80000000u);
  EXPECT_EQ(translucent.mSurface, nullptr);
}

TEST(Stretch, FilteredGoesThroughAResampledImage) {
  // A uniform opaque source resamples to itself; blitted untinted it lands unchanged.
  Fixture t(SurfaceFormat::XRGB8888, 8, 8, 0, 2, 2, {0xFF336699, 0xFF336699, 0xFF336699, 0xFF336699});
  t.dest.StretchBlt(&t.source, Rect(1, 1, 6, 6), Rect(0, 0, 2, 2), Rect(0, 0, 4, 8), kWhite, 0, false);
  EXPECT_EQ(SurfacePixel(t.dest, 1, 1), 0xFF336699u);
  EXPECT_EQ(SurfacePixel(t.dest, 3, 6), 0xFF336699u);
  EXPECT_EQ(SurfacePixel(t.dest, 4, 1), 0u);  // clipped
  EXPECT_EQ(SurfacePixel(t.dest, 0, 0), 0u);
}

TEST(Stretch, SourcesOutsideTheirImageAreRefused) {
  Fixture t(SurfaceFormat::XRGB8888, 4, 4, 0, 2, 2, {A, B, C, D});
  t.dest.StretchBlt(&t.source, Rect(0, 0, 4, 4), Rect(1, 1, 2, 2), Rect(0, 0, 4, 4), kWhite, 0, true);
  t.dest.StretchBltMirror(&t.source, Rect(0, 0, 4, 4), Rect(-1, 0, 2, 2), Rect(0, 0, 4, 4), kWhite, 0, true);
  t.dest.StretchBlt(&t.source, Rect(0, 0, 0, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), kWhite, 0, true);
  EXPECT_TRUE(Changed(t.dest, 0).empty());
}

TEST(Rotate, AngleZeroSamplesEachTexelButTheBorder) {
  // Columns 1 to W - 2 and rows 0 to H - 2 are drawn; an opaque white texel weighs 254, so
  // 0xFF x 254 >> 8 = 0xFD over black.
  const std::vector<uint32_t> white(12, 0xFFFFFFFF);
  Fixture t(SurfaceFormat::XRGB8888, 10, 10, 0, 4, 3, white);
  t.dest.BltRotated(&t.source, 5, 5, Rect(0, 0, 4, 3), Rect(0, 0, 10, 10), kWhite, 0, 0.0, 0, 0);
  EXPECT_EQ(Changed(t.dest, 0), (Pixels{{6, 5}, {7, 5}, {6, 6}, {7, 6}}));
  EXPECT_EQ(SurfacePixel(t.dest, 6, 5), 0x00FDFDFDu);
  EXPECT_EQ(t.dest.mBits, nullptr);
}

TEST(Rotate, QuarterTurn) {
  // pi / 2 about (0, 0) at (100, 100): texel (u, v) lands at (100 + v, 100 - u) for u 1..8 and
  // v 1..4 of a 10 x 6 rectangle; nothing else changes.
  const std::vector<uint32_t> white(60, 0xFFFFFFFF);
  Fixture t(SurfaceFormat::XRGB8888, 120, 120, 0, 10, 6, white);
  t.dest.BltRotated(&t.source, 100, 100, Rect(0, 0, 10, 6), Rect(0, 0, 120, 120), kWhite, 0, M_PI / 2, 0, 0);
  Pixels expected;
  for (int u = 1; u <= 8; ++u)
    for (int v = 1; v <= 4; ++v) expected.insert({100 + v, 100 - u});
  EXPECT_EQ(Changed(t.dest, 0), expected);
}

TEST(Rotate, Variants) {
  struct Case {
    const char* name;
    SurfaceFormat format;
    Color color;
    int mode;
    uint32_t before, after;
  } cases[] = {
      // Opaque white on a whole position: 253 over black, 254 over white (fast 8888).
      {"8888 black", SurfaceFormat::XRGB8888, kWhite, 0, 0, 0x00FDFDFD},
      {"8888 white", SurfaceFormat::XRGB8888, kWhite, 0, 0xFFFFFFFF, 0x00FEFEFE},
      // On 565 (fast) every value: 0xFFFF.
      {"565 black", SurfaceFormat::RGB565, kWhite, 0, 0, 0xFFFF},
      {"565 grey", SurfaceFormat::RGB565, kWhite, 0, 0x1234, 0xFFFF},
      {"555", SurfaceFormat::RGB555, kWhite, 0, 0, 0x7FFF},
      // Tinted by (255, 255, 255, 254): weights 254 x 254 >> 8 = 252, channels
      // ((0xFF0000 x 252 >> 8) x 256) >> 24 = 251.
      {"tinted", SurfaceFormat::XRGB8888, Color(255, 255, 255, 254), 0, 0, 0x00FBFBFB},
      // Additive white over black: 252 per channel on 32-bit; red 30, green 63, blue 31 on 565.
      {"additive 8888", SurfaceFormat::XRGB8888, kWhite, 1, 0, 0x00FCFCFC},
      {"additive 565", SurfaceFormat::RGB565, kWhite, 1, 0, (30u << 11) | (63u << 5) | 31u},
      {"additive saturates", SurfaceFormat::XRGB8888, kWhite, 1, 0x00FFFFFF, 0x00FFFFFF},
      {"multiply is additive", SurfaceFormat::XRGB8888, kWhite, 2, 0, 0x00FCFCFC},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> white(9, 0xFFFFFFFF);
    Fixture t(c.format, 6, 6, c.before, 3, 3, white);
    t.dest.BltRotated(&t.source, 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, 6, 6), c.color, c.mode, 0.0, 0, 0);
    EXPECT_EQ(SurfacePixel(t.dest, 2, 1), c.after) << c.name;
    EXPECT_EQ(SurfacePixel(t.dest, 1, 1), c.before) << c.name;
  }
}

TEST(Rotate, MaskedMatchesTheFastFormsOnUnorderedDisplays) {
  const std::vector<uint32_t> white(9, 0xFFFFFFFF);
  Fixture t(SurfaceFormat::RGB565, 6, 6, 0x1234, 3, 3, white);
  gRGBOrderedDisplay = false;
  t.dest.BltRotated(&t.source, 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, 6, 6), kWhite, 0, 0.0, 0, 0);
  EXPECT_EQ(SurfacePixel(t.dest, 2, 1), 0xFFFFu);
  Fixture u(SurfaceFormat::XRGB8888, 6, 6, 0, 3, 3, white);
  gRGBOrderedDisplay = false;
  u.dest.BltRotated(&u.source, 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, 6, 6), kWhite, 0, 0.0, 0, 0);
  EXPECT_EQ(SurfacePixel(u.dest, 2, 1), 0x00FDFDFDu);
}

TEST(Rotate, TransparentTexelsKeepTheColour) {
  const std::vector<uint32_t> clear(9, 0x00FFFFFF);
  Fixture t(SurfaceFormat::ARGB8888, 6, 6, 0xFF123456, 3, 3, clear);
  t.dest.BltRotated(&t.source, 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, 6, 6), kWhite, 0, 0.0, 0, 0);
  EXPECT_EQ(SurfacePixel(t.dest, 2, 1), 0x00123456u);  // the top byte becomes 0
}

TEST(Rotate, ClearTexelsBetweenSamplesKeepTheColourInEveryVariant) {
  // A clear picture placed on texels, between texels and turned, in the fast, tinted and
  // additive forms: every pixel drawn keeps its colour and only loses its top byte.
  struct Case {
    const char* name;
    float x, y;
    double angle;
    Color color;
    int mode;
  } cases[] = {
      {"on texels", 4, 4, 0.0, kWhite, 0},       {"between texels", 4.5f, 4.25f, 0.0, kWhite, 0},
      {"turned", 4, 4, 0.3, kWhite, 0},          {"turned tinted", 4, 4, 0.3, Color(255, 255, 255, 254), 0},
      {"turned additive", 4, 4, 0.3, kWhite, 1},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> clear(64, 0x00FFFFFF);
    Fixture t(SurfaceFormat::ARGB8888, 16, 16, 0xFF123456, 8, 8, clear);
    t.dest.BltRotated(&t.source, c.x, c.y, Rect(0, 0, 8, 8), Rect(0, 0, 16, 16), c.color, c.mode, c.angle, 4, 4);
    const Pixels drawn = Changed(t.dest, 0xFF123456);
    EXPECT_FALSE(drawn.empty()) << c.name;
    for (const auto& at : drawn) EXPECT_EQ(SurfacePixel(t.dest, at.first, at.second), 0x00123456u) << c.name;
  }
}

TEST(Rotate, ThinSourcesDrawNothing) {
  for (Rect r : {Rect(0, 0, 1, 3), Rect(0, 0, 3, 1)}) {
    const std::vector<uint32_t> white(9, 0xFFFFFFFF);
    Fixture t(SurfaceFormat::XRGB8888, 6, 6, 0, 3, 3, white);
    t.dest.BltRotated(&t.source, 1.5f, 1.5f, r, Rect(0, 0, 6, 6), kWhite, 0, 0.3, 0, 0);
    EXPECT_TRUE(Changed(t.dest, 0).empty());
  }
}

TEST(Rotate, PalettisedSourcesMatchTheirPixels) {
  std::vector<uint32_t> px;
  for (int i = 0; i < 25; ++i) px.push_back((i % 3 ? 0xFF000000u : 0x80000000u) | uint32_t(i * 0x0A0704));
  Fixture a(SurfaceFormat::RGB565, 12, 12, 0x4321, 5, 5, px), b(SurfaceFormat::RGB565, 12, 12, 0x4321, 5, 5, px);
  ASSERT_TRUE(b.source.Palletize());
  a.dest.BltRotated(&a.source, 3.3f, 2.7f, Rect(0, 0, 5, 5), Rect(0, 0, 12, 12), Color(200, 100, 50, 230), 0, 0.7, 2, 2);
  b.dest.BltRotated(&b.source, 3.3f, 2.7f, Rect(0, 0, 5, 5), Rect(0, 0, 12, 12), Color(200, 100, 50, 230), 0, 0.7, 2, 2);
  EXPECT_FALSE(Changed(a.dest, 0x4321).empty());
  for (int y = 0; y < 12; ++y) EXPECT_EQ(Row(a.dest, y), Row(b.dest, y));
}

TEST(Rotate, AnyAngleStaysInsideTheSourceAndTheClip) {
  // Every angle and position samples inside the rectangle (a 2 x 2 one of distinct texels
  // inside a larger source whose other texels are bright) and writes inside the clip.
  std::vector<uint32_t> px(36, 0xFFFFFFFF);
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) px[size_t(y * 6 + x)] = 0xFF000000;
  for (int step = 0; step < 64; ++step) {
    const double angle = step * 0.1;
    Fixture t(SurfaceFormat::XRGB8888, 12, 12, 0, 6, 6, px);
    t.dest.BltRotated(&t.source, 3.25f + step % 5 * 0.3f, 4.5f, Rect(2, 2, 2, 2), Rect(2, 2, 8, 8), kWhite, 0, angle,
                      1, 1);
    for (const auto& p : Changed(t.dest, 0)) {
      EXPECT_TRUE(p.first >= 2 && p.first < 10 && p.second >= 2 && p.second < 10) << angle;
      EXPECT_EQ(SurfacePixel(t.dest, p.first, p.second) & 0xFFFFFF, 0u) << angle;
    }
  }
}

TEST(Rotate, RoutesAndFractionalBlits) {
  const std::vector<uint32_t> white(16, 0xFFFFFFFF);
  // A fractional blit in software is the rotated blit at angle 0.
  Fixture a(SurfaceFormat::XRGB8888, 12, 12, 0, 4, 4, white), b(SurfaceFormat::XRGB8888, 12, 12, 0, 4, 4, white);
  a.dest.BltF(&a.source, 5.5f, 2.25f, Rect(0, 0, 4, 4), Rect(0, 0, 12, 12), kWhite, 0);
  b.dest.BltRotated(&b.source, 5.5f, 2.25f, Rect(0, 0, 4, 4), Rect(0, 0, 12, 12), kWhite, 0, 0.0, 0, 0);
  EXPECT_FALSE(Changed(a.dest, 0).empty());
  for (int y = 0; y < 12; ++y) EXPECT_EQ(Row(a.dest, y), Row(b.dest, y));
  // A transparent destination draws in memory.
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  const std::vector<uint32_t> clear(16, 0);
  dest.SetBits(clear.data(), 4, 4, true);
  MemoryImage source(&display);
  source.SetBits(white.data(), 4, 4, true);
  dest.BltRotated(&source, 0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), kWhite, 0, 0.0, 0, 0);
  EXPECT_EQ(dest.mSurface, nullptr);
}

TEST(Rotate, OtherDepthsChangeNoPixelButDropTheCopies) {
  TestDisplay display(SurfaceFormat::RGB888);
  platform::DDSurface* surface = platform::CreateDDSurface(6, 6, SurfaceFormat::RGB888, 0);
  DDImage dest(&display);
  dest.SetSurface(surface);
  surface->Release();
  dest.SetImageMode(false, false);
  dest.GetBits();
  const std::vector<uint32_t> white(9, 0xFFFFFFFF);
  MemoryImage source(&display);
  source.SetBits(white.data(), 3, 3, true);
  dest.BltRotated(&source, 1, 1, Rect(0, 0, 3, 3), Rect(0, 0, 6, 6), kWhite, 0, 0.0, 0, 0);
  EXPECT_EQ(dest.mBits, nullptr);
  EXPECT_EQ(SurfacePixel(dest, 2, 1), 0u);
}

}  // namespace stretch_rotate_test
