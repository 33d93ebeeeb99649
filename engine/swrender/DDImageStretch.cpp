// Stretched blits: routing, the filtered stretch blitted row by row as it is filtered, the
// surfaces' own scaled copy, and the nearest-neighbour walk over the locked surface.
#include <algorithm>
#include <vector>

#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/NativePixels.h"
#include "engine/gfx/PixelOps.h"
#include "engine/swrender/BlitJob.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/NativeRuns.h"
#include "engine/swrender/SurfaceBlitters.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

namespace {

using sw::SurfaceView;

// One destination pixel of the nearest walk, its mode and colour form fixed for the whole
// stretch: Add for every mode but the normal one, White for the untinted colour.
template <int Bytes, bool Add, bool White>
struct NearestPixel {
  sw::Channel ch[3];
  uint32_t A;
  uint32_t k[3];

  NearestPixel(const SurfaceView& v, const sw::BlitColour& c)
      : ch{v.ch[0], v.ch[1], v.ch[2]}, A(c.A), k{c.k[0], c.k[1], c.k[2]} {}

  void operator()(uint8_t* d, uint32_t p) const {
    const uint32_t old = Bytes == 2 ? sw::Load16(d) : sw::Load32(d);
    uint32_t out = 0;
    if (!Add) {
      const uint32_t a = p >> 24;
      if (White) {
        if (a == 0) return;
        for (const sw::Channel& c : ch) out += (((old & c.mask) * (256 - a)) >> 8) & c.mask;
        out += Bytes == 2 ? (p & 0xFFFF) : p;
      } else {
        const uint32_t a2 = a * A / 255;
        if (a2 == 0) return;
        for (int i = 0; i < 3; ++i) {
          const uint32_t m = ch[i].mask;
          out += ((((old & m) * (256 - a2)) + (p & m) * k[i]) >> 8) & m;
        }
      }
    } else {
      if (p == 0) return;
      for (int i = 0; i < 3; ++i) {
        const sw::Channel& c = ch[i];
        const uint32_t index = White ? ((old & c.mask) + (p & c.mask)) >> c.shift
                                     : ((old & c.mask) >> c.shift) + ((((p & c.mask) >> c.shift) * k[i]) >> 8);
        out |= uint32_t(c.table[index]) << c.shift;
      }
    }
    if (Bytes == 2) sw::Store16(d, out);
    else sw::Store32(d, out);
  }
};

template <int Bytes, bool Mirror, class Px>
void NearestWalk(const SurfaceView& view, const sw::NearestJob& job, const Px& px) {
  const Rect& visible = job.visible;
  const FRect& part = job.part;
  int32_t sy = int32_t(part.y * 65536.0);
  const int32_t stepX = int32_t(part.width * 65536.0 / visible.width);
  const int32_t stepY = int32_t(part.height * 65536.0 / visible.height);
  for (int row = 0; row < visible.height; ++row) {
    int32_t sx = int32_t(part.x * 65536.0);
    const size_t base = size_t(sy >> 16) * size_t(job.stride);
    uint8_t* d = view.Row(visible.y + row) + int64_t(Mirror ? visible.x + visible.width - 1 : visible.x) * Bytes;
    for (int col = 0; col < visible.width; ++col) {
      const size_t i = base + size_t(sx >> 16);
      px(d, job.indices ? job.native[job.indices[i]] : job.native[i]);
      d += Mirror ? -Bytes : Bytes;
      sx += stepX;
    }
    sy += stepY;
  }
}

template <int Bytes, bool Add, bool White, bool Mirror>
void NearestWith(const SurfaceView& view, const sw::NearestJob& job, const sw::BlitColour& colour) {
  NearestWalk<Bytes, Mirror>(view, job, NearestPixel<Bytes, Add, White>(view, colour));
}

// Filtered pixels onto a 32-bit surface of the 0xFF0000 / 0xFF00 / 0xFF layout in the normal
// mode, untinted, in one pass: each made native (ToNativeRow's arithmetic) and drawn as walking
// its runs would draw it: a transparent one leaves the surface, the blend of an opaque one is
// its native pixel (the surface's share, times 1 and shifted down by 8, is nothing), the rest blend.
GV_VECTOR_CLONES
void BlendFilteredRow32(uint32_t* __restrict d, const uint32_t* __restrict filtered, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    const uint32_t p = filtered[k];
    d[k] = p >> 24 == 0 ? d[k] : sw::BlendNative32(d[k], ToNativeOrdered(p));
  }
}

// Native pixels onto a 32-bit surface of the same layout in the normal mode, untinted, as the
// nearest walk draws each: a transparent one leaves the surface, the others blend. The row's
// samples are read at the given columns of one source row.
GV_VECTOR_CLONES
void BlendNearestRow32(uint32_t* __restrict d, const uint32_t* __restrict source, const int32_t* __restrict columns,
                       int n) {
  for (int k = 0; k < n; ++k) {
    const uint32_t p = source[columns[k]];
    d[k] = p >> 24 == 0 ? d[k] : sw::BlendNative32(d[k], p);
  }
}

