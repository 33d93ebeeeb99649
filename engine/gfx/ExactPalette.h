#pragma once
// Turns a 32-bit picture into an exact palette of at most 256 colours and one index a pixel.
// Palette order is the order of first appearance.
#include <cstdint>

namespace Nimb {

// indices: width x height bytes; palette: 256 entries, of which only the first colourCount are
// written. False when the picture has more than 256 distinct words (alpha included); the outputs
// are then incomplete.
bool BuildExactPalette(const uint32_t* pixels, int width, int height, uint8_t* indices,
                       uint32_t* palette, int* colorCount = nullptr);

}  // namespace Nimb
