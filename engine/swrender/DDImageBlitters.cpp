// The software blitters: a source rectangle drawn onto the locked surface, upright or mirrored,
// in the normal, additive and multiply modes. They read the source's premultiplied native
// pixels and its run-length tables, so transparent runs are skipped whole, opaque runs copied,
// and only translucent pixels blended. Each surface layout and form is its own loop.
#include <algorithm>
#include <cstring>

#include "engine/gfx/PixelOps.h"
#include "engine/swrender/BlitJob.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/NativeRuns.h"
#include "engine/swrender/SurfaceBlitters.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

namespace {

using sw::Channel;
using sw::SurfaceView;

using Source = sw::RunSource;
using Placement = sw::RunPlacement;

// Row forms of the commonest 32-bit runs, written so that the compiler vectorises them.
GV_VECTOR_CLONES
void BlendRow32(uint32_t* __restrict d, const uint32_t* __restrict p, int n) {
  for (int k = 0; k < n; ++k) d[k] = sw::BlendNative32(d[k], p[k]);
}

// The packed 16-bit blend of a translucent run: the destination scaled by (256 - a) >> 3
// thirty-seconds in one multiplication, plus the native pixel.
template <uint32_t K>
GV_ROW_INLINE void PackedBlendRow(uint16_t* __restrict d, const uint32_t* __restrict p, int n) {
  for (int k = 0; k < n; ++k) {
    const uint32_t v = d[k], s = p[k], inv5 = (256 - (s >> 24)) >> 3;
    const uint32_t q = ((((v | (v << 16)) & K) * inv5) >> 5) & K;
    d[k] = uint16_t(((q >> 16) | q) + s);
  }
}
GV_VECTOR_CLONES void PackedBlendRow565(uint16_t* d, const uint32_t* p, int n) {
  PackedBlendRow<sw::kPacked565>(d, p, n);
}
GV_VECTOR_CLONES void PackedBlendRow555(uint16_t* d, const uint32_t* p, int n) {
  PackedBlendRow<sw::kPacked555>(d, p, n);
}

// Saturating adds of each colour byte (the same as the 8-bit channels' saturation tables) with
// the top byte cleared: eight pixels at a time as bytes, the rest in words, red and blue in one,
// green in another, a ninth bit set in a channel's sum meaning it saturated.
GV_VECTOR_CLONES
void AddRow32(uint32_t* __restrict d, const uint32_t* __restrict p, int n) {
  int k = 0;
  const pixel::PixelBytes8 colour = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0,
                                     0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
  for (; k + 8 <= n; k += 8) pixel::AddSaturated8(d + k, p + k, colour);
  for (; k < n; ++k) {
    const uint32_t rb = (d[k] & 0x00FF00FF) + (p[k] & 0x00FF00FF);
    const uint32_t g = (d[k] & 0xFF00) + (p[k] & 0xFF00);
    const uint32_t overRB = rb & 0x01000100, overG = g & 0x10000;
    d[k] = ((rb | (overRB - (overRB >> 8))) & 0x00FF00FF) | ((g | (overG - (overG >> 8))) & 0xFF00);
  }
}

template <int Bytes>
inline uint32_t Ld(const uint8_t* p) {
  return Bytes == 2 ? sw::Load16(p) : sw::Load32(p);
}
template <int Bytes>
inline void St(uint8_t* p, uint32_t v) {
  if (Bytes == 2) sw::Store16(p, v);
  else sw::Store32(p, v);
}

// Runs of the source rows: px.Class(first native pixel of the run) says 0 skip, 1 copy,
// 2 blend; px.Copy and px.Blend treat each pixel of the run.
template <int Bytes, bool Mirror, bool Palette, class Px>
void WalkRuns(const Placement& j, const Source& s, const Px& px) {
  constexpr int step = Mirror ? -Bytes : Bytes;
  for (int v = 0; v < j.height; ++v) {
    uint8_t* d = j.dest + int64_t(v) * j.pitch;
    size_t i = j.first + size_t(v) * size_t(s.stride);
    int left = j.width;
    while (left > 0) {
      int n = s.runs[i];
      n = n < 1 ? 1 : (n > left ? left : n);
      auto at = [&](size_t k) { return Palette ? s.native[s.indices[k]] : s.native[k]; };
      const int c = px.Class(at(i));
      if (c == 1) {
        if (Bytes == 4 && !Mirror && !Palette && Px::kPlainCopy) {
          // Opaque native pixels are the surface's own. A palettised source's native table holds
          // colours, not pixels, so it takes the per-pixel path below.
          std::memcpy(d, s.native + i, size_t(n) * 4);
        } else {
          for (int k = 0; k < n; ++k) px.Copy(d + k * step, at(i + size_t(k)));
        }
      } else if (c == 2) {
        if constexpr (Bytes == 4 && !Mirror && !Palette && Px::kRowBlend) {
          Px::BlendRow(reinterpret_cast<uint32_t*>(d), s.native + i, n);
        } else if constexpr (Bytes == 2 && !Mirror && !Palette && Px::kRowBlend16) {
          Px::BlendRow16(reinterpret_cast<uint16_t*>(d), s.native + i, n);
        } else {
          for (int k = 0; k < n; ++k) px.Blend(d + k * step, at(i + size_t(k)));
        }
      }
      i += size_t(n);
      d += n * step;
      left -= n;
    }
  }
}

// What the workers below have unless they say otherwise.
struct NoRows {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
};

// Run classes: untinted normal by the pixel's alpha; tinted, a run copies only when both the
// pixel and the colour are opaque; the other modes skip runs without colour.
inline int WhiteClass(uint32_t p) {
  const uint32_t a = p >> 24;
  return a == 0 ? 0 : (a == 255 ? 1 : 2);
}
inline int TintClass(uint32_t p, uint32_t A) {
  const uint32_t a = p >> 24;
  return a == 0 ? 0 : (a == 255 && A == 255 ? 1 : 2);
}
inline int LitClass(uint32_t p) { return (p & 0xFFFFFF) ? 2 : 0; }

// --- Normal mode, untinted. ---

template <uint32_t K>
struct NormalPacked : NoRows {
  static constexpr int kBytes = 2;
  static constexpr bool kRowBlend16 = true;
  static NormalPacked Make(const SurfaceView&, const sw::BlitColour&) { return {}; }
  static void BlendRow16(uint16_t* d, const uint32_t* p, int n) {
    if (K == sw::kPacked565) PackedBlendRow565(d, p, n);
    else PackedBlendRow555(d, p, n);
  }
  int Class(uint32_t p) const { return WhiteClass(p); }
  void Copy(uint8_t* d, uint32_t p) const { sw::Store16(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t inv = 256 - (p >> 24);
    sw::Store16(d, sw::Unpack(((sw::Pack(sw::Load16(d), K) * (inv >> 3)) >> 5) & K) + p);
  }
};

struct NormalMasked16 : NoRows {
  static constexpr int kBytes = 2;
  uint32_t m[3];
  static NormalMasked16 Make(const SurfaceView& v, const sw::BlitColour&) {
    return {{}, {v.ch[0].mask, v.ch[1].mask, v.ch[2].mask}};
  }
  int Class(uint32_t p) const { return WhiteClass(p); }
  void Copy(uint8_t* d, uint32_t p) const { sw::Store16(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t inv = 256 - (p >> 24), v = sw::Load16(d);
    uint32_t out = p;
    for (uint32_t mask : m) out += ((v & mask) * inv >> 8) & mask;
    sw::Store16(d, out);
  }
};

struct Normal32 : NoRows {
  static constexpr int kBytes = 4;
  static constexpr bool kPlainCopy = true;
  static constexpr bool kRowBlend = true;
  static Normal32 Make(const SurfaceView&, const sw::BlitColour&) { return {}; }
  static void BlendRow(uint32_t* d, const uint32_t* p, int n) { BlendRow32(d, p, n); }
  int Class(uint32_t p) const { return WhiteClass(p); }
  void Copy(uint8_t* d, uint32_t p) const { sw::Store32(d, p); }
  void Blend(uint8_t* d, uint32_t p) const { sw::Store32(d, sw::BlendNative32(sw::Load32(d), p)); }
};

// --- Normal mode, tinted: copies scale the source by k, blends use a' = a A / 255. ---

template <uint32_t K>
struct TintPacked : NoRows {
  static constexpr int kBytes = 2;
  uint32_t k5, A;
  static TintPacked Make(const SurfaceView&, const sw::BlitColour& c) { return {{}, c.k[0] >> 3, c.A}; }
  int Class(uint32_t p) const { return TintClass(p, A); }
  void Copy(uint8_t* d, uint32_t p) const {
    sw::Store16(d, sw::Unpack(((sw::Pack(p & 0xFFFF, K) * k5) >> 5) & K));
  }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t a = (p >> 24) * A / 255;
    const uint32_t q = sw::Pack(sw::Load16(d), K) * ((256 - a) >> 3) + sw::Pack(p & 0xFFFF, K) * k5;
    sw::Store16(d, sw::Unpack((q >> 5) & K));
  }
};

struct TintPaired32 : NoRows {
  static constexpr int kBytes = 4;
  uint32_t k, A;
  static TintPaired32 Make(const SurfaceView&, const sw::BlitColour& c) { return {{}, c.k[0], c.A}; }
  int Class(uint32_t p) const { return TintClass(p, A); }
  void Copy(uint8_t* d, uint32_t p) const {
    sw::Store32(d, ((((p & 0x00FF00FF) * k) >> 8) & 0x00FF00FF) | ((((p & 0x0000FF00) * k) >> 8) & 0x0000FF00));
  }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t a = (p >> 24) * A / 255, inv = 256 - a, v = sw::Load32(d);
    sw::Store32(d, (((((v & 0x00FF00FF) * inv) + (p & 0x00FF00FF) * k) >> 8) & 0x00FF00FF) |
                       (((((v & 0x0000FF00) * inv) + (p & 0x0000FF00) * k) >> 8) & 0x0000FF00));
  }
};

template <int Bytes>
struct TintMasked : NoRows {
  static constexpr int kBytes = Bytes;
  uint32_t m[3], k[3], A;
  static TintMasked Make(const SurfaceView& v, const sw::BlitColour& c) {
    return {{}, {v.ch[0].mask, v.ch[1].mask, v.ch[2].mask}, {c.k[0], c.k[1], c.k[2]}, c.A};
  }
  int Class(uint32_t p) const { return TintClass(p, A); }
  void Copy(uint8_t* d, uint32_t p) const {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out += (((p & m[c]) * k[c]) >> 8) & m[c];
    St<Bytes>(d, out);
  }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t a = (p >> 24) * A / 255, inv = 256 - a, v = Ld<Bytes>(d);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out += ((((v & m[c]) * inv) + (p & m[c]) * k[c]) >> 8) & m[c];
    St<Bytes>(d, out);
  }
};

