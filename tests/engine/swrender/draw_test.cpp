// Fills and lines on the surface: the pixels each writes, worked out by hand from the fill and
// line rules, the routes they take, and the anti-aliased line's weights.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "SurfaceTestDisplay.h"

using namespace Nimb;
using swtest::SurfacePixel;
using swtest::TestDisplay;
using platform::SurfaceFormat;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of the image that differ from `fill`.
Pixels Changed(const DDImage& image, uint32_t fill) {
  Pixels out;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x)
      if (SurfacePixel(image, x, y) != fill) out.insert({x, y});
  return out;
}

}  // namespace

TEST(Draw, LinePixels) {
  const Pixels whole = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
  const Pixels fractional = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                             {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}};
  struct Case {
    double x1, y1, x2, y2;
    Pixels expected;
    bool fractional = false;  // 32-bit additive lines ignore the start's fraction
  } cases[] = {
      {0, 0, 10, 3, whole},
      {10, 3, 0, 0, whole},
      {0.5, 0.5, 10.5, 3.5, fractional, true},
      // The same walk along y.
      {0, 0, 3, 10, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}, {3, 10}}},
      // A single point, and a horizontal line from x 10.7 to 3.2: plain fills.
      {4.6, 5.2, 4.6, 5.2, {{4, 5}}},
      {10.7, 2.5, 3.2, 2.5, {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
  };
  for (SurfaceFormat f : {SurfaceFormat::XRGB8888, SurfaceFormat::RGB565}) {
    for (const Case& c : cases) {
      TestDisplay display(f);
      DDImage image(&display);
      swtest::MakeSurfaceImage(image, 12, 12, 0);
      image.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(255, 0, 0), 0);
      EXPECT_EQ(Changed(image, 0), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
      image.FillRect(Rect(0, 0, 12, 12), Color(0, 0, 0), 0);
      image.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(40, 0, 0), 1);
      const bool wholeWalk = c.fractional && f == SurfaceFormat::XRGB8888;
      EXPECT_EQ(Changed(image, 0), wholeWalk ? whole : c.expected) << "additive";
    }
  }
}

TEST(Draw, LineColours) {
  // Opaque: ((c m + m / 2) >> 8) & m; red 255 on X888 is 0xFE (half a mask does not carry).
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 4, 4, 0x00FFFFFF);
  image.DrawLine(0, 0, 3, 1, Color(255, 0, 0), 0);
  EXPECT_EQ(SurfacePixel(image, 0, 0), 0x00FE0000u);
  // Half red over white: source part ((((255 x 128 + 128) >> 8) m + m / 2) >> 8) & m = 0x7F red,
  // the background ((0xFF x 128 + 0x7F) >> 8) = 0x7F per channel.
  image.DrawLine(0, 2, 3, 3, Color(255, 0, 0, 128), 0);
  EXPECT_EQ(SurfacePixel(image, 0, 2), 0x00FE7F7Fu);
}

