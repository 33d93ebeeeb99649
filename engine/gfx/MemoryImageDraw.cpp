// Software drawing of the memory image other than blits: fills, coverage spans and lines.
// The drawing context has clipped everything to its clip rectangle already; the extra clip to
// the picture here only keeps a stale or hand-made clip from writing outside the pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"

namespace Nimb {

using pixel::AlphaOver;
using pixel::SatAdd;

namespace {

// Used by DrawLineAANormal for its 16.16 values, whose callers keep only the low 32 bits. NaN
// gives 0, because v == v is false for it.
int64_t TruncToInt64(double v) {
  // Saturating, so that a degenerate slope cannot overflow the conversion.
  if (!(v == v)) return 0;
  // 9.2e18 lies just below 2^63 (about 9.223e18), so whatever passes both tests fits the
  // conversion.
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return int64_t(v);
}

// Whether every pixel of a row is opaque.
GV_VECTOR_CLONES
bool DrawRowOpaque(const uint32_t* __restrict row, int n) {
  // One AND over the row instead of an early exit keeps the loop free of branches. An empty row
  // counts as opaque.
  uint32_t all = 0xFF000000;
  for (int x = 0; x < n; ++x) all &= row[x];
  return all == 0xFF000000;
}

// A row of opaque pixels under a colour of alpha a: N = 255 and k = a x 255 / 255 = a for every
// pixel, so the blend needs no table and the loop is vectorised.
GV_VECTOR_CLONES
void FillOpaqueRow(uint32_t* __restrict row, int n, uint32_t packed, uint32_t a) {
  // The weights a and j add up to 256, so a channel's sum is at most 255 x 256 = 65280. It stays
  // within 16 bits, and blue cannot carry into red in the shared word.
  const uint32_t j = 256 - a;
  for (int x = 0; x < n; ++x) {
    const uint32_t d = row[x];
    row[x] = 0xFF000000u | ((((packed & 0xFF00FF) * a + (d & 0xFF00FF) * j) >> 8) & 0xFF00FF) |
             ((((packed & 0xFF00) * a + (d & 0xFF00) * j) >> 8) & 0xFF00);
  }
}

}  // namespace

// Replaces the pixels at alpha 255 and blends below that. The draw mode is ignored, so an additive
// fill comes out the same as a normal one.
void MemoryImage::FillRect(const Rect& rect, const Color& color, int /*drawMode*/) {
  uint32_t* bits = GetBits();
  const Rect r = ClipToImage(rect);
  const uint32_t packed = uint32_t(color.ToInt());
  const int a = color.alpha;

  if (a == 255) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      uint32_t* row = bits + int64_t(y) * mWidth + r.x;
      std::fill(row, row + r.width, packed);
    }
  } else if (r.width > 0 && r.height > 0) {
    // N and k depend only on the destination alpha: work them out once for each.
    uint32_t nOf[256];
    // n is the resulting alpha and k the colour's share of the result, out of 256. With a = 128, a
    // clear pixel (da = 0) gives n = 128 and k = 255, an opaque one n = 255 and k = 128. Testing n
    // > 0 avoids dividing by zero when da and a are both 0.
    uint32_t kOf[256];
    for (int da = 0; da < 256; ++da) {
      const int64_t n = da + ((255 - da) * int64_t(a)) / 255;
      nOf[da] = uint32_t(n > 0 ? n : 0);
      kOf[da] = uint32_t(n > 0 ? (int64_t(a) * 255) / n : 0);
    }
    for (int y = r.y; y < r.y + r.height; ++y) {
      uint32_t* row = bits + int64_t(y) * mWidth + r.x;
      // Chosen row by row for speed alone: a single pixel that is not opaque sends the whole row
      // through the tables, which give opaque pixels the same result.
      if (a > 0 && DrawRowOpaque(row, r.width)) {
        FillOpaqueRow(row, r.width, packed, uint32_t(a));
        continue;
      }
      for (int x = 0; x < r.width; ++x) {
        const uint32_t d = row[x];
        const uint32_t da = d >> 24;
        const uint32_t n = nOf[da];
        if (n == 0) {  // a fully transparent pixel under a colour of alpha 0
          row[x] = 0;
          continue;
        }
        const uint32_t k = kOf[da], j = 256 - k;
        // The colour is not premultiplied: white at alpha 128 over a clear black pixel gives alpha
        // 128 and channels of (255 x 255) >> 8 = 254.
        row[x] = (n << 24) | ((((packed & 0xFF00FF) * k + (d & 0xFF00FF) * j) >> 8) & 0xFF00FF) |
                 ((((packed & 0xFF00) * k + (d & 0xFF00) * j) >> 8) & 0xFF00);
      }
    }
  }
  BitsChanged();
}

