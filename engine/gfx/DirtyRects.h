#pragma once
// The changed parts of a picture as a few rectangles: what a frame draws again and sends to the
// window. Two small things changing at opposite corners cost their own rectangles, not the box
// around both.
#include <array>
#include <cstddef>

#include "engine/gfx/Rect.h"

namespace Nimb {

class DirtyRects {
 public:
  // Past this many parts the rectangles become one box around them all: each part costs a pass
  // over the widgets and a copy call, so many small parts cost more than their box.
  static constexpr int kMaxParts = 8;
  // Rectangles this much apart or closer become one box: the pixels the box adds cost less than
  // another part.
  static constexpr int kNearGap = 8;

  // Adds a rectangle (an empty one adds nothing). The parts never overlap: a rectangle that
  // overlaps or lies near a part takes it in, as one box, until no part is left to take in.
  void Add(const Rect& rect);
  void Add(const DirtyRects& other);
  void Clear() { mCount = 0; }

  bool IsEmpty() const { return mCount == 0; }
  int Count() const { return mCount; }
  const Rect* begin() const { return mParts.data(); }
  const Rect* end() const { return mParts.data() + mCount; }
  const Rect& operator[](int i) const { return mParts[std::size_t(i)]; }
  // The box around every part; empty when there is none.
  Rect Bounds() const;
  // The same parts moved by (dx, dy).
  DirtyRects Moved(int dx, int dy) const;

 private:
  std::array<Rect, kMaxParts> mParts{};
  int mCount = 0;
};

}  // namespace Nimb
