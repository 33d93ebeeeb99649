// Upright rotated blits (angle 0 at whole-pixel positions: particles and fractional draws that
// land on whole pixels) take a one-sample row; the words below are worked out from the rotation
// formulas with fx = fy = 1, where w00 = (A x 65534) >> 16 and the other weights are 0.
#include <gtest/gtest.h>

#include <random>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"

using gfxtest::Filled;
using gfxtest::MakeImage;
using gfxtest::PixelAt;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

TEST(MemoryImageUpright, OneSampleWeightsAndBlending) {
  struct Case {
    const char* name;
    int mode;
    Color color;
    uint32_t dest, p, q;
    uint32_t expectedP, expectedQ;
  } cases[] = {
      // A = 128: w = 127. kr = 200 x 128 / 255 = 100, kg = 50, kb = 25; red ((255 x 127) >> 8) x 100
      // >> 8 = 49, green (128 x 127 x 50) >> 16 = 12, blue (64 x 127 x 25) >> 16 = 3. A = 1: w = 0.
      {"additive tinted", 1, Color(200, 100, 50, 128), 0xFF102030, 0x80FF8040, 0x01FFFFFF, 0xFF412C33, 0xFF102030},
      // Opaque white: w = 254; red 253 x 100 >> 8 = 98 (192 + 98 held at 255), green (64770 x 50) >> 16
      // = 49, blue 24; the destination alpha stays. A = 0 adds nothing.
      {"additive tinted, saturating", 2, Color(200, 100, 50, 128), 0x80C04010, 0xFFFFFFFF, 0x00FFFFFF, 0x80FF7128,
       0x80C04010},
      // Untinted: red 32385 >> 8 = 126, green 16256 >> 8 = 63, blue 8128 >> 8 = 31.
      {"additive", 1, Color::White, 0xFF102030, 0x80FF8040, 0x01FFFFFF, 0xFF8E5F4F, 0xFF102030},
      // T = 127 over opaque: M = 256, dc = (Dc x 255) >> 8 = 15, 31, 47; red (126 x 256 + 129 x 15) / 256
      // = 133, green 78, blue 54. Opaque white: T = 254 > 250, each channel 253.
      {"normal", 0, Color::White, 0xFF102030, 0x80FF8040, 0xFFFFFFFF, 0xFF854E36, 0xFFFDFDFD},
      // Tint alpha 128: w = (254 x 128) >> 8 = 127; red (32385 x 201) >> 16 = 99, green (126 x 101) >> 8
      // = 49, blue (126 x 51) >> 8 = 25; then over opaque as above: 106, 64, 48.
      {"normal tinted", 0, Color(200, 100, 50, 128), 0xFF102030, 0xFFFFFFFF, 0x01FFFFFF, 0xFF6A4030, 0xFF102030},
  };
  for (const Case& c : cases) {
    // The cel (1, 1, 4, 2) of a 5 x 3 sheet drawn at (2, 1): only its columns 1 and 2 of row 0
    // (sheet (2, 1) and (3, 1)) are sampled, landing on (3, 1) and (4, 1).
    auto sheet = MakeImage(5, 3, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,  //
                                  0xFFFFFFFF, 0xFFFFFFFF, c.p, c.q, 0xFFFFFFFF,                //
                                  0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    auto dest = Filled(7, 4, c.dest);
    dest->BltRotated(sheet.get(), 2, 1, Rect(1, 1, 4, 2), Rect(0, 0, 7, 4), c.color, c.mode, 0.0, 1, 1);
    Words expected(28, c.dest);
    expected[1 * 7 + 3] = c.expectedP;
    expected[1 * 7 + 4] = c.expectedQ;
    EXPECT_EQ(Pixels(*dest), expected) << c.name;
  }
}

TEST(MemoryImageUpright, FractionalPositionsStillMixNeighbours) {
  // At x 2.5 the samples fall between source columns: w00 = w10 = 127 for opaque pixels, so
  // the red and blue columns mix to (127 x 255) >> 8 = 126 each, with T = 254.
  auto src = MakeImage(3, 2, {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0, 0, 0});
  auto dest = Filled(6, 2, 0xFF000000);
  dest->BltRotated(src.get(), 2.5f, 0, Rect(0, 0, 3, 2), Rect(0, 0, 6, 2), Color::White, 0, 0.0, 0, 0);
  EXPECT_EQ(PixelAt(*dest, 3, 0), 0xFF7E007Eu);
  EXPECT_EQ(PixelAt(*dest, 4, 0), 0xFF0000FDu);
}

TEST(MemoryImageUpright, SameWordsAsTheFourSampleRow) {
  // A palette source takes the general four-sample row; the same pixels as plain words take the
  // upright one. Both must write the same words, clipped at every edge and in every mode.
  std::mt19937 rng(5);
  const Color colors[] = {Color::White, Color(255, 128, 0, 128), Color(20, 200, 90, 255), Color(7, 7, 7, 1)};
  for (int round = 0; round < 120; ++round) {
    Words palette(24);
    for (uint32_t& w : palette) {
      const uint32_t alphas[] = {0, 1, 2, 127, 128, 250, 251, 254, 255};
      w = alphas[rng() % 9] << 24 | (rng() & 0xFFFFFF);
    }
    const int SW = 2 + int(rng() % 18), SH = 2 + int(rng() % 18);
    Words src(size_t(SW * SH));
    for (uint32_t& w : src) w = palette[rng() % palette.size()];
    auto plain = MakeImage(SW, SH, src);
    auto indexed = MakeImage(SW, SH, src);
    ASSERT_TRUE(indexed->Palletize());
    const int W = 20, H = 16;
    Words back(size_t(W * H));
    for (uint32_t& w : back) w = uint32_t(rng());
    auto a = MakeImage(W, H, back);
    auto b = MakeImage(W, H, back);
    const float x = float(int(rng() % 30) - 10), y = float(int(rng() % 26) - 10);
    const Rect sr(int(rng() % 2), int(rng() % 2), SW - 1, SH - 1);
    const Rect clip(int(rng() % 4), int(rng() % 4), W - int(rng() % 6), H - int(rng() % 6));
    const Color color = colors[rng() % 4];
    const int mode = int(rng() % 3);
    const float cx = float(rng() % 5), cy = float(rng() % 5);
    a->BltRotated(plain.get(), x, y, sr, clip, color, mode, 0.0, cx, cy);
    b->BltRotated(indexed.get(), x, y, sr, clip, color, mode, 0.0, cx, cy);
    ASSERT_EQ(Pixels(*a), Pixels(*b)) << "round " << round;
  }
}
