// Software blits of the memory image at whole-pixel positions, normal and additive, optionally
// tinted and mirrored. The formulas are exact integer arithmetic, rounding quirks included.
// Inner loops work on whole rows of plain words so that the compiler can vectorise them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/PixelOps.h"

namespace Nimb {

using pixel::Div255;
using pixel::SourceView;

namespace {

struct BltPlan {
  int destX, destY, width, height;  // destination pixels touched, clipped to the image
  int srcX, srcY;                   // source pixel drawn at the row's first column (left edge
                                    // unmirrored, right edge mirrored)
};

// The destination rectangle clipped to the picture, and where its rows start in the source.
bool PlanBlt(int x, int y, const Rect& srcRect, int destW, int destH, bool mirror, BltPlan& plan) {
  const Rect c = Rect(x, y, srcRect.width, srcRect.height).Intersection(Rect(0, 0, destW, destH));
  if (c.width <= 0 || c.height <= 0) return false;
  plan.destX = c.x;
  plan.destY = c.y;
  plan.width = c.width;
  plan.height = c.height;
  // Mirrored, the columns cut on the right of the destination are the source's first columns.
  plan.srcX = mirror ? srcRect.x + ((x + srcRect.width) - (c.x + c.width)) : srcRect.x + (c.x - x);
  plan.srcY = srcRect.y + (c.y - y);
  return true;
}

// Destination word i of a row of n: left to right, or right to left when mirrored.
template <bool Mirror>
inline uint32_t& At(uint32_t* row, int n, int i) {
  return Mirror ? row[n - 1 - i] : row[i];
}

// --- normal blit, per pixel (destination with transparency, or tinted) ---------------------

// The destination may have any alpha: N = Da + (255 - Da) e / 255, k = e 255 / N.
inline uint32_t MixUntinted(uint32_t d, uint32_t s) {
  const uint32_t e = s >> 24;
  if (e == 0) return d;
  const uint32_t da = d >> 24;
  const uint32_t n = da + Div255((255 - da) * e);
  const uint32_t k = (e * 255) / n, j = 256 - k;
  const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * k) >> 8)) & 0x00FF00FF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * k) >> 8)) & 0xFF00;
  return (n << 24) | rb | g;
}

struct Tint {
  uint32_t r, g, b, a;
  bool grey;
};

inline uint32_t TintedChannels(uint32_t d, uint32_t s, uint32_t k, uint32_t j, const Tint& t) {
  if (t.grey) {
    const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) +
                         (((((s & 0x00FF00FF) * t.r) >> 8) & 0x00FF00FF) * k >> 8)) & 0x00FF00FF;
    const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * t.r * k) >> 16)) & 0xFF00;
    return rb | g;
  }
  const uint32_t b = ((((d & 0xFF) * j) >> 8) + (((s & 0xFF) * k * t.b) >> 16)) & 0xFF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * k * t.g) >> 16)) & 0xFF00;
  const uint32_t r = ((((d & 0xFF0000) * j) >> 8) + (((((s & 0xFF0000) * k) >> 8) * t.r) >> 8)) & 0xFF0000;
  return r | g | b;
}

inline uint32_t MixTinted(uint32_t d, uint32_t s, const Tint& t) {
  const uint32_t e = Div255((s >> 24) * t.a);
  if (e == 0) return d;
  const uint32_t da = d >> 24;
  const uint32_t n = da + Div255((255 - da) * e);
  const uint32_t k = (e * 255) / n, j = 256 - k;
  return (n << 24) | TintedChannels(d, s, k, j, t);
}

// Over an opaque destination pixel N is 255 and k is e, so a row that is wholly opaque needs no
// division; the results are the same words.
inline uint32_t MixTintedOpaque(uint32_t d, uint32_t s, const Tint& t) {
  const uint32_t e = Div255((s >> 24) * t.a);
  const uint32_t out = 0xFF000000 | TintedChannels(d, s, e, 256 - e, t);
  return e == 0 ? d : out;
}

inline uint32_t MixUntintedOpaque(uint32_t d, uint32_t s) {
  const uint32_t e = s >> 24, j = 256 - e;
  const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * e) >> 8)) & 0x00FF00FF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * e) >> 8)) & 0xFF00;
  return e == 0 ? d : (0xFF000000 | rb | g);
}

