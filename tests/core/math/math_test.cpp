/*
 * Checks the small geometry types and the matrix functions against results worked out by hand.
 * Points are treated as row vectors, so the matrix steps take effect in the order they are
 * applied. Comparisons are exact for integers and simple fractions, and use a tolerance once
 * rotations bring in rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/Dimensions2.h"
#include "core/math/Matrix.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle2.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

using namespace zorel::math;

namespace {

// Sets the identity explicitly, so the tests do not depend on what a default-constructed matrix
// holds.
Matrix4x4 identity() {
  Matrix4x4 m;
  m.set_identity();
  return m;
}

// The tolerance is needed because the cosine of a rounded pi/2 is not exactly zero.
void expect_near(const Vector3F& v, float x, float y, float z) {
  EXPECT_NEAR(v.x(), x, 1e-6f);
  EXPECT_NEAR(v.y(), y, 1e-6f);
  EXPECT_NEAR(v.z(), z, 1e-6f);
}

}  // namespace

TEST(Rectangle2, HalfOpenContainment) {
  Rectangle2I r(Point2I(10, 10), Dimensions2I(5, 5));
  EXPECT_EQ(r.right(), 15);
  EXPECT_EQ(r.bottom(), 15);
  // The left and top edges belong to the rectangle, the right and bottom ones do not: with x from
  // 10 and width 5, 14 is inside and 15 is outside.
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{10, 10, true}, {14, 14, true}, {15, 10, false}, {10, 15, false}, {9, 12, false}, {12, 9, false}};
  for (const Case& c : cases) EXPECT_EQ(r.contains(Point2I(c.x, c.y)), c.inside) << c.x << "," << c.y;
  // Four numbers are left, top, right and bottom, not a size. Left equals right here, so the width
  // is zero and even a point on the left edge is outside.
  Rectangle2I empty(3, 3, 3, 8);
  EXPECT_FALSE(empty.contains(Point2I(3, 4)));
}

TEST(TwoComponents, Arithmetic) {
  Point2I p(1, 2);
  p += Point2I(3, 4);
  EXPECT_EQ(p, Point2I(4, 6));
  EXPECT_EQ(p - Point2I(1, 1), Point2I(3, 5));
  EXPECT_EQ(-p, Point2I(-4, -6));
  p.set_x(9);
  EXPECT_EQ(p.x(), 9);
  Vector2F v(1.5f, 2.0f);
  EXPECT_EQ(v + 1.0f, Vector2F(2.5f, 3.0f));
  EXPECT_EQ(v + Vector2F(1, 1), Vector2F(2.5f, 3.0f));
  EXPECT_EQ(v * 2.0f, Vector2F(3.0f, 4.0f));
  EXPECT_FLOAT_EQ(Vector2F(3, 4).length(), 5.0f);
  EXPECT_FLOAT_EQ(Vector2F(1, 2).dot(Vector2F(3, 4)), 11.0f);
  // A two-component vector gets z = 0 when it is widened.
  Vector3F lifted(Vector2F(2, 3));
  expect_near(lifted, 2, 3, 0);
  EXPECT_EQ(Dimensions2I(2, 3), Dimensions2I(2, 3));
  EXPECT_FLOAT_EQ(Vector3F(2, 3, 6).length(), 7.0f);
}

TEST(Matrix, RotationAboutZTurnsXToY) {
  // The axis has length 2 on purpose: the result must still be a pure rotation, so the axis is
  // normalised first.
  Matrix3x3 r = rotation(Vector3F(0, 0, 2), static_cast<float>(M_PI / 2));
  Matrix4x4 m = identity();
  m.apply_rotation(r);
  expect_near(transform_point(Vector3F(1, 0, 0), m), 0, 1, 0);
  // A zero axis has no direction to normalise, and the result is the identity. The indices 0, 4
  // and 8, where i % 4 is 0, form the diagonal.
  Matrix3x3 none = rotation(Vector3F(0, 0, 0), 1.0f);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(none.m[i], (i % 4 == 0) ? 1.0f : 0.0f);
}

TEST(Matrix, TranslationOfTheOriginAndOrderOfApplication) {
  Matrix4x4 m = identity();
  EXPECT_TRUE(is_identity(m));
  m.apply_translation(Vector3F(3, 4, 5));
  EXPECT_FALSE(is_identity(m));
  expect_near(transform_point(Vector3F(0, 0, 0), m), 3, 4, 5);

  // Translate, then scale: the translation is scaled too.
  Matrix4x4 ts = identity();
  ts.apply_translation(Vector3F(1, 0, 0)).apply_scale(scaling(2, 3, 4));
  // The x value goes (1 + 1) * 2 = 4. In the opposite order below it is 1 * 2 + 1 = 3.
  expect_near(transform_point(Vector3F(1, 1, 1), ts), 4, 3, 4);
  // Scale, then translate.
  Matrix4x4 st = identity();
  st.apply_scale(scaling(2, 3, 4)).apply_translation(Vector3F(1, 0, 0));
  expect_near(transform_point(Vector3F(1, 1, 1), st), 3, 3, 4);
  Vector3F v(1, 1, 1);
  v.transform(st);
  expect_near(v, 3, 3, 4);

  // A spot mirrored and turned about its centre (10, 20).
  Matrix4x4 spot = identity();
  spot.apply_translation(Vector3F(-10, -20, 0))
      .apply_scale(scaling(-1, 1, 1))
      .apply_rotation(rotation(Vector3F(0, 0, -1), static_cast<float>(M_PI / 2)))
      .apply_translation(Vector3F(10, 20, 0));
  expect_near(transform_point(Vector3F(10, 20, 0), spot), 10, 20, 0);
  // Traced from (11, 20): moving the centre to the origin gives (1, 0), mirroring gives (-1, 0),
  // the quarter turn about negative z gives (0, 1), and moving back gives (10, 21).
  expect_near(transform_point(Vector3F(11, 20, 0), spot), 10, 21, 0);
}

TEST(Matrix, MultiplyIsTheFullProduct) {
  Matrix4x4 a, b;
  for (int i = 0; i < 16; ++i) {
    a.m[i] = static_cast<float>(i + 1);
    b.m[i] = static_cast<float>(16 - i);
  }
  Matrix4x4 p = multiply(a, b);
  // Row 0 of a is (1, 2, 3, 4); column 0 of b is (16, 12, 8, 4).
  EXPECT_FLOAT_EQ(p.at(0, 0), 1 * 16 + 2 * 12 + 3 * 8 + 4 * 4);
  // Row 3 of a is (13, 14, 15, 16) and column 2 of b is (14, 10, 6, 2). An entry off the first row
  // and column catches swapped indices.
  EXPECT_FLOAT_EQ(p.at(3, 2), 13 * 14 + 14 * 10 + 15 * 6 + 16 * 2);
  Matrix4x4 copy;
  copy.CopyFrom(p);
  EXPECT_EQ(copy.m33(), p.m33());
}

TEST(Clamp, RaisesOrLowersIntoTheRange) {
  struct Case {
    int value, low, high, result;
  } cases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {0, 0, 3, 0}};
  // The case is copied on purpose, because clamp changes its first argument in place.
  for (Case c : cases) {
    clamp(c.value, c.low, c.high);
    EXPECT_EQ(c.value, c.result);
  }
}