TEST(Draw, FillValues) {
  struct Case {
    SurfaceFormat format;
    Color color;
    int mode;
    uint32_t before, after;
  } cases[] = {
      // Opaque white: 254 per channel on 32-bit surfaces (no bias), full masks on 16-bit ones.
      {SurfaceFormat::XRGB8888, Color(255, 255, 255), 0, 0x123456, 0x00FEFEFE},
      {SurfaceFormat::ARGB8888, Color(255, 255, 255), 0, 0xFF123456, 0x00FEFEFE},
      {SurfaceFormat::RGB565, Color(255, 255, 255), 0, 0x1234, 0xFFFF},
      {SurfaceFormat::RGB555, Color(255, 255, 255), 0, 0x1234, 0x7FFF},
      {SurfaceFormat::XRGB8888, Color(10, 20, 30), 0, 0, 0x0009131D},
      // Half red over white, 16-bit with biases 128 and the mask: red 15 + 15, green 31, blue 15.
      {SurfaceFormat::RGB565, Color(255, 0, 0, 128), 0, 0xFFFF, 0xF3EF},
      // 32-bit with 127 and no background bias: 0x7F + 0x7F red, 0x7F green and blue.
      {SurfaceFormat::XRGB8888, Color(255, 0, 0, 128), 0, 0xFFFFFF, 0x00FE7F7F},
      // Additive: (160 x 255 / 255) >> 3 = 20 more red saturates 20 at 31.
      {SurfaceFormat::RGB565, Color(160, 0, 0), 1, 20u << 11, 0xF800},
      {SurfaceFormat::XRGB8888, Color(16, 32, 64, 128), 1, 0xFF0A0A0A, 0x00121A2A},
      // Multiply fills draw nothing.
      {SurfaceFormat::RGB565, Color(0, 0, 0), 2, 0x1234, 0x1234},
  };
  for (const auto& c : cases) {
    TestDisplay display(c.format);
    DDImage image(&display);
    swtest::MakeSurfaceImage(image, 3, 3, c.before);
    image.FillRect(Rect(1, 1, 1, 1), c.color, c.mode);
    EXPECT_EQ(SurfacePixel(image, 1, 1), c.after) << int(c.format) << " mode " << c.mode;
    EXPECT_EQ(SurfacePixel(image, 0, 1), c.before);
    EXPECT_EQ(SurfacePixel(image, 2, 2), c.before);
  }
}

// A translucent fill along a row longer than a few pixels, every pixel different, on both 32-bit
// layouts: each channel is the colour's part plus the pixel's channel x (256 - a) >> 8, and the
// unused top byte ends up 0. Half red: red 0x7F + r / 2, green g / 2, blue b / 2.
TEST(Draw, TranslucentFillAlongARow) {
  for (SurfaceFormat f : {SurfaceFormat::XRGB8888, SurfaceFormat::ARGB8888}) {
    TestDisplay display(f);
    DDImage image(&display);
    swtest::MakeSurfaceImage(image, 13, 2, 0xFF010203);
    auto pixel = [](int x) { return 0xFF000000u | uint32_t(x * 19) << 16 | uint32_t(x * 7 + 1) << 8 | uint32_t(255 - x); };
    for (int x = 0; x < 13; ++x) swtest::SetSurfacePixel(image, x, 0, pixel(x));
    image.FillRect(Rect(1, 0, 11, 1), Color(255, 0, 0, 128), 0);
    for (int x = 1; x <= 11; ++x) {
      const uint32_t p = pixel(x);
      const uint32_t expected = (0x7F + ((p >> 16) & 0xFF) / 2) << 16 | (((p >> 8) & 0xFF) / 2) << 8 | (p & 0xFF) / 2;
      EXPECT_EQ(swtest::SurfacePixel(image, x, 0), expected) << int(f) << " x " << x;
    }
    EXPECT_EQ(swtest::SurfacePixel(image, 0, 0), pixel(0));
    EXPECT_EQ(swtest::SurfacePixel(image, 12, 0), pixel(12));
    for (int x = 0; x < 13; ++x) EXPECT_EQ(swtest::SurfacePixel(image, x, 1), 0xFF010203u);
  }
}

TEST(Draw, MultiplyKeepsTheMemoryCopies) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  const std::vector<uint32_t> px(4, 0xFF102030);
  image.SetBits(px.data(), 2, 2, true);
  ASSERT_TRUE(image.GenerateDDSurface());
  image.FillRect(Rect(0, 0, 2, 2), Color(1, 2, 3), 2);
  image.DrawLine(0, 0, 1, 1, Color(1, 2, 3), 2);
  image.DrawLineAA(0, 0, 1, 1, Color(1, 2, 3), 1);
  ASSERT_NE(image.mBits, nullptr);
  image.FillRect(Rect(0, 0, 2, 2), Color(1, 2, 3), 0);
  EXPECT_EQ(image.mBits, nullptr);
}

