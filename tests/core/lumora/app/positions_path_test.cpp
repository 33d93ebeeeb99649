// Paths painted in images, their transforms, the bounds check and the stream record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <stdexcept>
#include "core/io/FileStream.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/paths/PositionsPath.h"
#include "engine/gfx/MemoryImage.h"

namespace positions_path_test {

namespace {

using zorel::lumora::PositionsPath;
using zorel::math::Point2I;

// Reads by index through position(), so a test can compare the points and their order in one
// check.
std::vector<Point2I> points_of(const PositionsPath& path) {
  std::vector<Point2I> out;
  for (int i = 0; i < path.size(); ++i) out.push_back(path.position(i));
  return out;
}

// A 4 x 3 image with the given ARGB values painted at their places, everything else 0.
struct Painted {
  Nimb::MemoryImage image;
  Painted() {
    image.Create(4, 3);
    image.Clear();
  }
  // Writes straight into the pixel buffer, which lies row by row: with a width of 4, (2, 1) lands
  // at index 6. Nothing checks the range here, so x must stay below 4 and y below 3.
  void paint(int x, int y, uint32_t argb) {
    image.GetBits()[y * 4 + x] = argb;
    image.BitsChanged();
  }
};

// Gives the four bytes lowest first, whatever the byte order of the machine. The cast to unsigned
// gives negative values a definite bit pattern: -3 becomes FD FF FF FF.
std::string i32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return std::string{char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
}

// With equal values there is nothing to sort by, so the points come row by row from the top, and
// from left to right within a row.
TEST(PositionsPath, OneColourGivesScanningOrder) {
  Painted p;
  p.paint(3, 0, 0xFF00FF00u);
  p.paint(1, 1, 0xFF00FF00u);
  p.paint(0, 2, 0xFF00FF00u);
  p.paint(2, 2, 0xFF00FF00u);
  PositionsPath path(&p.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{3, 0}, {1, 1}, {0, 2}, {2, 2}}));
  EXPECT_EQ(path.width(), 4);
  EXPECT_EQ(path.height(), 3);
}

// The pixel's value ranks the point: the 3 at x = 1 comes after the 2 at x = 2, although the scan
// meets it first.
TEST(PositionsPath, ColourValuesGiveTheOrder) {
  Painted p;
  p.paint(0, 0, 0xFF000001u);
  p.paint(1, 0, 0xFF000003u);
  p.paint(2, 0, 0xFF000002u);
  PositionsPath path(&p.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{0, 0}, {2, 0}, {1, 0}}));
}

// The sort has to be stable. Both 2s come before both 5s, and among the 5s (3, 0) stays ahead of
// (1, 1) because its row is scanned first.
TEST(PositionsPath, EqualColoursKeepScanningOrderWhileSorting) {
  Painted p;
  p.paint(3, 0, 0xFF000005u);
  p.paint(0, 1, 0xFF000002u);
  p.paint(1, 1, 0xFF000005u);
  p.paint(2, 2, 0xFF000002u);
  PositionsPath path(&p.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{0, 1}, {2, 2}, {3, 0}, {1, 1}}));
}

// An alpha of 0 does not leave a pixel out; its nonzero colour bits are enough to make it a point.
TEST(PositionsPath, TransparentPixelWithColourIsAPoint) {
  Painted p;
  p.paint(2, 1, 0x00000010u);
  PositionsPath path(&p.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{2, 1}}));
}

TEST(PositionsPath, CustomOrderAndNullImage) {
  Painted p;
  p.paint(0, 0, 0xFF000001u);
  p.paint(1, 0, 0xFF000002u);
  PositionsPath path(&p.image, [](const PositionsPath::PixelPoint& a, const PositionsPath::PixelPoint& b) {
    return a.value > b.value;
  });
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{1, 0}, {0, 0}}));
  // Loading null empties a path that already held points, instead of leaving the earlier ones in
  // place.
  path.load(nullptr);
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(PositionsPath(nullptr).empty());
}

