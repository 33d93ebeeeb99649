// Expected words are worked out from the rotation formulas: the row limits, the 16.16 sample
// positions and the alpha-weighted weights, step by step.
#include <gtest/gtest.h>

#include <cmath>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"

namespace memory_image_rotate_test {

using gfxtest::Filled;
using gfxtest::MakeImage;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

namespace {

Words Expect(int w, int h, uint32_t background, std::initializer_list<std::tuple<int, int, uint32_t>> set) {
  Words out(size_t(w) * size_t(h), background);
  for (const auto& [x, y, v] : set) out[size_t(y) * size_t(w) + size_t(x)] = v;
  return out;
}

}  // namespace

TEST(MemoryImageRotate, IntegralPositionLeavesTheOuterColumnsAndLastRow) {
  // F starts at 0: first = 1, last = w - 2; rows with E >= (h - 1) << 16 are skipped. An opaque
  // white sample has w00 = (255 x 65534) >> 16 = 254, so each channel is (255 x 254) >> 8 = 253.
  auto src = Filled(4, 3, 0xFFFFFFFF);
  auto dest = Filled(6, 5, 0xFF000000);
  dest->BltF(src.get(), 1, 1, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, 0);
  const uint32_t w = 0xFFFDFDFD;
  EXPECT_EQ(Pixels(*dest), Expect(6, 5, 0xFF000000, {{2, 1, w}, {3, 1, w}, {2, 2, w}, {3, 2, w}}));
}

TEST(MemoryImageRotate, HalfPixelPositionMixesNeighbours) {
  // At x 10.5: F = -32768, first = 1 (column 11), fx = 0x8001: w00 = w10 = 127, T = 254.
  auto src = MakeImage(4, 2, {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF, 0, 0, 0, 0});
  auto dest = Filled(16, 2, 0xFF000000);
  dest->BltF(src.get(), 10.5f, 0, Rect(0, 0, 4, 2), Rect(0, 0, 16, 2), Color::White, 0);
  EXPECT_EQ(Pixels(*dest), Expect(16, 2, 0xFF000000, {{11, 0, 0xFF7E007E}, {12, 0, 0xFF007E7E},
                                                      {13, 0, 0xFF7EFD7E}}));
}

TEST(MemoryImageRotate, BlendingTable) {
  struct Case {
    const char* name;
    uint32_t dest, src;
    Color color;
    int mode;
    uint32_t expected;
  } cases[] = {
      // Alpha 128: w00 = 127 = T <= 250. Over opaque white: M = 256, red (126 x 256 + 129 x 254) / 256.
      {"translucent over opaque", 0xFFFFFFFF, 0x80FF0000, Color::White, 0, 0xFFFD7F7F},
      // Over transparent: M = 256 - 129 = 127, red 32256 / 127 = 253, alpha M - 1 = 126.
      {"translucent over transparent", 0x00000000, 0x80FF0000, Color::White, 0, 0x7EFD0000},
      // Tint (255, 128, 0, 128): weights halved to 127; red (32385 x 256) >> 16 = 126,
      // green (126 x 129) >> 8 = 63.
      {"tinted", 0xFF000000, 0xFFFFFFFF, Color(255, 128, 0, 128), 0, 0xFF7E3F00},
      // Additive, any mode but 0: 253 added, saturated; the destination alpha stays.
      {"additive", 0x80101010, 0xFFFFFFFF, Color::White, 2, 0x80FFFFFF},
      // Additive tint (255, 128, 0, 255): red (253 x 255) >> 8 = 252, green (64770 x 128) >> 16 = 126.
      {"additive tinted", 0xFF000000, 0xFFFFFFFF, Color(255, 128, 0, 255), 1, 0xFFFC7E00},
  };
  for (const Case& c : cases) {
    // Only source column 1 of row 0 is sampled (at its own place) when drawn at (0, 0).
    auto src = MakeImage(3, 2, {0, c.src, 0, 0, 0, 0});
    auto dest = Filled(3, 2, c.dest);
    dest->BltRotated(src.get(), 0, 0, Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), c.color, c.mode, 0, 0, 0);
    EXPECT_EQ(Pixels(*dest), Expect(3, 2, c.dest, {{1, 0, c.expected}})) << c.name;
  }
}

TEST(MemoryImageRotate, QuarterTurn) {
  // 90 degrees: C = 0, S = 65536, about the middle (2, 2) of a 4 x 4 source at (1.3, 1.3).
  const Words src = {0xFF00FF00, 0xFF10EF05, 0xFF20DF0A, 0xFF30CF0F, 0xFF40BF14, 0xFF50AF19,
                     0xFF609F1E, 0xFF708F23, 0xFF807F28, 0xFF906F2D, 0xFFA05F32, 0xFFB04F37,
                     0xFFC03F3C, 0xFFD02F41, 0xFFE01F46, 0xFFF00F4B};
  auto s = MakeImage(4, 4, src);
  auto dest = Filled(7, 7, 0xFF000000);
  dest->BltRotated(s.get(), 1.3f, 1.3f, Rect(0, 0, 4, 4), Rect(0, 0, 7, 7), Color::White, 0,
                   M_PI / 2, 2, 2);
  EXPECT_EQ(Pixels(*dest), Expect(7, 7, 0xFF000000, {{2, 3, 0xFF50AA19}, {3, 3, 0xFF8F6B2C},
                                                     {2, 4, 0xFF40BA14}, {3, 4, 0xFF7F7B27},
                                                     {2, 5, 0xFF30CA0F}, {3, 5, 0xFF6F8B22}}));
}

