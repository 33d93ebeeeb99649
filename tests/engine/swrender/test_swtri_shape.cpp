// The rasterizer's entry: strips, clipping, conversion to fixed point, the drawing flags, and
// the destination checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawShape.h"
#include "tests/engine/swrender/SWTriTestUtil.h"

namespace test_swtri_shape {

namespace {

using namespace swtri_test;
using Nimb::Color;
using Nimb::Rect;
using Nimb::SWShapeVertex;

constexpr Color kWhite(255, 255, 255, 255);

SWShapeVertex P(float x, float y, uint32_t colour = 0x80FFFFFF, float u = 0, float v = 0) {
  SWShapeVertex out;
  out.x = x, out.y = y, out.u = u, out.v = v, out.color = colour;
  return out;
}

Nimb::SWSurface Surface(Picture& p, int format = Nimb::kSWFormat888) {
  Nimb::SWSurface s;
  s.pixels = p.pixels.data();
  s.pitch = p.pitch();
  s.width = p.width;
  s.height = p.height;
  s.format = format;
  return s;
}

std::unique_ptr<Nimb::MemoryImage> TextureImage(int w, int h, uint32_t fill) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  std::vector<uint32_t> texels(size_t(w) * h, fill);
  image->SetBits(texels.data(), w, h, true);
  return image;
}

// Vertex colour white at alpha 128 blends to 127 over black once, and to another value when a
// pixel is drawn twice.
constexpr uint32_t kOnce = 0xFF7F7F7F;

TEST(SWDrawShape, QuadStripCoversItsSquareOnce) {
  Nimb::InitSWDrawTable();
  Picture p(6, 6, 0);
  const SWShapeVertex quad[4] = {P(0, 0), P(4, 0), P(0, 4), P(4, 4)};
  Nimb::SWDrawShape(quad, 4, nullptr, kWhite, 0, Rect(0, 0, 6, 6), Surface(p), false, true);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(p.at(x, y), x < 4 && y < 4 ? kOnce : 0u) << x << "," << y;
}

TEST(SWDrawShape, CoveringTheClipLeavesItsLastColumnAndRow) {
  Nimb::InitSWDrawTable();
  Picture p(10, 10, 0);
  const SWShapeVertex tri[3] = {P(-10, -10), P(100, -10), P(-10, 100)};
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(2, 3, 5, 4), Surface(p), false, true);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool drawn = x >= 2 && x <= 5 && y >= 3 && y <= 5;
      EXPECT_EQ(p.at(x, y), drawn ? kOnce : 0u) << x << "," << y;
    }
}

TEST(SWDrawShape, TouchingTheClipInOneVertexDrawsNothing) {
  Nimb::InitSWDrawTable();
  Picture p(10, 10, 0);
  const SWShapeVertex tri[3] = {P(6, 6), P(9, 6), P(6, 9)};
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(0, 0, 7, 7), Surface(p), false, true);
  for (uint32_t px : p.pixels) EXPECT_EQ(px, 0u);
}

// A clipped triangle drawn as a fan covers inside the clip what the whole triangle covers there.
TEST(SWDrawShape, ClippedPolygonFanMatchesTheWholeTriangle) {
  Nimb::InitSWDrawTable();
  const SWShapeVertex tri[3] = {P(1.3f, 2.3f), P(30.2f, 5.7f), P(4.1f, 40.1f)};
  Picture whole(32, 48, 0), clipped(32, 48, 0);
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(0, 0, 32, 48), Surface(whole), false, true);
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(5, 5, 15, 15), Surface(clipped), false, true);
  int inside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x) {
      if (x >= 5 && x <= 18 && y >= 5 && y <= 18) {
        EXPECT_EQ(clipped.at(x, y), whole.at(x, y)) << x << "," << y;
        inside += clipped.at(x, y) == kOnce;
      } else {
        EXPECT_EQ(clipped.at(x, y), 0u) << x << "," << y;
      }
    }
  EXPECT_GT(inside, 50);
}

