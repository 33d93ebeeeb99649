// The fillers of 16-bit surfaces (565 and 555). Every member is one algorithm with the pixel
// format as a parameter of its store alone.
#include "engine/gfx/SpanFillPixel16.h"
#include "engine/gfx/SpanFillShade.h"
#include "engine/gfx/SpanFillers.h"

namespace Nimb {

using namespace spanfill;

namespace {

// Opaque above alpha 240, blended above 8 (the colour multiplied by A first), else untouched.
template <int kFormat>
inline void GouraudPixel16(uint16_t* px, const SWPixel& p) {
  // The channels are 16.16, so exactly 240.0 (0xF00000) still blends and only a value above it is
  // opaque; SWFillTextured16 stores opaque from 240 itself.
  if (p.a > 0xF00000) {
    *px = uint16_t(Format16<kFormat>::PackFixed(p.r, p.g, p.b));
  } else if (p.a > 0x80000) {
    // BlendPixel16 adds without clamping, so the colour must be weighted first. With a = 128, red
    // 255 over a full 565 red field gives 127 >> 3 = 15 plus (31 * 15) >> 5 = 14, and 29 still
    // fits five bits.
    const uint32_t a = p.a >> 16;
    *px = BlendPixel16<kFormat>(PremultipliedVertexColor(p, a), a, *px);
  }
}

}  // namespace

template <int kFormat>
void SWFillGouraud16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*, const SWGlobalColor*) {
  SWWalkTriangle<uint16_t, true, false>(v, dest, pitch, GouraudPixel16<kFormat>);
}

template <int kFormat>
void SWFillGouraudGlobal16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*,
                           const SWGlobalColor* c) {
  // ModulateVertexColors changes the array it is given and v is the caller's, so the scaling is
  // done on copies, once per triangle.
  SWVertex scaled[3] = {v[0], v[1], v[2]};
  swwalk::ModulateVertexColors(scaled, *c);
  SWWalkTriangle<uint16_t, true, false>(scaled, dest, pitch, GouraudPixel16<kFormat>);
}

template <int kFormat, unsigned kBits>
void SWFillTextured16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c) {
  // WalkTextured tests for alpha 8 before modulation, so a can arrive lower: texel alpha 9 under a
  // global alpha of 128 gives 4 and is still blended.
  WalkTextured<uint16_t, kBits>(v, dest, pitch, t, c, [](uint16_t* px, uint32_t color, uint32_t a) {
    if (a >= 240) {
      *px = PackPixel16<kFormat>(color);
      return;
    }
    // A nearest colour is brought to carry the pixel alpha here; a bilinear one already does.
    *px = BlendPixel16<kFormat>(TexelShade<kBits>::kBilinear ? color : ScaleRGB(color, a), a, *px);
  });
}

// The header only declares these templates, so each instance another source file uses must be
// generated here, or linking fails.
#define GV_SPANFILL_16(format)                                                                                   \
  template void SWFillGouraud16<format>(const SWVertex*, uint8_t*, int32_t, const SWTexture*,                   \
                                        const SWGlobalColor*);                                                  \
  template void SWFillGouraudGlobal16<format>(const SWVertex*, uint8_t*, int32_t, const SWTexture*,             \
                                              const SWGlobalColor*);
#define GV_SPANFILL_TEX16(format, bits)                                                                          \
  template void SWFillTextured16<format, bits>(const SWVertex*, uint8_t*, int32_t, const SWTexture*,            \
                                               const SWGlobalColor*);
// Bits 0 and 1 are included, unlike in the 32-bit families: the plain textured store also depends
// on the 16-bit format, so no filler is shared between formats.
#define GV_SPANFILL_TEX16_ALL(format)                                                                            \
  GV_SPANFILL_TEX16(format, 0) GV_SPANFILL_TEX16(format, 1) GV_SPANFILL_TEX16(format, 2)                        \
  GV_SPANFILL_TEX16(format, 3) GV_SPANFILL_TEX16(format, 4) GV_SPANFILL_TEX16(format, 5)                        \
  GV_SPANFILL_TEX16(format, 6) GV_SPANFILL_TEX16(format, 7) GV_SPANFILL_TEX16(format, 8)                        \
  GV_SPANFILL_TEX16(format, 9) GV_SPANFILL_TEX16(format, 10) GV_SPANFILL_TEX16(format, 11)                      \
  GV_SPANFILL_TEX16(format, 12) GV_SPANFILL_TEX16(format, 13) GV_SPANFILL_TEX16(format, 14)                     \
  GV_SPANFILL_TEX16(format, 15)
GV_SPANFILL_16(kSWFormat565)
GV_SPANFILL_16(kSWFormat555)
GV_SPANFILL_TEX16_ALL(kSWFormat565)
GV_SPANFILL_TEX16_ALL(kSWFormat555)
#undef GV_SPANFILL_TEX16_ALL
#undef GV_SPANFILL_TEX16
#undef GV_SPANFILL_16

}  // namespace Nimb
