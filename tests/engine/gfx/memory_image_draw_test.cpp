// Expected words are worked out by hand from the fill, line and coverage formulas.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"

using gfxtest::Filled;
using gfxtest::PixelAt;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

namespace {

// The image as a table with only the listed pixels different from the background.
Words Expect(int w, int h, uint32_t background, std::initializer_list<std::tuple<int, int, uint32_t>> set) {
  Words out(size_t(w) * size_t(h), background);
  for (const auto& [x, y, v] : set) out[size_t(y) * size_t(w) + size_t(x)] = v;
  return out;
}

}  // namespace

TEST(MemoryImageFill, OpaqueAndBlendedFills) {
  struct Case {
    uint32_t dest;
    Color color;
    uint32_t expected;
  } cases[] = {
      {0x00000000, Color(255, 255, 255, 255), 0xFFFFFFFF},
      // N = 255, k = 128, j = 128: each channel (255 x 128) >> 8 = 127.
      {0xFFFFFFFF, Color(0, 0, 0, 128), 0xFF7F7F7F},
      // Alpha 0: a fully transparent pixel becomes 0, any other stays.
      {0x00FF00FF, Color(9, 9, 9, 0), 0x00000000},
      {0x01FF00FF, Color(9, 9, 9, 0), 0x01FF00FF},
      // Onto transparent: N = 100, k = 255: channels (255 x 255) >> 8 = 254.
      {0x00000000, Color(255, 255, 255, 100), 0x64FEFEFE},
      // Da 128, a 100: N = 128 + 12700 / 255 = 177, k = 25500 / 177 = 144; (255 x 144) >> 8 = 143.
      {0x80000000, Color(255, 255, 255, 100), 0xB18F8F8F},
  };
  for (const Case& c : cases) {
    for (int mode : {0, 1}) {  // the draw mode does not matter to fills
      auto image = Filled(2, 1, c.dest);
      image->FillRect(Rect(1, 0, 1, 1), c.color, mode);
      EXPECT_EQ(Pixels(*image), Words({c.dest, c.expected})) << std::hex << c.dest << " mode " << mode;
    }
  }
}

TEST(MemoryImageFill, WideRowsBlendEveryPixelByItsOwnAlpha) {
  // Rows longer than a vector step, all opaque (drawn eight at a time) or with one pixel that is
  // not (at the start, the middle or the last place); each pixel against the formula:
  // N = Da + (255 - Da) a / 255, k = a 255 / N, j = 256 - k, channel (c k + d j) >> 8.
  const Color color(200, 100, 50, 100);
  auto expected = [&](uint32_t d) {
    const uint32_t da = d >> 24, a = 100;
    const uint32_t n = da + (255 - da) * a / 255, k = a * 255 / n, j = 256 - k;
    uint32_t out = n << 24;
    const uint32_t c[3] = {50, 100, 200};  // blue, green, red
    for (int i = 0; i < 3; ++i) out |= ((c[i] * k + ((d >> (8 * i)) & 0xFF) * j) >> 8) << (8 * i);
    return out;
  };
  for (int odd : {-1, 0, 5, 10}) {
    Words row;
    for (int x = 0; x < 11; ++x) row.push_back(0xFF000000u | uint32_t(x * 23) << 16 | uint32_t(x * 7) << 8 | uint32_t(255 - x));
    if (odd >= 0) row[size_t(odd)] = 0x80123456;
    auto image = gfxtest::MakeImage(11, 1, row);
    image->FillRect(Rect(0, 0, 11, 1), color, 0);
    Words want;
    for (uint32_t d : row) want.push_back(expected(d));
    EXPECT_EQ(Pixels(*image), want) << "pixel not opaque: " << odd;
  }
}

TEST(MemoryImageFill, FillsCallBitsChangedAndStayInsideThePicture) {
  auto image = Filled(3, 3, 0);
  const int count = image->mChangeCount;
  image->FillRect(Rect(-2, -2, 4, 4), Color::White, 0);
  EXPECT_EQ(image->mChangeCount, count + 1);
  EXPECT_EQ(Pixels(*image), Expect(3, 3, 0, {{0, 0, 0xFFFFFFFF}, {1, 0, 0xFFFFFFFF},
                                             {0, 1, 0xFFFFFFFF}, {1, 1, 0xFFFFFFFF}}));
  image->ClearRect(Rect(1, 1, 5, 5));
  EXPECT_EQ(Pixels(*image), Expect(3, 3, 0, {{0, 0, 0xFFFFFFFF}, {1, 0, 0xFFFFFFFF}, {0, 1, 0xFFFFFFFF}}));
}