// The nearest walk of that case: the source column of each destination pixel is the same on
// every row, so it is worked out once (right to left when mirrored); each row then reads its
// source row through it. A palette source has its row made native first.
template <bool Mirror>
void NearestOrdered32(const SurfaceView& view, const sw::NearestJob& job, const sw::BlitColour&) {
  const Rect& visible = job.visible;
  const FRect& part = job.part;
  const int w = visible.width, stride = job.stride;
  std::vector<int32_t> columns(static_cast<size_t>(w));
  const int32_t stepX = int32_t(part.width * 65536.0 / visible.width);
  const int32_t stepY = int32_t(part.height * 65536.0 / visible.height);
  int32_t sx = int32_t(part.x * 65536.0);
  for (int col = 0; col < w; ++col, sx += stepX) columns[size_t(Mirror ? w - 1 - col : col)] = sx >> 16;
  std::vector<uint32_t> expanded(job.indices ? size_t(stride) : 0);
  int32_t sy = int32_t(part.y * 65536.0);
  for (int row = 0; row < visible.height; ++row, sy += stepY) {
    const size_t base = size_t(sy >> 16) * size_t(stride);
    const uint32_t* source = job.native + base;
    if (job.indices) {
      for (int x = 0; x < stride; ++x) expanded[size_t(x)] = job.native[job.indices[base + size_t(x)]];
      source = expanded.data();
    }
    BlendNearestRow32(reinterpret_cast<uint32_t*>(view.Row(visible.y + row) + int64_t(visible.x) * 4), source,
                      columns.data(), w);
  }
}

template <int Bytes>
void PutNearest(sw::Blitters& t) {
  for (int form : {sw::kFormGrey, sw::kFormTinted}) {
    t.nearest[0][form][0] = &NearestWith<Bytes, false, false, false>;
    t.nearest[0][form][1] = &NearestWith<Bytes, false, false, true>;
    t.nearest[1][form][0] = &NearestWith<Bytes, true, false, false>;
    t.nearest[1][form][1] = &NearestWith<Bytes, true, false, true>;
  }
  t.nearest[0][sw::kFormWhite][0] = &NearestWith<Bytes, false, true, false>;
  t.nearest[0][sw::kFormWhite][1] = &NearestWith<Bytes, false, true, true>;
  t.nearest[1][sw::kFormWhite][0] = &NearestWith<Bytes, true, true, false>;
  t.nearest[1][sw::kFormWhite][1] = &NearestWith<Bytes, true, true, true>;
}

}  // namespace

namespace sw {

void FillNearestBlitters(Blitters& t) {
  if (t.layout == kLayoutNone) return;
  if (t.layout == kLayout565 || t.layout == kLayout555 || t.layout == kLayoutMasked16) {
    PutNearest<2>(t);
    return;
  }
  PutNearest<4>(t);
  if (t.layout == kLayoutOrdered32) {
    t.filteredRow = [](uint8_t* d, const uint32_t* filtered, size_t n) {
      BlendFilteredRow32(reinterpret_cast<uint32_t*>(d), filtered, n);
    };
    t.nearest[0][kFormWhite][0] = &NearestOrdered32<false>;
    t.nearest[0][kFormWhite][1] = &NearestOrdered32<true>;
  }
}

}  // namespace sw

void DDImage::StretchNearest(MemoryImage* source, const Rect& visible, const FRect& srcPart, const Color& theColor,
                             int drawMode, bool mirror) {
  source->CommitBits();
  const uint32_t* native = source->GetNativeAlphaData(mDisplayInterface->GetDisplayFormat());
  source->DrewFromNative();
  const uint8_t* indices = source->HasPaletteForm() ? source->mColorIndices.get() : nullptr;
  if (!LockSurface()) return;
  const SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  if (table.Draws() && view.pixels && view.ch[0].table) {
    const sw::BlitColour colour = sw::MakeBlitColour(theColor, view);
    const sw::NearestJob job{visible, srcPart, native, indices, source->mWidth};
    if (sw::NearestBlitter walk = table.nearest[drawMode == 0 ? 0 : 1][colour.form][mirror ? 1 : 0])
      walk(view, job, colour);
  }
  UnlockSurface();
  DropMemoryCopies();
}

