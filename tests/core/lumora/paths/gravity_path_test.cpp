// The point list of the game's moving things: building, reading by index, pictures,
// the rectangle test and the transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lumora/paths/GravityPath.h"
#include "engine/gfx/MemoryImage.h"

namespace {

using zorel::lumora::GravityPath;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;
using zorel::math::Vector2I;

std::vector<Point2I> points_of(const GravityPath& path) {
  std::vector<Point2I> points;
  for (unsigned i = 0; i < path.size(); ++i) points.push_back(path.position(i));
  return points;
}

// A transparent black picture with the given pixels painted.
struct Picture {
  Nimb::MemoryImage image;
  Picture(int w, int h) {
    image.Create(w, h);
    image.Clear();
  }
  Picture& paint(int x, int y, uint32_t argb) {
    image.GetBits()[y * image.mWidth + x] = argb;
    image.BitsChanged();
    return *this;
  }
};

}  // namespace

TEST(GravityPath, PointsAreAddedAtEitherEndAndReadBackByIndex) {
  GravityPath path;
  EXPECT_EQ(path.size(), 0u);
  path.add(Point2I(1, 1));
  path.add(Point2I(2, 2));
  path.add_front(Point2I(0, 0));
  const Point2I more[] = {Point2I(3, 3), Point2I(4, 4)};
  path.append(more, 2);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  path.clear();
  EXPECT_EQ(path.size(), 0u);
}

TEST(GravityPath, ReadingAtOrPastTheSizeRaises) {
  GravityPath path;
  EXPECT_THROW(path.position(0), std::runtime_error);  // an empty path has no position 0
  path.add(Point2I(5, 6));
  path.add(Point2I(7, 8));
  EXPECT_EQ(path.position(1), Point2I(7, 8));  // one short of the size
  try {
    path.position(2);
    FAIL() << "no error at the size";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Attempt to take non-existent positions-path's position"), std::string::npos);
  }
  EXPECT_THROW(path.position(3), std::runtime_error);
}

TEST(GravityPath, ACopyIsIndependent) {
  GravityPath a;
  a.add(Point2I(1, 2));
  GravityPath b(a);
  b.add(Point2I(3, 4));
  GravityPath c;
  c = b;
  c.clear();
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(b.size(), 2u);
  EXPECT_EQ(c.size(), 0u);
}

TEST(GravityPath, OneColourGivesTheReadingOrder) {
  Picture picture(5, 4);
  picture.paint(4, 0, 0xFF00FF00).paint(1, 1, 0xFF00FF00).paint(0, 3, 0xFF00FF00);
  GravityPath path(&picture.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{4, 0}, {1, 1}, {0, 3}}));
  EXPECT_EQ(path.width(), 5);
  EXPECT_EQ(path.height(), 4);
}

TEST(GravityPath, SeveralColoursGiveTheUnsignedColourOrder) {
  Picture picture(4, 3);
  picture.paint(0, 0, 0xFF0000F0).paint(3, 2, 0xFF000010).paint(2, 1, 0xFF000080);
  // Half transparent white ends up below every opaque value (signed it would come last).
  picture.paint(1, 0, 0x80FFFFFF);
  GravityPath path(&picture.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{1, 0}, {3, 2}, {2, 1}, {0, 0}}));
}

TEST(GravityPath, TransparentPixelsAreNoPoints) {
  Picture empty(3, 3);
  GravityPath path(&empty.image);
  EXPECT_EQ(path.size(), 0u);
  // A colour without alpha draws nothing on the scratch picture.
  Picture ghost(3, 3);
  ghost.paint(1, 1, 0x00FF0000);
  path.build_from_image(&ghost.image);
  EXPECT_EQ(path.size(), 0u);
}

TEST(GravityPath, ANullPictureLeavesThePathAlone) {
  GravityPath empty(nullptr);
  EXPECT_EQ(empty.size(), 0u);
  GravityPath path;
  path.add(Point2I(1, 1));
  path.build_from_image(nullptr);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{1, 1}}));
}

