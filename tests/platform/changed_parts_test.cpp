// The parts of a 3-D back buffer drawn since the last frame shown, which the next frame sends
// to the window, and where a part lands in a window whose rows count upwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/ChangedParts.h"

namespace {

using platform::ChangedParts;
using platform::Rect3D;
using platform::ScreenRect;

std::vector<std::tuple<int, int, int, int>> PartsOf(const ChangedParts& parts) {
  std::vector<std::tuple<int, int, int, int>> out;
  for (const Rect3D& r : parts) out.emplace_back(r.left, r.top, r.right, r.bottom);
  std::sort(out.begin(), out.end());
  return out;
}

ChangedParts Added(std::initializer_list<Rect3D> boxes) {
  ChangedParts parts;
  for (const Rect3D& b : boxes) parts.Add(b);
  return parts;
}

TEST(ChangedParts, EmptyRectanglesAddNothing) {
  EXPECT_TRUE(Added({{5, 5, 5, 10}, {5, 5, 10, 5}, {10, 10, 5, 5}}).IsEmpty());
}

TEST(ChangedParts, RectanglesJoinWithinTheNearGapAndStayApartPastIt) {
  struct Case {
    Rect3D second;
    std::vector<std::tuple<int, int, int, int>> expected;
  };
  // The first rectangle is (0, 0, 10, 10); the second lies 7, 8 or 9 pixels to its right or below.
  const Case cases[] = {
      {{17, 0, 27, 10}, {{0, 0, 27, 10}}},
      {{18, 0, 28, 10}, {{0, 0, 28, 10}}},
      {{19, 0, 29, 10}, {{0, 0, 10, 10}, {19, 0, 29, 10}}},
      {{0, 18, 10, 28}, {{0, 0, 10, 28}}},
      {{0, 19, 10, 29}, {{0, 0, 10, 10}, {0, 19, 10, 29}}},
      // Near along one axis only: still apart.
      {{12, 50, 20, 60}, {{0, 0, 10, 10}, {12, 50, 20, 60}}},
      // Overlapping.
      {{5, 5, 15, 15}, {{0, 0, 15, 15}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartsOf(Added({{0, 0, 10, 10}, c.second})), c.expected)
        << c.second.left << "," << c.second.top << "," << c.second.right << "," << c.second.bottom;
}

TEST(ChangedParts, AGrownBoxTakesInThePartsItReaches) {
  // Bridging the first and third takes both in; the second, far off, stays.
  EXPECT_EQ(PartsOf(Added({{0, 0, 10, 10}, {300, 0, 310, 10}, {50, 0, 60, 10}, {8, 0, 52, 10}})),
            (std::vector<std::tuple<int, int, int, int>>{{0, 0, 60, 10}, {300, 0, 310, 10}}));
}

TEST(ChangedParts, PastTheMostPartsARectangleJoinsThePartThatGrowsLeast) {
  static_assert(ChangedParts::kMaxParts == 4, "the cases fill four parts");
  const Rect3D corners[4] = {{0, 0, 10, 10}, {0, 30, 10, 40}, {500, 500, 510, 510}, {700, 500, 710, 510}};
  ChangedParts parts;
  for (const Rect3D& c : corners) parts.Add(c);
  ASSERT_EQ(parts.Count(), 4);
  // 10 pixels right of the first two: joined to the first it grows by 950 pixels, to the second
  // by 1100; the first's grown box then overlaps the second and takes it in too.
  parts.Add({20, 0, 30, 35});
  EXPECT_EQ(PartsOf(parts), (std::vector<std::tuple<int, int, int, int>>{
                                {0, 0, 30, 40}, {500, 500, 510, 510}, {700, 500, 710, 510}}));
  parts.Clear();
  EXPECT_TRUE(parts.IsEmpty());
}

TEST(ChangedParts, APartLandsInTheWindowCutToThePicture) {
  struct Case {
    ScreenRect fit;
    Rect3D part;
    int x, y, w, h;
  };
  const ScreenRect whole{0, 0, 800, 600}, centred{100, 50, 800, 600};
  const Case cases[] = {
      {whole, {10, 20, 110, 70}, 10, 530, 100, 50},
      {centred, {0, 0, 800, 600}, 100, 50, 800, 600},
      // At the right and bottom edges, one short and one past.
      {whole, {700, 500, 800, 600}, 700, 0, 100, 100},
      {whole, {700, 500, 799, 599}, 700, 1, 99, 99},
      {whole, {700, 500, 801, 601}, 700, 0, 100, 100},
      // Past the left and top edges.
      {whole, {-1, -1, 10, 10}, 0, 590, 10, 10},
      // Wholly outside.
      {whole, {800, 0, 810, 10}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ScreenRect r = platform::WindowPartOf(c.fit, c.part);
    EXPECT_EQ(std::make_tuple(r.w, r.h), std::make_tuple(c.w, c.h)) << c.part.left << "," << c.part.top;
    if (c.w > 0) {
      EXPECT_EQ(std::make_tuple(r.x, r.y), std::make_tuple(c.x, c.y)) << c.part.left << "," << c.part.top;
    }
  }
}

TEST(ChangedParts, TheBoxAroundWindowPartsLeavesOutEmptyOnes) {
  const ScreenRect parts[] = {{0, 0, 0, 5}, {10, 20, 5, 5}, {700, 3, 100, 10}, {50, 50, 4, 0}};
  const ScreenRect box = platform::BoxAround(parts, 4);
  EXPECT_EQ(std::make_tuple(box.x, box.y, box.w, box.h), std::make_tuple(10, 3, 790, 22));
  const ScreenRect none = platform::BoxAround(parts, 1);
  EXPECT_EQ(std::make_tuple(none.w, none.h), std::make_tuple(0, 0));
}

}  // namespace