TEST(MemoryImageRotate, SmallAngleOverTranslucentDestination) {
  // 0.3 rad (C = 62608, S = 19367) with translucent source pixels and one hole.
  const Words src = {0x4000FF00, 0x4C10EF05, 0x5820DF0A, 0x6430CF0F, 0x7040BF14, 0x00FFFFFF,
                     0x88609F1E, 0x94708F23, 0xA0807F28, 0xAC906F2D, 0xB8A05F32, 0xC4B04F37,
                     0xD0C03F3C, 0xDCD02F41, 0xE8E01F46, 0xF4F00F4B};
  auto s = MakeImage(4, 4, src);
  auto dest = Filled(7, 7, 0x80402010);
  dest->BltRotated(s.get(), 1.6f, 0.7f, Rect(0, 0, 4, 4), Rect(0, 0, 7, 7), Color::White, 0, 0.3, 2,
                   2);
  EXPECT_EQ(Pixels(*dest), Expect(7, 7, 0x80402010, {{2, 2, 0x933B4B0F}, {3, 2, 0xB0595C19},
                                                     {2, 3, 0xC86D6320}, {3, 3, 0xD98C542A},
                                                     {4, 3, 0xE6B23836}}));
}

TEST(MemoryImageRotate, NothingOutsideTheClip) {
  auto src = Filled(4, 4, 0xFFFFFFFF);
  auto dest = Filled(8, 8, 0xFF000000);
  const int count = dest->mChangeCount;
  dest->BltRotated(src.get(), 20, 20, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.7, 2, 2);
  dest->BltRotated(src.get(), 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.7, 2, 2);
  EXPECT_EQ(dest->mChangeCount, count + 1);  // only the second drew
  auto untouched = Filled(8, 8, 0xFF000000);
  const int before = untouched->mChangeCount;
  untouched->BltRotated(src.get(), 20, 20, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.7, 2, 2);
  untouched->BltRotated(src.get(), 2, 2, Rect(2, 2, 4, 4), Rect(0, 0, 8, 8), Color::White, 0, 0.7, 2, 2);
  EXPECT_EQ(Pixels(*untouched), Words(64, 0xFF000000));
  EXPECT_EQ(untouched->mChangeCount, before);
}

TEST(MemoryImageRotate, CelsAndPaletteSources) {
  // Column 1 of the cel at (3, 0) is sheet column 4.
  auto sheet = MakeImage(6, 3, {0, 0, 0, 0, 0, 0,  //
                                0, 0, 0, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                                0, 0, 0, 0, 0, 0});
  auto dest = Filled(3, 3, 0xFF000000);
  dest->BltF(sheet.get(), 0, 0, Rect(3, 1, 3, 2), Rect(0, 0, 3, 3), Color::White, 0);
  EXPECT_EQ(Pixels(*dest), Expect(3, 3, 0xFF000000, {{1, 0, 0xFFFD0000}}));

  auto plain = MakeImage(4, 4, Words(16, 0xC0806040));
  auto palette = MakeImage(4, 4, Words(16, 0xC0806040));
  ASSERT_TRUE(palette->Palletize());
  auto a = Filled(6, 6, 0xFF102030);
  auto b = Filled(6, 6, 0xFF102030);
  a->BltRotated(plain.get(), 1.2f, 1.1f, Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color::White, 0, 0.4, 2, 2);
  b->BltRotated(palette.get(), 1.2f, 1.1f, Rect(0, 0, 4, 4), Rect(0, 0, 6, 6), Color::White, 0, 0.4, 2, 2);
  EXPECT_EQ(Pixels(*a), Pixels(*b));
  EXPECT_NE(Pixels(*a), Words(36, 0xFF102030));
}

TEST(MemoryImageRotate, StaysInsideBothPictures) {
  // A clip reaching past the destination and a source at the sheet's edge.
  auto src = Filled(5, 5, 0xFFFFFFFF);
  auto dest = Filled(4, 4, 0xFF000000);
  for (double angle : {0.0, 0.5, 1.6, 3.1, 4.0, -2.2})
    dest->BltRotated(src.get(), -1.5f, -1.5f, Rect(1, 1, 4, 4), Rect(-10, -10, 40, 40), Color::White, 1,
                     angle, 2, 2);
  EXPECT_EQ(dest->GetBits()[16], 0x4BEEFADEu);
}

}  // namespace memory_image_rotate_test