TEST(PositionsPath, EditingAndCopiesAreIndependent) {
  PositionsPath a;
  a.add(Point2I(1, 1));
  const Point2I more[] = {{2, 2}, {3, 3}};
  a.append(more, 2);
  a.push_front(Point2I(0, 0));
  PositionsPath b(a);
  // position() gives a reference, so this write would show in a as well if the copy shared its
  // storage.
  b.position(0) = Point2I(9, 9);
  EXPECT_EQ(points_of(a), (std::vector<Point2I>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  PositionsPath c;
  c = b;
  EXPECT_EQ(c.position(0), Point2I(9, 9));
  c.clear();
  EXPECT_TRUE(c.empty());
  EXPECT_EQ(b.size(), 4);
}

// The valid indices run from 0 to size - 1. With two points, 2 is the first that raises, and a
// negative index raises too.
TEST(PositionsPath, PositionRaisesAtAndPastTheSize) {
  PositionsPath path;
  path.add(Point2I(1, 2));
  path.add(Point2I(3, 4));
  EXPECT_EQ(path.position(1), Point2I(3, 4));  // one short of the size
  try {
    path.position(2);
    FAIL() << "no error at the size";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Attempt to take non-existent positions-path's position"), std::string::npos);
  }
  EXPECT_THROW(path.position(3), std::runtime_error);
  EXPECT_THROW(path.position(-1), std::runtime_error);
}

TEST(PositionsPath, Transforms) {
  PositionsPath path;
  path.add(Point2I(10, 0));
  // A quarter turn takes (10, 0) to (0, 10). The float angle is not exactly pi / 2, so its cosine
  // is a tiny fraction that must still end as a whole 0.
  path.rotate(static_cast<float>(M_PI / 2), Point2I(0, 0));
  EXPECT_EQ(path.position(0), Point2I(0, 10));
  path.translate(Point2I(5, -3));
  EXPECT_EQ(path.position(0), Point2I(5, 7));
  // (5 - 1) * 1.5 + 1 = 7; (7 - 1) * 0.25 + 1 = 2.5, rounded up to 3.
  path.scale(1.5f, 0.25f, Point2I(1, 1));
  EXPECT_EQ(path.position(0), Point2I(7, 3));
}

// The mirror line is that of the 4 x 3 image, not of the points' own bounds. x becomes 4 - 1 - x,
// so 0 and 3 change places; then y becomes 3 - 1 - y, so row 0 goes to row 2 while the middle row
// 1 stays.
TEST(PositionsPath, MirrorsAboutTheImage) {
  Painted p;
  p.paint(0, 0, 0xFF000001u);
  p.paint(3, 1, 0xFF000002u);
  PositionsPath path(&p.image);
  path.mirror_horizontally();
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{3, 0}, {0, 1}}));
  path.mirror_vertically();
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{3, 2}, {0, 1}}));
}

TEST(PositionsPath, InsideIncludesBothEdges) {
  PositionsPath path;
  // An empty path has no point that could lie outside, so it fits any box, even one of size 0.
  EXPECT_TRUE(path.is_inside(Point2I(5, 5), Point2I(0, 0)));
  path.add(Point2I(10, 20));
  path.add(Point2I(30, 40));
  // The arguments are a corner and a size, not two corners: 10 + 20 = 30 and 20 + 20 = 40 just
  // reach the far point. The checks below move one edge inwards by 1, which leaves a point out.
  EXPECT_TRUE(path.is_inside(Point2I(10, 20), Point2I(20, 20)));
  EXPECT_FALSE(path.is_inside(Point2I(11, 20), Point2I(19, 20)));
  EXPECT_FALSE(path.is_inside(Point2I(10, 20), Point2I(19, 20)));
  EXPECT_FALSE(path.is_inside(Point2I(10, 20), Point2I(20, 19)));
}

// The record is a run of 32-bit values, low byte first: a leading 0, the width, the height, the
// number of points, then x and y of each point in path order.
TEST(PositionsPath, StreamRecordBytes) {
  PositionsPath path;
  path.set_image_size(64, 32);
  path.add(Point2I(1, 2));
  path.add(Point2I(-3, 4));
  std::stringbuf buffer;
  {
    zorel::io::OStream out(&buffer);
    out << path;
  }
  EXPECT_EQ(buffer.str(), i32(0) + i32(64) + i32(32) + i32(2) + i32(1) + i32(2) + i32(-3) + i32(4));
}

