/*
 * Checks the matrix functions against hand-worked numbers. Points are row vectors, so a
 * translation sits in the last row and the matrix applied first stands first in a product.
 * from_rows, translation and scale build the inputs, while expect_near_matrix and expect_point
 * compare results within a tolerance, where 0 demands equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/animation/MatrixOps.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel::lumora::a3d;
using zorel::math::Matrix4x4;
using zorel::math::Vector3F;

namespace {

// The list has to hold exactly 16 values, row after row, because the index simply follows the
// list.
Matrix4x4 from_rows(std::initializer_list<float> values) {
  Matrix4x4 m;
  int i = 0;
  for (float v : values) m.m[i++] = v;
  return m;
}

Matrix4x4 translation(float x, float y, float z) {
  return from_rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

Matrix4x4 scale(float a, float b, float c) { return from_rows({a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, 1}); }

void expect_near_matrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void expect_point(const Vector3F& p, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(p.x(), x, tolerance);
  EXPECT_NEAR(p.y(), y, tolerance);
  EXPECT_NEAR(p.z(), z, tolerance);
}

}  // namespace

// Scaling first gives 1 x 2 + 5 = 7, moving first gives (1 + 5) x 2 = 12: the second argument of
// multiply_in_place goes on the right and is applied last.
TEST(MatrixOps, ProductOrderFollowsRowVectors) {
  Matrix4x4 m = scale(2, 2, 2);
  multiply_in_place(m, translation(5, 0, 0));
  expect_point(zorel::math::transform_point(Vector3F(1, 0, 0), m), 7, 0, 0);
  Matrix4x4 n = translation(5, 0, 0);
  multiply_in_place(n, scale(2, 2, 2));
  expect_point(zorel::math::transform_point(Vector3F(1, 0, 0), n), 12, 0, 0);
}

TEST(MatrixOps, InverseOfTranslationIdentityAndAGeneralMatrix) {
  expect_near_matrix(inverse(translation(3, 4, 5)), translation(-3, -4, -5), 1e-6f);
  Matrix4x4 identity;
  identity.set_identity();
  expect_near_matrix(inverse(identity), identity, 0.0f);
  // Its first column starts with 0, so the decomposition must exchange rows.
  Matrix4x4 general = from_rows({0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1});
  // general maps (x, y, z) to (y + 1, 2x + 2, 4z + 3); solving that for x, y and z gives these
  // rows.
  Matrix4x4 worked = from_rows({0, 1, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0.25f, 0, -1, -1, -0.75f, 1});
  expect_near_matrix(inverse(general), worked, 1e-6f);
  Matrix4x4 source = general;
  inverse(general);
  expect_near_matrix(general, source, 0.0f);  // left unchanged
}

TEST(MatrixOps, ASingularMatrixGivesNoErrorAndNoCrash) {
  Matrix4x4 zero = from_rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Matrix4x4 result = inverse(zero);
  (void)result;  // values are not defined; only that it returns
  // A zero row: its pivot is replaced by 1e-20, so the inverse holds huge values there.
  Matrix4x4 flat = from_rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  Matrix4x4 r = inverse(flat);
  EXPECT_FLOAT_EQ(r.at(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(r.at(1, 1), 1.0f);
}

TEST(MatrixOps, LookAtMapsTheTargetAheadOfTheEye) {
  Matrix4x4 view = look_at(Vector3F(0, 0, -10), Vector3F(0, 0, 0), Vector3F(0, 1, 0));
  // Depth grows away from the eye: the target, 10 units ahead, lands at z = 10, and a point level
  // with the eye at z = 0.
  expect_point(zorel::math::transform_point(Vector3F(0, 0, 0), view), 0, 0, 10);
  // up (0, 1, 0): right is +x, up +y, in a left-handed view
  expect_point(zorel::math::transform_point(Vector3F(1, 2, -10), view), 1, 2, 0);
}

TEST(MatrixOps, LookAtWithUpAlongTheViewStillGivesAnOrthonormalBasis) {
  // Up is parallel to the view here, so their cross product is zero and another axis has to stand
  // in. The basis vectors are the columns of the upper 3 x 3 part, which is why the dot product
  // runs over rows.
  Matrix4x4 view = look_at(Vector3F(0, 0, 0), Vector3F(0, 5, 0), Vector3F(0, 1, 0));
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      float dot = 0;
      for (int i = 0; i < 3; ++i) dot += view.at(i, a) * view.at(i, b);
      EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-6f) << a << "," << b;
    }
  }
}

TEST(MatrixOps, Perpendicular) {
  struct Case {
    Vector3F in;
    Vector3F out;
  } cases[] = {
      {Vector3F(0, 0, 2), Vector3F(0, 1, 0)},
      {Vector3F(0, 0, -3), Vector3F(0, -1, 0)},
      {Vector3F(0, 0, 0), Vector3F(0, 0, 0)},
      {Vector3F(3, 4, 7), Vector3F(0.8f, -0.6f, 0)},
  };
  // Unless x and y are both 0, z is ignored: (3, 4, 7) gives (4, -3) / 5. On the z axis the sign
  // of z picks +y or -y, and the zero vector stays zero.
  for (const Case& c : cases) expect_point(perpendicular(c.in), c.out.x(), c.out.y(), c.out.z());
}

TEST(MatrixOps, ProjectionsAndViewport) {
  Matrix4x4 ortho = orthographic(0, 1000000, 1024, 768);
  expect_point(zorel::math::transform_point(Vector3F(512, 384, 0), ortho), 1, 1, 0);

  // fov 90 degrees: s = 1; aspect 2 doubles the vertical scale.
  Matrix4x4 p = perspective(1, 3, static_cast<float>(M_PI / 2), 2);
  EXPECT_NEAR(p.at(0, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(p.at(1, 1), 2.0f, 1e-6f);
  // With near 1 and far 3, z is scaled by 3 / (3 - 1) = 1.5 and shifted by -1.5, and w takes z:
  // depth 1 gives 0, depth 3 gives 3 / 3 = 1.
  EXPECT_FLOAT_EQ(p.at(2, 2), 1.5f);
  EXPECT_FLOAT_EQ(p.at(2, 3), 1.0f);
  EXPECT_FLOAT_EQ(p.at(3, 2), -1.5f);
  EXPECT_FLOAT_EQ(p.at(3, 3), 0.0f);

  // The centre is 10 + 800 / 2 = 410 and 20 + 600 / 2 = 320; depth 0 to 1 is squeezed into 0.25 to
  // 1.
  Matrix4x4 v = viewport_matrix(10, 20, 800, 600, 0.25f, 1);
  Matrix4x4 expected = from_rows({400, 0, 0, 0, 0, 300, 0, 0, 0, 0, 0.75f, 0, 410, 320, 0.25f, 1});
  expect_near_matrix(v, expected, 0.0f);
}

TEST(MatrixOps, NormaliseDividesByTheLength) {
  Vector3F v(0, 3, 4);
  normalise(v);
  expect_point(v, 0, 0.6f, 0.8f);
}
