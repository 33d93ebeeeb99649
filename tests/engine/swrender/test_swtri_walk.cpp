// The walk every triangle filler shares: which pixels a triangle covers, and how its
// interpolants run across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/SWTriWalk.h"
#include "tests/engine/swrender/SWTriTestUtil.h"

namespace test_swtri_walk {

namespace {

using namespace swtri_test;
using Nimb::SWVertex;

// How many times the walk visits each pixel of a w x h picture.
struct Coverage {
  int width, height;
  std::vector<int> count;
  Coverage(int w, int h) : width(w), height(h), count(size_t(w) * h, 0) {}

  void Walk(const SWVertex* v) {
    std::vector<uint32_t> pixels(count.size(), 0);
    uint32_t* base = pixels.data();
    Nimb::SWWalkTriangle<uint32_t, false, false>(
        v, reinterpret_cast<uint8_t*>(base), width * 4, [&](uint32_t* p, const Nimb::SWPixel&) {
          const ptrdiff_t at = p - base;
          ASSERT_GE(at, 0);
          ASSERT_LT(at, ptrdiff_t(count.size()));
          ++count[size_t(at)];
        });
  }
  int at(int x, int y) const { return count[size_t(y) * width + x]; }
  int RowCount(int y) const {
    int n = 0;
    for (int x = 0; x < width; ++x) n += at(x, y);
    return n;
  }
  int Total() const {
    int n = 0;
    for (int c : count) n += c;
    return n;
  }
};

TEST(SWTriWalk, RightTriangleAndItsComplementTileTheSquareOnce) {
  const SWVertex upper[3] = {V(0, 0), V(4, 0), V(0, 4)};
  const SWVertex lower[3] = {V(4, 0), V(4, 4), V(0, 4)};
  Coverage a(6, 6), b(6, 6), both(6, 6);
  a.Walk(upper);
  b.Walk(lower);
  both.Walk(upper);
  both.Walk(lower);
  const int upperRows[4] = {4, 3, 2, 1}, lowerRows[4] = {0, 1, 2, 3};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(a.RowCount(y), upperRows[y]) << "row " << y;
    EXPECT_EQ(b.RowCount(y), lowerRows[y]) << "row " << y;
    // Upper: columns 0 .. 3 - y; lower: columns 4 - y .. 3.
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(a.at(x, y), x <= 3 - y ? 1 : 0) << x << "," << y;
      EXPECT_EQ(both.at(x, y), 1) << x << "," << y;
    }
  }
  EXPECT_EQ(a.Total(), 10);
  EXPECT_EQ(both.Total(), 16);
}

TEST(SWTriWalk, EveryVertexOrderCoversTheSamePixels) {
  const SWVertex base[3] = {V(1.3, 0.7), V(9.6, 3.2), V(3.1, 8.9)};
  Coverage first(12, 12);
  first.Walk(base);
  std::array<int, 3> order = {0, 1, 2};
  do {
    const SWVertex v[3] = {base[order[0]], base[order[1]], base[order[2]]};
    Coverage c(12, 12);
    c.Walk(v);
    EXPECT_EQ(c.count, first.count) << order[0] << order[1] << order[2];
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_GT(first.Total(), 0);
}

TEST(SWTriWalk, RowsStartAtTheCeilingOfTheTopVertex) {
  struct Case {
    double topY;
    int firstRow;
  };
  for (const Case& c : {Case{2.5, 3}, Case{2.0, 2}, Case{2.0 + 1.0 / 65536, 3}, Case{2.0 - 1.0 / 65536, 2}}) {
    const SWVertex v[3] = {V(0, c.topY), V(8, c.topY), V(0, 7)};
    Coverage cov(10, 10);
    cov.Walk(v);
    for (int y = 0; y < c.firstRow; ++y) EXPECT_EQ(cov.RowCount(y), 0) << c.topY << " row " << y;
    EXPECT_GT(cov.RowCount(c.firstRow), 0) << c.topY;
  }
}

TEST(SWTriWalk, BottomRowOnAWholeRowIsNotDrawn) {
  const SWVertex v[3] = {V(0, 10), V(20, 10), V(0, 20)};
  Coverage cov(24, 24);
  cov.Walk(v);
  EXPECT_GT(cov.RowCount(10), 0);
  EXPECT_GT(cov.RowCount(19), 0);
  EXPECT_EQ(cov.RowCount(20), 0);
  EXPECT_EQ(cov.RowCount(9), 0);
}

TEST(SWTriWalk, SubRowAndDegenerateTrianglesDrawNothing) {
  const std::vector<std::array<SWVertex, 3>> cases = {
      {V(0, 10.25), V(30, 10.5), V(5, 10.75)},   // all three heights inside one row gap
      {V(0, 2), V(4, 6), V(8, 10)},              // middle vertex on the long edge
      {V(3, 1), V(3, 5), V(3, 9)},               // one vertical line
      {V(1, 4), V(6, 4), V(11, 4)},              // one horizontal line
      {V(5, 5), V(5, 5), V(5, 5)},               // one point
  };
  for (const auto& c : cases) {
    Coverage cov(16, 16);
    cov.Walk(c.data());
    EXPECT_EQ(cov.Total(), 0) << c[0].x << "," << c[0].y;
  }
}

TEST(SWTriWalk, FlatTopAndFlatBottomTriangles) {
  const SWVertex flatTop[3] = {V(0, 0), V(8, 0), V(4, 4)};
  const SWVertex flatBottom[3] = {V(4, 0), V(0, 4), V(8, 4)};
  Coverage top(10, 10), bottom(10, 10);
  top.Walk(flatTop);
  bottom.Walk(flatBottom);
  // Flat top: row y spans [y, 8 - y); flat bottom: row y spans [4 - y, 4 + y).
  const int topRows[4] = {8, 6, 4, 2}, bottomRows[4] = {0, 2, 4, 6};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(top.RowCount(y), topRows[y]) << y;
    EXPECT_EQ(bottom.RowCount(y), bottomRows[y]) << y;
  }
  EXPECT_EQ(top.RowCount(4), 0);
  EXPECT_EQ(bottom.RowCount(4), 0);
}

