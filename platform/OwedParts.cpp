/*
 * Collects the areas still to be sent and hands them out with one of two image slots, alternating
 * while both are free.
 */
#include "platform/OwedParts.h"

#include <algorithm>

namespace platform {

void OwedParts::Owe(const ScreenRect* parts, int count) {
  for (int i = 0; i < count; ++i) {
    const ScreenRect& p = parts[i];
    mOwed.Add(Rect3D{std::max(p.x, 0), std::max(p.y, 0), std::min(p.x + p.w, mWidth), std::min(p.y + p.h, mHeight)});
  }
}

void OwedParts::Resized(int width, int height) {
  for (bool& held : mHeld) held = false;
  mWidth = width, mHeight = height;
  mOwed.Clear();
  mOwed.Add(Rect3D{0, 0, width, height});
}

void OwedParts::Returned(int image) {
  if (image >= 0 && image < kImages) mHeld[image] = false;
}

int OwedParts::Take(ChangedParts* parts) {
  if (mOwed.IsEmpty()) return -1;
  const int next = (mLastSent + 1) % kImages;
  // mLastSent starts at 1, so the first Take gives image 0 and the second image 1. If 0 is still
  // held then, 1 is reused once returned.
  const int image = !mHeld[next] ? next : !mHeld[mLastSent] ? mLastSent : -1;
  if (image < 0) return -1;
  mHeld[image] = true;
  mLastSent = image;
  *parts = mOwed;
  mOwed.Clear();
  return image;
}

}  // namespace platform
