// Fills and lines: routing, and the workers that write them into the locked surface.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/PixelOps.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

namespace {

using sw::SurfaceView;

int Trunc(double v) { return int(v); }

uint32_t LoadPx(const SurfaceView& v, int x, int y) {
  const uint8_t* p = v.Row(y) + int64_t(x) * (v.bitCount / 8);
  return v.bitCount == 16 ? sw::Load16(p) : sw::Load32(p);
}

void StorePx(const SurfaceView& v, int x, int y, uint32_t value) {
  uint8_t* p = v.Row(y) + int64_t(x) * (v.bitCount / 8);
  if (v.bitCount == 16) sw::Store16(p, value);
  else sw::Store32(p, value);
}

bool Drawable(const SurfaceView& v) { return (v.bitCount == 16 || v.bitCount == 32) && v.pixels; }

bool IsOrdered888(const SurfaceView& v) {
  return v.bitCount == 32 && v.ch[0].mask == 0xFF0000 && v.ch[1].mask == 0xFF00 && v.ch[2].mask == 0xFF;
}

// One row of 0xFF0000 / 0xFF00 / 0xFF pixels under a translucent colour: each channel becomes
// value + channel x inverse / 256 and the unused top byte 0, exactly as the general loop works
// it out for this layout (the sum never passes 255); a loop the compiler vectorises.
GV_VECTOR_CLONES
void BlendFillRow888(uint32_t* __restrict row, int count, uint32_t value, uint32_t inverse) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = row[i];
    row[i] = value + ((((p & 0xFF00FF) * inverse) >> 8) & 0xFF00FF) + ((((p & 0xFF00) * inverse) >> 8) & 0xFF00);
  }
}

// One row of 32-bit pixels set to value: a loop the compiler vectorises.
GV_VECTOR_CLONES
void FillRow32(uint32_t* __restrict row, int count, uint32_t value) {
  for (int i = 0; i < count; ++i) row[i] = value;
}

// The additive increments c x a / 255 cut to each channel's width, and the pixel they make.
struct AddPlot {
  int k[3];
  AddPlot(const SurfaceView& v, const Color& c) {
    const int ch[3] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) k[i] = (ch[i] * c.alpha / 255) >> (8 - v.ch[i].bits);
  }
  uint32_t operator()(const SurfaceView& v, uint32_t p) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
      out |= uint32_t(v.ch[i].table[k[i] + int((p & v.ch[i].mask) >> v.ch[i].shift)]) << v.ch[i].shift;
    return out;
  }
};