TEST(SWTriWalk, SpanEdgesOnWholeColumns) {
  // Left edge exactly on column 2 includes it, right edge exactly on column 6 excludes it.
  const SWVertex v[3] = {V(2, 0), V(6, 0), V(2, 4)};
  Coverage cov(8, 8);
  cov.Walk(v);
  EXPECT_EQ(cov.at(2, 0), 1);
  EXPECT_EQ(cov.at(5, 0), 1);
  EXPECT_EQ(cov.at(6, 0), 0);
  // A sliver narrower than the gap to the next whole column draws nothing in its rows.
  const SWVertex sliver[3] = {V(2.25, 0), V(2.75, 0), V(2.5, 6)};
  Coverage thin(8, 8);
  thin.Walk(sliver);
  EXPECT_EQ(thin.Total(), 0);
}

TEST(SWTriWalk, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  std::mt19937 random(27);
  std::uniform_real_distribution<double> coord(0.0, 40.0);
  for (int trial = 0; trial < 300; ++trial) {
    // Any four points and both triangles on one side of the line through two of them.
    const SWVertex a = V(coord(random), coord(random)), b = V(coord(random), coord(random));
    const SWVertex c = V(coord(random), coord(random)), d = V(coord(random), coord(random));
    const int64_t sideC = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
    const int64_t sideD = int64_t(b.x - a.x) * (d.y - a.y) - int64_t(b.y - a.y) * (d.x - a.x);
    if ((sideC > 0) == (sideD > 0) || sideC == 0 || sideD == 0) continue;
    const SWVertex t1[3] = {a, b, c};
    const SWVertex t2[3] = {b, d, a};  // the shared edge given the other way round
    Coverage cov(42, 42);
    cov.Walk(t1);
    cov.Walk(t2);
    for (int n : cov.count) ASSERT_LE(n, 1) << "trial " << trial;
  }
}

TEST(SWTriWalk, PitchNotAMultipleOfFourStepsWholePixels) {
  // 5 pixels and 3 spare bytes a row: the walk steps 5 pixels (20 bytes) per row.
  std::vector<uint32_t> pixels(64, 0);
  const SWVertex v[3] = {V(0, 0), V(2, 0), V(0, 2)};
  Nimb::SWWalkTriangle<uint32_t, false, false>(v, reinterpret_cast<uint8_t*>(pixels.data()), 23,
                                               [](uint32_t* p, const Nimb::SWPixel&) { *p = 1; });
  std::vector<uint32_t> expected(64, 0);
  expected[0] = expected[1] = expected[5] = 1;
  EXPECT_EQ(pixels, expected);
  // 16-bit pixels step pitch >> 1.
  std::vector<uint16_t> half(64, 0);
  Nimb::SWWalkTriangle<uint16_t, false, false>(v, reinterpret_cast<uint8_t*>(half.data()), 11,
                                               [](uint16_t* p, const Nimb::SWPixel&) { *p = 1; });
  std::vector<uint16_t> expectedHalf(64, 0);
  expectedHalf[0] = expectedHalf[1] = expectedHalf[5] = 1;
  EXPECT_EQ(half, expectedHalf);
}