TEST(Draw, TransparentImagesFillInMemory) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  const std::vector<uint32_t> px = {0, 0xFF000000};
  image.SetBits(px.data(), 2, 1, true);
  image.FillRect(Rect(1, 0, 1, 1), Color(255, 0, 0), 0);
  EXPECT_EQ(image.mSurface, nullptr);
  EXPECT_EQ(image.GetBits()[0], 0u);
  EXPECT_EQ(image.GetBits()[1] & 0xFF0000, 0xFF0000u);
}

TEST(Draw, ForbiddenSurfacesAreNotDrawn) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 8, 8, 0);
  image.mLockForbidden = true;
  image.FillRect(Rect(0, 0, 8, 8), Color(255, 255, 255), 0);
  image.DrawLine(0, 0, 7, 3, Color(255, 255, 255), 0);
  image.DrawLineAA(0.5, 0.5, 7.5, 3.5, Color(255, 255, 255), 0);
  EXPECT_TRUE(Changed(image, 0).empty());
}

TEST(Draw, AntiAliasedLineWeights) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 12, 12, 0);
  // A whole-number start: full weight, (0xFE x 255) >> 8 = 0xFD over black.
  image.DrawLineAA(0, 0, 10, 3, Color(255, 255, 255), 0);
  EXPECT_EQ(SurfacePixel(image, 0, 0), 0x00FDFDFDu);
  // The end pixel takes 255 - f of the last accumulator: nine steps of trunc(0.3 x 65536) =
  // 19660 leave 45868, f = 179, weight 76: (0xFE x 76) >> 8 = 0x4B.
  EXPECT_EQ(SurfacePixel(image, 10, 3), 0x004B4B4Bu);
  // Truncated start and end coincide: the one pixel blended twice with 255 - 15 = 240
  // (accumulator 0.2 x 0.3 x 65536 = 3932): 0xEE, then 0xFD.
  TestDisplay display2(SurfaceFormat::XRGB8888);
  DDImage one(&display2);
  swtest::MakeSurfaceImage(one, 6, 6, 0);
  one.DrawLineAA(2.2, 3.3, 2.7, 3.9, Color(255, 255, 255), 0);
  EXPECT_EQ(SurfacePixel(one, 2, 3), 0x00FDFDFDu);
  EXPECT_EQ(Changed(one, 0), (Pixels{{2, 3}}));
}

TEST(Draw, AntiAliasedLineRisingWithinItsRowStaysOnIt) {
  // From (0, 5.9) to (10, 5.1) both ends truncate to row 5 while the line rises: the walk stays
  // on row 5 with full weight and gives row 6 nothing.
  for (SurfaceFormat f : {SurfaceFormat::XRGB8888, SurfaceFormat::RGB565}) {
    TestDisplay display(f);
    DDImage image(&display);
    swtest::MakeSurfaceImage(image, 12, 12, 0);
    image.DrawLineAA(0, 5.9, 10, 5.1, Color(255, 255, 255), 0);
    Pixels expected;
    for (int x = 0; x <= 10; ++x) expected.insert({x, 5});
    EXPECT_EQ(Changed(image, 0), expected);
  }
}

TEST(Draw, AntiAliasedWritesStayInsideTheImage) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 4, 4, 0);
  image.DrawLineAA(0.5, 0.5, 3.9, 3.7, Color(255, 255, 255), 0);  // neighbours fall on row and column 4
  EXPECT_FALSE(Changed(image, 0).empty());
}

TEST(Draw, AdditiveAntiAliasedLines) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 8, 8, 0);
  image.DrawLineAA(0.5, 0.5, 6.5, 3.5, Color(255, 255, 255), 1);
  EXPECT_TRUE(Changed(image, 0).empty());
  image.DrawLineAA(1, 2, 4, 2, Color(255, 255, 255), 1);  // horizontal: an additive fill
  EXPECT_EQ(Changed(image, 0), (Pixels{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
  EXPECT_EQ(SurfacePixel(image, 2, 2), 0x00FFFFFFu);
}