bool RowOpaque(const uint32_t* row, int n) {
  uint32_t all = 0xFF000000;
  for (int i = 0; i < n; ++i) all &= row[i];
  return all == 0xFF000000;
}

template <bool Mirror>
void PerPixelRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, bool tinted,
                 const Tint& tint) {
  if (RowOpaque(dst, n)) {
    if (tinted) {
      for (int i = 0; i < n; ++i) {
        uint32_t& d = At<Mirror>(dst, n, i);
        d = MixTintedOpaque(d, src[i], tint);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        uint32_t& d = At<Mirror>(dst, n, i);
        d = MixUntintedOpaque(d, src[i]);
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    uint32_t& d = At<Mirror>(dst, n, i);
    d = tinted ? MixTinted(d, src[i], tint) : MixUntinted(d, src[i]);
  }
}

// --- normal blit, run-length path (opaque destination, untinted) ---------------------------

// A partly transparent pixel over an opaque one: weight a out of 256, result opaque.
inline uint32_t MixRun(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24, j = 256 - a;
  const uint32_t rb = ((((d & 0x00FF00FF) * j) >> 8) + (((s & 0x00FF00FF) * a) >> 8)) & 0x00FF00FF;
  const uint32_t g = ((((d & 0xFF00) * j) >> 8) + (((s & 0xFF00) * a) >> 8)) & 0xFF00;
  return 0xFF000000 | rb | g;
}

template <bool Mirror>
void RunLengthRow(uint32_t* __restrict dst, const uint32_t* __restrict src, const uint8_t* runs,
                  int n) {
  int pos = 0;
  while (pos < n) {
    const int run = std::max(1, std::min<int>(runs[pos], n - pos));
    const uint32_t first = src[pos] >> 24;
    if (first == 255) {
      if (Mirror) {
        for (int i = 0; i < run; ++i) dst[n - 1 - pos - i] = src[pos + i];
      } else {
        std::memcpy(dst + pos, src + pos, sizeof(uint32_t) * size_t(run));
      }
    } else if (first != 0) {
      if (Mirror) {
        for (int i = 0; i < run; ++i) {
          uint32_t& d = dst[n - 1 - pos - i];
          d = MixRun(d, src[pos + i]);
        }
      } else {
        uint32_t* __restrict dr = dst + pos;
        const uint32_t* __restrict sr = src + pos;
        for (int i = 0; i < run; ++i) dr[i] = MixRun(dr[i], sr[i]);
      }
    }
    pos += run;
  }
}

// --- additive blit --------------------------------------------------------------------------

inline uint32_t Sat(uint32_t v) { return v > 255 ? 255 : v; }

// The destination alpha stays; each channel adds and saturates.
inline uint32_t AddChannels(uint32_t d, uint32_t ar, uint32_t ag, uint32_t ab) {
  return (d & 0xFF000000) | (Sat(((d >> 16) & 0xFF) + ar) << 16) | (Sat(((d >> 8) & 0xFF) + ag) << 8) |
         Sat((d & 0xFF) + ab);
}

struct AddTint {
  uint32_t kr, kg, kb;
};

template <bool Mirror, bool Tinted, bool SrcAlpha>
void AdditiveRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, AddTint t) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    const uint32_t sa = s >> 24, sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
    uint32_t ar, ag, ab;
    if (!Tinted && SrcAlpha) {
      ar = (sr * sa) >> 8, ag = (sg * sa) >> 8, ab = (sb * sa) >> 8;
    } else if (!Tinted) {
      ar = sr, ag = sg, ab = sb;
    } else if (SrcAlpha) {
      ar = (sr * t.kr * sa) >> 16, ag = (sg * t.kg * sa) >> 16, ab = (((sb * t.kb) >> 8) * sa) >> 8;
    } else {
      ar = (sr * t.kr) >> 8, ag = (sg * t.kg) >> 8, ab = (sb * t.kb) >> 8;
    }
    uint32_t& d = At<Mirror>(dst, n, i);
    d = AddChannels(d, ar, ag, ab);
  }
}

