// The plain blits' routing (3-D device, surface-to-surface copy, software blitters, memory
// pixels), the surface blit, and the upright normal blitter's two routes that need no runs: a
// volatile source blended straight from its pixels, and an untinted opaque source copied.
#include <algorithm>
#include <cstring>

#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Pixel16.h"
#include "engine/swrender/BlitJob.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfaceBlitters.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

namespace {

using sw::SurfaceView;

// The volatile route's forms: the source's own 0xAARRGGBB pixels, each blended with its alpha.
struct Volatile565 {
  // With w = c >> 27, the top five alpha bits, D + ((s - D) * w >> 5) equals (s * w + D * (32 -
  // w)) >> 5. A channel where s is below D wraps the unsigned subtraction, but the sum brings it
  // back and the mask drops the stray high bits. The largest weight is 31 of 32, so a channel of
  // 31 over 0 gives 961 >> 5 = 30.
  static void Px(uint8_t* d, uint32_t c) {
    const uint32_t s = ToPacked565(c);
    const uint32_t D = sw::Pack(sw::Load16(d), sw::kPacked565);
    sw::Store16(d, sw::Unpack((D + (((s - D) * (c >> 27)) >> 5)) & sw::kPacked565));
  }
};
// The same blend in the 555 spread. Source and destination must be packed with the same mask, or
// the single subtraction would pair bits of different channels.
struct Volatile555 {
  static void Px(uint8_t* d, uint32_t c) {
    const uint32_t s = ToPacked555(c);
    const uint32_t D = sw::Pack(sw::Load16(d), sw::kPacked555);
    sw::Store16(d, sw::Unpack((D + (((s - D) * (c >> 27)) >> 5)) & sw::kPacked555));
  }
};
struct Volatile8888 {
  static void Px(uint8_t* d, uint32_t c) {
    const uint32_t v = sw::Load32(d), a = c >> 24;
    // Red and blue share one word, 16 bits apart, so each product has room above it. Negative
    // differences wrap and come right once the old value is added and the mask applied. At alpha
    // 255, 255 over 0 gives 255 * 255 >> 8 = 254.
    const uint32_t rb = (((((c & 0x00FF00FF) - (v & 0x00FF00FF)) * a) >> 8) + (v & 0x00FF00FF)) & 0x00FF00FF;
    const uint32_t g = (((((c & 0x0000FF00) - (v & 0x0000FF00)) * a) >> 8) + (v & 0x0000FF00)) & 0x0000FF00;
    // The masks leave the top byte zero, so neither the source alpha nor the old top byte reaches
    // the surface.
    sw::Store32(d, rb | g);
  }
};

template <class F, int Bytes>
void VolatileRows(const SurfaceView& view, const sw::VolatileJob& job) {
  for (int v = 0; v < job.height; ++v) {
    uint8_t* d = job.dest + int64_t(v) * view.pitch;
    const size_t i = job.first + size_t(v) * size_t(job.stride);
    // The palette test stays outside the pixel loops. job.bits is null for a palettised source, so
    // it may only be offset in the other branch.
    if (job.table) {
      for (int u = 0; u < job.width; ++u) F::Px(d + u * Bytes, job.table[job.indices[i + size_t(u)]]);
    } else {
      const uint32_t* s = job.bits + i;
      for (int u = 0; u < job.width; ++u) F::Px(d + u * Bytes, s[u]);
    }
  }
}

// Other layouts, channel by channel; the 16-bit and 32-bit forms scale in different orders.
template <int Bytes>
void VolatileMasked(const SurfaceView& view, const sw::VolatileJob& job) {
  constexpr bool is16 = Bytes == 2;
  for (int v = 0; v < job.height; ++v) {
    uint8_t* d = job.dest + int64_t(v) * view.pitch;
    const size_t i = job.first + size_t(v) * size_t(job.stride);
    for (int u = 0; u < job.width; ++u) {
      const uint32_t c = job.table ? job.table[job.indices[i + size_t(u)]] : job.bits[i + size_t(u)];
      const uint32_t a = c >> 24;
      uint8_t* p = d + u * Bytes;
      const uint32_t old = is16 ? sw::Load16(p) : sw::Load32(p);
      uint32_t out = 0;
      for (int ch = 0; ch < 3; ++ch) {
        // Channel 0 takes bits 16 to 23 of the source, channel 1 bits 8 to 15 and channel 2 the
        // lowest eight, so view.ch must be in red, green, blue order wherever the masks lie.
        const uint32_t m = view.ch[ch].mask, c8 = (c >> (16 - 8 * ch)) & 0xFF;
        // The order keeps the products within 32 bits. A 16-bit mask can be multiplied first: 255
        // * 255 * 0xF800 is 4128307200, just under 2^32. With 0xFF0000 that would overflow, so c8
        // * a is cut to at most 254 before the mask multiplies it.
        const uint32_t src = is16 ? (c8 * a * m) >> 8 : ((c8 * a) >> 8) * m;
        // Half the mask is added for rounding. At alpha 0 the source term vanishes and (old & m) *
        // 256 >> 8 returns the old channel; the rounding bits fall below the mask and are cleared.
        out += ((src + (old & m) * (256 - a) + (m >> 1)) >> 8) & m;
      }
      if (is16) sw::Store16(p, out);
      else sw::Store32(p, out);
    }
  }
}

// The native pixels; with transparent pixels those of alpha 0 are skipped.
template <class Px>
void CopyRows(const SurfaceView& view, const sw::CopyJob& job) {
  for (int v = 0; v < job.height; ++v) {
    uint8_t* d = job.dest + int64_t(v) * view.pitch;
    const size_t i = job.first + size_t(v) * size_t(job.stride);
    // A whole row can be copied only when each native entry is already one 32-bit surface pixel
    // and none is to be skipped. Indexed, keyed and 16-bit rows go pixel by pixel.
    if (!job.indices && !job.keyed && Px::kBytes == 4) {
      std::memcpy(d, job.native + i, size_t(job.width) * 4);
      continue;
    }
    for (int u = 0; u < job.width; ++u) {
      const uint32_t p = job.indices ? job.native[job.indices[i + size_t(u)]] : job.native[i + size_t(u)];
      // The destination keeps its old pixel here; storing p would paint the transparent area.
      if (job.keyed && (p >> 24) == 0) continue;
      Px::Store(d + u * Px::kBytes, p);
    }
  }
}

}  // namespace

