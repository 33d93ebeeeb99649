#pragma once
// The parts a frame's draws into the back buffer are cut to, kept on this side of the device so
// that a draw lying wholly outside every part is passed over instead of sent: the device would
// only drop its pixels.
#include <cmath>
#include <memory>

#include "engine/gfx/Rect.h"
#include "platform/Device3D.h"

namespace Nimb {

// The box around a draw's vertices, in device coordinates (a pixel's centre at whole numbers).
struct VertexBox {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  // Pixels a line (or an edge drawn as one) reaches lie up to a pixel past its vertices.
  float margin = 0;
  void Add(float x, float y) {
    left = std::fmin(left, x), right = std::fmax(right, x);
    top = std::fmin(top, y), bottom = std::fmax(bottom, y);
  }  // A rectangle of pixels at (x, y) drawn as a quad: its corners lie half a pixel out.
  static VertexBox OfPixels(float x, float y, float width, float height) {
    VertexBox box;
    box.Add(x - 0.5f, y - 0.5f);
    box.Add(x - 0.5f + width, y - 0.5f + height);
    return box;
  }
};

class DrawCut {
 public:
  // Cut to the parts (already within the target) of the target; no target lifts the cut.
  // With a target and no parts everything is cut away.
  void Set(const Rect* parts, int count, const std::shared_ptr<platform::Surface3D>& target);
  // Whether a draw of the box into the target lies wholly outside every part: only pixels whose
  // centres lie within the box can be drawn. A box that is not finite (a NaN vertex) is sent.
  bool CutsAway(const VertexBox& box, const std::shared_ptr<platform::Surface3D>& target) const;
  bool IsActive() const { return mActive; }

 private:
  bool mActive = false;
  std::weak_ptr<platform::Surface3D> mTarget;  // the back buffer: a draw into another is not cut
  Rect mParts[platform::kMaxScissorParts3D];
  int mCount = 0;
};

// The cut as a draw of several quads (a picture over several texture pieces) meets it: each
// quad wholly outside every part is passed over. Made empty, it passes over nothing.
class CutTest {
 public:
  CutTest() = default;
  CutTest(const DrawCut* cut, std::shared_ptr<platform::Surface3D> target) : mCut(cut), mTarget(std::move(target)) {}
  bool CutsAway(const VertexBox& box) const { return mCut && mCut->CutsAway(box, mTarget); }

 private:
  const DrawCut* mCut = nullptr;
  std::shared_ptr<platform::Surface3D> mTarget;
};

}  // namespace Nimb
