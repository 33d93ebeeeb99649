// The fillers of 32-bit pictures that keep their alpha (0x8888), and the fillers both 32-bit
// blocks share.
#include "engine/gfx/SpanFillPixel.h"
#include "engine/gfx/SpanFillers.h"

namespace Nimb {

using namespace spanfill;

void SWFillFlat32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*, const SWGlobalColor*) {
  SWWalkTriangle<uint32_t, false, false>(v, dest, pitch, [](uint32_t*, const SWPixel&) {});
}

// One instance serves 565 and 555, since nothing here depends on the field layout; the pixel type
// gives the walker its two-byte step.
void SWFillFlat16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*, const SWGlobalColor*) {
  SWWalkTriangle<uint16_t, false, false>(v, dest, pitch, [](uint16_t*, const SWPixel&) {});
}

void SWFillTextured32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor*) {
  const SWTexture tex = *t;
  // Texel alpha is ignored, so a fully transparent texel still draws its colour, and a coordinate
  // outside the texels, which reads as 0, draws opaque black.
  SWWalkTriangle<uint32_t, false, true>(v, dest, pitch, [&tex](uint32_t* px, const SWPixel& p) {
    *px = SampleNearest(tex, p.u, p.v) | 0xFF000000u;
  });
}

void SWFillTexturedLinear32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                            const SWGlobalColor*) {
  const SWTexture tex = *t;
  // The sample's colour is already weighted by alpha, and forcing the top byte does not undo that.
  // At a texel centre, red 255 with alpha 128 has weight 127 and is stored as opaque red 126.
  SWWalkTriangle<uint32_t, false, true>(v, dest, pitch, [&tex](uint32_t* px, const SWPixel& p) {
    *px = SampleBilinear(tex, p.u, p.v) | 0xFF000000u;
  });
}

namespace {

// Vertex colours over a picture with alpha: opaque above 240, blended above 8, else untouched.
inline void GouraudPixel8888(uint32_t* px, const SWPixel& p) {
  if (p.a > 0xF00000) {
    *px = 0xFF000000u | (p.r & 0xFF0000) | ((p.g >> 8) & 0xFF00) | ((p.b >> 16) & 0xFF);
  } else if (p.a > 0x80000) {
    const uint32_t a = p.a >> 16;
    // Each product keeps fraction bits of the channel: red 1.5 at a = 200 gives 1, where the whole
    // byte alone would give 0. Channels must stay below 256.0 for the red product to fit 32 bits.
    const uint32_t s = (((p.r * a) >> 24) & 0xFF) << 16 | ((((p.g >> 8) * a) >> 16) & 0xFF) << 8 |
                       ((((p.b >> 16) * a) >> 8) & 0xFF);
    *px = BlendPixel8888(s, a, *px);
  }
}

}  // namespace

void SWFillGouraud32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*, const SWGlobalColor*) {
  SWWalkTriangle<uint32_t, true, false>(v, dest, pitch, GouraudPixel8888);
}

void SWFillGouraudGlobal32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*,
                           const SWGlobalColor* c) {
  SWVertex scaled[3] = {v[0], v[1], v[2]};
  swwalk::ModulateVertexColors(scaled, *c);
  SWWalkTriangle<uint32_t, true, false>(scaled, dest, pitch, GouraudPixel8888);
}

template <unsigned kBits>
void SWFillTextured8888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                        const SWGlobalColor* c) {
  constexpr bool kTextureAlpha = (kBits & 8) != 0, kVertex = (kBits & 4) != 0;
  constexpr bool kGlobal = (kBits & 2) != 0, kBilinear = (kBits & 1) != 0;
  const SWTexture tex = *t;
  // Read in every instance, so c must point to a colour even when the global bit is clear.
  const SWGlobalColor g = *c;
  // With vertex colours the global colour is applied once, to copies of the vertices.
  SWVertex scaled[3] = {v[0], v[1], v[2]};
  if (kVertex && kGlobal) swwalk::ModulateVertexColors(scaled, g);
  SWWalkTriangle<uint32_t, kVertex, true>(scaled, dest, pitch, [&](uint32_t* px, const SWPixel& p) {
    const uint32_t sample = kBilinear ? SampleBilinear(tex, p.u, p.v) : SampleNearest(tex, p.u, p.v);
    uint32_t a = kTextureAlpha ? sample >> 24 : 255;
    // Tested before modulation, so a faint vertex or global alpha never skips a pixel; it only
    // weakens the blend.
    if (a <= 8) return;
    uint32_t color = sample & 0xFFFFFF;
    // The vertex case comes first because with both bits set the vertices already hold the global
    // colour; applying it here too would count it twice.
    if (kVertex) {
      // The base alpha goes in by value and the result comes back by reference, so a can serve as
      // both.
      color = ModulateSample<kBilinear>(sample, a, {p.a >> 16, p.r >> 16, p.g >> 16, p.b >> 16}, a);
    } else if (kGlobal) {
      color = ModulateSample<kBilinear>(sample, a, {uint32_t(g.alpha), uint32_t(g.red), uint32_t(g.green),
                                                    uint32_t(g.blue)}, a);
    }
    // This is the modulated alpha: texel alpha 255 under vertex alpha 240 gives (255 * 240) >> 8 =
    // 239 and blends, while 241 gives 240 and is stored opaque.
    if (a >= 240) {
      *px = color | 0xFF000000u;
      return;
    }
    *px = BlendPixel8888(kBilinear ? color : ScaleRGB(color, a), a, *px);
  });
}

#define GV_SPANFILL_8888(bits)                                                                       \
  template void SWFillTextured8888<bits>(const SWVertex*, uint8_t*, int32_t, const SWTexture*, \
                                         const SWGlobalColor*);
// Bits 0 and 1 have no instance: with no alpha or colour to apply, SWFillTextured32 and
// SWFillTexturedLinear32 cover them for both 32-bit blocks.
GV_SPANFILL_8888(2) GV_SPANFILL_8888(3) GV_SPANFILL_8888(4) GV_SPANFILL_8888(5) GV_SPANFILL_8888(6)
GV_SPANFILL_8888(7) GV_SPANFILL_8888(8) GV_SPANFILL_8888(9) GV_SPANFILL_8888(10) GV_SPANFILL_8888(11)
GV_SPANFILL_8888(12) GV_SPANFILL_8888(13) GV_SPANFILL_8888(14) GV_SPANFILL_8888(15)
#undef GV_SPANFILL_8888

}  // namespace Nimb
