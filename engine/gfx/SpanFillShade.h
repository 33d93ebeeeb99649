#pragma once
// The textured pixel step of the fillers for surfaces without alpha, up to the store: sample the
// texture, skip a sample of alpha 8 or less where the texture's alpha counts, and modulate the
// sample by the vertex colours, the global colour or both. The 888 and the 16-bit fillers differ
// only in how they store what this gives. Internal to engine/swrender.
#include <cstdint>

#include "engine/gfx/SWDrawTypes.h"
#include "engine/gfx/SWTriWalk.h"
#include "engine/gfx/SpanFillPixel.h"

namespace Nimb {
namespace spanfill {

// kBits are the low four bits of a table index: 8 texture alpha, 4 vertex colours, 2 global
// colour, 1 bilinear sampling.
template <unsigned kBits>
struct TexelShade {
  static constexpr bool kTextureAlpha = (kBits & 8) != 0;
  static constexpr bool kVertex = (kBits & 4) != 0;
  static constexpr bool kGlobal = (kBits & 2) != 0;
  static constexpr bool kBilinear = (kBits & 1) != 0;

  // The global colour is read only by the members that use it.
  TexelShade(const SWTexture* texture, const SWGlobalColor* color)
      : tex(*texture), global(kGlobal ? *color : SWGlobalColor()) {}

  // The filler's own copies of the vertices; with both colours they are scaled by the global
  // colour first, and the global colour enters each pixel once more below.
  void Vertices(const SWVertex* in, SWVertex* out) const {
    for (int i = 0; i < 3; ++i) out[i] = in[i];
    if (kVertex && kGlobal) swwalk::ModulateVertexColors(out, global);
  }

  // False when the pixel stays as it is; else the colour 0x00RRGGBB and the pixel alpha
  // 0..255 that decides between the opaque store (240 and above) and the blend. Bilinear colours
  // come out weighted by the alpha already; nearest ones do not.
  bool operator()(const SWPixel& p, uint32_t& color, uint32_t& alpha) const {
    const uint32_t sample = kBilinear ? SampleBilinear(tex, p.u, p.v) : SampleNearest(tex, p.u, p.v);
    alpha = 255;
    if (kTextureAlpha) {
      alpha = sample >> 24;
      if (alpha <= 8) return false;
    }
    Modulation m{};
    if (kVertex && kGlobal) {
      m = {(uint32_t(global.alpha) * p.a) >> 24, (uint32_t(global.red) * p.r) >> 24,
           (uint32_t(global.green) * p.g) >> 24, (uint32_t(global.blue) * p.b) >> 24};
    } else if (kVertex) {
      m = {p.a >> 16, p.r >> 16, p.g >> 16, p.b >> 16};
    } else if (kGlobal) {
      m = {uint32_t(global.alpha), uint32_t(global.red), uint32_t(global.green), uint32_t(global.blue)};
    } else {
      color = sample & 0xFFFFFF;
      return true;
    }
    color = ModulateSample<kBilinear>(sample, alpha, m, alpha);
    return true;
  }

  SWTexture tex;
  SWGlobalColor global;
};

// Walks a textured triangle and hands every pixel the shade does not skip to
// store(pixel address, colour, pixel alpha): the part every textured filler of a surface without
// alpha shares. Pixel is uint32_t or uint16_t.
template <typename Pixel, unsigned kBits, typename Store>
inline void WalkTextured(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c,
                         Store store) {
  using Shade = TexelShade<kBits>;
  const Shade shade(t, c);
  SWVertex own[3];
  shade.Vertices(v, own);
  SWWalkTriangle<Pixel, Shade::kVertex, true>(own, dest, pitch, [&shade, &store](Pixel* px, const SWPixel& p) {
    uint32_t color = 0, a = 0;
    if (shade(p, color, a)) store(px, color, a);
  });
}

}  // namespace spanfill
}  // namespace Nimb