namespace sw {

void FillPlainBlitters(Blitters& t) {
  const bool is16 = t.layout == kLayout565 || t.layout == kLayout555 || t.layout == kLayoutMasked16;
  // No layout means no entries are set, so callers ask table.Draws() before calling through the
  // table.
  if (t.layout == kLayoutNone) return;
  t.copyOpaque = is16 ? &CopyRows<sw::Pixel16> : &CopyRows<sw::Pixel32>;
  // The masked form reads its masks from the view and suits any channel order, so it is set first
  // and replaced below only where a faster form fits. An ordered kLayoutMasked16 keeps it.
  t.blendVolatile = is16 ? &VolatileMasked<2> : &VolatileMasked<4>;
  // The packed and paired forms fix red above green above blue.
  if (!t.ordered) return;
  if (t.layout == kLayout565) t.blendVolatile = &VolatileRows<Volatile565, 2>;
  else if (t.layout == kLayout555) t.blendVolatile = &VolatileRows<Volatile555, 2>;
  else if (!is16) t.blendVolatile = &VolatileRows<Volatile8888, 4>;
}

}  // namespace sw

void DDImage::SurfaceBlt(DDImage* src, const platform::SurfaceRect& destArea, const platform::SurfaceRect& srcArea) {
  // DirectDraw refuses to blit a locked surface, so a lock held by an outer caller is let go for
  // the blit. mLockDepth is left alone, which is how the end of the method knows to take the lock
  // again.
  if (mLockDepth > 0 && mSurface) mSurface->Unlock();
  platform::BltFx fx;
  fx.dwSize = 100;
  uint32_t flags = platform::kBltWait;
  if (src->mHasTrans) flags |= platform::kBltKeySrc;
  platform::DDSurface* dest = GetSurface();
  platform::DDSurface* from = src->GetSurface();
  if (dest && from) dest->Blt(&destArea, from, &srcArea, flags, &fx);
  if (mLockDepth > 0) Relock();
}