TEST(SWDrawShape, ClipperKeepsPointsOnABoundAndSharesIntersections) {
  Nimb::SWClipPool pool;
  const SWShapeVertex a = P(-3, 1), b = P(5, 4), c = P(2, 9), d = P(-4, 7);
  const SWShapeVertex* first[4] = {&a, &b, &c, nullptr};
  const SWShapeVertex* second[4] = {&b, &d, &a, nullptr};  // shares the edge a-b, walked b to a
  const SWShapeVertex* out1[Nimb::kSWClipRoom];
  const SWShapeVertex* out2[Nimb::kSWClipRoom];
  ASSERT_EQ(Nimb::SWClipLeft(pool, first, out1, 0.0f), 4);
  Nimb::SWClipPool pool2;
  ASSERT_EQ(Nimb::SWClipLeft(pool2, second, out2, 0.0f), 3);
  // first: a is outside: (a-b point), b, c, (c-a point); second: b, (b-d point), (a-b point).
  EXPECT_EQ(out1[0]->x, out2[2]->x);
  EXPECT_EQ(out1[0]->y, out2[2]->y);
  EXPECT_EQ(out1[4], nullptr);
  // A vertex exactly on the bound is inside.
  const SWShapeVertex on = P(0, 0);
  const SWShapeVertex* touching[4] = {&on, &b, &c, nullptr};
  EXPECT_EQ(Nimb::SWClipLeft(pool, touching, out1, 0.0f), 3);
  // The colour bytes are mixed one by one and truncated.
  SWShapeVertex mixed;
  Nimb::SWIntersectX(mixed, P(4, 0, 0xFF000000), P(-4, 0, 0x00FF0010), 0.0f);
  EXPECT_EQ(mixed.color, 0x7F7F0008u);
  EXPECT_EQ(mixed.x, 0.0f);
}

