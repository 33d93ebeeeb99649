// Rotated and fractional-position blits of the memory image: every destination pixel samples the
// source bilinearly in 16.16 fixed point, with alpha-weighted weights and exact integer blending.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"

namespace Nimb {

namespace {

int ToFixed(double v) {
  // Truncating like a plain conversion, but saturating where a plain one would overflow.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return int(v);
}

int ClampToInt(int64_t v) {
  return int(std::max<int64_t>(std::numeric_limits<int>::min(),
                               std::min<int64_t>(std::numeric_limits<int>::max(), v)));
}

// The four alpha-weighted bilinear weights and the colour sums of one sample.
struct Sample {
  uint32_t w00, w10, w01, w11;
  uint32_t p00, p10, p01, p11;

  uint32_t Total() const { return w00 + w10 + w01 + w11; }
  uint32_t Sum(int shift) const {
    return ((p00 >> shift) & 0xFF) * w00 + ((p10 >> shift) & 0xFF) * w10 +
           ((p01 >> shift) & 0xFF) * w01 + ((p11 >> shift) & 0xFF) * w11;
  }
};

template <typename Fetch>
inline Sample TakeSample(const Fetch& fetch, int64_t base, int stride, int f, int e) {
  Sample s;
  const int64_t at = base + int64_t(e >> 16) * stride + (f >> 16);
  s.p00 = fetch(at);
  s.p10 = fetch(at + 1);
  s.p01 = fetch(at + stride);
  s.p11 = fetch(at + stride + 1);
  // Odd fractions 1..65535 keep every product below within 32 bits.
  const uint32_t fx = (uint32_t(f) & 0xFFFE) + 1, fy = (uint32_t(e) & 0xFFFE) + 1;
  const uint32_t ifx = 0x10000 - fx, ify = 0x10000 - fy;
  s.w00 = ((s.p00 >> 24) * ((ifx * ify) >> 16)) >> 16;
  s.w10 = ((s.p10 >> 24) * ((ify * fx) >> 16)) >> 16;
  s.w01 = ((s.p01 >> 24) * ((ifx * fy) >> 16)) >> 16;
  s.w11 = ((s.p11 >> 24) * ((fx * fy) >> 16)) >> 16;
  return s;
}

// Normal mode: opaque enough samples replace the pixel, the others are laid over it.
GV_ROW_INLINE uint32_t Compose(uint32_t d, uint32_t t, uint32_t r8, uint32_t g8, uint32_t b8) {
  if (t > 250) return 0xFF000000 | (r8 << 16) | (g8 << 8) | b8;
  const uint32_t da = d >> 24;
  const uint32_t m = 256 - (((256 - t) * (256 - da)) >> 8);
  auto channel = [&](uint32_t c8, int shift) {
    const uint32_t dc = (((d >> shift) & 0xFF) * da) >> 8;
    return ((c8 * 256 + (256 - t) * dc) / m) & 0xFF;
  };
  return ((m - 1) << 24) | (channel(r8, 16) << 16) | (channel(g8, 8) << 8) | channel(b8, 0);
}

struct RotTint {
  bool tinted;
  bool additive;
  uint32_t r, g, b, a;     // the colour, for the normal mode
  uint32_t kr, kg, kb;     // colour times alpha / 255, for the additive mode
};

inline void WritePixel(uint32_t& d, Sample s, const RotTint& t) {
  if (!t.additive) {
    if (t.tinted) {
      s.w00 = (s.w00 * t.a) >> 8, s.w10 = (s.w10 * t.a) >> 8;
      s.w01 = (s.w01 * t.a) >> 8, s.w11 = (s.w11 * t.a) >> 8;
    }
    const uint32_t total = s.Total();
    if (total == 0) return;
    if (t.tinted) {
      d = Compose(d, total, (s.Sum(16) * (t.r + 1)) >> 16, ((s.Sum(8) >> 8) * (t.g + 1)) >> 8,
                  ((s.Sum(0) >> 8) * (t.b + 1)) >> 8);
    } else {
      d = Compose(d, total, s.Sum(16) >> 8, s.Sum(8) >> 8, s.Sum(0) >> 8);
    }
    return;
  }
  if (s.Total() == 0) return;
  uint32_t ar, ag, ab;
  if (t.tinted) {
    ar = ((s.Sum(16) >> 8) * t.kr) >> 8;
    ag = (s.Sum(8) * t.kg) >> 16;
    ab = (s.Sum(0) * t.kb) >> 16;
  } else {
    ar = s.Sum(16) >> 8, ag = s.Sum(8) >> 8, ab = s.Sum(0) >> 8;
  }
  auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
  d = (d & 0xFF000000) | (sat(((d >> 16) & 0xFF) + ar) << 16) | (sat(((d >> 8) & 0xFF) + ag) << 8) |
      sat((d & 0xFF) + ab);
}

// The same per-pixel work for the common cases, with the colour sums of red and blue kept in one
// word: each is at most 255 x 255 (the four weights add up to at most 255), so they never meet.
template <bool Additive, bool Tinted, typename Fetch>
GV_ROW_INLINE void RotatedSpan(uint32_t* __restrict row, int first, int last, int f, int e, int C,
                               int S, const Fetch& fetch, int64_t base, int stride, const RotTint& t) {
  for (int k = first; k <= last; ++k, f += C, e += S) {
    const int64_t at = base + int64_t(e >> 16) * stride + (f >> 16);
    const uint32_t p00 = fetch(at), p10 = fetch(at + 1), p01 = fetch(at + stride),
                   p11 = fetch(at + stride + 1);
    const uint32_t fx = (uint32_t(f) & 0xFFFE) + 1, fy = (uint32_t(e) & 0xFFFE) + 1;
    const uint32_t ifx = 0x10000 - fx, ify = 0x10000 - fy;
    uint32_t w00 = ((p00 >> 24) * ((ifx * ify) >> 16)) >> 16;
    uint32_t w10 = ((p10 >> 24) * ((ify * fx) >> 16)) >> 16;
    uint32_t w01 = ((p01 >> 24) * ((ifx * fy) >> 16)) >> 16;
    uint32_t w11 = ((p11 >> 24) * ((fx * fy) >> 16)) >> 16;
    if (!Additive && Tinted) {
      w00 = (w00 * t.a) >> 8, w10 = (w10 * t.a) >> 8, w01 = (w01 * t.a) >> 8, w11 = (w11 * t.a) >> 8;
    }
    const uint32_t total = w00 + w10 + w01 + w11;
    if (total == 0) continue;
    const uint32_t rb = (p00 & 0xFF00FF) * w00 + (p10 & 0xFF00FF) * w10 + (p01 & 0xFF00FF) * w01 +
                        (p11 & 0xFF00FF) * w11;
    const uint32_t sumG = ((p00 >> 8) & 0xFF) * w00 + ((p10 >> 8) & 0xFF) * w10 +
                          ((p01 >> 8) & 0xFF) * w01 + ((p11 >> 8) & 0xFF) * w11;
    const uint32_t sumR = rb >> 16, sumB = rb & 0xFFFF;
    uint32_t& d = row[k];
    if (!Additive) {
      if (Tinted)
        d = Compose(d, total, (sumR * (t.r + 1)) >> 16, ((sumG >> 8) * (t.g + 1)) >> 8,
                    ((sumB >> 8) * (t.b + 1)) >> 8);
      else
        d = Compose(d, total, sumR >> 8, sumG >> 8, sumB >> 8);
      continue;
    }
    uint32_t ar, ag, ab;
    if (Tinted) {
      ar = ((sumR >> 8) * t.kr) >> 8, ag = (sumG * t.kg) >> 16, ab = (sumB * t.kb) >> 16;
    } else {
      ar = sumR >> 8, ag = sumG >> 8, ab = sumB >> 8;
    }
    auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
    d = (d & 0xFF000000) | (sat(((d >> 16) & 0xFF) + ar) << 16) | (sat(((d >> 8) & 0xFF) + ag) << 8) |
        sat((d & 0xFF) + ab);
  }
}

template <typename Fetch>
void RotatedRow(uint32_t* row, int first, int last, int f, int e, int C, int S, const Fetch& fetch,
                int64_t base, int stride, const RotTint& t) {
  // A tint alpha above 255 could push the packed sums past their 16 bits: the plain way then.
  if (t.tinted && t.a > 255) {
    for (int k = first; k <= last; ++k, f += C, e += S)
      WritePixel(row[k], TakeSample(fetch, base, stride, f, e), t);
    return;
  }
  if (t.additive) {
    if (t.tinted) RotatedSpan<true, true>(row, first, last, f, e, C, S, fetch, base, stride, t);
    else RotatedSpan<true, false>(row, first, last, f, e, C, S, fetch, base, stride, t);
  } else {
    if (t.tinted) RotatedSpan<false, true>(row, first, last, f, e, C, S, fetch, base, stride, t);
    else RotatedSpan<false, false>(row, first, last, f, e, C, S, fetch, base, stride, t);
  }
}

// Upright samples on whole source pixels (angle 0, fractions F & 0xFFFE and E & 0xFFFE both 0):
// fx = fy = 1, so w00 = (A x 65534) >> 16 (A - 1, or 0 for A = 0) and the other three weights are
// 0. Each sample is then its one source pixel, and the sums are that pixel's channels times w00.
// The additive rows need no test for T = 0: nothing is added then and the pixel keeps its word.
GV_ROW_INLINE uint32_t UprightWeight(uint32_t p) { return ((p >> 24) * 65534) >> 16; }

GV_ROW_INLINE uint32_t AddChannels(uint32_t d, uint32_t ar, uint32_t ag, uint32_t ab) {
  auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
  return (d & 0xFF000000) | (sat(((d >> 16) & 0xFF) + ar) << 16) | (sat(((d >> 8) & 0xFF) + ag) << 8) |
         sat((d & 0xFF) + ab);
}

GV_VECTOR_CLONES void UprightAddTinted(uint32_t* __restrict row, const uint32_t* __restrict src, int n, uint32_t kr,
                                       uint32_t kg, uint32_t kb) {
  for (int k = 0; k < n; ++k) {
    const uint32_t p = src[k], w = UprightWeight(p);
    const uint32_t ar = ((((p >> 16) & 0xFF) * w >> 8) * kr) >> 8;
    const uint32_t ag = (((p >> 8) & 0xFF) * w * kg) >> 16;
    const uint32_t ab = ((p & 0xFF) * w * kb) >> 16;
    row[k] = AddChannels(row[k], ar, ag, ab);
  }
}

GV_VECTOR_CLONES void UprightAdd(uint32_t* __restrict row, const uint32_t* __restrict src, int n) {
  for (int k = 0; k < n; ++k) {
    const uint32_t p = src[k], w = UprightWeight(p);
    row[k] = AddChannels(row[k], (((p >> 16) & 0xFF) * w) >> 8, (((p >> 8) & 0xFF) * w) >> 8, ((p & 0xFF) * w) >> 8);
  }
}

// The normal mode on the same samples; its division keeps it one pixel at a time.
template <bool Tinted>
void UprightCompose(uint32_t* row, const uint32_t* src, int n, const RotTint& t) {
  for (int k = 0; k < n; ++k) {
    const uint32_t p = src[k];
    const uint32_t w = Tinted ? (UprightWeight(p) * t.a) >> 8 : UprightWeight(p);
    if (w == 0) continue;
    const uint32_t sumR = ((p >> 16) & 0xFF) * w, sumG = ((p >> 8) & 0xFF) * w, sumB = (p & 0xFF) * w;
    if (Tinted)
      row[k] = Compose(row[k], w, (sumR * (t.r + 1)) >> 16, ((sumG >> 8) * (t.g + 1)) >> 8, ((sumB >> 8) * (t.b + 1)) >> 8);
    else
      row[k] = Compose(row[k], w, sumR >> 8, sumG >> 8, sumB >> 8);
  }
}

void UprightRow(uint32_t* row, const uint32_t* src, int n, const RotTint& t) {
  if (t.additive) {
    if (t.tinted) UprightAddTinted(row, src, n, t.kr, t.kg, t.kb);
    else UprightAdd(row, src, n);
  } else {
    if (t.tinted) UprightCompose<true>(row, src, n, t);
    else UprightCompose<false>(row, src, n, t);
  }
}

// Narrows [first, last] to the pixels whose column sample F + k C keeps its 2 x 2 neighbourhood
// inside a source rectangle sw wide (sw16 = sw << 16); an empty span when the row has none.
void ColumnSpan(int f, int C, int64_t sw16, int sw, int& first, int& last) {
  if (C < 0) {
    if (f < 0) last = -1;
    first = std::max<int>(first, ClampToInt((sw16 - 0x27FFF - f) / C));
    last = std::min<int>(last, ClampToInt((0x7FFF - int64_t(f)) / C));
  } else if (C == 0) {
    if (f < 0 || f >= (int64_t(sw - 1) << 16)) last = -1, first = 0;
  } else {
    if ((f >> 16) >= sw - 1) last = -1, first = 0;
    first = std::max<int>(first, ClampToInt((0x10000 - int64_t(f)) / C));
    last = std::min<int>(last, ClampToInt((sw16 - 0x17FFF - f) / C));
  }
}

// Narrows k in [first, last] so that the 2 x 2 neighbourhood of position p + k step stays within
// [lo, hi] (whole source pixels, the neighbour included). The row limits already do this for
// positions inside the source rectangle; this only guards the picture's own edges.
void KeepInside(int& first, int& last, int p, int step, int64_t lo, int64_t hi) {
  auto ok = [&](int k) {
    const int64_t u = (int64_t(p) + int64_t(k) * step) >> 16;
    return u >= lo && u + 1 <= hi;
  };
  while (first <= last && !ok(first)) ++first;
  while (last >= first && !ok(last)) --last;
}

// The colour a rotated blit multiplies by, with its alpha-weighted channels worked out once.
RotTint MakeRotTint(const Color& color, int drawMode) {
  RotTint tint;
  tint.tinted = color != Color::White;
  tint.additive = drawMode != 0;
  tint.r = uint32_t(color.red), tint.g = uint32_t(color.green), tint.b = uint32_t(color.blue);
  tint.a = uint32_t(color.alpha);
  tint.kr = uint32_t(pixel::MulDiv255(color.red, color.alpha));
  tint.kg = uint32_t(pixel::MulDiv255(color.green, color.alpha));
  tint.kb = uint32_t(pixel::MulDiv255(color.blue, color.alpha));
  return tint;
}

}  // namespace

void MemoryImage::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                       const Color& color, int drawMode) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  BltRotated(texture, x, y, Rect(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height),
             clip, color, drawMode, 0.0, 0, 0);
}