TEST(GravityPath, BuildingReplacesEarlierPoints) {
  GravityPath path;
  path.add(Point2I(9, 9));
  Picture picture(2, 2);
  picture.paint(1, 0, 0xFFFFFFFF);
  path.build_from_image(&picture.image);
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{1, 0}}));
}

TEST(GravityPath, TheRectangleIncludesItsEdges) {
  GravityPath path;
  EXPECT_TRUE(path.is_inside(Point2I(5, 5), Dimensions2I(0, 0)));  // empty: inside everything
  path.add(Point2I(10, 20));
  path.add(Point2I(20, 30));
  EXPECT_TRUE(path.is_inside(Point2I(10, 20), Dimensions2I(10, 10)));   // both corners on the edges
  EXPECT_TRUE(path.is_inside(Point2I(10, 20), Dimensions2I(11, 11)));   // one past
  EXPECT_FALSE(path.is_inside(Point2I(10, 20), Dimensions2I(9, 10)));   // one short in x
  EXPECT_FALSE(path.is_inside(Point2I(10, 20), Dimensions2I(10, 9)));   // one short in y
  EXPECT_FALSE(path.is_inside(Point2I(11, 20), Dimensions2I(20, 20)));  // left of the rectangle
  EXPECT_FALSE(path.is_inside(Point2I(10, 21), Dimensions2I(20, 20)));  // above it
}

TEST(GravityPath, MirroringUsesThePictureSize) {
  GravityPath by_hand;
  by_hand.add(Point2I(2, 3));
  by_hand.mirror_horizontally();
  by_hand.mirror_vertically();
  EXPECT_EQ(by_hand.position(0), Point2I(-3, -4));

  Picture picture(5, 4);
  picture.paint(1, 0, 0xFFFFFFFF);
  GravityPath path(&picture.image);
  path.mirror_horizontally();
  EXPECT_EQ(path.position(0), Point2I(3, 0));
  path.mirror_vertically();
  EXPECT_EQ(path.position(0), Point2I(3, 3));
}

TEST(GravityPath, TranslateRotateAndScale) {
  GravityPath path;
  path.add(Point2I(11, 10));
  path.add(Point2I(12, 14));
  path.rotate(0.0f, Point2I(3, 7));
  path.scale(1.0f, 1.0f, Point2I(3, 7));
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{11, 10}, {12, 14}}));

  path.translate(Vector2I(-1, 2));
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{10, 12}, {11, 16}}));

  // A quarter turn about (10, 10): (10, 12) -> (8, 10); (11, 16) -> (4, 11).
  path.rotate(static_cast<float>(M_PI / 2), Point2I(10, 10));
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{8, 10}, {4, 11}}));

  // Twice the x and half the y about (10, 10): 10.5 rounds to 11, and -2 + 0.5 truncates
  // toward zero to -1.
  path.scale(2.0f, 0.5f, Point2I(10, 10));
  EXPECT_EQ(points_of(path), (std::vector<Point2I>{{6, 10}, {-1, 11}}));
}

TEST(GravityPath, RoundingTruncatesTowardZero) {
  GravityPath path;
  path.add(Point2I(0, 1));
  // A quarter turn about the origin gives x = -1, and -1 + 0.5 truncates to 0.
  path.rotate(static_cast<float>(M_PI / 2), Point2I(0, 0));
  EXPECT_EQ(path.position(0), Point2I(0, 0));
}

TEST(FloatVectors, ScaleAndRotate) {
  using zorel::math::Vector2F;
  const Vector2F s = zorel::math::scaled(Vector2F(2.0f, -3.0f), 1.5f, 2.0f);
  EXPECT_FLOAT_EQ(s.x(), 3.0f);
  EXPECT_FLOAT_EQ(s.y(), -6.0f);
  const Vector2F r = zorel::math::rotated(Vector2F(1.0f, 2.0f), static_cast<float>(M_PI / 2));
  EXPECT_NEAR(r.x(), -2.0f, 1e-6);
  EXPECT_NEAR(r.y(), 1.0f, 1e-6);
}