// Red rises 8 per pixel to the right and 4 per row; both halves and both orientations of the
// long edge follow one linear function (within the rounding of the fixed-point steps).
TEST(SWTriWalk, InterpolantsFollowOneLinearFunctionInBothOrientations) {
  auto red = [](double x, double y) { return int32_t((8 * x + 4 * y) * 65536.0); };
  const std::vector<std::array<double, 6>> triangles = {
      {0.5, 0.5, 20.5, 3.5, 4.5, 20.5},   // middle vertex right of the long edge
      {18.5, 0.5, 1.5, 9.5, 16.5, 20.5},  // middle vertex left of the long edge
  };
  for (const auto& t : triangles) {
    const SWVertex v[3] = {VC(t[0], t[1], 0, red(t[0], t[1]), 0, 0), VC(t[2], t[3], 0, red(t[2], t[3]), 0, 0),
                           VC(t[4], t[5], 0, red(t[4], t[5]), 0, 0)};
    int visited = 0;
    std::vector<uint32_t> pixels(24 * 24);
    uint32_t* base = pixels.data();
    Nimb::SWWalkTriangle<uint32_t, true, false>(
        v, reinterpret_cast<uint8_t*>(base), 24 * 4, [&](uint32_t* p, const Nimb::SWPixel& px) {
          const int x = int((p - base) % 24), y = int((p - base) / 24);
          const int64_t exact = red(x, y);
          EXPECT_NEAR(double(px.r), double(exact), 64.0) << x << "," << y;
          ++visited;
        });
    EXPECT_GT(visited, 100);
  }
}

// Rounding can leave a colour interpolant a little below 0 near a vertex that holds 0; the pixel
// step sees it held at 0 and never above 0xFFFFFF.
TEST(SWTriWalk, ColourInterpolantsAreHeldToTheChannelRange) {
  const SWVertex v[3] = {VC(0, 0, -1, -5, 0x1000000, 0xFFFFFF), VC(8, 0, -1, -5, 0x1000000, 0xFFFFFF),
                         VC(0, 8, -1, -5, 0x1000000, 0xFFFFFF)};
  std::vector<uint32_t> pixels(100);
  int visited = 0;
  Nimb::SWWalkTriangle<uint32_t, true, false>(v, reinterpret_cast<uint8_t*>(pixels.data()), 40,
                                              [&](uint32_t*, const Nimb::SWPixel& px) {
                                                EXPECT_EQ(px.a, 0u);
                                                EXPECT_EQ(px.r, 0u);
                                                EXPECT_EQ(px.g, 0xFFFFFFu);
                                                EXPECT_EQ(px.b, 0xFFFFFFu);
                                                ++visited;
                                              });
  EXPECT_EQ(visited, 36);
}

// Nearly flat edges whose slopes do not fit 16.16 wrap; whatever they do, no pixel outside the
// columns and rows of the triangle's vertices is visited.
TEST(SWTriWalk, WrappedSlopesStayInsideTheVertexBox) {
  constexpr int kWidth = 4000, kHeight = 12;
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
  uint32_t* base = pixels.data();
  std::mt19937 random(2720);
  std::uniform_int_distribution<int32_t> xs(0, Fx(kWidth - 1)), fraction(1, 0xFFFF), rowOf(1, kHeight - 3);
  for (int trial = 0; trial < 400; ++trial) {
    const int32_t row = Fx(rowOf(random));
    // Two vertices a hair either side of a row boundary, one further down.
    SWVertex v[3] = {};
    v[0].x = xs(random), v[0].y = row - fraction(random) % 0x200;
    v[1].x = xs(random), v[1].y = row + fraction(random) % 0x200;
    v[2].x = xs(random), v[2].y = row + Fx(1) + fraction(random);
    const int32_t left = std::min({v[0].x, v[1].x, v[2].x}), right = std::max({v[0].x, v[1].x, v[2].x});
    const int32_t top = std::min({v[0].y, v[1].y, v[2].y}), bottom = std::max({v[0].y, v[1].y, v[2].y});
    Nimb::SWWalkTriangle<uint32_t, true, true>(
        v, reinterpret_cast<uint8_t*>(base), kWidth * 4, [&](uint32_t* p, const Nimb::SWPixel&) {
          const ptrdiff_t at = p - base;
          ASSERT_GE(at, 0);
          ASSERT_LT(at, ptrdiff_t(pixels.size()));
          const int x = int(at % kWidth), y = int(at / kWidth);
          EXPECT_GE(int64_t(x) << 16, left);
          EXPECT_LT(int64_t(x) << 16, right);
          EXPECT_GE(int64_t(y) << 16, top);
          EXPECT_LT(int64_t(y) << 16, bottom);
        });
  }
}

TEST(SWTriWalk, FixedFloorGoesOneStepDownAtZeroAndBelow) {
  struct Case {
    int32_t in, out;
  };
  for (const Case& c : {Case{0x18000, 0x10000}, Case{0, -0x10000}, Case{-0x8000, -0x20000},
                        Case{-0x10000, -0x20000}, Case{1, 0}, Case{0x10000, 0x10000}}) {
    EXPECT_EQ(Nimb::FixedFloor16(c.in), c.out) << c.in;
  }
}

}  // namespace

}  // namespace test_swtri_walk