void DDImage::BltNormal(Image* theSrc, int x, int y, const Rect& srcRect, const Color& color) {
  Rect r = srcRect;
  Image* resolved = sw::ResolveSource(theSrc, r);
  if (!resolved) return;
  resolved->mDrawn = true;
  MemoryImage* src = dynamic_cast<MemoryImage*>(resolved);
  if (!src) return;
  src->CommitBits();
  DDImage* ddSrc = dynamic_cast<DDImage*>(src);
  const bool white = sw::IsWhite(color);
  // The volatile forms take no colour, so a tinted volatile source cannot use this route and goes
  // to the runs instead. Nor can one that already has a surface.
  const bool volatileRoute = src->mIsVolatile && !(ddSrc && ddSrc->mSurface) && !mLockForbidden && white;
  // Alpha or a tint needs the run blitters. This leaves before clipping because BltRuns clips and
  // locks for itself.
  if (!volatileRoute && (src->mHasAlpha || !white)) {
    BltRuns(resolved, x, y, r, color, 0, false);
    return;
  }
  if (!sw::ClipBlit(src->mWidth, src->mHeight, mWidth, mHeight, r, x, y, false)) return;
  // A source in video memory is not surface-copied onto a target outside it; that pair falls
  // through to the locked copy below. This route must come before LockSurface.
  if (!volatileRoute && ddSrc && ddSrc->GetSurface() && (mUseVideoMemory || !ddSrc->mUseVideoMemory)) {
    // Untinted and without translucency: the surfaces copy it, the key skipping the transparent
    // pixels.
    SurfaceBlt(ddSrc, {x, y, x + r.width, y + r.height}, {r.x, r.y, r.x + r.width, r.y + r.height});
    return;
  }
  if (mLockForbidden || !LockSurface()) return;
  const SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  if (table.Draws() && view.pixels) {
    uint8_t* dest = view.Row(y) + int64_t(x) * table.bytes;
    // Counted in pixels, not bytes, so it serves bits, indices and native pixels alike: in a
    // source 64 wide, column 5 of row 2 is 2 * 64 + 5 = 133.
    const size_t first = size_t(r.y) * size_t(src->mWidth) + size_t(r.x);
    if (volatileRoute) BlendVolatile(view, table, src, dest, first, r);
    else CopyOpaque(view, table, src, dest, first, r);
  }
  UnlockSurface();
}

void DDImage::BlendVolatile(const SurfaceView& view, const sw::Blitters& table, MemoryImage* src, uint8_t* dest,
                            size_t first, const Rect& r) {
  const bool palette = src->HasPaletteForm();
  sw::VolatileJob job;
  job.dest = dest;
  job.table = palette ? src->mColorTable.get() : nullptr;
  job.indices = palette ? src->mColorIndices.get() : nullptr;
  job.bits = palette ? nullptr : src->GetBits();
  // Returning here is harmless to the lock, since BltNormal unlocks after the call.
  if (!palette && !job.bits) return;
  job.first = first;
  job.stride = src->mWidth;
  job.width = r.width;
  job.height = r.height;
  table.blendVolatile(view, job);
}

void DDImage::CopyOpaque(const SurfaceView& view, const sw::Blitters& table, MemoryImage* src, uint8_t* dest,
                         size_t first, const Rect& r) {
  sw::CopyJob job;
  job.dest = dest;
  job.native = src->GetNativeAlphaData(mDisplayInterface->GetDisplayFormat());
  src->DrewFromNative();
  job.indices = src->HasPaletteForm() ? src->mColorIndices.get() : nullptr;
  // Sources with mHasAlpha were sent to the runs earlier, so transparency here is all or nothing
  // and a skip is enough.
  job.keyed = src->mHasTrans;
  job.first = first;
  job.stride = src->mWidth;
  job.width = r.width;
  job.height = r.height;
  table.copyOpaque(view, job);
}

// An image with alpha or transparent pixels of its own must be drawn in memory. In 3-D mode only
// the cursor image is still drawn by software.
bool DDImage::SoftwareBlitAllowed() const {
  return !mHasAlpha && !mHasTrans &&
         (!mDisplayInterface || !mDisplayInterface->Route().threeD || mDisplayInterface->IsCursorImage(this));
}