// --- Additive and multiply: every pixel of a run with colour is treated alike. ---

template <int Bytes, bool White>
struct Additive : NoRows {
  static constexpr int kBytes = Bytes;
  Channel ch[3];
  uint32_t k[3];
  static Additive Make(const SurfaceView& v, const sw::BlitColour& c) {
    return {{}, {v.ch[0], v.ch[1], v.ch[2]}, {c.k[0], c.k[1], c.k[2]}};
  }
  int Class(uint32_t p) const { return LitClass(p); }
  void Copy(uint8_t* d, uint32_t p) const { Blend(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t v = Ld<Bytes>(d);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const Channel& h = ch[c];
      const uint32_t index = White ? ((v & h.mask) + (p & h.mask)) >> h.shift
                                   : ((v & h.mask) >> h.shift) + ((((p & h.mask) >> h.shift) * k[c]) >> 8);
      out |= uint32_t(h.table[index]) << h.shift;
    }
    St<Bytes>(d, out);
  }
};

template <int Bytes, bool White>
struct Multiply : NoRows {
  static constexpr int kBytes = Bytes;
  Channel ch[3];
  uint32_t k[3], lift[3];
  static Multiply Make(const SurfaceView& v, const sw::BlitColour& c) {
    return {{}, {v.ch[0], v.ch[1], v.ch[2]}, {c.k[0], c.k[1], c.k[2]}, {c.lift[0], c.lift[1], c.lift[2]}};
  }
  int Class(uint32_t p) const { return LitClass(p); }
  void Copy(uint8_t* d, uint32_t p) const { Blend(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t v = Ld<Bytes>(d);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const Channel& h = ch[c];
      uint32_t s = (p & h.mask) >> h.shift;
      // A tint scales the source and a faint colour lifts it toward white, which changes nothing.
      if (!White) s = ((s * k[c]) >> 8) + lift[c];
      out |= ((((v & h.mask) >> h.shift) * s) >> h.bits) << h.shift;
    }
    St<Bytes>(d, out);
  }
};

