// The fills, lines and coverage fill of each surface layout: one worker per layout and kind, so that no loop
// asks the pixel size or the layout.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/gfx/PixelOps.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace Nimb {
namespace sw {

namespace {

int Trunc(double v) { return int(v); }

template <class Px>
uint8_t* At(const SurfaceView& v, int x, int y) {
  return v.Row(y) + int64_t(x) * Px::kBytes;
}

// The normal fill's colour as a surface pixel: written whole when opaque, else the colour's
// part of the blend. 16-bit layouts round with half a mask (opaque) or 128 and a whole mask
// (translucent); 32-bit ones with nothing or 127 and a whole mask.
template <class Px>
uint32_t FillValue(const SurfaceView& v, const Color& c) {
  constexpr bool k16 = Px::kBytes == 2;
  const uint32_t ch[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
  const uint32_t a = uint32_t(c.alpha);
  uint32_t value = 0;
  for (int i = 0; i < 3; ++i) {
    const uint32_t m = v.ch[i].mask;
    if (a == 255) value |= ((ch[i] * m + (k16 ? m : 0)) >> 8) & m;
    else value += ((((ch[i] * a + (k16 ? 128 : 127)) >> 8) * m + m) >> 8) & m;
  }
  return value;
}

template <class Px>
void FillNormal(const SurfaceView& v, const Rect& rect, const Color& c) {
  constexpr uint32_t kBias16 = Px::kBytes == 2 ? 1 : 0;  // the background rounds up on 16 bits
  const uint32_t value = FillValue<Px>(v, c);
  const uint32_t inverse = 256 - uint32_t(c.alpha);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    uint8_t* p = At<Px>(v, rect.x, y);
    if (c.alpha == 255) {
      for (int x = 0; x < rect.width; ++x, p += Px::kBytes) Px::Store(p, value);
      continue;
    }
    for (int x = 0; x < rect.width; ++x, p += Px::kBytes) {
      const uint32_t s = Px::Load(p);
      uint32_t out = value;
      for (const Channel& k : v.ch) out += (((s & k.mask) * inverse + k.mask * kBias16) >> 8) & k.mask;
      Px::Store(p, out);
    }
  }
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

void FillNormalOrdered32(const SurfaceView& v, const Rect& rect, const Color& c) {
  const uint32_t value = FillValue<Pixel32>(v, c);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(v.Row(y)) + rect.x;
    if (c.alpha == 255) FillRow32(row, rect.width, value);
    else BlendFillRow888(row, rect.width, value, 256 - uint32_t(c.alpha));
  }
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

template <class Px>
void FillAdditive(const SurfaceView& v, const Rect& rect, const Color& c) {
  const AddPlot add(v, c);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    uint8_t* p = At<Px>(v, rect.x, y);
    for (int x = 0; x < rect.width; ++x, p += Px::kBytes) Px::Store(p, add(v, Px::Load(p)));
  }
}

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

// Runs plot on every pixel of the line inside the surface: the new value of the old.
template <class Px, class Plot>
void PlotLine(const SurfaceView& v, const LineJob& j, bool fractionalStart, const Plot& plot) {
  WalkLine(j.x1, j.y1, j.x2, j.y2, fractionalStart, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= j.width || y >= j.height) return;
    uint8_t* p = At<Px>(v, x, y);
    Px::Store(p, plot(Px::Load(p)));
  });
}

template <class Px>
void LineNormal(const SurfaceView& v, const LineJob& j, const Color& c) {
  PlotLine<Px>(v, j, true, LinePlot(v, c));
}

// Additive lines on 32-bit layouts start from the whole end point.
template <class Px>
void LineAdditive(const SurfaceView& v, const LineJob& j, const Color& c) {
  const AddPlot add(v, c);
  PlotLine<Px>(v, j, Px::kBytes == 2, [&](uint32_t p) { return add(v, p); });
}

// The anti-aliased line's blends of the colour P (each channel scaled into its field) into a
// pixel by weight 0..255.
struct BlendAA32 {  // every 32-bit layout, in two channel pairs
  using Px = Pixel32;
  uint32_t P;
  BlendAA32(const SurfaceView&, uint32_t colour) : P(colour) {}
  uint32_t operator()(uint32_t p, uint32_t weight) const {
    return ((((P & 0xFF00FF) * weight + (p & 0xFF00FF) * (256 - weight)) >> 8) & 0xFF00FF) |
           ((((P & 0xFF00) * weight + (p & 0xFF00) * (256 - weight)) >> 8) & 0xFF00);
  }
};

