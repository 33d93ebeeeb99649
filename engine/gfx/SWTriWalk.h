#pragma once
// The walk every triangle filler shares: sort the vertices by y, step the long edge and the two
// short edges row by row in 16.16 fixed point, and hand each covered pixel with its interpolants
// to the filler's pixel step. Internal to engine/swrender.
//
// Coverage: pixel (c, r) is visited when top.y <= r * 65536 < bottom.y and
// left <= c * 65536 < right, the edges evaluated at row r, so triangles that share an edge
// cover each pixel on it once. Steps along edges and rows are 32-bit additions that wrap.
//
// Slopes and gradients that do not fit 16.16 (edges flatter than one row per 32768 pixels,
// nearly degenerate triangles) wrap. So that a wrapped edge can never reach outside the clip,
// every span is also held to the columns of the triangle's bounding box; the caller has already
// clipped the vertices into the clip rectangle, so the box lies inside it.
#include <algorithm>
#include <cstdint>

#include "engine/gfx/SWDrawTypes.h"

namespace Nimb {

// -- Fixed-point primitives (64-bit intermediates, low 32 bits kept where stated) ------------

inline int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
inline int32_t AddWrap(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// The smallest whole 16.16 value not below x.
inline int64_t FixedCeil16(int64_t x) { return (x + 0xFFFF) & ~int64_t(0xFFFF); }
// 2^48 / d, truncated toward zero; d is never 0 where the walk calls it.
inline int64_t FixedRecip48(int64_t d) { return (int64_t(1) << 48) / d; }
// n / d in 16.16 from the reciprocal of d: the 64-bit product wraps, the shift is arithmetic.
inline int32_t FixedSlope(int64_t n, int64_t recip) {
  const int64_t product = int64_t(uint64_t(n) * uint64_t(recip));
  return Wrap32(product >> 32);
}
// (g * t) >> 16 in 64 bits.
inline int64_t FixedMul16(int64_t g, int64_t t) { return int64_t(uint64_t(g) * uint64_t(t)) >> 16; }
// The whole part of a positive 16.16 value; one whole step further down for 0 and below.
inline int32_t FixedFloor16(int32_t x) {
  const int32_t whole = int32_t(uint32_t(x) & 0xFFFF0000u);
  return x > 0 ? whole : AddWrap(whole, -0x10000);
}

// The interpolants a filler carries besides x: the vertex colour a, r, g, b and/or the texture
// coordinate u, v. Colour interpolants reach the pixel step held to 0 .. 0xFFFFFF, so that the
// rounding of the walk, which can leave a value a little below 0 near a vertex that holds 0,
// never reads as a large unsigned value (an opaque speckle or a carry into the next channel).
struct SWPixel {
  uint32_t a, r, g, b;
  uint32_t u, v;
};

namespace swwalk {

inline uint32_t HoldColor(int32_t c) { return uint32_t(std::min<int32_t>(std::max<int32_t>(c, 0), 0xFFFFFF)); }

// a, r, g, b of a record scaled by the global colour (each c -> (c * k) >> 8, unsigned), on
// copies: the caller hands the same records to several calls.
inline void ModulateVertexColors(SWVertex* v, const SWGlobalColor& k) {
  for (int i = 0; i < 3; ++i) {
    v[i].a = int32_t((uint32_t(v[i].a) * uint32_t(k.alpha)) >> 8);
    v[i].r = int32_t((uint32_t(v[i].r) * uint32_t(k.red)) >> 8);
    v[i].g = int32_t((uint32_t(v[i].g) * uint32_t(k.green)) >> 8);
    v[i].b = int32_t((uint32_t(v[i].b) * uint32_t(k.blue)) >> 8);
  }
}

template <bool kColor, bool kTexture>
struct Attributes {
  static constexpr int kCount = (kColor ? 4 : 0) + (kTexture ? 2 : 0);
  static constexpr int kStore = kCount > 0 ? kCount : 1;

  static void Load(const SWVertex& v, int32_t* out) {
    int i = 0;
    if (kColor) {
      out[i++] = v.a;
      out[i++] = v.r;
      out[i++] = v.g;
      out[i++] = v.b;
    }
    if (kTexture) {
      out[i++] = v.u;
      out[i++] = v.v;
    }
    (void)i;
  }

  static SWPixel Pixel(const int32_t* k) {
    SWPixel p{};
    int i = 0;
    if (kColor) {
      p.a = HoldColor(k[i++]);
      p.r = HoldColor(k[i++]);
      p.g = HoldColor(k[i++]);
      p.b = HoldColor(k[i++]);
    }
    if (kTexture) {
      p.u = uint32_t(k[i++]);
      p.v = uint32_t(k[i++]);
    }
    (void)i;
    return p;
  }
};

}  // namespace swwalk

// Walks one triangle. Step is called as step(pixel address, SWPixel) for every covered pixel;
// Pixel is uint32_t for 32-bit destinations and uint16_t for 16-bit ones.
// Kept whole: its steps (sort by y, the long edge and the attribute slopes, the two
// halves of rows) share a dozen running edge values that every row advances; apart, they would
// be handed round in a struct through the innermost loop of the rasterizer.
template <typename Pixel, bool kColor, bool kTexture, typename Step>
inline void SWWalkTriangle(const SWVertex* vertices, uint8_t* dest, int32_t pitch, Step&& step) {
  using Attr = swwalk::Attributes<kColor, kTexture>;
  constexpr int N = Attr::kCount;

  const SWVertex* top = &vertices[0];
  const SWVertex* mid = &vertices[1];
  const SWVertex* bot = &vertices[2];
  if (top->y > mid->y) std::swap(top, mid);
  if (mid->y > bot->y) std::swap(mid, bot);
  if (top->y > mid->y) std::swap(top, mid);

  const int64_t rowTop = (int64_t(top->y) + 0xFFFF) >> 16;
  const int64_t rowBottom = (int64_t(bot->y) + 0xFFFF) >> 16;
  if (rowTop == rowBottom) return;
  const int64_t rowMid = (int64_t(mid->y) + 0xFFFF) >> 16;

  int32_t kTop[Attr::kStore] = {}, kMid[Attr::kStore] = {}, kBot[Attr::kStore] = {};
  Attr::Load(*top, kTop);
  Attr::Load(*mid, kMid);
  Attr::Load(*bot, kBot);

  // Long edge, top to bottom.
  const int64_t recipLong = FixedRecip48(int64_t(bot->y) - top->y);
  const int32_t dXdyLong = FixedSlope(Wrap32(int64_t(bot->x) - top->x), recipLong);
  int32_t dKdy[Attr::kStore] = {};
  for (int i = 0; i < N; ++i) dKdy[i] = FixedSlope(Wrap32(int64_t(kBot[i]) - kTop[i]), recipLong);

  const int32_t dyMid = Wrap32(int64_t(mid->y) - top->y);
  const int32_t xLongAtMid = AddWrap(top->x, Wrap32(FixedMul16(dyMid, dXdyLong)));
  const int32_t midWidth = Wrap32(int64_t(mid->x) - xLongAtMid);
  if (midWidth == 0) return;
  const bool longIsLeft = midWidth > 0;

  const int32_t prestepTop = Wrap32(rowTop * 65536 - top->y);
  int32_t xLong = AddWrap(top->x, Wrap32(FixedMul16(dXdyLong, prestepTop)));
  int32_t kLong[Attr::kStore] = {};
  for (int i = 0; i < N; ++i) kLong[i] = AddWrap(kTop[i], Wrap32(FixedMul16(dKdy[i], prestepTop)));

  int32_t dKdx[Attr::kStore] = {};
  if (N > 0) {
    const int64_t recipWidth = FixedRecip48(midWidth);
    for (int i = 0; i < N; ++i) {
      const int64_t onLong = int64_t(kTop[i]) + FixedMul16(dyMid, dKdy[i]);
      dKdx[i] = FixedSlope(int64_t(kMid[i]) - onLong, recipWidth);
    }
  }

  // No span leaves the columns of the bounding box (see the top of this file).
  const int64_t boxLeft = FixedCeil16(std::min({top->x, mid->x, bot->x}));
  const int64_t boxRight = FixedCeil16(std::max({top->x, mid->x, bot->x}));

  const size_t rowStep = (size_t(uint32_t(pitch)) / sizeof(Pixel)) * sizeof(Pixel);
  uint8_t* row = dest + size_t(rowTop) * rowStep;
  int32_t xShort = 0, dXdyShort = 0;

  auto drawRows = [&](int64_t count) {
    for (; count > 0; --count) {
      int64_t spanLeft = FixedCeil16(longIsLeft ? xLong : xShort);
      int64_t spanRight = FixedCeil16(longIsLeft ? xShort : xLong);
      spanLeft = std::max(spanLeft, boxLeft);
      spanRight = std::min(spanRight, boxRight);
      int64_t spanCount = (spanRight - spanLeft) >> 16;
      if (spanCount > 0) {
        const int32_t offset = Wrap32(spanLeft - xLong);
        int32_t k[Attr::kStore] = {};
        for (int i = 0; i < N; ++i) k[i] = AddWrap(kLong[i], Wrap32(FixedMul16(dKdx[i], offset)));
        Pixel* p = reinterpret_cast<Pixel*>(row) + (spanLeft >> 16);
        for (; spanCount > 0; --spanCount, ++p) {
          step(p, Attr::Pixel(k));
          for (int i = 0; i < N; ++i) k[i] = AddWrap(k[i], dKdx[i]);
        }
      }
      xLong = AddWrap(xLong, dXdyLong);
      xShort = AddWrap(xShort, dXdyShort);
      row += rowStep;
      for (int i = 0; i < N; ++i) kLong[i] = AddWrap(kLong[i], dKdy[i]);
    }
  };

  if (rowMid != rowTop) {
    dXdyShort = FixedSlope(Wrap32(int64_t(mid->x) - top->x), FixedRecip48(dyMid));
    xShort = AddWrap(top->x, Wrap32(FixedMul16(dXdyShort, prestepTop)));
    drawRows(rowMid - rowTop);
  }
  if (rowBottom == rowMid) return;
  dXdyShort = FixedSlope(Wrap32(int64_t(bot->x) - mid->x), FixedRecip48(int64_t(bot->y) - mid->y));
  const int32_t prestepMid = Wrap32(rowMid * 65536 - mid->y);
  xShort = AddWrap(mid->x, Wrap32(FixedMul16(dXdyShort, prestepMid)));
  drawRows(rowBottom - rowMid);
}

}  // namespace Nimb
