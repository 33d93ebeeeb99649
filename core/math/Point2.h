/*
 * Adds, subtracts, negates and compares positions component by component. The difference of two
 * points is again a Point2, so the type does not tell a position from an offset.
 */
#pragma once
// A position of two components (int or float).

namespace zorel {
namespace math {

template <typename T>
class Point2 {
 public:
  Point2() = default;  // components left unset
  Point2(T x, T y) : x_(x), y_(y) {}

  T x() const { return x_; }
  T y() const { return y_; }
  void set_x(T x) { x_ = x; }
  void set_y(T y) { y_ = y; }

  Point2& operator+=(const Point2& other) {
    x_ += other.x_;
    y_ += other.y_;
    return *this;
  }
  Point2 operator+(const Point2& other) const { return Point2(x_ + other.x_, y_ + other.y_); }
  Point2 operator-(const Point2& other) const { return Point2(x_ - other.x_, y_ - other.y_); }
  Point2 operator-() const { return Point2(-x_, -y_); }
  // Exact comparison, for floats too: values that differ only by rounding are unequal, and a NaN
  // component makes a point unequal even to itself.
  bool operator==(const Point2& other) const { return x_ == other.x_ && y_ == other.y_; }
  bool operator!=(const Point2& other) const { return !(*this == other); }

 private:
  T x_;
  T y_;
};

using Point2I = Point2<int>;
using Point2F = Point2<float>;

}  // namespace math
}  // namespace zorel
