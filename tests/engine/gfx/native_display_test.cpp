// The display's pixel format worked out from its masks, and the saturating-add tables.
#include <gtest/gtest.h>

#include "engine/gfx/NativeDisplay.h"

namespace {

using namespace Nimb;

TEST(NativeDisplayFormat, SixteenBitFiveSixFive) {
  NativeDisplay d;
  SetPixelFormat(d, 16, 0xF800, 0x07E0, 0x001F);
  EXPECT_EQ(d.mRedShift, 11);
  EXPECT_EQ(d.mGreenShift, 5);
  EXPECT_EQ(d.mBlueShift, 0);
  EXPECT_EQ(d.mRedBits, 5);
  EXPECT_EQ(d.mGreenBits, 6);
  EXPECT_EQ(d.mBlueBits, 5);
  // A table holds one entry for each sum of two channel values: 31 + 31 = 62 gives 63 entries and
  // 63 + 63 = 126 gives 127. Index 40 is past the 5-bit maximum and is held at 31; 30 comes back
  // unchanged.
  const auto red = MakeAddTable(d.mRedBits), green = MakeAddTable(d.mGreenBits);
  EXPECT_EQ(red.size(), 63u);
  EXPECT_EQ(green.size(), 127u);
  EXPECT_EQ(red[40], 31);
  EXPECT_EQ(red[30], 30);
}

TEST(NativeDisplayFormat, ThirtyTwoBit) {
  NativeDisplay d;
  SetPixelFormat(d, 32, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_EQ(d.mRedShift, 16);
  EXPECT_EQ(d.mGreenShift, 8);
  EXPECT_EQ(d.mBlueShift, 0);
  EXPECT_EQ(d.mRedBits, 8);
  EXPECT_EQ(d.mBlueBits, 8);
  const auto table = MakeAddTable(8);
  ASSERT_EQ(table.size(), 511u);
  // Index 255 is the last sum that fits, 256 the first that is held, and 510 = 255 + 255 the last
  // entry.
  EXPECT_EQ(table[255], 255);
  EXPECT_EQ(table[256], 255);
  EXPECT_EQ(table[510], 255);
  const NativeDisplay made = MakeNativeDisplay32();
  EXPECT_EQ(made.mGreenBits, d.mGreenBits);
  EXPECT_EQ(made.mRedShift, d.mRedShift);
}

TEST(NativeDisplayFormat, GapsInAMaskCountFromLowestToHighestBit) {
  EXPECT_EQ(MaskBitCount(0x90), 4);  // bits 4 and 7
  EXPECT_EQ(MaskShift(0x90), 4);
  // A zero mask has no set bit to measure from, so its count must come out as 0.
  EXPECT_EQ(MaskBitCount(0), 0);
  EXPECT_EQ(MaskBitCount(0x80000000u), 1);
}

}  // namespace