TEST(MemoryImageFill, CoverageSpans) {
  // Opaque red over opaque blue: coverage 255 gives weight 255, so k = 255, j = 1:
  // red (255 x 255 + 0) >> 8 = 254, blue (0 + 255) >> 8 = 0. Coverage 0 gives weight 0.
  auto image = Filled(4, 2, 0xFF0000FF);
  const uint8_t coverage[] = {9, 255, 0, 255,  //
                              9, 127, 9, 9};
  const Nimb::Span spans[] = {{0, 1, 3}};
  image->FillScanLinesWithCoverage(spans, 1, Color(255, 0, 0, 255), 1, coverage, 0, 0, 4, 2);
  EXPECT_EQ(Pixels(*image), Expect(4, 2, 0xFF0000FF, {{1, 0, 0xFFFE0000}, {3, 0, 0xFFFE0000}}));

  // Coverage 127 at alpha 200: weight (128 x 200) >> 8 = 100 over transparent: N = 100, k = 255.
  // The coverage array starts at image position (1, 0), so pixel (2, 1) reads byte (2 - 1) + 4.
  auto clear = Filled(4, 2, 0);
  const Nimb::Span second[] = {{1, 2, 1}};
  clear->FillScanLinesWithCoverage(second, 1, Color(255, 0, 0, 200), 0, coverage, 1, 0, 4, 2);
  EXPECT_EQ(Pixels(*clear), Expect(4, 2, 0, {{2, 1, 0x64FE0000}}));
}

TEST(MemoryImageLine, HorizontalAndVerticalLinesAreFills) {
  auto image = Filled(12, 8, 0);
  image->DrawLine(2.7, 5, 9.2, 5, Color::White, 2);  // any mode
  image->DrawLine(1, 6, 1, 3.5, Color::White, 0);
  Words expected = Expect(12, 8, 0, {});
  for (int x = 2; x <= 9; ++x) expected[5 * 12 + x] = 0xFFFFFFFF;
  for (int y = 3; y <= 6; ++y) expected[size_t(y) * 12 + 1] = 0xFFFFFFFF;
  EXPECT_EQ(Pixels(*image), expected);
}

TEST(MemoryImageLine, DiagonalStepping) {
  // err starts at 0 (straight), then 4 (diagonal), straight, diagonal. Opaque white becomes 254.
  const uint32_t w = 0xFFFEFEFE;
  const Words expected =
      Expect(6, 4, 0, {{0, 0, w}, {1, 0, w}, {2, 1, w}, {3, 1, w}, {4, 2, w}});
  auto forward = Filled(6, 4, 0);
  forward->DrawLine(0, 0, 4, 2, Color::White, 0);
  EXPECT_EQ(Pixels(*forward), expected);
  auto backward = Filled(6, 4, 0);
  backward->DrawLine(4, 2, 0, 0, Color::White, 0);
  EXPECT_EQ(Pixels(*backward), expected);

  // y-major: err -1, then 1 (diagonal, x + 1), then straight.
  auto steep = Filled(3, 5, 0);
  steep->DrawLine(0, 0, 1, 3, Color::White, 0);
  EXPECT_EQ(Pixels(*steep), Expect(3, 5, 0, {{0, 0, w}, {0, 1, w}, {1, 2, w}, {1, 3, w}}));
}

