// Drawing at the edges of the picture: spans and lines that reach past it, line slopes whose
// error term lands exactly on the step, anti-aliased lines with fractional ends, and a blended
// run that starts at the smallest partial alpha. Every expected word is worked out by hand
// from the fill, line, coverage and blit formulas; each test checks the whole picture and the
// guard word after it, since a write one pixel past the end of a row lands at the start of
// the next.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/Span.h"

namespace memory_image_edges_test {

using gfxtest::Filled;
using gfxtest::MakeImage;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

namespace {

constexpr uint32_t kGuard = 0x4BEEFADE;

Words Expect(int w, int h, uint32_t background, std::initializer_list<std::tuple<int, int, uint32_t>> set) {
  Words out(size_t(w) * size_t(h), background);
  for (const auto& [x, y, v] : set) out[size_t(y) * size_t(w) + size_t(x)] = v;
  return out;
}

uint32_t Guard(Nimb::MemoryImage& image) { return image.GetBits()[size_t(image.mWidth) * size_t(image.mHeight)]; }

// Opaque white over a transparent pixel with weight a: N = a, k = 255, j = 1, so every
// channel is (255 x 255) >> 8 = 254 and the alpha is a.
constexpr uint32_t WhiteAt(uint32_t a) { return (a << 24) | 0xFEFEFE; }

}  // namespace

TEST(MemoryImageEdges, CoverageSpansOutsideTheRowsOrLeftOfThePictureChangeNothingThere) {
  // Opaque red over opaque blue with coverage 255: k = 255, j = 1: red 254, blue 0.
  const uint32_t blue = 0xFF0000FF, red = 0xFFFE0000;
  auto image = Filled(4, 3, blue);
  // The coverage array starts at image position (-2, 0), 8 bytes a row, and has rows for y = 3
  // and 4 below the picture as well: spans there find coverage to draw with and must still
  // leave the guard word and everything after the picture alone. Byte 11 (pixel (1, 1)) is 0:
  // a span cut on the left must still read the byte of each pixel it draws.
  std::vector<uint8_t> coverage(40, 255);
  coverage[11] = 0;
  const Nimb::Span spans[] = {
      {3, 0, 4},   // the row equal to the height
      {4, 0, 4},   // one below it
      {-1, 0, 4},  // the row above the first
      {1, -2, 4},  // starts two pixels left of the picture: draws x = 0 and 1
      {0, -5, 5},  // ends exactly at the left edge: nothing
      {0, -5, 6},  // one further: pixel (0, 0)
      {2, 2, 5},   // runs past the right edge: only x = 2 and 3
      {2, 4, 1},   // starts at x equal to the width: nothing
  };
  image->FillScanLinesWithCoverage(spans, 8, Color(255, 0, 0, 255), 0, coverage.data(), -2, 0, 8, 5);
  EXPECT_EQ(Pixels(*image), Expect(4, 3, blue, {{0, 0, red}, {0, 1, red}, {2, 2, red}, {3, 2, red}}));
  EXPECT_EQ(Guard(*image), kGuard);
}

TEST(MemoryImageEdges, SlopedLinesCrossingTheRightEdgeAndTheBottomStopAtThem) {
  // (1, 1) to (7, 4), x-major: err 0, 6, 0, 6, 0, 6 (errDiag -6, errStraight 6) steps the
  // pixels (1,1) (2,1) (3,2) (4,2) (5,3) (6,3) (7,4); only the first three lie inside.
  // (0, 1) to (2, 7), y-major: err -2, 2, -6, -2, 2, -6 (errDiag -8, errStraight 4) steps
  // (0,1) (0,2) (1,3) (1,4) (1,5) (2,6) (2,7); only the first three lie inside.
  struct Case {
    int mode;
    Color color;
    uint32_t pixel;
  } cases[] = {
      {0, Color::White, 0xFFFEFEFE},           // normal: 255 becomes 254
      {1, Color::White, 0xFFFFFFFF},           // additive onto black: saturates at 255
      {0, Color(255, 255, 255, 128), 0xFF7F7F7F},  // (255 x 128 + 128) >> 8 = 128; (128 x 0xFF + 0x7F) >> 8 = 127
  };
  for (const Case& c : cases) {
    auto right = Filled(4, 4, 0);
    right->DrawLine(1, 1, 7, 4, c.color, c.mode);
    EXPECT_EQ(Pixels(*right), Expect(4, 4, 0, {{1, 1, c.pixel}, {2, 1, c.pixel}, {3, 2, c.pixel}})) << c.mode;
    EXPECT_EQ(Guard(*right), kGuard);

    auto bottom = Filled(4, 4, 0);
    bottom->DrawLine(0, 1, 2, 7, c.color, c.mode);
    EXPECT_EQ(Pixels(*bottom), Expect(4, 4, 0, {{0, 1, c.pixel}, {0, 2, c.pixel}, {1, 3, c.pixel}})) << c.mode;
    EXPECT_EQ(Guard(*bottom), kGuard);
  }
}

TEST(MemoryImageEdges, AntiAliasedLineCrossingTheRightEdgeAndTheBottomStopsAtThem) {
  // (1, 1) to (7, 4): f starts at 0, step = 3/6 x 65536 = 32768. Pixel (1,1) weight 255;
  // then (2,1) 127 with partner (2,2) 128; f carries: (3,2) 255, partner (3,3) weight 0;
  // everything after lies right of the picture, and the last row has no partner below.
  auto image = Filled(4, 4, 0);
  image->DrawLineAA(1, 1, 7, 4, Color::White, 0);
  EXPECT_EQ(Pixels(*image), Expect(4, 4, 0, {{1, 1, WhiteAt(255)}, {2, 1, WhiteAt(127)},
                                             {2, 2, WhiteAt(128)}, {3, 2, WhiteAt(255)}}));
  EXPECT_EQ(Guard(*image), kGuard);
}

TEST(MemoryImageEdges, ErrorTermLandingExactlyOnTheStep) {
  // (0, 0) to (3, 2): err starts at 2 x 2 - 3 = 1, which is not below 1, so the first step is
  // diagonal (err -1), then straight (err 3), then diagonal again.
  auto xMajor = Filled(4, 4, 0);
  xMajor->DrawLine(0, 0, 3, 2, Color::White, 0);
  const uint32_t p = 0xFFFEFEFE;
  EXPECT_EQ(Pixels(*xMajor), Expect(4, 4, 0, {{0, 0, p}, {1, 1, p}, {2, 1, p}, {3, 2, p}}));

  // The same with x and y exchanged: (0, 0) to (2, 3).
  auto yMajor = Filled(4, 4, 0);
  yMajor->DrawLine(0, 0, 2, 3, Color::White, 0);
  EXPECT_EQ(Pixels(*yMajor), Expect(4, 4, 0, {{0, 0, p}, {1, 1, p}, {1, 2, p}, {2, 3, p}}));

  // Drawn from the other end the line is swapped first and gives the same pixels.
  auto reversed = Filled(4, 4, 0);
  reversed->DrawLine(3, 2, 0, 0, Color::White, 0);
  EXPECT_EQ(Pixels(*reversed), Pixels(*xMajor));
}

TEST(MemoryImageEdges, AntiAliasedLineWithFractionalEnds) {
  // (0.5, 0.25) to (3.5, 2.75): x-major (3 columns, 2 rows), f starts at 0.25 x 0.5 x 65536 =
  // 8192, step = (int)(2.5 / 3 x 65536) = 54613.
  //   (0,0): f 8192, weight 255 - 32 = 223
  //   f 62805: (1,0) weight 255 - 245 = 10, partner (1,1) 245
  //   f 117418 carries to 51882, y 1: (2,1) weight 255 - 202 = 53, partner (2,2) 202
  //   the end (3,2) with the last f: 53
  auto image = Filled(5, 4, 0);
  image->DrawLineAA(0.5, 0.25, 3.5, 2.75, Color::White, 0);
  EXPECT_EQ(Pixels(*image), Expect(5, 4, 0, {{0, 0, WhiteAt(223)}, {1, 0, WhiteAt(10)}, {1, 1, WhiteAt(245)},
                                             {2, 1, WhiteAt(53)}, {2, 2, WhiteAt(202)}, {3, 2, WhiteAt(53)}}));
  EXPECT_EQ(Guard(*image), kGuard);
}

TEST(MemoryImageEdges, AntiAliasedLineWithBothEndsInOneColumn) {
  // (c + 0.25, 0.5) to (c + 0.75, 3.5): no whole column between the ends, so the line is
  // y-major with 3 rows; f starts at 0.5 x 0.25 x 65536 = 8192, step = (int)(0.5 / 3 x 65536)
  // = 10922, never carrying:
  //   (c,0) weight 223; f 19114: (c,1) 181, partner (c+1,1) 74; f 30036: (c,2) 138, partner
  //   (c+1,2) 117; the end (c,3) 138.
  auto inside = Filled(4, 5, 0);
  inside->DrawLineAA(1.25, 0.5, 1.75, 3.5, Color::White, 0);
  EXPECT_EQ(Pixels(*inside), Expect(4, 5, 0, {{1, 0, WhiteAt(223)}, {1, 1, WhiteAt(181)}, {2, 1, WhiteAt(74)},
                                              {1, 2, WhiteAt(138)}, {2, 2, WhiteAt(117)}, {1, 3, WhiteAt(138)}}));
  EXPECT_EQ(Guard(*inside), kGuard);

  // In the last column the partners would lie one past the row: they are left out, and the
  // first column of the next row stays untouched.
  auto lastColumn = Filled(4, 5, 0);
  lastColumn->DrawLineAA(3.25, 0.5, 3.75, 3.5, Color::White, 0);
  EXPECT_EQ(Pixels(*lastColumn), Expect(4, 5, 0, {{3, 0, WhiteAt(223)}, {3, 1, WhiteAt(181)},
                                                  {3, 2, WhiteAt(138)}, {3, 3, WhiteAt(138)}}));
  EXPECT_EQ(Guard(*lastColumn), kGuard);
}

TEST(MemoryImageEdges, TranslucentRunStartingWithAlphaOneIsBlended) {
  // Source alphas 1, 128, 255: the first two are one partial run (run bytes 2, 1, 1), and its
  // first pixel, of alpha 1, decides that the run is blended, not skipped. Onto opaque white
  // (run-length path), with j = 256 - a:
  //   (1, 255, 0, 0), on the packed words:
  //     rb = (0xFF00FF x 255 >> 8) + (0xFF0000 x 1 >> 8) = 0xFE01FE + 0xFF00 -> 0xFF00FE
  //     g  = (0xFF00 x 255) >> 8 = 0xFE01 -> 0xFE00, giving 0xFFFFFEFE
  //   (128, 255, 0, 0) gives (255, 255, 127, 127); the opaque blue pixel is copied.
  auto source = MakeImage(3, 1, {0x01FF0000, 0x80FF0000, 0xFF0000FF});
  const uint8_t* runs = source->GetRLAlphaData();
  EXPECT_EQ(Words(runs, runs + 3), Words({2, 1, 1}));

  auto dest = Filled(3, 1, 0xFFFFFFFF);
  dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*dest), Words({0xFFFFFEFE, 0xFFFF7F7F, 0xFF0000FF}));

  auto mirrored = Filled(3, 1, 0xFFFFFFFF);
  mirrored->BltMirror(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*mirrored), Words({0xFF0000FF, 0xFFFF7F7F, 0xFFFFFEFE}));

  // One pixel of alpha 0 in front makes a transparent run of its own that is skipped, and the
  // alpha-1 run after it is still blended.
  auto shifted = MakeImage(4, 1, {0x00FF0000, 0x01FF0000, 0x80FF0000, 0xFF0000FF});
  auto dest2 = Filled(4, 1, 0xFFFFFFFF);
  dest2->Blt(shifted.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*dest2), Words({0xFFFFFFFF, 0xFFFFFEFE, 0xFFFF7F7F, 0xFF0000FF}));
}

}  // namespace memory_image_edges_test
