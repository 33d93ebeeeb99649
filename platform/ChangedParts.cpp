/*
 * Merges drawn rectangles into a few separate boxes and maps them from picture to window
 * coordinates. Add pulls stored parts out of the list into the new box until none is near it, then
 * stores the box. WindowPartOf cuts a part to the picture and flips its rows, and BoxAround can
 * join such results into one.
 */
#include "platform/ChangedParts.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

bool Empty(const Rect3D& r) { return r.right <= r.left || r.bottom <= r.top; }

Rect3D Joined(const Rect3D& a, const Rect3D& b) {
  return Rect3D{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

int64_t Area(const Rect3D& r) { return int64_t(r.right - r.left) * (r.bottom - r.top); }

// The empty space between two spans; negative where they overlap.
int64_t Gap(int64_t start1, int64_t end1, int64_t start2, int64_t end2) {
  // Spans 0 to 10 and 15 to 20 give 15 - 10 = 5; touching spans give 0.
  return std::max(start1, start2) - std::min(end1, end2);
}

bool Near(const Rect3D& a, const Rect3D& b) {
  return Gap(a.left, a.right, b.left, b.right) <= ChangedParts::kNearGap &&
         Gap(a.top, a.bottom, b.top, b.bottom) <= ChangedParts::kNearGap;
}

}  // namespace

void ChangedParts::Add(const Rect3D& box) {
  if (Empty(box)) return;
  Rect3D grown = box;
  // Each round that joins takes one part out of the list, so the loop must end.
  for (;;) {
    int join = -1;
    for (int i = 0; i < mCount && join < 0; ++i)
      if (Near(grown, mParts[size_t(i)])) join = i;
    if (join < 0 && mCount < kMaxParts) break;
    if (join < 0) {
      // No room: the part whose box grows least takes the rectangle in.
      int64_t least = INT64_MAX;
      for (int i = 0; i < mCount; ++i) {
        const int64_t growth = Area(Joined(grown, mParts[size_t(i)])) - Area(mParts[size_t(i)]);
        if (growth < least) least = growth, join = i;
      }
    }
    // The grown box may now reach parts it missed: it is placed only once none is left near.
    grown = Joined(grown, mParts[size_t(join)]);
    // The last part fills the gap, so part order is not kept.
    mParts[size_t(join)] = mParts[size_t(--mCount)];
  }
  mParts[size_t(mCount++)] = grown;
}

ScreenRect WindowPartOf(const ScreenRect& fit, const Rect3D& part) {
  const int left = std::max(part.left, 0), top = std::max(part.top, 0);
  const int right = std::min(part.right, fit.w), bottom = std::min(part.bottom, fit.h);
  if (right <= left || bottom <= top) return ScreenRect{fit.x, fit.y, 0, 0};
  // The y counts from below: with fit.y 0, fit.h 100 and rows 10 to 30, y is 100 - 30 = 70 and h
  // is 20.
  return ScreenRect{fit.x + left, fit.y + fit.h - bottom, right - left, bottom - top};
}

ScreenRect BoxAround(const ScreenRect* parts, int count) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < count; ++i) {
    const ScreenRect& p = parts[i];
    if (p.w <= 0 || p.h <= 0) continue;
    // No width yet means no part with pixels has come: the starting zeros must not enter the
    // minimum.
    const bool first = right <= left;
    left = first ? p.x : std::min(left, p.x), top = first ? p.y : std::min(top, p.y);
    right = first ? p.x + p.w : std::max(right, p.x + p.w), bottom = first ? p.y + p.h : std::max(bottom, p.y + p.h);
  }
  return ScreenRect{left, top, right - left, bottom - top};
}

}  // namespace platform