template <uint32_t K>
struct BlendAAPacked {  // 5-6-5 and 5-5-5, packed: weights in 32nds
  using Px = Pixel16;
  uint32_t S;
  BlendAAPacked(const SurfaceView&, uint32_t colour) : S(Pack(colour, K)) {}
  uint32_t operator()(uint32_t p, uint32_t weight) const {
    const uint32_t s = ((S * (weight >> 3)) >> 5) & K;
    const uint32_t d = ((Pack(p, K) * ((256 - weight) >> 3)) >> 5) & K;
    return Unpack(s) + Unpack(d);
  }
};

struct BlendAAMasked16 {  // any other 16-bit layout, channel by channel
  using Px = Pixel16;
  uint32_t P;
  uint32_t m[3];
  BlendAAMasked16(const SurfaceView& v, uint32_t colour) : P(colour), m{v.ch[0].mask, v.ch[1].mask, v.ch[2].mask} {}
  uint32_t operator()(uint32_t p, uint32_t weight) const {
    uint32_t out = 0;
    for (uint32_t mask : m) out |= (((P & mask) * weight + (p & mask) * (256 - weight)) >> 8) & mask;
    return out;
  }
};

// The anti-aliased line walks its major axis in whole pixels with a 16.16 accumulator of the
// minor one, blending each pixel and its neighbour by the accumulator's fraction.
template <class Blend>
void LineAntiAliased(const SurfaceView& v, const LineJob& job, const Color& c) {
  using Px = typename Blend::Px;
  const uint32_t ch[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
  uint32_t P = 0;
  for (int i = 0; i < 3; ++i) P |= ((ch[i] * v.ch[i].mask) >> 8) & v.ch[i].mask;
  const Blend mix(v, P);
  const uint32_t alpha = uint32_t(c.alpha);
  auto blend = [&](int x, int y, uint32_t weight) {
    if (x < 0 || y < 0 || x >= job.width || y >= job.height) return;
    if (alpha < 255) weight = (weight * (alpha + 1)) >> 8;
    uint8_t* p = At<Px>(v, x, y);
    Px::Store(p, mix(Px::Load(p), weight));
  };
  double sx = job.x1, sy = job.y1, ex = job.x2, ey = job.y2;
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

// Always a normal blend. The colour is scaled into each channel's field where it lies; the
// weight t = ((coverage + 1) x A) >> 8 runs to 255, so a full coverage keeps 1/256 of the
// destination. Bits outside the colour channels (an alpha byte) stay as they were.
template <class Px>
void Coverage(const SurfaceView& v, const CoverageJob& job, const Color& c) {
  const uint32_t rgb[3] = {uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue)};
  uint32_t col = 0;
  for (int k = 0; k < 3; ++k) col |= ((rgb[k] * v.ch[k].mask) >> 8) & v.ch[k].mask;
  const uint32_t alpha = uint32_t(c.alpha);
  for (size_t n = 0; n < job.count; ++n) {
    const Span& s = job.spans[n];
    uint8_t* px = At<Px>(v, s.x, s.y);
    const uint8_t* cover =
        job.coverage + (int64_t(s.y) - job.coverY) * job.coverPitch + (int64_t(s.x) - job.coverX);
    for (int i = 0; i < s.width; ++i, px += Px::kBytes, ++cover) {
      const uint64_t t = ((uint64_t(*cover) + 1) * alpha) >> 8;
      const uint32_t d = Px::Load(px);
      uint32_t out = d & v.alphaMask;
      for (const Channel& k : v.ch) {
        const uint64_t m = k.mask;
        out |= uint32_t((((d & m) * (256 - t) + (col & m) * t) >> 8) & m);
      }
      Px::Store(px, out);
    }
  }
}

template <class Px, class BlendAA>
void Put(Blitters& t, FillBlitter normalFill) {
  t.fill[0] = normalFill;
  t.fill[1] = &FillAdditive<Px>;
  t.line[0] = &LineNormal<Px>;
  t.line[1] = &LineAdditive<Px>;
  t.line[2] = &LineAntiAliased<BlendAA>;
  t.coverage = &Coverage<Px>;
}

}  // namespace

void FillShapeBlitters(Blitters& t) {
  switch (t.layout) {
    case kLayout565: Put<Pixel16, BlendAAPacked<kPacked565>>(t, &FillNormal<Pixel16>); break;
    case kLayout555: Put<Pixel16, BlendAAPacked<kPacked555>>(t, &FillNormal<Pixel16>); break;
    case kLayoutMasked16: Put<Pixel16, BlendAAMasked16>(t, &FillNormal<Pixel16>); break;
    case kLayoutOrdered32: Put<Pixel32, BlendAA32>(t, &FillNormalOrdered32); break;
    case kLayoutMasked32: Put<Pixel32, BlendAA32>(t, &FillNormal<Pixel32>); break;
    default: break;
  }
}

}  // namespace sw
}  // namespace Nimb