// White additive on the 8-bit 0xFF0000 / 0xFF00 / 0xFF layout.
struct AddOrdered32 : NoRows {
  static constexpr int kBytes = 4;
  static constexpr bool kRowBlend = true;
  static AddOrdered32 Make(const SurfaceView&, const sw::BlitColour&) { return {}; }
  static void BlendRow(uint32_t* d, const uint32_t* p, int n) { AddRow32(d, p, n); }
  int Class(uint32_t p) const { return LitClass(p); }
  void Copy(uint8_t* d, uint32_t p) const { Blend(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    uint32_t v = sw::Load32(d);
    AddRow32(&v, &p, 1);
    sw::Store32(d, v);
  }
};

// One table entry: the worker made for the blit's colour, then the walk for a palettised or a
// 32-bit source.
template <class Px, bool Mirror>
void RunWith(const SurfaceView& view, const Placement& j, const Source& s, const sw::BlitColour& colour) {
  const Px px = Px::Make(view, colour);
  if (s.indices) WalkRuns<Px::kBytes, Mirror, true>(j, s, px);
  else WalkRuns<Px::kBytes, Mirror, false>(j, s, px);
}

template <class Px>
void PutRun(sw::RunBlitter (&slot)[2]) {
  slot[0] = &RunWith<Px, false>;
  slot[1] = &RunWith<Px, true>;
}

// The additive and multiply workers of a depth: untinted and tinted.
template <int Bytes>
void PutColourModes(sw::Blitters& t) {
  PutRun<Additive<Bytes, true>>(t.runs[1][sw::kFormWhite]);
  PutRun<Additive<Bytes, false>>(t.runs[1][sw::kFormGrey]);
  PutRun<Additive<Bytes, false>>(t.runs[1][sw::kFormTinted]);
  PutRun<Multiply<Bytes, true>>(t.runs[2][sw::kFormWhite]);
  PutRun<Multiply<Bytes, false>>(t.runs[2][sw::kFormGrey]);
  PutRun<Multiply<Bytes, false>>(t.runs[2][sw::kFormTinted]);
}

}  // namespace

