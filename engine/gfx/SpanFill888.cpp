// The fillers of 32-bit surfaces whose top byte carries no alpha (0x888). Every pixel they write
// gets the top byte 0xFF; the destination's own top byte is never read.
#include "engine/gfx/SpanFillPixel.h"
#include "engine/gfx/SpanFillShade.h"
#include "engine/gfx/SpanFillers.h"

namespace Nimb {

using namespace spanfill;

namespace {

// Opaque above alpha 240, blended above 8 with the destination kept at 255 - A, else untouched.
inline void GouraudPixel888(uint32_t* px, const SWPixel& p) {
  if (p.a > 0xF00000) {
    *px = 0xFF000000u | (p.r & 0xFF0000) | ((p.g >> 8) & 0xFF00) | ((p.b >> 16) & 0xFF);
  } else if (p.a > 0x80000) {
    const uint32_t a = p.a >> 16;
    *px = BlendPixel888(PremultipliedVertexColor(p, a), a, *px);
  }
}

}  // namespace

void SWFillGouraud888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*, const SWGlobalColor*) {
  SWWalkTriangle<uint32_t, true, false>(v, dest, pitch, GouraudPixel888);
}

void SWFillGouraudGlobal888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture*,
                            const SWGlobalColor* c) {
  SWVertex scaled[3] = {v[0], v[1], v[2]};
  swwalk::ModulateVertexColors(scaled, *c);
  SWWalkTriangle<uint32_t, true, false>(scaled, dest, pitch, GouraudPixel888);
}

// With both colours the vertices are scaled by the global colour first and the global colour
// enters the pixel once more.
template <unsigned kBits>
void SWFillTextured888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                       const SWGlobalColor* c) {
  WalkTextured<uint32_t, kBits>(v, dest, pitch, t, c, [](uint32_t* px, uint32_t color, uint32_t a) {
    if (a >= 240) {
      *px = color | 0xFF000000u;
      return;
    }
    *px = BlendPixel888(TexelShade<kBits>::kBilinear ? color : ScaleRGB(color, a), a, *px);
  });
}

#define GV_SPANFILL_888(bits)                                                                       \
  template void SWFillTextured888<bits>(const SWVertex*, uint8_t*, int32_t, const SWTexture*, \
                                        const SWGlobalColor*);
GV_SPANFILL_888(2) GV_SPANFILL_888(3) GV_SPANFILL_888(4) GV_SPANFILL_888(5) GV_SPANFILL_888(6)
GV_SPANFILL_888(7) GV_SPANFILL_888(8) GV_SPANFILL_888(9) GV_SPANFILL_888(10) GV_SPANFILL_888(11)
GV_SPANFILL_888(12) GV_SPANFILL_888(13) GV_SPANFILL_888(14) GV_SPANFILL_888(15)
#undef GV_SPANFILL_888

}  // namespace Nimb
