/*
 * Builds transforms and chains them by multiplying on the right, then applies the result to points
 * written as rows. The apply methods change the matrix in place and return it, so calls can be
 * strung together. A matrix has to be filled first, usually by set_identity(), because its default
 * constructor leaves the elements unset.
 */
#include "core/math/Matrix.h"

#include <cmath>

namespace zorel {
namespace math {

Matrix3x3 Matrix3x3::identity() { return Matrix3x3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

Matrix4x4& Matrix4x4::set_identity() {
  // The diagonal of a 4x4 array lies at 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return *this;
}

Matrix4x4& Matrix4x4::apply_translation(const Vector3F& v) {
  Matrix4x4 t;
  t.set_identity();
  t.at(3, 0) = v.x();
  t.at(3, 1) = v.y();
  t.at(3, 2) = v.z();
  // multiply() fills a separate result, so no element is overwritten while it is still being read.
  return *this = multiply(*this, t);
}

Matrix4x4& Matrix4x4::apply_scale(const Scaling& s) {
  const float factor[4] = {s.x, s.y, s.z, s.w};
  // Scaling the columns equals a product with a diagonal matrix; the translation in row 3 is
  // scaled too.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) at(row, column) *= factor[column];
  return *this;
}

Matrix4x4& Matrix4x4::apply_rotation(const Matrix3x3& r) {
  Matrix4x4 full;
  full.set_identity();
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) full.at(row, column) = r.at(row, column);
  return *this = multiply(*this, full);
}

// Rounding left by earlier transforms is enough to make this false.
bool is_identity(const Matrix4x4& m) {
  for (int i = 0; i < 16; ++i)
    if (m.m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
  return true;
}

Matrix4x4 multiply(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
      r.at(row, column) = sum;
    }
  return r;
}

Scaling scaling(float x, float y, float z) { return Scaling{x, y, z, 1.0f}; }

Matrix3x3 rotation(const Vector3F& axis, float angle) {
  float length = axis.length();
  if (length == 0.0f) return Matrix3x3::identity();
  float x = axis.x() / length, y = axis.y() / length, z = axis.z() / length;
  float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  // Laid out for row vectors: a quarter turn about z takes (1, 0, 0) to (0, 1, 0), within
  // rounding.
  return Matrix3x3{{c + t * x * x, t * x * y + s * z, t * x * z - s * y,
                    t * x * y - s * z, c + t * y * y, t * y * z + s * x,
                    t * x * z + s * y, t * y * z - s * x, c + t * z * z}};
}

// The fourth column is ignored and nothing is divided by w, so projections are not supported.
Vector3F transform_point(const Vector3F& v, const Matrix4x4& m) {
  return Vector3F(v.x() * m.m00() + v.y() * m.m10() + v.z() * m.m20() + m.m30(),
                  v.x() * m.m01() + v.y() * m.m11() + v.z() * m.m21() + m.m31(),
                  v.x() * m.m02() + v.y() * m.m12() + v.z() * m.m22() + m.m32());
}

void clamp(int& value, int low, int high) {
  if (value < low)
    value = low;
  else if (value > high)
    value = high;
}

}  // namespace math
}  // namespace zorel
