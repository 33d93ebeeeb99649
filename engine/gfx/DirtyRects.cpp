#include "engine/gfx/DirtyRects.h"

#include <algorithm>
#include <cstdint>

namespace Nimb {

namespace {

// The empty space between the two along one axis; negative where they overlap on it.
int64_t Gap(int64_t start1, int64_t size1, int64_t start2, int64_t size2) {
  return std::max(start1, start2) - std::min(start1 + size1, start2 + size2);
}

bool OverlapsOrNear(const Rect& a, const Rect& b) {
  return Gap(a.x, a.width, b.x, b.width) <= DirtyRects::kNearGap &&
         Gap(a.y, a.height, b.y, b.height) <= DirtyRects::kNearGap;
}

}  // namespace

void DirtyRects::Add(const Rect& rect) {
  if (rect.IsEmpty()) return;
  Rect box = rect;
  // A grown box may reach parts it missed before: look again from the start.
  for (int i = 0; i < mCount;) {
    if (OverlapsOrNear(box, mParts[size_t(i)])) {
      box = box.Union(mParts[size_t(i)]);
      mParts[size_t(i)] = mParts[size_t(--mCount)];
      i = 0;
    } else {
      ++i;
    }
  }
  if (mCount == kMaxParts) {
    box = box.Union(Bounds());
    mCount = 0;
  }
  mParts[size_t(mCount++)] = box;
}

void DirtyRects::Add(const DirtyRects& other) {
  for (const Rect& part : other) Add(part);
}

Rect DirtyRects::Bounds() const {
  Rect box;
  for (const Rect& part : *this) box = box.Union(part);
  return box;
}

DirtyRects DirtyRects::Moved(int dx, int dy) const {
  DirtyRects moved = *this;
  for (int i = 0; i < mCount; ++i) {
    moved.mParts[size_t(i)].x += dx;
    moved.mParts[size_t(i)].y += dy;
  }
  return moved;
}

}  // namespace Nimb