// The plain line's pixel: written whole when opaque, else blended with the colour's alpha.
struct LinePlot {
  bool opaque;
  uint32_t value = 0;  // the written pixel, or the source part of a blend
  uint32_t a;
  uint32_t m[3];
  LinePlot(const SurfaceView& v, const Color& c) : opaque(c.alpha == 255), a(uint32_t(c.alpha)) {
    const uint32_t ch[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
    for (int i = 0; i < 3; ++i) {
      m[i] = v.ch[i].mask;
      if (opaque) value |= ((ch[i] * m[i] + (m[i] >> 1)) >> 8) & m[i];
      else value += (((((ch[i] * a + 128) >> 8) * m[i]) + (m[i] >> 1)) >> 8) & m[i];
    }
  }
  uint32_t operator()(uint32_t p) const {
    if (opaque) return value;
    uint32_t out = value;
    for (uint32_t mask : m) out += (((p & mask) * (256 - a) + (mask >> 1)) >> 8) & mask;
    return out;
  }
};

// The stepping of the plain lines from fractional end points; plot(x, y) for every pixel.
template <class Plot>
void WalkLine(double x1, double y1, double x2, double y2, bool fractionalStart, Plot plot) {
  const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
  const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
  double dx = x2 - x1, dy = y2 - y1;
  if (std::fabs(dx) > std::fabs(dy)) {
    if (dx < 0) {
      std::swap(x1, x2), std::swap(y1, y2);
      dx = -dx, dy = -dy;
    }
    int step = 1;
    if (dy < 0) dy = -dy, step = -1;
    plot(Trunc(x1), Trunc(y1));
    int y = Trunc(y1), x = Trunc(x1) + 1;
    const int straight = Trunc(2 * dy), diagonal = Trunc(2 * (dy - dx));
    int error = Trunc(2 * dy - dx);
    if (fractionalStart) error = Trunc(straight * (y1 - Trunc(y1)) + error);
    while (double(x) <= x2) {
      if (error > 0) {
        error += diagonal;
        y += step;
        if (x < minX || y < minY || x > maxX || y > maxY) break;
      } else {
        error += straight;
      }
      plot(x, y);
      ++x;
    }
  } else {
    if (dy < 0) {
      std::swap(x1, x2), std::swap(y1, y2);
      dx = -dx, dy = -dy;
    }
    int step = 1;
    if (dx < 0) dx = -dx, step = -1;
    plot(Trunc(x1), Trunc(y1));
    int x = Trunc(x1), y = Trunc(y1) + 1;
    const int straight = Trunc(2 * dx), diagonal = Trunc(2 * (dx - dy));
    int error = Trunc(2 * dx - dy);
    if (fractionalStart) error = Trunc(straight * (x1 - Trunc(x1)) + error);
    while (double(y) <= y2) {
      if (error > 0) {
        error += diagonal;
        x += step;
        if (x < minX || y < minY || x > maxX || y > maxY) break;
      } else {
        error += straight;
      }
      plot(x, y);
      ++y;
    }
  }
}

}  // namespace

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface()) d3d->FillRect(rect, color, drawMode, GetDrawGraphics());
    return;
  }
  CommitBits();
  if (NeedsMemoryRoute()) {
    MemoryImage::FillRect(rect, color, drawMode);
    return;
  }
  bool drawn = false;
  if (drawMode == 0) drawn = FillRectNormal(rect, color);
  else if (drawMode == 1) drawn = FillRectAdditive(rect, color);
  if (drawn) DropMemoryCopies();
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
  CommitBits();
  bool drawn = false;
  if (drawMode == 0) drawn = DrawLineNormal(x1, y1, x2, y2, color);
  else if (drawMode == 1) drawn = DrawLineAdditive(x1, y1, x2, y2, color);
  if (drawn) DropMemoryCopies();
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
  if (y1 == y2 || x1 == x2) {
    DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  CommitBits();
  if (drawMode == 0 && DrawLineAANormal(x1, y1, x2, y2, color)) DropMemoryCopies();
}

bool DDImage::FillRectNormal(const Rect& theRect, const Color& theColor) {
  if (mLockForbidden) return false;
  // The caller clips; a rectangle reaching outside is cut here all the same.
  const Rect rect = theRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (!LockSurface()) return false;
  const SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const bool drawable = Drawable(v);
  if (drawable && rect.width > 0 && rect.height > 0) {
    const Color c = sw::Clamped(theColor);
    const uint32_t ch[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
    const uint32_t a = uint32_t(c.alpha);
    const bool is16 = v.bitCount == 16;
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t m = v.ch[i].mask;
      if (a == 255) value |= ((ch[i] * m + (is16 ? m : 0)) >> 8) & m;
      else value += ((((ch[i] * a + (is16 ? 128 : 127)) >> 8) * m + m) >> 8) & m;
    }
    const bool ordered = IsOrdered888(v);
    for (int y = rect.y; y < rect.y + rect.height && ordered; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(v.Row(y)) + rect.x;
      if (a == 255) FillRow32(row, rect.width, value);
      else BlendFillRow888(row, rect.width, value, 256 - a);
    }
    for (int y = rect.y; y < rect.y + rect.height && !ordered; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        if (a == 255) {
          StorePx(v, x, y, value);
          continue;
        }
        const uint32_t p = LoadPx(v, x, y);
        uint32_t out = value;
        for (int i = 0; i < 3; ++i) {
          const uint32_t m = v.ch[i].mask;
          out += (((p & m) * (256 - a) + (is16 ? m : 0)) >> 8) & m;
        }
        StorePx(v, x, y, out);
      }
    }
  }
  UnlockSurface();
  return drawable;
}

bool DDImage::FillRectAdditive(const Rect& theRect, const Color& theColor) {
  if (mLockForbidden) return false;
  const Rect rect = theRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (!LockSurface()) return false;
  const SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const bool drawable = Drawable(v) && v.ch[0].table;
  if (drawable) {
    const AddPlot add(v, sw::Clamped(theColor));
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) StorePx(v, x, y, add(v, LoadPx(v, x, y)));
  }
  UnlockSurface();
  return drawable;
}

bool DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color) {
  if (mLockForbidden || !LockSurface()) return false;
  const SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const bool drawable = Drawable(v);
  if (drawable) {
    const LinePlot plot(v, sw::Clamped(color));
    const int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, true, [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < w && y < h) StorePx(v, x, y, plot(LoadPx(v, x, y)));
    });
  }
  UnlockSurface();
  return drawable;
}

