#pragma once
// The table of triangle fillers and the dispatcher that picks one by the drawing flags and the
// destination's pixel format. The index: bit 0 bilinear sampling, 1 global colour, 2 vertex
// colours, 3 texture alpha, 4 textured; bits 5 and 6 the format block (0x8888 and any unlisted
// code, 0x888, 0x565, 0x555).
#include <cstdint>

#include "engine/gfx/SWDrawTypes.h"

namespace Nimb {

constexpr int kSWDrawTableSize = 128;

// Null in every entry until InitSWDrawTable runs; read only afterwards.
extern SWDrawFunc SWDrawTable[kSWDrawTableSize];

// Fills all 128 entries; called once at start-up, before anything is drawn. Calling it again
// stores the same values.
void InitSWDrawTable();

// The table index for the flags and the format code.
int SWDrawIndex(bool textured, bool textureAlpha, bool vertexColor, bool globalColor, int format, bool linearBlend);

// Draws one clipped triangle (three consecutive records) with the filler the flags and format
// select; a null entry draws nothing.
void SWDrawTriangle(bool textured, bool textureAlpha, bool vertexColor, bool globalColor, const SWVertex* vertices,
                    void* dest, int32_t pitch, const SWTexture* texture, const SWGlobalColor* color, int format,
                    bool linearBlend);

}  // namespace Nimb