void DDImage::StretchSmooth(MemoryImage* source, const Rect& visible, const FRect& srcPart, const Color& color,
                            int drawMode) {
  if (drawMode < 0 || drawMode > 2 || mLockForbidden || !LockSurface()) return;
  const SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  if (table.Draws() && view.ch[0].table && view.pixels) {
    // Each filtered row is made native and blitted as it comes, as one row of an image would be:
    // no picture of the whole visible part is made.
    const NativeDisplay& display = mDisplayInterface->GetDisplayFormat();
    const size_t n = size_t(visible.width);
    std::vector<uint32_t> filtered(n), native(n);
    std::vector<uint8_t> runs(n);
    sw::RunSource row;
    row.native = native.data();
    row.runs = runs.data();
    row.stride = visible.width;
    sw::RunPlacement place;
    place.pitch = view.pitch;
    place.width = visible.width;
    place.height = 1;
    const int bytes = table.bytes;
    const sw::BlitColour colour = sw::MakeBlitColour(color, view);
    if (drawMode == 0 && colour.form == sw::kFormWhite && table.filteredRow) {
      MemoryImage::FilterStretchRows(
          source, visible.width, visible.height, srcPart, 3, true, [&](int) { return filtered.data(); },
          [&](int r) { table.filteredRow(view.Row(visible.y + r) + int64_t(visible.x) * bytes, filtered.data(), n); });
      UnlockSurface();
      return;
    }
    MemoryImage::FilterStretchRows(
        source, visible.width, visible.height, srcPart, 3, true, [&](int) { return filtered.data(); },
        [&](int r) {
          ToNativeRow(filtered.data(), native.data(), n, display);
          const uint32_t* p = native.data();
          if (drawMode == 0)
            BuildRunTable(runs.data(), visible.width, 1, [p](size_t i) { return AlphaClass(p[i] >> 24); });
          else
            BuildRunTable(runs.data(), visible.width, 1, [p](size_t i) { return (p[i] & 0xFFFFFF) != 0 ? 1 : 0; });
          place.dest = view.Row(visible.y + r) + int64_t(visible.x) * bytes;
          sw::WalkNativeRuns(view, table, place, row, colour, drawMode, false);
        });
  }
  UnlockSurface();
}

void DDImage::StretchBlt(Image* theSrc, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                         const Color& color, int drawMode, bool fastStretch) {
  Rect r = srcRect;
  Image* src = sw::ResolveSource(theSrc, r);
  if (!src) return;
  src->mDrawn = true;
  CommitBits();
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3d->StretchBlt(src, destRect, r, &clip, color, drawMode, fastStretch, GetDrawGraphics(), false);
    return;
  }
  // Only pixels of both images are read and written, whatever the caller passes.
  if (destRect.width <= 0 || destRect.height <= 0 || r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 ||
      int64_t(r.x) + r.width > src->mWidth || int64_t(r.y) + r.height > src->mHeight)
    return;
  FRect part;
  Rect visible;
  if (!MapStretchRects(r, clip.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, part, visible)) return;
  if (visible.width <= 0 || visible.height <= 0) return;
  MemoryImage* memSrc = dynamic_cast<MemoryImage*>(src);
  if (!fastStretch) {
    if (NeedsMemoryRoute()) {
      MemoryImage::StretchBlt(src, destRect, r, clip, color, drawMode, fastStretch);
      return;
    }
    if (!memSrc) return;
    StretchSmooth(memSrc, visible, part, color, drawMode);
    if (mSurface) DropMemoryCopies();
    return;
  }
  DDImage* ddSrc = dynamic_cast<DDImage*>(src);
  if (ddSrc && sw::IsWhite(color) && drawMode == 0 && !ddSrc->mHasAlpha && ddSrc->GetSurface() && GetSurface()) {
    platform::BltFx fx;
    fx.dwSize = 100;
    uint32_t flags = platform::kBltWait;
    if (ddSrc->mHasTrans) flags |= platform::kBltKeySrc;
    const platform::SurfaceRect destArea{visible.x, visible.y, visible.x + visible.width, visible.y + visible.height};
    const platform::SurfaceRect srcArea{int(part.x), int(part.y), int(part.x + part.width),
                                        int(part.y + part.height)};
    const bool locked = mLockDepth > 0;
    if (locked) mSurface->Unlock();
    mSurface->Blt(&destArea, ddSrc->mSurface, &srcArea, flags, &fx);
    // A lost surface ends the call here; the caller's lock then holds no pixel pointer.
    if (locked && !Relock()) return;
    DropMemoryCopies();
    return;
  }
  if (memSrc) StretchNearest(memSrc, visible, part, color, drawMode, false);
}

void DDImage::StretchBltMirror(Image* theSrc, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fastStretch) {
  Rect r = srcRect;
  Image* src = sw::ResolveSource(theSrc, r);
  if (!src) return;
  src->mDrawn = true;
  CommitBits();
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3d->StretchBlt(src, destRect, r, &clip, color, drawMode, fastStretch, GetDrawGraphics(), true);
    return;
  }
  if (destRect.width <= 0 || destRect.height <= 0 || r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 ||
      int64_t(r.x) + r.width > src->mWidth || int64_t(r.y) + r.height > src->mHeight)
    return;
  FRect part;
  Rect visible;
  if (!MapStretchRectsMirror(r, clip.Intersection(Rect(0, 0, mWidth, mHeight)), destRect, part, visible)) return;
  if (visible.width <= 0 || visible.height <= 0) return;
  if (drawMode != 0 && drawMode != 1) return;
  if (MemoryImage* memSrc = dynamic_cast<MemoryImage*>(src)) StretchNearest(memSrc, visible, part, color, drawMode, true);
}

}  // namespace Nimb