bool MemoryImage::GetRotatedBltBounds(float x, float y, const Rect& srcRect, const Rect& clip,
                                      double angle, FRect& out, float centerX, float centerY) {
  const float a = float(angle);
  const float c = std::cos(a), s = std::sin(a);
  const float w = float(srcRect.width), h = float(srcRect.height);
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  float minX = 10000000, minY = 10000000, maxX = -10000000, maxY = -10000000;
  for (const auto& corner : corners) {
    const float dx = corner[0] - centerX, dy = corner[1] - centerY;
    const float px = centerX + dx * c + dy * s + x;
    const float py = centerY + dy * c - dx * s + y;
    minX = std::min(minX, px), maxX = std::max(maxX, px);
    minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  const FRect box = FRect(minX, minY, maxX - minX, maxY - minY).Intersection(FRect(clip));
  if (box.width <= 0 || box.height <= 0) return false;
  out = box;
  return true;
}

void MemoryImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, double angle, float centerX,
                             float centerY) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect sr(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  FRect box;
  if (!GetRotatedBltBounds(x, y, sr, ClipToImage(clip), angle, box, centerX, centerY)) return;
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source || !pixel::SourceInside(sr, source->mWidth, source->mHeight)) return;

  const pixel::SourceView view(source);
  const int stride = view.width;
  const int64_t base = int64_t(sr.y) * stride + sr.x;
  const int sw = sr.width, sh = sr.height;
  const double c = std::cos(angle), s = std::sin(angle);
  const int C = ToFixed(c * 65536), S = ToFixed(s * 65536);

  const RotTint tint = MakeRotTint(color, drawMode);

  uint32_t* bits = GetBits();
  const int bx = int(box.x), by = int(box.y);
  const int64_t sw16 = int64_t(sw) << 16, sh16 = int64_t(sh) << 16;

  // The column limits depend on F alone, which stays the same from row to row when the picture
  // is upright: they are worked out again only when F changes.
  int lastF = 0, colFirst = 0, colLast = -1;
  bool haveColumns = false;
  for (int i = 0; i < box.height; ++i) {
    const float x0 = float(float(bx) - centerX - x);
    const float y0 = float(float(by + i) - centerY - y);
    int f = ToFixed((x0 * c - y0 * s + centerX) * 65536);
    int e = ToFixed((y0 * c + x0 * s + centerY) * 65536);
    if (!haveColumns || f != lastF) {
      lastF = f;
      haveColumns = true;
      colFirst = 0, colLast = int(box.width - 1);
      ColumnSpan(f, C, sw16, sw, colFirst, colLast);
      KeepInside(colFirst, colLast, f, C, -int64_t(sr.x), int64_t(source->mWidth) - sr.x - 1);
    }
    int first = colFirst, last = colLast;
    if (first > last) continue;

    // The span of the row whose samples keep their 2 x 2 neighbourhood inside the source
    // rectangle, worked out once so that the loop below needs no tests.
    if (S < 0) {
      if (e < 0) continue;
      first = std::max<int>(first, ClampToInt((sh16 - 0x27FFF - e) / S));
      last = std::min<int>(last, ClampToInt((0 - int64_t(e)) / S));
    } else if (S == 0) {
      if (e < 0 || e >= (int64_t(sh - 1) << 16)) continue;
    } else {
      if ((e >> 16) >= sh - 1) continue;
      first = std::max<int>(first, ClampToInt((0x10000 - int64_t(e)) / S));
      last = std::min<int>(last, ClampToInt((sh16 - 0x17FFF - e) / S));
    }
    KeepInside(first, last, e, S, -int64_t(sr.y), int64_t(source->mHeight) - sr.y - 1);
    if (first > last) continue;

    f += first * C;
    e += first * S;
    uint32_t* row = bits + int64_t(by + i) * mWidth + bx;
    if (view.IsPalette()) {
      RotatedRow(row, first, last, f, e, C, S, [&view](int64_t at) { return view.At(at); }, base, stride,
                 tint);
    } else if (C == 0x10000 && S == 0 && ((f | e) & 0xFFFE) == 0 && !(tint.tinted && tint.a > 255)) {
      const uint32_t* pixels = source->mBits.get() + base + int64_t(e >> 16) * stride + (f >> 16);
      UprightRow(row + first, pixels, last - first + 1, tint);
    } else {
      const uint32_t* pixels = source->mBits.get();
      RotatedRow(row, first, last, f, e, C, S, [pixels](int64_t at) { return pixels[at]; }, base, stride,
                 tint);
    }
  }
  BitsChanged();
}

}  // namespace Nimb
