/*
 * Picks the filler for a triangle by one table lookup instead of testing flags and format while
 * drawing. InitSWDrawTable stores the fillers block by block, and SWDrawTriangle reads the entry
 * at the number SWDrawIndex builds. Both sides rely on the same bit layout, so a change to one
 * must be matched in the other.
 */
#include "engine/gfx/SWDrawTable.h"

#include <utility>

#include "engine/gfx/SpanFillers.h"

namespace Nimb {

SWDrawFunc SWDrawTable[kSWDrawTableSize] = {};

namespace {

// A block spans 32 entries, so adding its offset leaves the five flag bits intact; the highest
// index is 0x60 + 0x1F = 127.
constexpr int kBlock888 = 0x20;
constexpr int kBlock565 = 0x40;
constexpr int kBlock555 = 0x60;

template <unsigned... kBits>
void FillTextured(int block, std::integer_sequence<unsigned, kBits...>, bool alphaKept) {
  ((SWDrawTable[block + 0x10 + int(kBits)] = alphaKept ? &SWFillTextured8888<kBits> : &SWFillTextured888<kBits>),
   ...);
}

template <int kFormat, unsigned... kBits>
void FillTextured16(int block, std::integer_sequence<unsigned, kBits...>) {
  ((SWDrawTable[block + 0x10 + int(kBits)] = &SWFillTextured16<kFormat, kBits>), ...);
}

// The untextured half of a block: flat without vertex colours, Gouraud with them; texture
// alpha and bilinear sampling select nothing there.
void FillUntextured(int block, SWDrawFunc flat, SWDrawFunc gouraud, SWDrawFunc gouraudGlobal) {
  // Bits 0 and 3 are ignored, so fillers repeat: low = 6 stores gouraudGlobal, while low = 2 has
  // no vertex colours and stores flat.
  for (int low = 0; low < 16; ++low) {
    const bool vertex = (low & 4) != 0, global = (low & 2) != 0;
    SWDrawTable[block + low] = !vertex ? flat : (global ? gouraudGlobal : gouraud);
  }
}

}  // namespace

void InitSWDrawTable() {
  using Modulated = std::integer_sequence<unsigned, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>;
  for (int block : {0, kBlock888}) {
    const bool alphaKept = block == 0;
    FillUntextured(block, SWFillFlat32, alphaKept ? SWFillGouraud32 : SWFillGouraud888,
                   alphaKept ? SWFillGouraudGlobal32 : SWFillGouraudGlobal888);
    // With no colour or alpha flag set, both 32-bit blocks share these two fillers; Modulated
    // starts at 2 and so leaves them in place.
    SWDrawTable[block + 0x10] = SWFillTextured32;
    SWDrawTable[block + 0x11] = SWFillTexturedLinear32;
    FillTextured(block, Modulated(), alphaKept);
  }
  using AllTextured = std::make_integer_sequence<unsigned, 16>;
  FillUntextured(kBlock565, SWFillFlat16, SWFillGouraud16<kSWFormat565>, SWFillGouraudGlobal16<kSWFormat565>);
  FillTextured16<kSWFormat565>(kBlock565, AllTextured());
  FillUntextured(kBlock555, SWFillFlat16, SWFillGouraud16<kSWFormat555>, SWFillGouraudGlobal16<kSWFormat555>);
  FillTextured16<kSWFormat555>(kBlock555, AllTextured());
}

int SWDrawIndex(bool textured, bool textureAlpha, bool vertexColor, bool globalColor, int format, bool linearBlend) {
  int index = int(linearBlend) | int(globalColor) << 1 | int(vertexColor) << 2 | int(textureAlpha) << 3 |
              int(textured) << 4;
  // An unlisted format adds nothing and lands in block 0. Textured, global colour and bilinear on
  // 565 give 16 + 2 + 1 + 64 = 83.
  if (format == kSWFormat888) index += kBlock888;
  else if (format == kSWFormat565) index += kBlock565;
  else if (format == kSWFormat555) index += kBlock555;
  return index;
}

void SWDrawTriangle(bool textured, bool textureAlpha, bool vertexColor, bool globalColor, const SWVertex* vertices,
                    void* dest, int32_t pitch, const SWTexture* texture, const SWGlobalColor* color, int format,
                    bool linearBlend) {
  const SWDrawFunc fill = SWDrawTable[SWDrawIndex(textured, textureAlpha, vertexColor, globalColor, format,
                                                  linearBlend)];
  if (fill) fill(vertices, static_cast<uint8_t*>(dest), pitch, texture, color);
}

}  // namespace Nimb
