#pragma once
// The parts of a back buffer drawn since the window was last shown it, as a few rectangles:
// what the next frame copies into the window's buffer. Two sprites changing at opposite
// corners copy their own rectangles, not the box around both: a software rasterizer runs its
// copy program over every pixel it is handed.
#include <array>

#include "platform/Device3D.h"
#include "platform/Window.h"

namespace platform {

class ChangedParts {
 public:
  // Each part costs a copy call of its own: past this many, a new rectangle joins the part
  // that grows least by taking it in.
  static constexpr int kMaxParts = 4;
  // Rectangles this many pixels apart or closer join: the pixels between cost less than a call.
  static constexpr int kNearGap = 8;

  // Adds a rectangle (left, top, right, bottom; an empty one adds nothing). Parts never
  // overlap or lie near each other: a rectangle takes in every part it reaches, as one box.
  void Add(const Rect3D& box);
  void Clear() { mCount = 0; }
  bool IsEmpty() const { return mCount == 0; }
  int Count() const { return mCount; }
  const Rect3D* begin() const { return mParts.data(); }
  const Rect3D* end() const { return mParts.data() + mCount; }

 private:
  std::array<Rect3D, kMaxParts> mParts{};
  int mCount = 0;
};

// Where a part of a picture (rows top down) lands in a window whose rows count upwards, the
// picture shown unscaled at `fit`; the part is cut to the picture first (empty when outside).
ScreenRect WindowPartOf(const ScreenRect& fit, const Rect3D& part);

// The box around the parts that hold pixels; of zero size when none does.
ScreenRect BoxAround(const ScreenRect* parts, int count);

}  // namespace platform
