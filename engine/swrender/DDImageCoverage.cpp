// Coverage fills on the surface (colour laid over spans, each pixel weighted by a coverage byte)
// and the palette form of a surface image.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/swrender/CoverageSpans.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace Nimb {

bool ClipSpans(const Span* spans, int count, const Rect& bounds, std::vector<Span>& out, Rect& box) {
  out.clear();
  if (!spans) return false;
  int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
  const int64_t boundsRight = int64_t(bounds.x) + bounds.width, boundsBottom = int64_t(bounds.y) + bounds.height;
  for (int i = 0; i < count; ++i) {
    const Span& s = spans[i];
    if (s.y < bounds.y || s.y >= boundsBottom) continue;
    const int64_t x0 = std::max<int64_t>(s.x, bounds.x);
    const int64_t x1 = std::min<int64_t>(int64_t(s.x) + s.width, boundsRight);
    if (x1 <= x0) continue;
    Span cut;
    cut.y = s.y;
    cut.x = int32_t(x0);
    cut.width = int32_t(x1 - x0);
    out.push_back(cut);
    left = std::min(left, x0);
    right = std::max(right, x1 - 1);
    top = std::min<int64_t>(top, s.y);
    bottom = std::max<int64_t>(bottom, s.y);
  }
  if (out.empty()) return false;
  box = Rect(int(left), int(top), int(right - left + 1), int(bottom - top + 1));
  return true;
}

void DDImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                        const uint8_t* coverage, int coverX, int coverY, int coverPitch,
                                        int coverHeight) {
  if (count <= 0 || !spans || !coverage) return;
  if (Check3D()) {
    CoverageThroughImage(spans, count, color, drawMode, coverage, coverX, coverY, coverPitch, coverHeight);
    return;
  }
  CommitBits();
  if (mLockForbidden && mSurface) return;
  if (NeedsMemoryRoute()) {
    MemoryImage::FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverX, coverY, coverPitch,
                                           coverHeight);
    return;
  }
  // Spans reaching outside the image are cut to it: nothing outside its pixels is written.
  std::vector<Span> cut;
  Rect box;
  if (!ClipSpans(spans, count, Rect(0, 0, mWidth, mHeight), cut, box)) return;
  if (!LockSurface()) return;
  const sw::SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  const bool drawable = v.pixels && table.Draws() && mSurface && box.x + box.width <= mSurface->Width() &&
                        box.y + box.height <= mSurface->Height();
  if (drawable) {
    sw::CoverageJob job;
    job.spans = cut.data(), job.count = cut.size();
    job.coverage = coverage, job.coverX = coverX, job.coverY = coverY, job.coverPitch = coverPitch;
    table.coverage(v, job, sw::Clamped(color));
  }
  UnlockSurface();
  if (drawable) DropMemoryCopies();
}

void DDImage::CoverageThroughImage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverX, int coverY, int coverPitch,
                                   int coverHeight) {
  // The spans are cut to the screen (no larger picture can be needed) and moved onto the
  // temporary image in a copy: the caller's spans stay as they were.
  std::vector<Span> moved;
  Rect box;
  if (!ClipSpans(spans, count, Rect(0, 0, mWidth, mHeight), moved, box)) return;
  for (Span& s : moved) {
    s.x -= box.x;
    s.y -= box.y;
  }
  MemoryImage picture(mApp);
  picture.Create(box.width, box.height);
  picture.FillScanLinesWithCoverage(moved.data(), int(moved.size()), color, drawMode, coverage, coverX - box.x,
                                    coverY - box.y, coverPitch, coverHeight);
  Blt(&picture, box.x, box.y, Rect(0, 0, box.width, box.height), Color(255, 255, 255, 255), drawMode);
}

bool DDImage::Palletize() {
  // A surface made elsewhere (the screen's) cannot be remade from a palette: it keeps its pixels.
  if (mSurfaceAdopted) return false;
  if (!MemoryImage::Palletize()) return false;
  DeleteDDSurface();
  return true;
}

}  // namespace Nimb
