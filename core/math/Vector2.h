#pragma once
// An offset or direction of two components (int or float).
#include <cmath>

namespace zorel {
namespace math {

template <typename T>
class Vector2 {
 public:
  Vector2() = default;  // components left unset
  Vector2(T x, T y) : x_(x), y_(y) {}

  T x() const { return x_; }
  T y() const { return y_; }
  void set_x(T x) { x_ = x; }
  void set_y(T y) { y_ = y; }

  Vector2 operator+(const Vector2& other) const { return Vector2(x_ + other.x_, y_ + other.y_); }
  // Adds the number to both components.
  Vector2 operator+(T value) const { return Vector2(x_ + value, y_ + value); }
  Vector2 operator-(const Vector2& other) const { return Vector2(x_ - other.x_, y_ - other.y_); }
  Vector2 operator-() const { return Vector2(-x_, -y_); }
  Vector2 operator*(T factor) const { return Vector2(x_ * factor, y_ * factor); }
  T dot(const Vector2& other) const { return x_ * other.x_ + y_ * other.y_; }
  T length() const { return static_cast<T>(std::sqrt(x_ * x_ + y_ * y_)); }
  bool operator==(const Vector2& other) const { return x_ == other.x_ && y_ == other.y_; }
  bool operator!=(const Vector2& other) const { return !(*this == other); }

 private:
  T x_;
  T y_;
};

using Vector2I = Vector2<int>;
using Vector2F = Vector2<float>;

// Each component times its own factor.
inline Vector2F scaled(const Vector2F& v, float fx, float fy) { return Vector2F(v.x() * fx, v.y() * fy); }

// Turned by the angle (radians) about the origin.
inline Vector2F rotated(const Vector2F& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return Vector2F(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

}  // namespace math
}  // namespace zorel
