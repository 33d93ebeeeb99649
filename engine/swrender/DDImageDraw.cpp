// Fills and lines: routing, and the surface side that runs the layout's worker from the
// display's blitter table on the locked surface.
#include <algorithm>

#include "engine/gfx/D3DInterface.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace Nimb {

namespace {

// Drops the fraction toward zero, so 2.9 becomes 2 and -0.5 becomes 0, not -1.
int Trunc(double v) { return int(v); }

}  // namespace

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (Check3D()) {
    // In 3-D mode a null interface means nothing is drawn; there is no fall back to the software
    // path.
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface()) d3d->FillRect(rect, color, drawMode, GetDrawGraphics());
    return;
  }
  CommitBits();
  if (NeedsMemoryRoute()) {
    MemoryImage::FillRect(rect, color, drawMode);
    return;
  }
  // The mode test comes first because FillOnSurface uses the mode as an index into the fill
  // workers. Memory copies are dropped only when the surface route reports that it could draw.
  if ((drawMode == 0 || drawMode == 1) && FillOnSurface(rect, color, drawMode)) DropMemoryCopies();
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetDrawGraphics());
    return;
  }
  if (NeedsMemoryRoute()) {
    MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (y1 == y2) {
    // Both end columns are covered whichever end comes first: x from 5.2 to 2.7 gives left 2 and
    // width 5 - 2 + 1 = 4, columns 2 to 5. The height comes to 1.
    FillRect(Rect(Trunc(std::min(x1, x2)), Trunc(y1), Trunc(std::max(x1, x2)) - Trunc(std::min(x1, x2)) + 1,
                  Trunc(y2 - y1 + 1)),
             color, drawMode);
    return;
  }
  if (x1 == x2) {
    FillRect(Rect(Trunc(x1), Trunc(std::min(y1, y2)), Trunc(x2 - x1 + 1),
                  Trunc(std::max(y1, y2)) - Trunc(std::min(y1, y2)) + 1),
             color, drawMode);
    return;
  }
  // Needed only for sloped lines, since FillRect commits for itself in the two cases above.
  CommitBits();
  if ((drawMode == 0 || drawMode == 1) && LineOnSurface(x1, y1, x2, y2, color, drawMode)) DropMemoryCopies();
}

void DDImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetDrawGraphics());
    return;
  }
  if (NeedsMemoryRoute()) {
    MemoryImage::DrawLineAA(x1, y1, x2, y2, color, drawMode);
    return;
  }
  // Axis-aligned lines have no slope to smooth and go through DrawLine, which turns them into
  // fills and also accepts mode 1.
  if (y1 == y2 || x1 == x2) {
    DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  CommitBits();
  // Kind 2 picks the third line worker, beside 0 and 1 that DrawLine passes as draw modes. Other
  // draw modes leave the surface untouched here.
  if (drawMode == 0 && LineOnSurface(x1, y1, x2, y2, color, 2)) DropMemoryCopies();
}

bool DDImage::FillOnSurface(const Rect& theRect, const Color& color, int mode) {
  if (mLockForbidden) return false;
  // The caller clips; a rectangle reaching outside is cut here all the same.
  const Rect rect = theRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (!LockSurface()) return false;
  const sw::SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  // Additive workers saturate through the display's tables.
  const bool drawable = table.Draws() && v.pixels && (mode == 0 || v.ch[0].table);
  // An empty intersection skips the worker but still returns true when the surface was drawable.
  if (drawable && rect.width > 0 && rect.height > 0) table.fill[mode](v, rect, sw::Clamped(color));
  UnlockSurface();
  return drawable;
}

bool DDImage::LineOnSurface(double x1, double y1, double x2, double y2, const Color& color, int kind) {
  if (mLockForbidden || !LockSurface()) return false;
  const sw::SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  // Only kind 1 needs the saturation table; kinds 0 and 2 run without it.
  const bool drawable = table.Draws() && v.pixels && (kind != 1 || v.ch[0].table);
  if (drawable) {
    sw::LineJob job;
    job.x1 = x1, job.y1 = y1, job.x2 = x2, job.y2 = y2;
    // The end points go to the worker uncut, with the image size beside them, unlike the rectangle
    // in FillOnSurface.
    job.width = mWidth, job.height = mHeight;
    table.line[kind](v, job, sw::Clamped(color));
  }
  UnlockSurface();
  return drawable;
}

}  // namespace Nimb