template <bool Mirror>
void AdditiveRowFor(uint32_t* dst, const uint32_t* src, int n, bool tinted, bool srcAlpha,
                    AddTint t) {
  if (tinted) {
    if (srcAlpha) AdditiveRow<Mirror, true, true>(dst, src, n, t);
    else AdditiveRow<Mirror, true, false>(dst, src, n, t);
  } else {
    if (srcAlpha) AdditiveRow<Mirror, false, true>(dst, src, n, t);
    else AdditiveRow<Mirror, false, false>(dst, src, n, t);
  }
}

}  // namespace

void MemoryImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                      int drawMode) {
  int ox, oy;
  Image* s = GetTextureImage(src, ox, oy);
  const Rect r(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  if (drawMode == 0) BltNormal(s, x, y, r, color, false);
  else if (drawMode == 1) BltAdditive(s, x, y, r, color, false);
}

void MemoryImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                            int drawMode) {
  int ox, oy;
  Image* s = GetTextureImage(src, ox, oy);
  const Rect r(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  if (drawMode == 0) BltNormal(s, x, y, r, color, true);
  else if (drawMode == 1) BltAdditive(s, x, y, r, color, true);
}

void MemoryImage::BltNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                            bool mirror) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect sr(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  BltPlan plan;
  if (!PlanBlt(x, y, sr, mWidth, mHeight, mirror, plan)) return;
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source || !pixel::SourceInside(sr, source->mWidth, source->mHeight)) return;

  const bool tinted = color != Color::White;
  const bool perPixel = mHasTrans || mHasAlpha || tinted;
  const uint8_t* runTable = perPixel ? nullptr : source->GetRLAlphaData();
  const SourceView view(source);
  uint32_t* bits = GetBits();
  std::vector<uint32_t> scratch(view.IsPalette() ? size_t(plan.width) : 0);

  const Tint tint{uint32_t(color.red), uint32_t(color.green), uint32_t(color.blue),
                  uint32_t(color.alpha), color.red == color.green && color.green == color.blue};
  for (int row = 0; row < plan.height; ++row) {
    const int64_t srcStart = int64_t(plan.srcY + row) * view.width + plan.srcX;
    const uint32_t* s = view.Run(srcStart, plan.width, scratch.data());
    uint32_t* d = bits + int64_t(plan.destY + row) * mWidth + plan.destX;
    if (perPixel) {
      if (mirror) PerPixelRow<true>(d, s, plan.width, tinted, tint);
      else PerPixelRow<false>(d, s, plan.width, tinted, tint);
    } else {
      if (mirror) RunLengthRow<true>(d, s, runTable + srcStart, plan.width);
      else RunLengthRow<false>(d, s, runTable + srcStart, plan.width);
    }
  }
  BitsChanged();
}

void MemoryImage::BltAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                              bool mirror) {
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect sr(srcRect.x + ox, srcRect.y + oy, srcRect.width, srcRect.height);
  MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
  if (!source || !pixel::SourceInside(sr, source->mWidth, source->mHeight)) return;

  // Callers clip to the picture already; clipping again here only keeps a bad rectangle inside.
  BltPlan plan;
  if (PlanBlt(x, y, sr, mWidth, mHeight, mirror, plan)) {
    const bool tinted = color != Color::White;
    const AddTint t{uint32_t((color.alpha * color.red) / 255), uint32_t((color.alpha * color.green) / 255),
                    uint32_t((color.alpha * color.blue) / 255)};
    const bool srcAlpha = source->mHasAlpha;
    const SourceView view(source);
    uint32_t* bits = GetBits();
    std::vector<uint32_t> scratch(view.IsPalette() ? size_t(plan.width) : 0);
    for (int row = 0; row < plan.height; ++row) {
      const int64_t srcStart = int64_t(plan.srcY + row) * view.width + plan.srcX;
      const uint32_t* s = view.Run(srcStart, plan.width, scratch.data());
      uint32_t* d = bits + int64_t(plan.destY + row) * mWidth + plan.destX;
      if (mirror) AdditiveRowFor<true>(d, s, plan.width, tinted, srcAlpha, t);
      else AdditiveRowFor<false>(d, s, plan.width, tinted, srcAlpha, t);
    }
  }
  BitsChanged();
}

}  // namespace Nimb