TEST(SWDrawShape, GlobalColourIsOnForAnyChannelBelowWhite) {
  Nimb::InitSWDrawTable();
  auto tex = TextureImage(2, 2, 0xFFFFFFFF);
  const SWShapeVertex tri[3] = {P(0, 0, 0, 0, 0), P(4, 0, 0, 1, 0), P(0, 4, 0, 0, 1)};
  Picture plain(5, 5, 0), tinted(5, 5, 0);
  Nimb::SWDrawShape(tri, 3, tex.get(), kWhite, 0, Rect(0, 0, 5, 5), Surface(plain), false, false);
  Nimb::SWDrawShape(tri, 3, tex.get(), Color(255, 255, 255, 254), 0, Rect(0, 0, 5, 5), Surface(tinted), false,
                    false);
  EXPECT_EQ(plain.at(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(tinted.at(1, 1), 0xFFFEFEFEu);
}

TEST(SWDrawShape, BilinearOnAnOpaqueTextureTakesTheTextureAlphaPath) {
  Nimb::InitSWDrawTable();
  auto tex = TextureImage(4, 4, 0xFFFFFFFF);
  ASSERT_FALSE(tex->mHasAlpha || tex->mHasTrans);
  // Pixel (i, j) samples texel (i, j) at its centre; the first row's centre gives an empty sample,
  // which the texture-alpha filler leaves alone and the opaque one would store as black.
  const SWShapeVertex quad[4] = {P(-0.5f, -0.5f, 0, 0, 0), P(3.5f, -0.5f, 0, 1, 0), P(-0.5f, 3.5f, 0, 0, 1),
                                 P(3.5f, 3.5f, 0, 1, 1)};
  Picture p(4, 4, 0x00123456);
  Nimb::SWDrawShape(quad, 4, tex.get(), kWhite, 0, Rect(0, 0, 4, 4), Surface(p), true, false);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(p.at(x, 0), 0x00123456u) << x;
  EXPECT_EQ(p.at(1, 1) >> 24, 0xFFu);
  EXPECT_GE(p.at(1, 1) & 0xFF, 0xFBu);
}

// Texel (x, y) of a marked texture: opaque, and no two texels of up to 4096 x 4096 alike.
uint32_t Mark(int x, int y) {
  return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(x >> 8) << 4 | uint32_t(y >> 8);
}

std::unique_ptr<Nimb::MemoryImage> MarkedImage(int w, int h) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  std::vector<uint32_t> texels(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texels[size_t(y) * w + x] = Mark(x, y);
  image->SetBits(texels.data(), w, h, true);
  return image;
}

// The quad from (-0.5, -0.5) to (right - 0.5, bottom - 0.5) with u from 0 to uEnd and v from 0
// to vEnd: pixel (i, j) samples the texture at (i + 0.5, j + 0.5) texels when uEnd and vEnd
// make one texel a pixel.
void DrawOffsetQuad(Nimb::MemoryImage& texture, float right, float bottom, float uEnd, float vEnd, Picture& p) {
  const SWShapeVertex quad[4] = {P(-0.5f, -0.5f, 0, 0, 0), P(right - 0.5f, -0.5f, 0, uEnd, 0),
                                 P(-0.5f, bottom - 0.5f, 0, 0, vEnd), P(right - 0.5f, bottom - 0.5f, 0, uEnd, vEnd)};
  Nimb::SWDrawShape(quad, 4, &texture, kWhite, 0, Rect(0, 0, p.width, p.height), Surface(p), false, false);
}

// Textures of any size, not only powers of two (the balloon frames are 260 x 160 and 300 x 220):
// a quad of the texture's size shows every texel at its pixel, the last column and row as the
// one before them, and the pixels one past them stay as they were.
TEST(SWDrawShape, ATextureOfAnySizeShowsEachTexelAtItsPixel) {
  Nimb::InitSWDrawTable();
  const struct {
    int w, h;
  } sizes[] = {{6, 5}, {300, 220}, {260, 160}, {8, 4}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    auto tex = MarkedImage(size.w, size.h);
    ASSERT_FALSE(tex->mHasAlpha || tex->mHasTrans);
    Picture p(size.w + 2, size.h + 2, 0x11111111);
    DrawOffsetQuad(*tex, float(size.w), float(size.h), 1, 1, p);
    // The plain nearest filler stores the texel with an opaque top byte.
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint32_t expected = x < size.w && y < size.h ? Mark(x, y) : 0x11111111u;
        if (p.at(x, y) != expected && ++wrong <= 5) ADD_FAILURE() << x << "," << y << ": " << std::hex << p.at(x, y);
      }
    EXPECT_EQ(wrong, 0);
    const int lastX = size.w - 1, lastY = size.h - 1;
    EXPECT_EQ(p.at(lastX, lastY), Mark(lastX, lastY));
    EXPECT_EQ(p.at(lastX - 1, lastY - 1), Mark(lastX - 1, lastY - 1));
    EXPECT_EQ(p.at(lastX + 1, lastY), 0x11111111u);
    EXPECT_EQ(p.at(lastX, lastY + 1), 0x11111111u);
  }
}

// Coordinates past the texture are neither wrapped nor clamped: one column past the width reads
// the next row's first texel, and past the last texel the sample is 0, which the plain nearest
// filler stores as opaque black.
TEST(SWDrawShape, OnePastTheLastColumnAndRowTheTexelsRunOn) {
  Nimb::InitSWDrawTable();
  auto tex = MarkedImage(6, 5);
  Picture p(9, 8, 0x11111111);
  DrawOffsetQuad(*tex, 7, 6, 7.0f / 6.0f, 6.0f / 5.0f, p);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(p.at(6, y), Mark(0, y + 1)) << y;
  EXPECT_EQ(p.at(6, 4), 0xFF000000u);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(p.at(x, 5), 0xFF000000u) << x;
  EXPECT_EQ(p.at(5, 4), Mark(5, 4));
  EXPECT_EQ(p.at(7, 4), 0x11111111u);
  EXPECT_EQ(p.at(5, 6), 0x11111111u);
}

TEST(SWDrawShape, NothingIsDrawnForOtherModesFewVerticesOrNoPixels) {
  Nimb::InitSWDrawTable();
  const SWShapeVertex quad[4] = {P(0, 0), P(4, 0), P(0, 4), P(4, 4)};
  Picture p(6, 6, 0);
  Nimb::SWDrawShape(quad, 4, nullptr, kWhite, 1, Rect(0, 0, 6, 6), Surface(p), false, true);
  Nimb::SWDrawShape(quad, 2, nullptr, kWhite, 0, Rect(0, 0, 6, 6), Surface(p), false, true);
  Nimb::SWDrawShape(quad, 4, nullptr, kWhite, 0, Rect(0, 0, 0, 6), Surface(p), false, true);
  Nimb::SWSurface zeroPitch = Surface(p);
  zeroPitch.pitch = 0;
  Nimb::SWDrawShape(quad, 4, nullptr, kWhite, 0, Rect(0, 0, 6, 6), zeroPitch, false, true);
  for (uint32_t px : p.pixels) EXPECT_EQ(px, 0u);
  Nimb::SWSurface none = Surface(p);
  none.pixels = nullptr;
  Nimb::SWDrawShape(quad, 4, nullptr, kWhite, 0, Rect(0, 0, 6, 6), none, false, true);
}

// A texture whose pixels cannot be read (as a surface that cannot be locked).
class UnreadableImage : public Nimb::MemoryImage {
 public:
  UnreadableImage() { mWidth = mHeight = 4; }
  uint32_t* GetBits() override { return nullptr; }
};

TEST(SWDrawShape, TextureWithoutPixelsIsNeverRead) {
  Nimb::InitSWDrawTable();
  UnreadableImage tex;
  const SWShapeVertex tri[3] = {P(0, 0, 0, 0, 0), P(4, 0, 0, 1, 0), P(0, 4, 0, 0, 1)};
  Picture p(5, 5, 0x11111111);
  Nimb::SWDrawShape(tri, 3, &tex, kWhite, 0, Rect(0, 0, 5, 5), Surface(p), false, false);
  for (uint32_t px : p.pixels) EXPECT_EQ(px, 0x11111111u);
}

// The clip is narrowed to the destination, and a row is no wider than its pitch: nothing around
// the picture changes, however far the clip reaches.
TEST(SWDrawShape, ClipBeyondTheDestinationIsNarrowedToIt) {
  Nimb::InitSWDrawTable();
  Picture buffer(12, 12, 0xEEEEEEEE);
  Nimb::SWSurface inner;
  inner.pixels = &buffer.at(2, 2);
  inner.pitch = buffer.pitch();
  inner.width = 8;
  inner.height = 8;
  inner.format = Nimb::kSWFormat888;
  const SWShapeVertex tri[3] = {P(-1000, -1000, 0xFFFFFFFF), P(5000, -1000, 0xFFFFFFFF), P(-1000, 5000, 0xFFFFFFFF)};
  const int64_t ends[2] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(-100, -100, 1000, 1000), inner, false, true);
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(int(ends[0]), int(ends[0]), int(ends[1]), int(ends[1])), inner,
                    false, true);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
      if (inside) {
        EXPECT_EQ(buffer.at(x, y), x < 9 && y < 9 ? 0xFFFFFFFFu : 0xEEEEEEEEu) << x << "," << y;
      } else {
        EXPECT_EQ(buffer.at(x, y), 0xEEEEEEEEu) << x << "," << y;
      }
    }
  // A pitch of 3 pixels holds rows of 3 pixels, whatever the width says.
  Picture narrow(3, 4, 0);
  Nimb::SWSurface s = Surface(narrow);
  s.width = 8;
  Nimb::SWDrawShape(tri, 3, nullptr, kWhite, 0, Rect(0, 0, 8, 4), s, false, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(narrow.at(x, y), x < 2 && y < 3 ? 0xFFFFFFFFu : 0u) << x << "," << y;
}

TEST(SWDrawShape, CoordinatesThatAreNotNumbersStayInsideTheClip) {
  Nimb::InitSWDrawTable();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::vector<std::vector<SWShapeVertex>> strips = {
      {P(nan, 1, 0xFFFFFFFF), P(5, 1, 0xFFFFFFFF), P(1, 5, 0xFFFFFFFF)},
      {P(-inf, -inf, 0xFFFFFFFF), P(inf, 2, 0xFFFFFFFF), P(3, inf, 0xFFFFFFFF)},
      {P(1, 1, 0xFFFFFFFF), P(1e30f, 1, 0xFFFFFFFF), P(1, -1e30f, 0xFFFFFFFF), P(nan, nan, 0xFFFFFFFF)},
  };
  for (const auto& strip : strips) {
    Picture p(10, 10, 0);
    Nimb::SWDrawShape(strip.data(), int(strip.size()), nullptr, kWhite, 0, Rect(2, 2, 5, 5), Surface(p), false,
                      true);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        if (x < 2 || x > 6 || y < 2 || y > 6) {
          EXPECT_EQ(p.at(x, y), 0u) << x << "," << y;
        }
      }
  }
}

}  // namespace

}  // namespace test_swtri_shape
