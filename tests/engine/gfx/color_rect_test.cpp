/*
 * Pins down the arithmetic of the colour and rectangle types: how a colour packs into a 32-bit
 * word, and how rectangles intersect and join. The rectangle tables run each pair both ways round,
 * so a result that depended on which operand came first would fail. An edge or corner that merely
 * touches still counts as a meeting, while a real gap gives the all-zero rectangle.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"

using Nimb::Color;
using Nimb::FRect;
using Nimb::Rect;

TEST(Color, ConstructionAndPacking) {
  EXPECT_EQ(Color(), Color(0, 0, 0, 255));
  EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
  EXPECT_EQ(Color::White, Color(255, 255, 255, 255));
  EXPECT_EQ(Color::Black, Color(0, 0, 0, 255));
  // A top byte of 0 means transparent, not opaque.
  EXPECT_EQ(Color(0x00FFFFFF), Color(255, 255, 255, 0));
  // The bytes read from the top as alpha, red, green, blue. The cast is there because 0x80123456
  // does not fit a signed int.
  EXPECT_EQ(Color(static_cast<int>(0x80123456)), Color(0x12, 0x34, 0x56, 0x80));
  EXPECT_EQ(Color::Opaque(Color(10, 20, 30, 40)), Color(10, 20, 30, 255));
}

TEST(Color, ToIntDoesNotClamp) {
  // Four channels of 255 pack to 0xFFFFFFFF, which is -1 as a signed int.
  EXPECT_EQ(Color::White.ToInt(), -1);
  EXPECT_EQ(static_cast<uint32_t>(Color(0x12, 0x34, 0x56, 0x78).ToInt()), 0x78123456u);
  // Red 256 spills into the alpha byte.
  EXPECT_EQ(Color(256, 0, 0, 0).ToInt(), 0x01000000);
}

TEST(Color, EqualityComparesAllFourChannels) {
  EXPECT_NE(Color(1, 2, 3, 4), Color(1, 2, 3, 5));
  EXPECT_NE(Color(1, 2, 3, 4), Color(0, 2, 3, 4));
  EXPECT_TRUE(Color(1, 2, 3, 4) == Color(1, 2, 3, 4));
}

TEST(Rect, IntersectionTable) {
  struct Case {
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching edge keeps its position
      {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},
      {{3, 4, 5, 6}, {3, 4, 5, 6}, {3, 4, 5, 6}},
      {{0, 0, 10, 10}, {2, 3, 4, 20}, {2, 3, 4, 7}},
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
      {{5, 0, -2, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},  // negative width
      {{0, 0, 10, 10}, {0, 10, 10, 3}, {0, 10, 10, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersection(c.b), c.expected);
    EXPECT_EQ(c.b.Intersection(c.a), c.expected);
  }
}

TEST(Rect, UnionTable) {
  struct Case {
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {20, 5, 5, 10}, {0, 0, 25, 15}},  // apart: the box around both
      {{2, 3, 4, 4}, {0, 0, 10, 10}, {0, 0, 10, 10}},    // one inside the other
      {{-5, 0, 10, 1}, {0, -3, 1, 10}, {-5, -3, 10, 10}},
      {{4, 4, 0, 9}, {1, 1, 2, 2}, {1, 1, 2, 2}},  // an empty one, wherever it lies, adds nothing
      {{4, 4, 3, -1}, {1, 1, 2, 2}, {1, 1, 2, 2}},
      {{4, 4, 0, 0}, {9, 9, 0, 3}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Union(c.b), c.expected);
    EXPECT_EQ(c.b.Union(c.a), c.expected);
  }
}

// The right edge of big, 0x7FFFFFF0 + 0x7FFFFFFF, is past the largest 32-bit int. Summed in plain
// int it could wrap negative and make the overlap look empty.
TEST(Rect, IntersectionOfExtremeRectanglesDoesNotOverflow) {
  const Rect big(0x7FFFFFF0, 0, 0x7FFFFFFF, 10);
  const Rect r = big.Intersection(Rect(0x7FFFFFF8, 0, 4, 4));
  EXPECT_EQ(r, Rect(0x7FFFFFF8, 0, 4, 4));
}

TEST(FRect, IntersectionInDoubles) {
  // The left edge is max(0.5, 1.25) and the right min(2.5, 11.25), so the width is 1.25;
  // vertically 0.5 to 1 leaves 0.5.
  const FRect r = FRect(0.5, 0.5, 2, 2).Intersection(FRect(1.25, 0, 10, 1));
  EXPECT_DOUBLE_EQ(r.x, 1.25);
  EXPECT_DOUBLE_EQ(r.y, 0.5);
  EXPECT_DOUBLE_EQ(r.width, 1.25);
  EXPECT_DOUBLE_EQ(r.height, 0.5);
  const FRect none = FRect(0, 0, 1, 1).Intersection(FRect(1.5, 0, 1, 1));
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.x, 0);
}