namespace sw {

void FillRunBlitters(Blitters& t) {
  auto& normal = t.runs[0];
  switch (t.layout) {
    case kLayout565:
      PutRun<NormalPacked<kPacked565>>(normal[kFormWhite]);
      PutRun<TintPacked<kPacked565>>(normal[kFormGrey]);
      PutRun<TintMasked<2>>(normal[kFormTinted]);
      PutColourModes<2>(t);
      break;
    case kLayout555:
      PutRun<NormalPacked<kPacked555>>(normal[kFormWhite]);
      PutRun<TintPacked<kPacked555>>(normal[kFormGrey]);
      PutRun<TintMasked<2>>(normal[kFormTinted]);
      PutColourModes<2>(t);
      break;
    case kLayoutMasked16:
      PutRun<NormalMasked16>(normal[kFormWhite]);
      PutRun<TintMasked<2>>(normal[kFormGrey]);
      PutRun<TintMasked<2>>(normal[kFormTinted]);
      PutColourModes<2>(t);
      break;
    case kLayoutOrdered32:
    case kLayoutMasked32:
      PutRun<Normal32>(normal[kFormWhite]);
      PutRun<TintPaired32>(normal[kFormGrey]);
      PutRun<TintMasked<4>>(normal[kFormTinted]);
      PutColourModes<4>(t);
      if (t.layout == kLayoutOrdered32) PutRun<AddOrdered32>(t.runs[1][kFormWhite]);
      break;
    default:
      break;
  }
}

void WalkNativeRuns(const SurfaceView& view, const Blitters& table, const RunPlacement& j, const RunSource& s,
                    const BlitColour& colour, int mode, bool mirror) {
  if (mode < 0 || mode > 2) return;
  if (RunBlitter walk = table.runs[mode][colour.form][mirror ? 1 : 0]) walk(view, j, s, colour);
}

}  // namespace sw

