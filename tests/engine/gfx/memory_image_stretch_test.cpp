// Expected words are worked out from the stretch formulas (weights out of 257 horizontally and
// 256 vertically, sums shifted down by 16).
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "engine/gfx/MemoryImage.h"

using gfxtest::Filled;
using gfxtest::MakeImage;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::FRect;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

TEST(MemoryImageStretch, FastAtScaleOneBlendsEveryPixel) {
  // Opaque red over opaque black: N = 255, k = 255, j = 1: red (255 x 255) >> 8 = 254.
  // Alpha 0 is skipped; alpha 128 over transparent: N = 128, k = 255.
  auto src = MakeImage(3, 1, {0xFFFF0000, 0x00FFFFFF, 0x800000FF});
  auto dest = MakeImage(3, 1, {0xFF000000, 0xFF123456, 0x00000000});
  dest->StretchBlt(src.get(), Rect(0, 0, 3, 1), Rect(0, 0, 3, 1), Rect(0, 0, 3, 1), Color::White, 0, true);
  EXPECT_EQ(Pixels(*dest), Words({0xFFFE0000, 0xFF123456, 0x800000FE}));
}

TEST(MemoryImageStretch, FastNearestSamples) {
  auto src = MakeImage(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
  auto dest = Filled(4, 4, 0xFF000000);
  dest->StretchBlt(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, true);
  // Blue c over black: (c x 255) >> 8 = c - 1 for these small values.
  const Words expected = {0xFF000000, 0xFF000000, 0xFF000001, 0xFF000001,  //
                          0xFF000000, 0xFF000000, 0xFF000001, 0xFF000001,  //
                          0xFF000002, 0xFF000002, 0xFF000003, 0xFF000003,  //
                          0xFF000002, 0xFF000002, 0xFF000003, 0xFF000003};
  EXPECT_EQ(Pixels(*dest), expected);
}

TEST(MemoryImageStretch, FastTintedDrawsNothingButChangesTheBits) {
  auto src = Filled(2, 2, 0xFFFFFFFF);
  auto dest = Filled(2, 2, 0xFF000000);
  const int count = dest->mChangeCount;
  dest->StretchBlt(src.get(), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Color(255, 0, 0, 255), 0,
                   true);
  EXPECT_EQ(Pixels(*dest), Words(4, 0xFF000000));
  EXPECT_EQ(dest->mChangeCount, count + 1);
}

TEST(MemoryImageStretch, SmoothEnlargeTwoToFour) {
  // f = 1/3: left weights 257, 171, 85, 257 (the last on white, its neighbour the guard word at
  // weight 0). Sums >> 16: 0, 85, 171, 255; over opaque black with alpha 255: (c x 255) >> 8.
  auto src = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
  for (int mode : {0, 1}) {  // no additive stretch here
    auto dest = Filled(4, 1, 0xFF000000);
    dest->StretchBlt(src.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, mode,
                     false);
    EXPECT_EQ(Pixels(*dest), Words({0xFF000000, 0xFF545454, 0xFFAAAAAA, 0xFFFEFEFE})) << mode;
  }
}

TEST(MemoryImageStretch, SmoothReplaceMode) {
  auto src = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
  auto dest = Filled(4, 1, 0x12345678);
  dest->StretchBlt(src.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, 3, false);
  EXPECT_EQ(Pixels(*dest), Words({0xFF000000, 0xFF555555, 0xFFABABAB, 0xFFFFFFFF}));

  // A palette source blends instead.
  auto palette = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
  ASSERT_TRUE(palette->Palletize());
  auto blended = Filled(4, 1, 0xFF000000);
  blended->StretchBlt(palette.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, 3,
                      false);
  EXPECT_EQ(Pixels(*blended), Words({0xFF000000, 0xFF545454, 0xFFAAAAAA, 0xFFFEFEFE}));
}

TEST(MemoryImageStretch, SmoothReduceFourToTwo) {
  // f = 1/2: each source pixel adds 128 (of 257) into one column: (p0 + p1) / 2 and (p2 + p3) / 2.
  // 255 x 128 x 256 >> 16 = 127, (128 + 64) x 128 x 256 >> 16 = 96; alpha 255; over transparent
  // black: alpha 0 + 255 x 255 / 255, colour (c x 255) >> 8.
  auto src = MakeImage(4, 1, {0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF404040});
  auto dest = Filled(2, 1, 0x00000000);
  dest->StretchBlt(src.get(), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White, 0, false);
  EXPECT_EQ(Pixels(*dest), Words({0xFF7E7E7E, 0xFF5F5F5F}));
}

TEST(MemoryImageStretch, SmoothTwoDimensions) {
  // 2 x 2 to 3 x 3, both enlarging: f = g = 1/2. Alpha sums stay 255 everywhere; the middle row
  // mixes rows 0 and 1 with 128 / 128, the middle column columns 0 and 1 with 128 / 129.
  auto src = MakeImage(2, 2, {0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});
  auto dest = Filled(3, 3, 0xFF000000);
  dest->StretchBlt(src.get(), Rect(0, 0, 3, 3), Rect(0, 0, 2, 2), Rect(0, 0, 3, 3), Color::White, 3, false);
  // Blue, first row: 0, (255 x 129) x 256 >> 16 = 128, 255; middle row first column
  // (0 + 255 x 257) x 128 >> 16 = 127; centre ((255 x 129) x 128 + (255 x 257) x 128) >> 16 = 192.
  EXPECT_EQ(Pixels(*dest), Words({0xFF000000, 0xFF000080, 0xFF0000FF,  //
                                  0xFF00007F, 0xFF0000C0, 0xFF0000FF,  //
                                  0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
}

TEST(MemoryImageStretch, EmptyOrMirroredDrawsNothing) {
  auto src = Filled(2, 2, 0xFFFFFFFF);
  auto dest = Filled(4, 4, 0xFF000000);
  const int count = dest->mChangeCount;
  dest->StretchBlt(src.get(), Rect(10, 10, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, false);
  dest->StretchBlt(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(4, 0, 4, 4), Color::White, 0, true);
  dest->StretchBltMirror(src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, 0,
                         false);
  dest->StretchBlt(src.get(), Rect(0, 0, 4, 4), Rect(1, 1, 2, 2), Rect(0, 0, 4, 4), Color::White, 0, false);
  EXPECT_EQ(Pixels(*dest), Words(16, 0xFF000000));
  EXPECT_EQ(dest->mChangeCount, count);
}

TEST(MemoryImageStretch, MappingTheClippedPart) {
  Nimb::MemoryImage image;
  FRect part;
  Rect clipped;
  ASSERT_TRUE(image.MapStretchRects(Rect(0, 0, 10, 10), Rect(4, 0, 10, 20), Rect(0, 0, 20, 20), part, clipped));
  EXPECT_EQ(clipped, Rect(4, 0, 10, 20));
  EXPECT_DOUBLE_EQ(part.x, 2);
  EXPECT_DOUBLE_EQ(part.width, 5);
  EXPECT_DOUBLE_EQ(part.height, 10);
  ASSERT_TRUE(image.MapStretchRectsMirror(Rect(0, 0, 10, 10), Rect(4, 0, 10, 20), Rect(0, 0, 20, 20), part,
                                          clipped));
  EXPECT_DOUBLE_EQ(part.x, 3);  // the columns cut on the right are the source's first ones
  EXPECT_FALSE(image.MapStretchRects(Rect(0, 0, 10, 10), Rect(30, 0, 10, 20), Rect(0, 0, 20, 20), part,
                                     clipped));
}
