// Passing over draws that lie wholly outside the parts the device is cut to.
#include "engine/gfx/DrawCut.h"

#include <algorithm>

namespace Nimb {

void DrawCut::Set(const Rect* parts, int count, const std::shared_ptr<platform::Surface3D>& target) {
  mActive = target != nullptr;
  mTarget = target;
  mCount = 0;
  for (int i = 0; mActive && parts && i < count && mCount < int(platform::kMaxScissorParts3D); ++i)
    if (!parts[i].IsEmpty()) mParts[mCount++] = parts[i];
}

bool DrawCut::CutsAway(const VertexBox& box, const std::shared_ptr<platform::Surface3D>& target) const {
  if (!mActive || !target || mTarget.owner_before(target) || target.owner_before(mTarget)) return false;
  const float left = std::ceil(box.left - box.margin), top = std::ceil(box.top - box.margin);
  const float right = std::floor(box.right + box.margin), bottom = std::floor(box.bottom + box.margin);
  // Far outside what a pixel position holds (or not a number): sent, as the device clips it.
  constexpr float kFar = 1 << 29;
  if (!(left >= -kFar && top >= -kFar && right <= kFar && bottom <= kFar)) return false;
  if (right < left || bottom < top) return true;  // no pixel centre within: nothing is drawn
  const Rect pixels(int(left), int(top), int(right - left) + 1, int(bottom - top) + 1);
  return std::none_of(mParts, mParts + mCount, [&](const Rect& part) { return part.Intersects(pixels); });
}

}  // namespace Nimb