// Zeroes the alpha along with the colour, so the area becomes fully transparent instead of being
// painted black.
void MemoryImage::ClearRect(const Rect& rect) {
  uint32_t* bits = GetBits();
  const Rect r = ClipToImage(rect);
  for (int y = r.y; y < r.y + r.height; ++y) {
    uint32_t* row = bits + int64_t(y) * mWidth + r.x;
    std::fill(row, row + r.width, 0u);
  }
  BitsChanged();
}

// The mask's first byte belongs to picture position (coverX, coverY), and its rows are coverPitch
// bytes apart. Spans are cut to the picture only, so the caller must keep them inside the mask.
void MemoryImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color,
                                            int /*drawMode*/, const uint8_t* coverage, int coverX,
                                            int coverY, int coverPitch, int /*coverHeight*/) {
  uint32_t* bits = GetBits();
  const uint32_t packed = uint32_t(color.ToInt());
  for (int s = 0; s < count; ++s) {
    const Span& span = spans[s];
    if (span.y < 0 || span.y >= mHeight) continue;
    const int x0 = std::max(span.x, 0);
    // Added in 64 bits so that a large x plus width cannot overflow. If x1 ends up at or below x0,
    // nothing is drawn.
    const int x1 = int(std::min<int64_t>(int64_t(span.x) + span.width, mWidth));
    uint32_t* row = bits + int64_t(span.y) * mWidth;
    // Starts from x0, not span.x, so that the mask stays in step after a cut on the left: with
    // span.x and coverX both -3, pixel 0 reads mask column 3.
    const uint8_t* cover = coverage + (int64_t(x0) - coverX) + (int64_t(span.y) - coverY) * coverPitch;
    for (int x = x0; x < x1; ++x, ++cover) {
      // The + 1 makes full coverage keep the whole alpha (256 x 200 >> 8 = 200), while coverage 0
      // still gives 0 for alphas up to 255.
      const int a = int((int64_t(*cover + 1) * color.alpha) >> 8);
      if (a > 0) row[x] = AlphaOver(row[x], packed, a);
    }
  }
  BitsChanged();
}

