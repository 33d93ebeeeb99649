// The software blitters: a source rectangle drawn onto the locked surface, upright or mirrored,
// in the normal, additive and multiply modes. They read the source's premultiplied native
// pixels and its run-length tables, so transparent runs are skipped whole, opaque runs copied,
// and only translucent pixels blended. Each surface layout and form is its own loop.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/gfx/PixelOps.h"
#include "engine/swrender/BlitJob.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/NativeRuns.h"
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

// Runs of the source rows: classify(first native pixel of the run) says 0 skip, 1 copy, 2 blend;
// px.Copy and px.Blend treat each pixel of the run.
template <int Bytes, bool Mirror, bool Palette, class Px, class Classify>
void WalkRuns(const Placement& j, const Source& s, Px px, Classify classify) {
  constexpr int step = Mirror ? -Bytes : Bytes;
  for (int v = 0; v < j.height; ++v) {
    uint8_t* d = j.dest + int64_t(v) * j.pitch;
    size_t i = j.first + size_t(v) * size_t(s.stride);
    int left = j.width;
    while (left > 0) {
      int n = s.runs[i];
      n = n < 1 ? 1 : (n > left ? left : n);
      auto at = [&](size_t k) { return Palette ? s.native[s.indices[k]] : s.native[k]; };
      const int c = classify(at(i));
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

// --- Normal mode, untinted. ---

template <uint32_t K>
struct NormalPacked {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = true;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t* d, const uint32_t* p, int n) {
    if (K == sw::kPacked565) PackedBlendRow565(d, p, n);
    else PackedBlendRow555(d, p, n);
  }
  void Copy(uint8_t* d, uint32_t p) const { sw::Store16(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t inv = 256 - (p >> 24);
    sw::Store16(d, sw::Unpack(((sw::Pack(sw::Load16(d), K) * (inv >> 3)) >> 5) & K) + p);
  }
};

struct NormalMasked16 {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  uint32_t m[3];
  void Copy(uint8_t* d, uint32_t p) const { sw::Store16(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t inv = 256 - (p >> 24), v = sw::Load16(d);
    uint32_t out = p;
    for (uint32_t mask : m) out += ((v & mask) * inv >> 8) & mask;
    sw::Store16(d, out);
  }
};

struct Normal32 {
  static constexpr bool kPlainCopy = true;
  static constexpr bool kRowBlend = true;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t* d, const uint32_t* p, int n) { BlendRow32(d, p, n); }
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  void Copy(uint8_t* d, uint32_t p) const { sw::Store32(d, p); }
  void Blend(uint8_t* d, uint32_t p) const { sw::Store32(d, sw::BlendNative32(sw::Load32(d), p)); }
};

// --- Normal mode, tinted: copies scale the source by k, blends use a' = a A / 255. ---

template <uint32_t K>
struct TintPacked {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  uint32_t k5, A;
  void Copy(uint8_t* d, uint32_t p) const {
    sw::Store16(d, sw::Unpack(((sw::Pack(p & 0xFFFF, K) * k5) >> 5) & K));
  }
  void Blend(uint8_t* d, uint32_t p) const {
    const uint32_t a = (p >> 24) * A / 255;
    const uint32_t q = sw::Pack(sw::Load16(d), K) * ((256 - a) >> 3) + sw::Pack(p & 0xFFFF, K) * k5;
    sw::Store16(d, sw::Unpack((q >> 5) & K));
  }
};

struct TintPaired32 {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  uint32_t k, A;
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
struct TintMasked {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  uint32_t m[3], k[3], A;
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
struct Additive {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  Channel ch[3];
  uint32_t k[3], lift[3];  // lift: not used here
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
struct Multiply {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = false;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t*, const uint32_t*, int) {}
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  Channel ch[3];
  uint32_t k[3], lift[3];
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
struct AddOrdered32 {
  static constexpr bool kPlainCopy = false;
  static constexpr bool kRowBlend = true;
  static constexpr bool kRowBlend16 = false;
  static void BlendRow(uint32_t* d, const uint32_t* p, int n) { AddRow32(d, p, n); }
  static void BlendRow16(uint16_t*, const uint32_t*, int) {}
  void Copy(uint8_t* d, uint32_t p) const { Blend(d, p); }
  void Blend(uint8_t* d, uint32_t p) const {
    uint32_t v = sw::Load32(d);
    AddRow32(&v, &p, 1);
    sw::Store32(d, v);
  }
};

template <int Bytes, bool Mirror, class Px, class Classify>
void Walk(const Placement& j, const Source& s, const Px& px, Classify classify) {
  if (s.indices) WalkRuns<Bytes, Mirror, true>(j, s, px, classify);
  else WalkRuns<Bytes, Mirror, false>(j, s, px, classify);
}

template <bool Mirror>
void NormalRuns(const SurfaceView& view, const Placement& j, const Source& s, const Color& color) {
  auto white = [](uint32_t p) { const uint32_t a = p >> 24; return a == 0 ? 0 : (a == 255 ? 1 : 2); };
  const uint32_t m[3] = {view.ch[0].mask, view.ch[1].mask, view.ch[2].mask};
  if (sw::IsWhite(color)) {
    if (view.Is565()) Walk<2, Mirror>(j, s, NormalPacked<sw::kPacked565>{}, white);
    else if (view.Is555()) Walk<2, Mirror>(j, s, NormalPacked<sw::kPacked555>{}, white);
    else if (view.bitCount == 16) Walk<2, Mirror>(j, s, NormalMasked16{{m[0], m[1], m[2]}}, white);
    else Walk<4, Mirror>(j, s, Normal32{}, white);
    return;
  }
  const sw::Tint t(color);
  const uint32_t A = uint32_t(color.alpha);
  auto tinted = [A](uint32_t p) {
    const uint32_t a = p >> 24;
    return a == 0 ? 0 : (a == 255 && A == 255 ? 1 : 2);
  };
  if (t.Grey() && view.Is565()) Walk<2, Mirror>(j, s, TintPacked<sw::kPacked565>{t.k[0] >> 3, A}, tinted);
  else if (t.Grey() && view.Is555()) Walk<2, Mirror>(j, s, TintPacked<sw::kPacked555>{t.k[0] >> 3, A}, tinted);
  else if (t.Grey() && view.bitCount == 32) Walk<4, Mirror>(j, s, TintPaired32{t.k[0], A}, tinted);
  else if (view.bitCount == 16)
    Walk<2, Mirror>(j, s, TintMasked<2>{{m[0], m[1], m[2]}, {t.k[0], t.k[1], t.k[2]}, A}, tinted);
  else Walk<4, Mirror>(j, s, TintMasked<4>{{m[0], m[1], m[2]}, {t.k[0], t.k[1], t.k[2]}, A}, tinted);
}

template <bool Mirror, template <int, bool> class Px, class Fill>
void ColourRuns(const SurfaceView& view, const Placement& j, const Source& s, const Color& color, Fill fill) {
  auto lit = [](uint32_t p) { return (p & 0xFFFFFF) ? 2 : 0; };
  const bool white = sw::IsWhite(color);
  if constexpr (std::is_same_v<Px<4, true>, Additive<4, true>>) {
    if (white && view.bitCount == 32 && view.ch[0].mask == 0xFF0000 && view.ch[1].mask == 0xFF00 &&
        view.ch[2].mask == 0xFF && view.ch[0].shift == 16 && view.ch[1].shift == 8 && view.ch[2].shift == 0) {
      Walk<4, Mirror>(j, s, AddOrdered32{}, lit);
      return;
    }
  }
  if (view.bitCount == 16) {
    if (white) { Px<2, true> px; fill(px); Walk<2, Mirror>(j, s, px, lit); }
    else { Px<2, false> px; fill(px); Walk<2, Mirror>(j, s, px, lit); }
  } else {
    if (white) { Px<4, true> px; fill(px); Walk<4, Mirror>(j, s, px, lit); }
    else { Px<4, false> px; fill(px); Walk<4, Mirror>(j, s, px, lit); }
  }
}

}  // namespace

namespace sw {

void WalkNativeRuns(const SurfaceView& view, const RunPlacement& j, const RunSource& s, const Color& theColor,
                    int mode, bool mirror) {
  const Color color = sw::Clamped(theColor);
  const sw::Tint t(color);
  const int maxOf[3] = {(1 << view.ch[0].bits) - 1, (1 << view.ch[1].bits) - 1, (1 << view.ch[2].bits) - 1};
  auto fill = [&](auto& px) {
    for (int c = 0; c < 3; ++c) {
      px.ch[c] = view.ch[c];
      px.k[c] = t.k[c];
      px.lift[c] = uint32_t(maxOf[c] * (255 - color.alpha) / 255);
    }
  };
  if (mode == 0) {
    if (mirror) NormalRuns<true>(view, j, s, color);
    else NormalRuns<false>(view, j, s, color);
  } else if (mode == 1) {
    if (mirror) ColourRuns<true, Additive>(view, j, s, color, fill);
    else ColourRuns<false, Additive>(view, j, s, color, fill);
  } else if (mode == 2) {
    if (mirror) ColourRuns<true, Multiply>(view, j, s, color, fill);
    else ColourRuns<false, Multiply>(view, j, s, color, fill);
  }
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
  if ((view.bitCount == 16 || view.bitCount == 32) && view.ch[0].table && view.pixels) {
    const NativeDisplay& display = mDisplayInterface->GetDisplayFormat();
    Source s;
    s.native = src->GetNativeAlphaData(display);
    s.indices = src->HasPaletteForm() ? src->mColorIndices.get() : nullptr;
    s.runs = mode == 0 ? src->GetRLAlphaData() : src->GetRLAdditiveData(display);
    s.stride = src->mWidth;
    Placement j;
    j.pitch = view.pitch;
    j.width = r.width;
    j.height = r.height;
    j.first = size_t(r.y) * size_t(src->mWidth) + size_t(r.x);
    j.dest = view.Row(y) + int64_t(mirror ? x + r.width - 1 : x) * (view.bitCount / 8);
    sw::WalkNativeRuns(view, j, s, theColor, mode, mirror);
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
