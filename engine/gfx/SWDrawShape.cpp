#include "engine/gfx/SWDrawShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"

namespace Nimb {

namespace {

// 16.16 positions reach 32767 pixels; nothing beyond can be addressed.
constexpr int kMaxExtent = 32767;

enum class Bound { kLeft, kRight, kTop, kBottom };

template <Bound kBound>
bool Outside(const SWShapeVertex& v, float bound) {
  switch (kBound) {
    case Bound::kLeft: return v.x < bound;
    case Bound::kRight: return v.x > bound;
    case Bound::kTop: return v.y < bound;
    case Bound::kBottom: return v.y > bound;
  }
  return false;
}

uint32_t MixByte(uint32_t o, uint32_t i, int shift, float t) {
  const float ob = float((o >> shift) & 0xFF), ib = float((i >> shift) & 0xFF);
  const float mixed = ob + t * (ib - ob);
  // A t outside 0..1 only arises from coordinates that are not numbers; keep the byte a byte.
  const float held = mixed >= 0.0f ? (mixed <= 255.0f ? mixed : 255.0f) : 0.0f;
  return uint32_t(held) << shift;
}

void Intersect(SWShapeVertex& out, const SWShapeVertex& in, const SWShapeVertex& o, float t) {
  out.x = o.x + (in.x - o.x) * t;
  out.y = o.y + (in.y - o.y) * t;
  out.u = o.u + (in.u - o.u) * t;
  out.v = o.v + (in.v - o.v) * t;
  out.color = MixByte(o.color, in.color, 24, t) | MixByte(o.color, in.color, 16, t) |
              MixByte(o.color, in.color, 8, t) | MixByte(o.color, in.color, 0, t);
}

// Sutherland-Hodgman against one bound. Each input vertex emits at most itself and one
// intersection; the lists and the pool are bounded, and a full one stops the output early.
template <Bound kBound>
int ClipAgainst(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound) {
  int n = 0;
  while (in[n] && n < kSWClipRoom - 1) ++n;
  int written = 0;
  auto emit = [&](const SWShapeVertex* v) {
    if (written < kSWClipRoom - 1) out[written++] = v;
  };
  for (int k = 0; k < n; ++k) {
    const SWShapeVertex* s = in[k];
    const SWShapeVertex* p = in[(k + 1) % n];
    const bool sOut = Outside<kBound>(*s, bound), pOut = Outside<kBound>(*p, bound);
    if (!sOut) emit(s);
    if (sOut != pOut) {
      if (pool.used >= kSWClipRoom) break;
      SWShapeVertex& point = pool.points[pool.used++];
      const SWShapeVertex& inside = sOut ? *p : *s;
      const SWShapeVertex& outside = sOut ? *s : *p;
      if (kBound == Bound::kLeft || kBound == Bound::kRight) SWIntersectX(point, inside, outside, bound);
      else SWIntersectY(point, inside, outside, bound);
      emit(&point);
    }
  }
  out[written] = nullptr;
  return written;
}

// A 16.16 position held to [lo, hi]; numbers that are not numbers go to lo.
int32_t ToFixedHeld(float v, int32_t lo, int32_t hi) {
  double d = std::trunc(double(v) * 65536.0);
  if (!(d >= lo)) d = lo;
  if (d > hi) d = hi;
  return int32_t(d);
}

// truncate(value * 65536), saturating at the ends of the 32-bit range.
int32_t ShapeToFixed(double v) {
  const double d = std::trunc(v * 65536.0);
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(d);
}

int FloorLog2(int v) {
  int n = 0;
  while (v > 1) v >>= 1, ++n;
  return n;
}

}  // namespace

void SWIntersectX(SWShapeVertex& out, const SWShapeVertex& inside, const SWShapeVertex& outside, float bound) {
  const float t = float((double(bound) - outside.x) / (double(inside.x) - outside.x));
  Intersect(out, inside, outside, t);
}

void SWIntersectY(SWShapeVertex& out, const SWShapeVertex& inside, const SWShapeVertex& outside, float bound) {
  const float t = float((double(bound) - outside.y) / (double(inside.y) - outside.y));
  Intersect(out, inside, outside, t);
}

int SWClipLeft(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound) {
  return ClipAgainst<Bound::kLeft>(pool, in, out, bound);
}
int SWClipRight(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound) {
  return ClipAgainst<Bound::kRight>(pool, in, out, bound);
}
int SWClipTop(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound) {
  return ClipAgainst<Bound::kTop>(pool, in, out, bound);
}
int SWClipBottom(SWClipPool& pool, const SWShapeVertex* const* in, const SWShapeVertex** out, float bound) {
  return ClipAgainst<Bound::kBottom>(pool, in, out, bound);
}

int SWClipPolygon(SWClipPool& pool, const SWShapeVertex** out, const SWShapeVertex* const* in, float left,
                  float right, float top, float bottom) {
  pool.used = 0;
  const SWShapeVertex* local[kSWClipRoom];
  if (SWClipLeft(pool, in, local, left) < 3) return 0;
  if (SWClipRight(pool, local, out, right) < 3) return 0;
  if (SWClipTop(pool, out, local, top) < 3) return 0;
  return SWClipBottom(pool, local, out, bottom);
}

namespace {

// The clip narrowed to pixels that exist (a row holds no more pixels than its pitch) and to what
// 16.16 positions reach; empty when nothing can be drawn.
Rect DrawableArea(const Rect& clip, const SWSurface& dest) {
  if (!dest.pixels || dest.pitch <= 0) return Rect();
  const int pixelBytes = (dest.format == kSWFormat565 || dest.format == kSWFormat555) ? 2 : 4;
  const int width = std::min({dest.width, dest.pitch / pixelBytes, kMaxExtent});
  const int height = std::min(dest.height, kMaxExtent);
  if (width <= 0 || height <= 0) return Rect();
  return clip.Intersection(Rect(0, 0, width, height));
}

// The texture as the span functions sample it; false for one that cannot be addressed.
bool DescribeTexture(MemoryImage* texture, SWTexture& tex) {
  const int64_t size = int64_t(texture->mWidth) * texture->mHeight;
  if (texture->mWidth <= 0 || texture->mHeight <= 0 || size > std::numeric_limits<int32_t>::max()) return false;
  tex.width = texture->mWidth;
  tex.height = texture->mHeight;
  tex.size = int32_t(size);
  tex.shift = 16 - FloorLog2(tex.width);
  tex.columnMask = uint32_t(tex.width - 1) << 16;
  tex.rowMask = uint32_t(tex.height - 1) << 16;
  return true;
}

// What every triangle of one shape shares: how it is filled and where.
struct ShapeFill {
  bool textured, textureAlpha, vertexColors, globalColor, linearBlend;
  const SWTexture* tex;
  const SWGlobalColor* global;
  const SWSurface* dest;
  // Converted positions stay within the clip's edges even where the clipper's float
  // arithmetic lands a hair outside a bound.
  int32_t xLo, xHi, yLo, yHi;
};

// The clipped polygon's vertices as 16.16 records.
void ToFixedPolygon(const ShapeFill& f, const SWShapeVertex* const* clipped, int n, SWVertex* fixed) {
  for (int k = 0; k < n; ++k) {
    const SWShapeVertex& v = *clipped[k];
    SWVertex& out = fixed[k];
    out.x = ToFixedHeld(v.x, f.xLo, f.xHi);
    out.y = ToFixedHeld(v.y, f.yLo, f.yHi);
    if (f.textured) {
      out.u = ShapeToFixed(double(float(f.tex->width)) * double(v.u));
      out.v = ShapeToFixed(double(float(f.tex->height)) * double(v.v));
    }
    if (f.vertexColors) {
      out.a = int32_t(((v.color >> 24) & 0xFF) << 16);
      out.r = int32_t(((v.color >> 16) & 0xFF) << 16);
      out.g = int32_t(((v.color >> 8) & 0xFF) << 16);
      out.b = int32_t((v.color & 0xFF) << 16);
    }
  }
}

// The polygon as a fan about its first vertex; fixed is reused for each triangle.
void DrawFan(const ShapeFill& f, SWVertex* fixed, int n) {
  auto draw = [&] {
    SWDrawTriangle(f.textured, f.textureAlpha, f.vertexColors, f.globalColor, fixed, f.dest->pixels, f.dest->pitch,
                   f.tex, f.global, f.dest->format, f.linearBlend);
  };
  draw();
  for (int m = 2; m <= n - 2; ++m) {
    fixed[1] = fixed[m];
    fixed[2] = fixed[m + 1];
    draw();
  }
}

}  // namespace

void SWDrawShape(const SWShapeVertex* vertices, int count, MemoryImage* texture, const Color& color, int drawMode,
                 const Rect& clip, const SWSurface& dest, bool linearBlend, bool vertexColors) {
  if (drawMode != 0 || !vertices || count < 3) return;
  const Rect area = DrawableArea(clip, dest);
  if (area.width <= 0 || area.height <= 0) return;

  SWGlobalColor global;
  global.alpha = color.alpha;
  global.red = color.red;
  global.green = color.green;
  global.blue = color.blue;
  SWTexture tex;
  ShapeFill fill{texture != nullptr, false, vertexColors, color != Color(255, 255, 255, 255), linearBlend,
                 &tex, &global, &dest, area.x * 65536, (area.x + area.width) * 65536, area.y * 65536,
                 (area.y + area.height) * 65536};
  if (texture) {
    texture->CommitBits();
    fill.textureAlpha = texture->mHasAlpha || texture->mHasTrans || linearBlend;
    if (!DescribeTexture(texture, tex)) return;
  }

  // The bounds are the clip's last pixels, and the walk covers half-open ranges: a shape that
  // covers the clip leaves its last column and row as they were.
  const float left = float(area.x), top = float(area.y);
  const float right = float(area.x + area.width - 1), bottom = float(area.y + area.height - 1);
  SWClipPool pool;
  const SWShapeVertex* clipped[kSWClipRoom];
  SWVertex fixed[kSWClipRoom];
  for (int i = 0; i + 3 <= count; ++i) {
    const SWShapeVertex* triangle[4] = {&vertices[i], &vertices[i + 1 + (i & 1)], &vertices[i + 2 - (i & 1)],
                                        nullptr};
    const int n = SWClipPolygon(pool, clipped, triangle, left, right, top, bottom);
    if (n == 0) continue;
    if (texture) {
      // A texture without readable pixels (a surface that cannot be read) is never sampled.
      tex.texels = texture->GetBits();
      if (!tex.texels) continue;
    }
    ToFixedPolygon(fill, clipped, n, fixed);
    DrawFan(fill, fixed, n);
  }
}

}  // namespace Nimb
