#pragma once
// Matrices for spot transforms and the 3-D animation: row-major, used with row vectors
// (a point is transformed as v * M; row 3 carries the translation). Every apply operation
// multiplies its transform on the right, so transforms reach points in the order they were
// applied. All arithmetic is in single precision.
#include "core/math/Vector3.h"

namespace zorel {
namespace math {

class Matrix3x3 {
 public:
  float m[9];  // row-major

  static Matrix3x3 identity();
  float at(int row, int column) const { return m[row * 3 + column]; }
};

struct Scaling {
  float x, y, z, w;  // w is always 1
};

class Matrix4x4 {
 public:
  float m[16];  // element (row, column) at row * 4 + column; left unset by the default constructor

  Matrix4x4() = default;
  Matrix4x4& set_identity();
  void CopyFrom(const Matrix4x4& other) { *this = other; }

  float at(int row, int column) const { return m[row * 4 + column]; }
  float& at(int row, int column) { return m[row * 4 + column]; }
  float m00() const { return m[0]; }
  float m01() const { return m[1]; }
  float m02() const { return m[2]; }
  float m03() const { return m[3]; }
  float m10() const { return m[4]; }
  float m11() const { return m[5]; }
  float m12() const { return m[6]; }
  float m13() const { return m[7]; }
  float m20() const { return m[8]; }
  float m21() const { return m[9]; }
  float m22() const { return m[10]; }
  float m23() const { return m[11]; }
  float m30() const { return m[12]; }
  float m31() const { return m[13]; }
  float m32() const { return m[14]; }
  float m33() const { return m[15]; }

  // M = M * T, with T the identity whose row 3 is (v.x, v.y, v.z, 1).
  Matrix4x4& apply_translation(const Vector3F& v);
  // M = M * S: column j multiplied by component j.
  Matrix4x4& apply_scale(const Scaling& s);
  // M = M * R, R in the upper left of an identity.
  Matrix4x4& apply_rotation(const Matrix3x3& r);
};

// Exact comparison with the identity.
bool is_identity(const Matrix4x4& m);
Matrix4x4 multiply(const Matrix4x4& a, const Matrix4x4& b);
Scaling scaling(float x, float y, float z);
// A rotation by angle (radians) about the axis; a zero-length axis gives the identity.
Matrix3x3 rotation(const Vector3F& axis, float angle);
Vector3F transform_point(const Vector3F& v, const Matrix4x4& m);

// Raises the value to low when below it, else lowers it to high when above it.
void clamp(int& value, int low, int high);

template <typename T>
void Vector3<T>::transform(const Matrix4x4& matrix) {
  Vector3F r = transform_point(Vector3F(static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(z_)), matrix);
  x_ = static_cast<T>(r.x());
  y_ = static_cast<T>(r.y());
  z_ = static_cast<T>(r.z());
}

}  // namespace math
}  // namespace zorel