namespace {

// Bresenham stepping of the plain and additive lines; plot(x, y) writes one pixel.
template <typename Plot>
void StepLine(double sx, double sy, double ex, double ey, Plot plot) {
  // The box keeps the exact, untruncated ends. StepLine knows nothing of the picture's size, so
  // each plot has to test its own bounds.
  const double minX = std::min(sx, ex), maxX = std::max(sx, ex);
  const double minY = std::min(sy, ey), maxY = std::max(sy, ey);
  double dx = ex - sx, dy = ey - sy;
  auto outside = [&](int x, int y) { return x < minX || y < minY || x > maxX || y > maxY; };

  if (std::fabs(dx) > std::fabs(dy)) {
    if (dx < 0) {
      // The walk goes towards larger x whichever end came first, so a line and its reverse plot
      // the same pixels.
      std::swap(sx, ex), std::swap(sy, ey);
      dx = -dx, dy = -dy;
    }
    int yStep = 1;
    if (dy < 0) dy = -dy, yStep = -1;
    plot(int(sx), int(sy));
    int x = int(sx + 1), y = int(sy);
    // From (0, 0) to (4, 2), err starts at 0 with errStraight = 4 and errDiag = -4. Straight and
    // diagonal steps then alternate: (0, 0), (1, 0), (2, 1), (3, 1), (4, 2).
    int err = int(2 * dy - dx);
    const int errDiag = int(2 * (dy - dx)), errStraight = int(2 * dy);
    while (x <= ex) {
      if (err < 1) {
        err += errStraight;
      } else {
        err += errDiag;
        y += yStep;
        // Only a diagonal step can leave the box sideways, and that ends the line instead of
        // skipping one pixel.
        if (outside(x, y)) break;
      }
      plot(x, y);
      ++x;
    }
  } else {
    // The same walk with the axes exchanged. Lines at exactly 45 degrees come here too.
    if (dy < 0) {
      std::swap(sx, ex), std::swap(sy, ey);
      dx = -dx, dy = -dy;
    }
    int xStep = 1;
    if (dx < 0) dx = -dx, xStep = -1;
    plot(int(sx), int(sy));
    int x = int(sx), y = int(sy + 1);
    int err = int(2 * dx - dy);
    const int errDiag = int(2 * (dx - dy)), errStraight = int(2 * dx);
    while (y <= ey) {
      if (err < 1) {
        err += errStraight;
      } else {
        err += errDiag;
        x += xStep;
        if (outside(x, y)) break;
      }
      plot(x, y);
      ++y;
    }
  }
}

}  // namespace

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                           int drawMode) {
  // Horizontal and vertical lines are normal fills in every mode, both end pixels included.
  if (y1 == y2) {
    const int lo = int(std::min(x1, x2)), hi = int(std::max(x1, x2));
    // From x = 2 to 5 the width is 5 - 2 + 1 = 4. FillRect reports the change itself, hence the
    // early return.
    FillRect(Rect(lo, int(y1), hi - lo + 1, int(y2 - y1 + 1)), color, drawMode);
    return;
  }
  if (x1 == x2) {
    const int lo = int(std::min(y1, y2)), hi = int(std::max(y1, y2));
    FillRect(Rect(int(x1), lo, 1, hi - lo + 1), color, drawMode);
    return;
  }
  if (drawMode == 0)
    DrawLineNormal(x1, y1, x2, y2, color);
  else if (drawMode == 1)
    DrawLineAdditive(x1, y1, x2, y2, color);
  BitsChanged();
}

// Leaves BitsChanged to DrawLine. The old alpha is dropped, and every pixel written becomes
// opaque.
void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color) {
  uint32_t* bits = GetBits();
  const uint32_t r = uint32_t(color.red), g = uint32_t(color.green), b = uint32_t(color.blue);
  const uint32_t a = uint32_t(color.alpha);
  const int w = mWidth, h = mHeight;

  if (a == 255) {
    // Each channel becomes (c 255 + 127.5) / 256, so 255 gives 254.
    const uint32_t px = 0xFF000000 | (((r * 0xFF0000 + 0x7F8000) >> 8) & 0xFF0000) |
                        (((g * 0xFF00 + 0x7F80) >> 8) & 0xFF00) | (((b * 0xFF + 0x7F) >> 8) & 0xFF);
    StepLine(x1, y1, x2, y2, [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < w && y < h) bits[int64_t(y) * w + x] = px;
    });
    return;
  }
  // m is both the channel's mask and its scale, so the result is already in place. With c = 255
  // and a = 128, the scaled value is 128 and the channel comes out as 127.
  auto part = [a](uint32_t c, uint32_t m) {
    return ((((c * a + 128) >> 8) * m + (m >> 1)) >> 8) & m;
  };
  const uint32_t colorPart = 0xFF000000 | part(r, 0xFF0000) | part(g, 0xFF00) | part(b, 0xFF);
  const uint32_t inv = 256 - a;
  StepLine(x1, y1, x2, y2, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint32_t& d = bits[int64_t(y) * w + x];
    // Plain additions are enough: for alphas up to 255 the two rounded parts never pass 255
    // together. White on white gives 64 + 191 = 255 at a = 64, and 127 + 127 = 254 at a = 128.
    d = colorPart + ((((d & 0xFF0000) * inv + 0x7F8000) >> 8) & 0xFF0000) +
        ((((d & 0xFF00) * inv + 0x7F80) >> 8) & 0xFF00) + ((((d & 0xFF) * inv + 0x7F) >> 8) & 0xFF);
  });
}