// points is what the path must hold after the read, so it is empty for the failing records too.
struct ReadCase {
  const char* name;
  std::string bytes;
  bool ok;
  std::vector<Point2I> points;
};

TEST(PositionsPath, StreamReading) {
  // The reader takes a first value other than the 0 that writing gives. The width is the second
  // value, which is why a good read must report 8.
  const std::string head = i32(7) + i32(8) + i32(9);
  // A count of -2 means that the real count follows as the next value, while -1 has no such
  // meaning and fails. A count larger than the data can fill must fail as well, whether by one
  // point or by two thousand million.
  const ReadCase cases[] = {
      {"plain", head + i32(1) + i32(5) + i32(6), true, {{5, 6}}},
      {"escaped count", head + i32(-2) + i32(2) + i32(1) + i32(2) + i32(3) + i32(4), true, {{1, 2}, {3, 4}}},
      {"empty", head + i32(0), true, {}},
      {"one point short", head + i32(2) + i32(1) + i32(2) + i32(3), false, {}},
      {"negative count", head + i32(-1), false, {}},
      {"huge count", head + i32(0x7FFFFFFF) + i32(1) + i32(2), false, {}},
      {"short header", i32(0) + i32(1), false, {}},
  };
  for (const ReadCase& c : cases) {
    std::stringbuf buffer(c.bytes);
    zorel::io::IStream in(&buffer);
    PositionsPath path;
    // This point shows that reading replaces the old content even when it fails. The record that
    // is one point short holds a complete (1, 2), yet the path must end empty and not half filled.
    path.add(Point2I(99, 99));
    EXPECT_EQ(path.read(in), c.ok) << c.name;
    EXPECT_EQ(points_of(path), c.points) << c.name;
    if (c.ok) {
      EXPECT_EQ(path.width(), 8) << c.name;
    }
  }
}

}  // namespace

namespace {

TEST(PositionsPath, BundledDropPathReadsBack) {
  const std::string path = std::string(GV_SOURCE_DIR) + "/data/paths/drop_path.path";
  zorel::io::IFStream in(path.c_str());
  in.open_stream();
  PositionsPath drop;
  ASSERT_TRUE(drop.read(in));
  ASSERT_EQ(drop.size(), 12);
  EXPECT_EQ(drop.position(0), Point2I(2, 46));
  EXPECT_EQ(drop.position(11), Point2I(62, 22));
  EXPECT_EQ(drop.width(), 64);
  // Both edges count, so a size of 63 by 47 covers columns 0 to 63 and rows 0 to 47.
  EXPECT_TRUE(drop.is_inside(Point2I(0, 0), Point2I(63, 47)));
}

}  // namespace

namespace {

// Points near the ends of the int range, as a damaged file may hold them: transforms hold
// their results at the ends instead of overflowing.
TEST(PositionsPath, TransformsOfFarPointsSaturate) {
  // The least int is written as a subtraction because 2147483648 does not fit an int, so putting a
  // minus before it would not give an int constant.
  const int big = 2147483647, small = -2147483647 - 1;
  PositionsPath path;
  path.add(Point2I(big, small));
  // Both coordinates already stand at an end of the range, so the move must change nothing. Plain
  // int addition would overflow here, which is undefined behaviour.
  path.translate(Point2I(10, -10));
  EXPECT_EQ(path.position(0), Point2I(big, small));
  path.scale(4.0f, 4.0f, Point2I(0, 0));
  EXPECT_EQ(path.position(0), Point2I(big, small));
  // Half a turn changes both signs. Big becomes 2147483648 in float, and its negative is exactly
  // small; y may fall a little short of big because the angle is not exactly pi.
  path.rotate(3.1415927f, Point2I(0, 0));  // in float: within 128 of the ends
  EXPECT_EQ(path.position(0).x(), small);
  EXPECT_GE(path.position(0).y(), big - 128);
  // With x at small the exact result is 2147483648 - 1, which is big, but 0 - x on its own already
  // passes the int range.
  path.mirror_horizontally();  // width 0: 0 - x - 1
  EXPECT_EQ(path.position(0).x(), big);
  EXPECT_TRUE(path.is_inside(Point2I(0, 0), Point2I(big, big)));
}

}  // namespace

}  // namespace positions_path_test