void DDImage::Blt(Image* theSrc, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  Rect r = srcRect;
  Image* src = sw::ResolveSource(theSrc, r);
  if (!src) return;
  const Rect area = Rect(x, y, r.width, r.height).Intersection(Rect(0, 0, mWidth, mHeight));
  if (area.width <= 0 || area.height <= 0) return;
  src->mDrawn = true;
  // The source moves by as much as the destination was cut, so this must precede the change of x
  // and y. Drawing 10 wide at x = -3 gives area.x 0 and width 7, and r.x grows by 3.
  r.x += area.x - x;
  r.y += area.y - y;
  r.width = area.width;
  r.height = area.height;
  x = area.x;
  y = area.y;
  CommitBits();
  if (Check3D()) {
    D3DInterface* d3d = mDisplayInterface->GetD3DInterface();
    DDImage* ddSrc = dynamic_cast<DDImage*>(src);
    // A surface copy can apply no transform, tint, blend mode or alpha, so each of them sends the
    // draw to the device.
    if (ddSrc && ddSrc->mSurface && (!d3d || d3d->transformStack.empty()) && drawMode == 0 && sw::IsWhite(color) &&
        !ddSrc->mHasAlpha) {
      SurfaceBlt(ddSrc, {x, y, x + r.width, y + r.height}, {r.x, r.y, r.x + r.width, r.y + r.height});
      return;
    }
    if (d3d) d3d->Blt(src, float(x), float(y), r, color, drawMode, GetDrawGraphics(), false);
    return;
  }
  if (SoftwareBlitAllowed()) {
    if (drawMode == 0) BltNormal(src, x, y, r, color);
    else if (drawMode == 1) BltAdditive(src, x, y, r, color);
    else if (drawMode == 2) BltMultiply(src, x, y, r, color);
    // Without a surface nothing went onto one, so the memory pixels are still the picture.
    if (mSurface) DropMemoryCopies();
    return;
  }
  MemoryImage::Blt(src, x, y, r, color, drawMode);
}

void DDImage::BltMirror(Image* theSrc, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  Rect r = srcRect;
  Image* src = sw::ResolveSource(theSrc, r);
  if (!src) return;
  CommitBits();
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3d->BltMirror(src, float(x), float(y), r, color, drawMode, GetDrawGraphics(), false);
    return;
  }
  // Cut to both images, so that a placement reaching outside writes nothing there.
  if (!sw::ClipBlit(src->mWidth, src->mHeight, mWidth, mHeight, r, x, y, true)) return;
  if (!SoftwareBlitAllowed()) {
    // The memory pixels keep the transparency a surface cannot hold.
    MemoryImage::BltMirror(src, x, y, r, color, drawMode);
    return;
  }
  // Mirrored runs are written from the right edge leftward, so the clip above was told of the
  // mirroring: columns cut at the destination's left are the last ones of the source.
  if (drawMode == 0) BltMirrorNormal(src, x, y, r, color);
  else if (drawMode == 1) BltMirrorAdditive(src, x, y, r, color);
  else if (drawMode == 2) BltMirrorMultiply(src, x, y, r, color);
  if (mSurface) DropMemoryCopies();
}

void DDImage::BltF(Image* theSrc, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) {
  Rect r = srcRect;
  Image* src = sw::ResolveSource(theSrc, r);
  if (!src) return;
  src->mDrawn = true;
  if (Check3D()) {
    D3DInterface* d3d = mDisplayInterface->GetD3DInterface();
    if (!d3d) return;
    const FRect area(x, y, r.width, r.height);
    const FRect visible = area.Intersection(FRect(clip));
    // An image wholly inside the clip takes the plain draw, a partly visible one the clipped draw,
    // and one with an empty intersection is not drawn.
    if (visible.width == area.width && visible.height == area.height)
      d3d->Blt(src, x, y, r, color, drawMode, GetDrawGraphics(), true);
    else if (visible.width != 0 && visible.height != 0)
      d3d->BltClipF(src, x, y, r, clip, color, drawMode, GetDrawGraphics());
    return;
  }
  // Without the device, the rotating blitter is used with zero rotation, as it takes the
  // fractional position and the clip that the integer blitters have no parameters for.
  BltRotated(src, x, y, r, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

}  // namespace Nimb
