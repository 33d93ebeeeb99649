#pragma once
// The triangle fillers of the filler table.
// Each has the SWDrawFunc signature and draws one whole triangle. The textured families are
// templates over the low four bits of their table index: 8 texture alpha, 4 vertex colours,
// 2 global colour, 1 bilinear sampling.
#include <cstdint>

#include "engine/gfx/SWDrawTypes.h"

namespace Nimb {

// Both 32-bit blocks. Untextured without vertex colours: walks the triangle and writes nothing.
void SWFillFlat32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);
// Both 32-bit blocks: the nearest texel, stored opaque.
void SWFillTextured32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);
// Both 32-bit blocks: the bilinear sample, stored opaque.
void SWFillTexturedLinear32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                            const SWGlobalColor* c);

// 32-bit pictures that keep their alpha (0x8888): vertex colours, with or without the global colour.
void SWFillGouraud32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);
void SWFillGouraudGlobal32(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                           const SWGlobalColor* c);
// 0x8888 textured members for table offsets 0x12 to 0x1F.
template <unsigned kBits>
void SWFillTextured8888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);

// 32-bit surfaces without alpha (0x888).
void SWFillGouraud888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);
void SWFillGouraudGlobal888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                            const SWGlobalColor* c);
// 0x888 textured members for table offsets 0x12 to 0x1F.
template <unsigned kBits>
void SWFillTextured888(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);

// The 0x888 textured members by name (table indices 50 to 55).
constexpr SWDrawFunc SWFillTexturedGlobal888 = &SWFillTextured888<2>;
constexpr SWDrawFunc SWFillTexturedGlobalLinear888 = &SWFillTextured888<3>;
constexpr SWDrawFunc SWFillTexturedVertex888 = &SWFillTextured888<4>;
constexpr SWDrawFunc SWFillTexturedVertexLinear888 = &SWFillTextured888<5>;
constexpr SWDrawFunc SWFillTexturedVertexGlobal888 = &SWFillTextured888<6>;
constexpr SWDrawFunc SWFillTexturedVertexGlobalLinear888 = &SWFillTextured888<7>;

// Both 16-bit blocks. Untextured without vertex colours: walks the triangle and writes nothing.
void SWFillFlat16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);

// 16-bit surfaces, one instance per format (kSWFormat565, kSWFormat555): vertex colours, with or
// without the global colour.
template <int kFormat>
void SWFillGouraud16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);
template <int kFormat>
void SWFillGouraudGlobal16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t,
                           const SWGlobalColor* c);
// 16-bit textured members for table offsets 0x10 to 0x1F.
template <int kFormat, unsigned kBits>
void SWFillTextured16(const SWVertex* v, uint8_t* dest, int32_t pitch, const SWTexture* t, const SWGlobalColor* c);

}  // namespace Nimb
