/*
 * Checks the matrix arithmetic and the way Transform composes operations. The nine floats lie row
 * by row, with the translation in m[2] and m[5], and points are treated as columns, so each new
 * operation takes effect after the earlier ones. Transform holds its parts in a simple form while
 * the sequence allows it and otherwise turns to a full matrix, which IsComplex reports. The case
 * table checks both the form chosen and the mapping, since a wrong form could still map one point
 * correctly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "engine/base/Matrix3.h"
#include "engine/base/Transform.h"
#include "engine/base/Transform2D.h"

namespace {

using Nimb::Matrix3;
using Nimb::Transform;
using Nimb::Transform2D;

void ExpectIdentity(const Matrix3& m) {
  const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.m[i], id[i]) << "m" << i;
}

// Takes at most nine values, row by row; nothing checks the count. With fewer, the rest keep the
// identity values of the default constructor.
Matrix3 Make(std::initializer_list<float> values) {
  Matrix3 m;
  int i = 0;
  for (float v : values) m.m[i++] = v;
  return m;
}

TEST(Matrix3Test, IdentityConstructors) {
  ExpectIdentity(Matrix3());
  ExpectIdentity(Transform2D(true));
  Matrix3 m = Make({1, 2, 3, 4, 5, 6, 7, 8, 9});
  m.LoadIdentity();
  ExpectIdentity(m);
}

TEST(Matrix3Test, Transform2DWithoutIdentityLeavesTheFloats) {
  alignas(Transform2D) unsigned char storage[sizeof(Transform2D)];
  const float pattern[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  // The floats are put in place before the object is constructed over them, so any write by the
  // constructor would show. Placement new also means that the destructor has to be called by hand.
  std::memcpy(storage, pattern, sizeof pattern);
  Transform2D* t = new (storage) Transform2D(false);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t->m[i], pattern[i]);
  t->~Transform2D();
}

TEST(Matrix3Test, MultiplyIsThisTimesOther) {
  const Matrix3 a = Make({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Matrix3 b = Make({9, 8, 7, 6, 5, 4, 3, 2, 1});
  // The first entry is 1*9 + 2*6 + 3*3 = 30. The opposite order would give 9*1 + 8*4 + 7*7 = 90,
  // so the table tells the two apart.
  const float expected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
  const Matrix3 p = a.Multiply(b);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(p.m[i], expected[i]) << "m" << i;
  Matrix3 c;
  c.Assign(p);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.m[i], expected[i]);
}

TEST(Matrix3Test, MultiplySumsBeforeRoundingToFloat) {
  // 1e8 + 1 - 1e8 is 0 when each step is rounded to float, 1 when summed wider.
  const Matrix3 a = Make({1e8f, 1, -1e8f, 0, 1, 0, 0, 0, 1});
  // The first column is all ones, so m[0] of the product is the plain sum of the first row of the
  // other matrix.
  const Matrix3 b = Make({1, 0, 0, 1, 1, 0, 1, 0, 1});
  EXPECT_EQ(a.Multiply(b).m[0], 1.0f);
}

TEST(Matrix3Test, PointAndVectorProducts) {
  const Matrix3 m = Make({2, 3, 5, 7, 11, 13, 17, 19, 23});
  const Nimb::Vector2F p = m.TransformPoint(1, 2);
  EXPECT_EQ(p.x, 13.0f);  // 5 + (3*2 + 2*1)
  EXPECT_EQ(p.y, 42.0f);  // 13 + (11*2 + 7*1)
  // Here the third component counts in full, 2*1 + 3*2 + 5*3 = 23, where TransformPoint takes it
  // as 1.
  const Nimb::Vector3F v = m.TransformVector3(1, 2, 3);
  EXPECT_EQ(v.x, 23.0f);
  EXPECT_EQ(v.y, 68.0f);
  EXPECT_EQ(v.z, 124.0f);
}

TEST(Transform2DTest, OperationsApplyAfterWhatCameBefore) {
  Transform2D scaleThenMove;
  scaleThenMove.Scale(2, 2);
  scaleThenMove.Translate(1, 0);
  // The point is doubled first and then moved: 3*2 + 1 = 7. In the other order below it is (3 +
  // 1)*2 = 8.
  EXPECT_EQ(scaleThenMove.TransformPoint(3, 0).x, 7.0f);

  Transform2D moveThenScale;
  moveThenScale.Translate(1, 0);
  moveThenScale.Scale(2, 2);
  EXPECT_EQ(moveThenScale.TransformPoint(3, 0).x, 8.0f);
}

TEST(Transform2DTest, RotationMatrixFromDoublePrecision) {
  Transform2D t;
  t.RotateRad(0.5f);
  // The comparison is exact, so sine and cosine have to be computed in double and rounded once;
  // single-precision functions may differ in the last bit.
  const float c = static_cast<float>(std::cos(0.5));
  const float s = static_cast<float>(std::sin(0.5));
  EXPECT_EQ(t.m[0], c);
  EXPECT_EQ(t.m[1], s);
  // The minus sign stands in the second row, so a quarter turn maps (x, y) to (y, -x).
  EXPECT_EQ(t.m[3], -s);
  EXPECT_EQ(t.m[4], c);
  EXPECT_EQ(t.m[8], 1.0f);
}

struct TransformCase {
  const char* name;
  std::function<void(Transform&)> build;
  // Whether the sequence must end as a full matrix. This is checked apart from the mapping,
  // because both forms can give the same point.
  bool complex;
  float px, py;  // point in
  float qx, qy;  // point out
};

TEST(TransformTest, CasesMapPointsAndPickTheirForm) {
  const TransformCase cases[] = {
      {"translate then rotate 90",
       [](Transform& t) {
         // The origin moves to (10, 0) and the turn takes it to (0, -10). The form stays simple
         // because the translation can be turned along with the rotation.
         t.Translate(10, 0);
         t.RotateDeg(90);
       },
       false, 0, 0, 0, -10},
      {"rotate 90 then translate",
       [](Transform& t) {
         t.RotateDeg(90);
         t.Translate(10, 0);
       },
       false, 0, 0, 10, 0},
      {"mirror stays simple", [](Transform& t) { t.Scale(-1, 1); }, false, 3, 4, -3, 4},
      {"second mirror goes complex",
       [](Transform& t) {
         // The two mirrors cancel out in the mapping, yet the second one still forces the matrix
         // form.
         t.Scale(-1, 1);
         t.Scale(-1, 1);
       },
       true, 3, 4, 3, 4},
      {"negative y scale goes complex", [](Transform& t) { t.Scale(1, -1); }, true, 3, 4, 3, -4},
      {"scale then translate",
       [](Transform& t) {
         t.Scale(2, 3);
         t.Translate(1, 0);
       },
       false, 1, 1, 3, 3},
      {"scales multiply", [](Transform& t) {
         t.Scale(2, 3);
         t.Scale(0.5f, 2);
       },
       false, 1, 1, 1, 6},
      {"scale after translate goes complex",
       [](Transform& t) {
         // The later scale has to enlarge the offset as well: (1 + 5)*2 = 12.
         t.Translate(5, 0);
         t.Scale(2, 2);
       },
       true, 1, 0, 12, 0},
      {"zero translation keeps scale simple",
       [](Transform& t) {
         // A translation by zero does not count as one, so the scale after it can still be held as
         // a simple part.
         t.Translate(0, 0);
         t.Scale(2, 2);
       },
       false, 1, 1, 2, 2},
      {"scale after rotation goes complex",
       [](Transform& t) {
         // The turn takes (0, 1) to (1, 0) and the scale then doubles x. With the steps swapped,
         // as in the next case, the doubling misses the point and x stays 1.
         t.RotateDeg(90);
         t.Scale(2, 1);
       },
       true, 0, 1, 2, 0},
      {"rotation after scale goes complex",
       [](Transform& t) {
         t.Scale(2, 1);
         t.RotateDeg(90);
       },
       true, 0, 1, 1, 0},
      {"later operations act on the matrix",
       [](Transform& t) {
         // The origin goes to 5, is doubled to 10, moves on to (11, 1) and is turned half round to
         // (-11, -1).
         t.Translate(5, 0);
         t.Scale(2, 2);
         t.Translate(1, 1);
         t.RotateDeg(180);
       },
       true, 0, 0, -11, -1},
      {"rotations add up",
       [](Transform& t) {
         t.RotateDeg(30);
         t.RotateDeg(60);
       },
       false, 1, 0, 0, -1},
      {"translations add up",
       [](Transform& t) {
         t.Translate(1, 2);
         t.Translate(3, 4);
       },
       false, 0, 0, 4, 6},
      // The held rotation cannot absorb a rotation that comes after a translation: that
      // translation has to turn as well.
      {"rotate, translate, rotate",
       [](Transform& t) {
         t.RotateDeg(90);
         t.Translate(10, 0);
         t.RotateDeg(90);
       },
       true, 0, 0, 0, -10},
      {"scale, translate, scale",
       [](Transform& t) {
         // The two scales may not be merged into one factor of 4, since only the second applies to
         // the move: (0 + 5)*2 = 10.
         t.Scale(2, 2);
         t.Translate(5, 0);
         t.Scale(2, 2);
       },
       true, 0, 0, 10, 0},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transform t;
    c.build(t);
    EXPECT_EQ(t.IsComplex(), c.complex);
    const Nimb::Vector2F q = t.GetMatrix().TransformPoint(c.px, c.py);
    // The tolerance is needed because a right angle in float is not exact, so its cosine comes out
    // as a tiny number instead of zero.
    EXPECT_NEAR(q.x, c.qx, 1e-4);
    EXPECT_NEAR(q.y, c.qy, 1e-4);
  }
}

TEST(TransformTest, MatrixFollowsTheSimpleParts) {
  Transform t;
  ExpectIdentity(t.GetMatrix());
  t.Translate(3, 4);
  EXPECT_EQ(t.GetMatrix().m[2], 3.0f);
  EXPECT_EQ(t.GetMatrix().m[5], 4.0f);
  t.Translate(1, 1);  // changes after a build are picked up
  EXPECT_EQ(t.GetMatrix().m[2], 4.0f);
  t.Reset();
  EXPECT_FALSE(t.IsComplex());
  ExpectIdentity(t.GetMatrix());
}

TEST(TransformTest, ResetLeavesComplexForm) {
  Transform t;
  t.Translate(1, 0);
  t.Scale(2, 2);
  ASSERT_TRUE(t.IsComplex());
  t.Reset();
  EXPECT_FALSE(t.IsComplex());
  // Had the scale from before the reset survived, this one would bring m[0] to 4.
  t.Scale(2, 2);
  EXPECT_FALSE(t.IsComplex());
  EXPECT_EQ(t.GetMatrix().m[0], 2.0f);
}

TEST(TransformTest, DegreesUseTheFloatPi) {
  Transform deg, rad;
  deg.RotateDeg(45);
  // The equality below is exact, so the degree version has to reach the very same float angle as
  // this expression.
  rad.RotateRad(45 * 3.1415927f / 180);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(deg.GetMatrix().m[i], rad.GetMatrix().m[i]);
}

TEST(TransformTest, MakeComplexKeepsTheMapping) {
  Transform t;
  t.Translate(2, 0);
  t.RotateDeg(90);
  t.Translate(0, 5);
  // Kept as a copy, since MakeComplex may change what GetMatrix returns afterwards.
  const Transform2D before = t.GetMatrix();
  t.MakeComplex();
  EXPECT_TRUE(t.IsComplex());
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t.GetMatrix().m[i], before.m[i]);
  t.Translate(1, 0);
  // The origin goes to (2, 0), turns to (0, -2) and rises to (0, 3). The translation made after
  // the switch then brings it to (1, 3).
  EXPECT_NEAR(t.GetMatrix().TransformPoint(0, 0).x, 1.0f, 1e-4);
  EXPECT_NEAR(t.GetMatrix().TransformPoint(0, 0).y, 3.0f, 1e-4);
}

}  // namespace
