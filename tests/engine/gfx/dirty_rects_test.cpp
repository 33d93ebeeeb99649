// The changed parts of a frame: far-apart changes stay apart, overlapping and near ones become
// one box, and past the part limit everything becomes the box around it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/gfx/DirtyRects.h"

using Nimb::DirtyRects;
using Nimb::Rect;

namespace {

std::vector<Rect> Sorted(const DirtyRects& parts) {
  std::vector<Rect> list(parts.begin(), parts.end());
  std::sort(list.begin(), list.end(), [](const Rect& a, const Rect& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return list;
}

DirtyRects Of(const std::vector<Rect>& added) {
  DirtyRects parts;
  for (const Rect& r : added) parts.Add(r);
  return parts;
}

}  // namespace

TEST(DirtyRects, PartsKeptApartOrMerged) {
  static_assert(DirtyRects::kNearGap == 8, "the gaps below are worked out for 8");
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> parts;  // sorted by x, then y
  } cases[] = {
      {"nothing", {}, {}},
      {"an empty rectangle adds nothing", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
      {"one", {{3, 4, 5, 6}}, {{3, 4, 5, 6}}},
      {"opposite corners stay apart", {{0, 0, 20, 20}, {780, 580, 20, 20}}, {{0, 0, 20, 20}, {780, 580, 20, 20}}},
      {"overlapping: one box", {{0, 0, 10, 10}, {5, 8, 10, 10}}, {{0, 0, 15, 18}}},
      {"inside another", {{0, 0, 50, 50}, {10, 10, 5, 5}}, {{0, 0, 50, 50}}},
      // Columns 10..17 lie between: a gap of 8 merges, 9 does not, 7 does.
      {"a gap of 8 across", {{0, 0, 10, 10}, {18, 0, 10, 10}}, {{0, 0, 28, 10}}},
      {"a gap of 9 across", {{0, 0, 10, 10}, {19, 0, 10, 10}}, {{0, 0, 10, 10}, {19, 0, 10, 10}}},
      {"a gap of 7 across", {{0, 0, 10, 10}, {17, 0, 10, 10}}, {{0, 0, 27, 10}}},
      {"a gap of 8 down", {{0, 0, 10, 10}, {0, 18, 10, 10}}, {{0, 0, 10, 28}}},
      {"a gap of 9 down", {{0, 0, 10, 10}, {0, 19, 10, 10}}, {{0, 0, 10, 10}, {0, 19, 10, 10}}},
      // Near across but far down: apart.
      {"8 across, 9 down", {{0, 0, 10, 10}, {18, 19, 10, 10}}, {{0, 0, 10, 10}, {18, 19, 10, 10}}},
      {"touching edges", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      // The last joins the first two; the box then lies 5 above the third, far from both before.
      {"a bridge takes in both sides and what the box then reaches",
       {{0, 0, 10, 10}, {100, 0, 10, 10}, {50, 15, 10, 10}, {5, 0, 100, 10}},
       {{0, 0, 110, 25}}},
      {"negative places", {{-30, -30, 10, 10}, {-5, -5, 10, 10}}, {{-30, -30, 10, 10}, {-5, -5, 10, 10}}},
  };
  for (const Case& c : cases) {
    const DirtyRects parts = Of(c.added);
    EXPECT_EQ(Sorted(parts), c.parts) << c.what;
    EXPECT_EQ(parts.IsEmpty(), c.parts.empty()) << c.what;
    Rect box;
    for (const Rect& r : c.parts) box = box.Union(r);
    EXPECT_EQ(parts.Bounds(), box) << c.what;
  }
}

// Far-apart squares on a diagonal: 20 x 20 every 50 pixels.
TEST(DirtyRects, PastThePartLimitEverythingBecomesOneBox) {
  static_assert(DirtyRects::kMaxParts == 8, "the counts below are worked out for 8");
  auto square = [](int i) { return Rect(i * 50, i * 50, 20, 20); };
  for (int added : {7, 8, 9}) {
    DirtyRects parts;
    for (int i = 0; i < added; ++i) parts.Add(square(i));
    if (added <= 8) {
      ASSERT_EQ(parts.Count(), added);
      for (int i = 0; i < added; ++i) EXPECT_EQ(Sorted(parts)[size_t(i)], square(i)) << added;
    } else {
      // The ninth: one box from (0,0) to the last square's far corner, 420 + 20.
      ASSERT_EQ(parts.Count(), 1);
      EXPECT_EQ(parts[0], Rect(0, 0, 420, 420));
    }
  }
  // After the fall-back, a change far from the box is a part of its own again.
  DirtyRects parts;
  for (int i = 0; i < 9; ++i) parts.Add(square(i));
  parts.Add(Rect(700, 10, 5, 5));
  EXPECT_EQ(Sorted(parts), (std::vector<Rect>{{0, 0, 420, 420}, {700, 10, 5, 5}}));
  // A ninth that merges into a part needs no new one: no fall-back.
  DirtyRects full;
  for (int i = 0; i < 8; ++i) full.Add(square(i));
  full.Add(Rect(5, 5, 30, 30));
  EXPECT_EQ(full.Count(), 8);
  EXPECT_EQ(Sorted(full)[0], Rect(0, 0, 35, 35));
}

TEST(DirtyRects, AddingPartsMovingAndClearing) {
  DirtyRects a = Of({{0, 0, 10, 10}, {200, 0, 10, 10}});
  const DirtyRects b = Of({{205, 5, 10, 10}, {400, 400, 1, 1}});
  a.Add(b);
  EXPECT_EQ(Sorted(a), (std::vector<Rect>{{0, 0, 10, 10}, {200, 0, 15, 15}, {400, 400, 1, 1}}));
  EXPECT_EQ(Sorted(a.Moved(-10, 3)), (std::vector<Rect>{{-10, 3, 10, 10}, {190, 3, 15, 15}, {390, 403, 1, 1}}));
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Bounds(), Rect());
}
