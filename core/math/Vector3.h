#pragma once
// Three-component points and vectors (float or int).
#include <cmath>

#include "core/math/Vector2.h"

namespace zorel {
namespace math {

class Matrix4x4;

template <typename T>
class Point3 {
 public:
  Point3() : x_(), y_(), z_() {}
  Point3(T x, T y, T z) : x_(x), y_(y), z_(z) {}

  T x() const { return x_; }
  T y() const { return y_; }
  T z() const { return z_; }
  void set_x(T x) { x_ = x; }
  void set_y(T y) { y_ = y; }
  void set_z(T z) { z_ = z; }

 private:
  T x_, y_, z_;
};

template <typename T>
class Vector3 {
 public:
  Vector3() : x_(), y_(), z_() {}
  Vector3(T x, T y, T z) : x_(x), y_(y), z_(z) {}
  // A two-component vector lying in the plane z = 0.
  explicit Vector3(const Vector2<T>& v) : x_(v.x()), y_(v.y()), z_() {}

  T x() const { return x_; }
  T y() const { return y_; }
  T z() const { return z_; }
  void set_x(T x) { x_ = x; }
  void set_y(T y) { y_ = y; }
  void set_z(T z) { z_ = z; }

  T length() const { return static_cast<T>(std::sqrt(x_ * x_ + y_ * y_ + z_ * z_)); }
  // v = v * M, the point form (row 3 of M adds the translation).
  void transform(const Matrix4x4& m);

 private:
  T x_, y_, z_;
};

using Point3F = Point3<float>;
using Point3I = Point3<int>;
using Vector3F = Vector3<float>;
using Vector3I = Vector3<int>;

}  // namespace math
}  // namespace zorel