void DDImage::BltRuns(Image* theSrc, int x, int y, const Rect& srcRect, const Color& theColor, int mode, bool mirror) {
  Rect r = srcRect;
  Image* resolved = sw::ResolveSource(theSrc, r);
  if (!resolved) return;
  resolved->mDrawn = true;
  MemoryImage* src = dynamic_cast<MemoryImage*>(resolved);
  if (!src) return;
  src->CommitBits();
  if (mLockForbidden) return;
  // The caller's placement is checked, not trusted: nothing is read or written outside either
  // image.
  if (!sw::ClipBlit(src->mWidth, src->mHeight, mWidth, mHeight, r, x, y, mirror)) return;
  if (!LockSurface()) return;
  const SurfaceView view = sw::MakeView(mLockedDescription, mDisplayInterface);
  const sw::Blitters& table = SurfaceBlitters();
  if (table.Draws() && view.ch[0].table && view.pixels) {
    const NativeDisplay& display = mDisplayInterface->GetDisplayFormat();
    Source s;
    s.native = src->GetNativeAlphaData(display);
    s.indices = src->HasPaletteForm() ? src->mColorIndices.get() : nullptr;
    s.runs = mode == 0 ? src->GetRLAlphaData() : src->GetRLAdditiveData(display);
    // Drawn from its native copy and runs: a large memory copy goes where its source can remake it.
    src->DrewFromNative();
    s.stride = src->mWidth;
    Placement j;
    j.pitch = view.pitch;
    j.width = r.width;
    j.height = r.height;
    j.first = size_t(r.y) * size_t(src->mWidth) + size_t(r.x);
    j.dest = view.Row(y) + int64_t(mirror ? x + r.width - 1 : x) * table.bytes;
    sw::WalkNativeRuns(view, table, j, s, sw::MakeBlitColour(theColor, view), mode, mirror);
  }
  UnlockSurface();
}

void DDImage::BltAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color) {
  BltRuns(src, x, y, srcRect, color, 1, false);
}
void DDImage::BltMultiply(Image* src, int x, int y, const Rect& srcRect, const Color& color) {
  BltRuns(src, x, y, srcRect, color, 2, false);
}
void DDImage::BltMirrorNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color) {
  BltRuns(src, x, y, srcRect, color, 0, true);
}
void DDImage::BltMirrorAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color) {
  BltRuns(src, x, y, srcRect, color, 1, true);
}
void DDImage::BltMirrorMultiply(Image* src, int x, int y, const Rect& srcRect, const Color& color) {
  BltRuns(src, x, y, srcRect, color, 2, true);
}

}  // namespace Nimb