bool DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
  if (mLockForbidden || !LockSurface()) return false;
  const SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const bool drawable = Drawable(v) && v.ch[0].table;
  if (drawable) {
    const AddPlot add(v, sw::Clamped(color));
    const int w = mWidth, h = mHeight;
    WalkLine(x1, y1, x2, y2, v.bitCount == 16, [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < w && y < h) StorePx(v, x, y, add(v, LoadPx(v, x, y)));
    });
  }
  UnlockSurface();
  return drawable;
}

bool DDImage::DrawLineAANormal(double sx, double sy, double ex, double ey, const Color& theColor) {
  // Like the other workers it keeps off a surface that must not be locked.
  if (mLockForbidden || !LockSurface()) return false;
  const SurfaceView v = sw::MakeView(mLockedDescription, mDisplayInterface);
  const bool drawable = Drawable(v);
  if (drawable) {
    const Color c = sw::Clamped(theColor);
    const uint32_t ch[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
    uint32_t P = 0;
    for (int i = 0; i < 3; ++i) P |= ((ch[i] * v.ch[i].mask) >> 8) & v.ch[i].mask;
    const uint32_t K = v.Is565() ? sw::kPacked565 : (v.Is555() ? sw::kPacked555 : 0);
    const uint32_t S = K ? sw::Pack(P, K) : 0;
    const uint32_t alpha = uint32_t(c.alpha);
    const int w = mWidth, h = mHeight;
    auto blend = [&](int x, int y, uint32_t weight) {
      if (x < 0 || y < 0 || x >= w || y >= h) return;
      if (alpha < 255) weight = (weight * (alpha + 1)) >> 8;
      const uint32_t p = LoadPx(v, x, y);
      uint32_t out = 0;
      if (v.bitCount == 32) {
        out = ((((P & 0xFF00FF) * weight + (p & 0xFF00FF) * (256 - weight)) >> 8) & 0xFF00FF) |
              ((((P & 0xFF00) * weight + (p & 0xFF00) * (256 - weight)) >> 8) & 0xFF00);
      } else if (K) {
        const uint32_t s = ((S * (weight >> 3)) >> 5) & K;
        const uint32_t d = ((sw::Pack(p, K) * ((256 - weight) >> 3)) >> 5) & K;
        out = sw::Unpack(s) + sw::Unpack(d);
      } else {
        for (int i = 0; i < 3; ++i) {
          const uint32_t m = v.ch[i].mask;
          out |= (((P & m) * weight + (p & m) * (256 - weight)) >> 8) & m;
        }
      }
      StorePx(v, x, y, out);
    };
    int x0 = Trunc(sx), y0 = Trunc(sy), x1 = Trunc(ex), y1 = Trunc(ey);
    if (y0 > y1) {
      std::swap(x0, x1), std::swap(y0, y1);
      std::swap(sx, ex), std::swap(sy, ey);
    }
    int dxi = x1 - x0;
    const int dyi = y1 - y0;
    double dxd = ex - sx;
    const double dyd = ey - sy;
    int xdir = 1;
    if (dxi < 0) dxi = -dxi, dxd = -dxd, xdir = -1;
    // Signed: a step against the walk (a minor axis that falls within its first row or column)
    // stops at the row instead of wrapping round to the next one.
    int64_t acc = int64_t(std::fabs(sx - x0) * std::fabs(sy - y0) * 65536.0);
    auto frac = [&] { return uint32_t((acc >> 8) & 0xFF); };
    blend(x0, y0, 255 - frac());
    if (dxi < dyi) {
      const int64_t step = int64_t(dxd / dyd * 65536.0);
      for (int i = 0; i < dyi - 1; ++i) {
        acc = std::max<int64_t>(acc + step, 0);
        if (acc >= 0x10000) acc &= 0xFFFF, x0 += xdir;
        ++y0;
        blend(x0, y0, 255 - frac());
        blend(x0 + xdir, y0, frac());
      }
    } else {
      const int64_t step = int64_t(dyd / dxd * 65536.0);
      for (int i = 0; i < dxi - 1; ++i) {
        acc = std::max<int64_t>(acc + step, 0);
        if (acc >= 0x10000) acc &= 0xFFFF, ++y0;
        x0 += xdir;
        blend(x0, y0, 255 - frac());
        blend(x0, y0 + 1, frac());
      }
    }
    blend(x1, y1, 255 - frac());
  }
  UnlockSurface();
  return drawable;
}

}  // namespace Nimb
