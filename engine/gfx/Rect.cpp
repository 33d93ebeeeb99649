/*
 * Works on edges, where right is x + width and lies just outside the rectangle.
 */
#include "engine/gfx/Rect.h"

#include <algorithm>

namespace Nimb {

Rect Rect::Intersection(const Rect& o) const {
  // Edges are summed in 64 bits so that extreme rectangles cannot overflow.
  const int64_t left = std::max<int64_t>(x, o.x);
  const int64_t right = std::min<int64_t>(int64_t(x) + width, int64_t(o.x) + o.width);
  const int64_t top = std::max<int64_t>(y, o.y);
  const int64_t bottom = std::min<int64_t>(int64_t(y) + height, int64_t(o.y) + o.height);
  // Only a negative difference is refused: x 0 width 10 against x 10 width 5 gives left and right
  // 10, so width 0 at x 10.
  if (right - left < 0 || bottom - top < 0) return Rect();
  return Rect(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
}

Rect Rect::Union(const Rect& o) const {
  // Empty rectangles are sorted out first, as their position would otherwise stretch the result.
  if (o.IsEmpty()) return IsEmpty() ? Rect() : *this;
  if (IsEmpty()) return o;
  const int32_t left = std::min(x, o.x), top = std::min(y, o.y);
  const int64_t right = std::max<int64_t>(int64_t(x) + width, int64_t(o.x) + o.width);
  const int64_t bottom = std::max<int64_t>(int64_t(y) + height, int64_t(o.y) + o.height);
  return Rect(left, top, int32_t(right - left), int32_t(bottom - top));
}

bool Rect::Intersects(const Rect& o) const {
  // The edge tests alone would accept an empty rectangle inside another: x 5 width 0 against x 0
  // width 10 passes both 5 < 10 and 0 < 5.
  if (width <= 0 || height <= 0 || o.width <= 0 || o.height <= 0) return false;
  return int64_t(x) < int64_t(o.x) + o.width && int64_t(y) < int64_t(o.y) + o.height &&
         int64_t(o.x) < int64_t(x) + width && int64_t(o.y) < int64_t(y) + height;
}

FRect FRect::Intersection(const FRect& o) const {
  const double left = std::max(x, o.x);
  const double right = std::min(x + width, o.x + o.width);
  const double top = std::max(y, o.y);
  const double bottom = std::min(y + height, o.y + o.height);
  if (right - left < 0 || bottom - top < 0) return FRect();
  return FRect(left, top, right - left, bottom - top);
}

}  // namespace Nimb
