/*
 * Stores the four edges rather than a size, and tests points against them. The edges are kept as
 * given, neither sorted nor checked.
 */
#pragma once
// An integer rectangle in corner form: right and bottom lie just outside it.
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace math {

template <typename T>
class Rectangle2 {
 public:
  Rectangle2() : left_(), top_(), right_(), bottom_() {}
  Rectangle2(T left, T top, T right, T bottom) : left_(left), top_(top), right_(right), bottom_(bottom) {}
  // Position (10, 20) with size 5 by 4 gives right 15 and bottom 24, so x runs from 10 to 14.
  Rectangle2(const Point2<T>& position, const Dimensions2<T>& size)
      : left_(position.x()), top_(position.y()), right_(position.x() + size.width()), bottom_(position.y() + size.height()) {}

  T left() const { return left_; }
  T top() const { return top_; }
  T right() const { return right_; }
  T bottom() const { return bottom_; }

  // Rectangles sharing an edge never both claim a point on it, and an empty or inverted one
  // contains nothing.
  bool contains(const Point2<T>& p) const { return left_ <= p.x() && p.x() < right_ && top_ <= p.y() && p.y() < bottom_; }

 private:
  T left_, top_, right_, bottom_;
};

using Rectangle2I = Rectangle2<int>;

}  // namespace math
}  // namespace zorel
