/*
 * Builds, multiplies and applies row-major 3 x 3 matrices. A product applies its right-hand matrix
 * first.
 */
#include "engine/base/Matrix3.h"

namespace Nimb {

void Matrix3::LoadIdentity() {
  for (float& v : m) v = 0.0f;
  m[0] = m[4] = m[8] = 1.0f;
}

Matrix3 Matrix3::Multiply(const Matrix3& other) const {
  // Filled apart from both operands, so a matrix can be multiplied by itself.
  Matrix3 result;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const long double sum = static_cast<long double>(m[3 * r + 0]) * other.m[c] +
                              static_cast<long double>(m[3 * r + 1]) * other.m[3 + c] +
                              static_cast<long double>(m[3 * r + 2]) * other.m[6 + c];
      result.m[3 * r + c] = static_cast<float>(sum);
    }
  }
  return result;
}

void Matrix3::Assign(const Matrix3& other) {
  for (int i = 0; i < 9; ++i) m[i] = other.m[i];
}

Vector2F Matrix3::TransformPoint(float x, float y) const {
  // The implied third coordinate is 1, so m[2] and m[5] are added whole; the bottom row is not
  // used. TransformVector3 scales them by z.
  return {m[2] + (m[1] * y + m[0] * x), m[5] + (m[4] * y + m[3] * x)};
}

Vector3F Matrix3::TransformVector3(float x, float y, float z) const {
  return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
          m[6] * x + m[7] * y + m[8] * z};
}

}  // namespace Nimb