// The colour is weighted by its alpha once, before the walk. The destination's alpha plays no
// part, and the pixel is left opaque.
void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
  uint32_t* bits = GetBits();
  const int32_t ar = pixel::MulDiv255(color.red, color.alpha);
  const int32_t ag = pixel::MulDiv255(color.green, color.alpha);
  const int32_t ab = pixel::MulDiv255(color.blue, color.alpha);
  const int w = mWidth, h = mHeight;
  StepLine(x1, y1, x2, y2, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint32_t& d = bits[int64_t(y) * w + x];
    d = 0xFF000000 | (SatAdd((d >> 16) & 0xFF, ar) << 16) | (SatAdd((d >> 8) & 0xFF, ag) << 8) |
        SatAdd(d & 0xFF, ab);
  });
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color,
                             int drawMode) {
  if (y1 == y2 || x1 == x2) {
    DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (drawMode == 0) DrawLineAANormal(x1, y1, x2, y2, color);
  BitsChanged();
}

// Walks the longer axis and splits each step between two neighbouring pixels by the fraction f.
// The first and last pixels are drawn singly, outside the loops.
void MemoryImage::DrawLineAANormal(double x1, double y1, double x2, double y2, const Color& color) {
  uint32_t* bits = GetBits();
  const uint32_t packed = uint32_t(color.ToInt());
  const int ca = color.alpha;
  const int w = mWidth, h = mHeight;

  int x1i = int(x1), x2i = int(x2), y1i = int(y1), y2i = int(y2);
  // The truncated ends must be swapped together with the exact ones, since f is taken from their
  // difference.
  if (y2i < y1i) {
    std::swap(x1, x2), std::swap(y1, y2);
    std::swap(x1i, x2i), std::swap(y1i, y2i);
  }
  int ndx = x2i - x1i;
  const int ndy = y2i - y1i;
  double fdx = x2 - x1;
  const double fdy = y2 - y1;
  int xStep = 1;
  if (ndx < 0) ndx = -ndx, fdx = -fdx, xStep = -1;

  // The product of both fractions of the start: (10.5, 3.5) gives 0.25 x 65536 = 16384, and a
  // whole coordinate on either axis gives 0.
  uint32_t f = uint32_t(TruncToInt64(std::fabs(y1 - y1i) * std::fabs(x1 - x1i) * 65536.0));
  auto weight = [&](uint32_t frac) {
    int wgt = 255 - int((frac >> 8) & 0xFF);
    if (ca != 255) wgt = int((int64_t(wgt) * (int64_t(ca) + 1)) >> 8);
    return wgt;
  };
  // The complement of weight: f = 16384 gives 64 here and 191 there, 255 together before the
  // colour's alpha scales them.
  auto partnerWeight = [&](uint32_t frac) {
    int wgt = int((frac >> 8) & 0xFF);
    if (ca != 255) wgt = int((int64_t(wgt) * (int64_t(ca) + 1)) >> 8);
    return wgt;
  };
  auto plot = [&](int x, int y, int wgt) {
    if (wgt <= 0 || x < 0 || y < 0 || x >= w || y >= h) return;
    uint32_t& d = bits[int64_t(y) * w + x];
    d = AlphaOver(d, packed, wgt);
  };

  int x = x1i, y = y1i;
  plot(x, y, weight(f));
  if (ndx < ndy) {
    const uint32_t step = uint32_t(TruncToInt64(fdx / fdy * 65536.0));
    for (int i = 0; i < ndy - 1; ++i) {
      f += step;
      // Passing 16 bits means moving one pixel sideways. A slope of 1/4 has step 16384, so from f
      // = 0 x moves on every fourth row.
      if (f > 0xFFFF) f &= 0xFFFF, x += xStep;
      ++y;
      plot(x, y, weight(f));
      if (x + xStep >= 0 && x + xStep <= w - 1) plot(x + xStep, y, partnerWeight(f));
    }
  } else {
    // ndx can be 0 here only if ndy is 0 as well, with both ends in one pixel. The loop then does
    // not run.
    const uint32_t step = ndx > 0 ? uint32_t(TruncToInt64(fdy / fdx * 65536.0)) : 0;
    for (int i = 0; i < ndx - 1; ++i) {
      f += step;
      if (f > 0xFFFF) f &= 0xFFFF, ++y;
      x += xStep;
      plot(x, y, weight(f));
      if (y < h - 1) plot(x, y + 1, partnerWeight(f));
    }
  }
  // Both ends in one pixel: it is drawn once, not blended over itself.
  if (x2i != x1i || y2i != y1i) plot(x2i, y2i, weight(f));
}

}  // namespace Nimb