TEST(MemoryImageLine, TranslucentAndAdditivePixels) {
  struct Case {
    uint32_t dest;
    Color color;
    int mode;
    uint32_t expected;
  } cases[] = {
      // Colour part red ((128 x 255 + 127.5) / 256) = 127; destination part 127 for each channel.
      {0xFFFFFFFF, Color(255, 0, 0, 128), 0, 0xFFFE7F7F},
      {0x10808080, Color(100, 50, 0, 255), 1, 0xFFE4B280},
      // Additive colour scaled by alpha: 255 x 128 / 255 = 128.
      {0xFF101010, Color(255, 255, 255, 128), 1, 0xFF909090},
      {0xFFF0F0F0, Color(255, 255, 255, 255), 1, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    auto image = Filled(2, 2, c.dest);
    image->DrawLine(0, 0, 1, 1, c.color, c.mode);
    EXPECT_EQ(Pixels(*image), Words({c.expected, c.dest, c.dest, c.expected})) << std::hex << c.dest;
  }
}

TEST(MemoryImageLine, UnsupportedModesDrawNothingButChangeTheBits) {
  auto image = Filled(4, 4, 0);
  int count = image->mChangeCount;
  image->DrawLine(0, 0, 3, 2, Color::White, 2);
  EXPECT_EQ(Pixels(*image), Words(16, 0));
  EXPECT_EQ(image->mChangeCount, count + 1);
  image->DrawLineAA(0, 0, 3, 2, Color::White, 1);
  EXPECT_EQ(Pixels(*image), Words(16, 0));
  image->DrawLineAA(0, 1, 3, 1, Color::White, 1);  // horizontal: filled
  EXPECT_EQ(Pixels(*image), Expect(4, 4, 0, {{0, 1, 0xFFFFFFFF}, {1, 1, 0xFFFFFFFF},
                                             {2, 1, 0xFFFFFFFF}, {3, 1, 0xFFFFFFFF}}));
}

TEST(MemoryImageLine, AntiAliasedXMajor) {
  // step = 0.5 in 16.16; weights 255 - ((f >> 8) & 255): 255, 127 (+128 below), 255 (+0), 127
  // (+128), last 127. Over transparent black N = weight and k = 255, so colour 254.
  auto image = Filled(6, 4, 0);
  image->DrawLineAA(0, 0, 4, 2, Color::White, 0);
  EXPECT_EQ(Pixels(*image), Expect(6, 4, 0, {{0, 0, 0xFFFEFEFE}, {1, 0, 0x7FFEFEFE},
                                             {1, 1, 0x80FEFEFE}, {2, 1, 0xFFFEFEFE},
                                             {3, 1, 0x7FFEFEFE}, {3, 2, 0x80FEFEFE},
                                             {4, 2, 0x7FFEFEFE}}));
}

TEST(MemoryImageLine, AntiAliasedYMajor) {
  // step = 1/4: f 16384, 32768, 49152; weights 191/64, 127/128, 63/192, last 63.
  auto image = Filled(3, 5, 0);
  image->DrawLineAA(0, 0, 1, 4, Color::White, 0);
  EXPECT_EQ(Pixels(*image), Expect(3, 5, 0, {{0, 0, 0xFFFEFEFE}, {0, 1, 0xBFFEFEFE},
                                             {1, 1, 0x40FEFEFE}, {0, 2, 0x7FFEFEFE},
                                             {1, 2, 0x80FEFEFE}, {0, 3, 0x3FFEFEFE},
                                             {1, 3, 0xC0FEFEFE}, {1, 4, 0x3FFEFEFE}}));
}

TEST(MemoryImageLine, AntiAliasedWeightsScaleWithAlpha) {
  // Alpha 128: weights become (w x 129) >> 8: 255 -> 128, 127 -> 63, 128 -> 64.
  auto image = Filled(3, 2, 0);
  image->DrawLineAA(0, 0, 2, 1, Color(255, 255, 255, 128), 0);
  // f: 0, then 32768: (1, 0) weight 127 -> 63, partner (1, 1) 128 -> 64; last (2, 1) 63.
  EXPECT_EQ(Pixels(*image), Expect(3, 2, 0, {{0, 0, 0x80FEFEFE}, {1, 0, 0x3FFEFEFE},
                                             {1, 1, 0x40FEFEFE}, {2, 1, 0x3FFEFEFE}}));
}

TEST(MemoryImageLine, LinesNeverLeaveThePicture) {
  auto image = Filled(4, 4, 0);
  image->DrawLine(-5, -3, 10, 9, Color::White, 0);
  image->DrawLine(-5, -3, 10, 9, Color::White, 1);
  image->DrawLineAA(-5, -3, 10, 9, Color::White, 0);
  EXPECT_EQ(image->GetBits()[16], 0x4BEEFADEu);
}
