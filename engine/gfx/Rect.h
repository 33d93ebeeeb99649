#pragma once
// Integer and double rectangles and the integer point. Every clip in the graphics core is one of
// the two intersections below; a zero-sized result keeps its position (edges that only touch).
#include <cstdint>

namespace Nimb {

class Rect {
 public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  constexpr Rect() = default;
  constexpr Rect(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}

  // The overlap, or (0, 0, 0, 0) when right - left or bottom - top is negative.
  Rect Intersection(const Rect& other) const;
  // Whether the two overlap: rectangles that only touch do not, an empty one never does.
  bool Intersects(const Rect& other) const;
  // The smallest rectangle holding both; an empty one (no width or no height) adds nothing.
  Rect Union(const Rect& other) const;
  bool IsEmpty() const { return width <= 0 || height <= 0; }

  constexpr bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

class FRect {
 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr FRect() = default;
  constexpr FRect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
  constexpr explicit FRect(const Rect& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}

  FRect Intersection(const FRect& other) const;
};

class Point {
 public:
  int32_t x = 0;
  int32_t y = 0;

  constexpr Point() = default;
  constexpr Point(int x_, int y_) : x(x_), y(y_) {}
};

}  // namespace Nimb
