#pragma once
// Premultiplied native pixels with their run-length table, walked onto a locked surface in the
// normal, additive or multiply mode by the blitter table: the software blitters' common core,
// fed by an image's cached copies or by rows made on the fly. Internal to engine/swrender.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/Color.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {
namespace sw {

// The source rectangle's native pixels and run lengths, row by row.
struct RunSource {
  const uint32_t* native = nullptr;
  const uint8_t* indices = nullptr;  // palettised: native is the 256-entry table
  const uint8_t* runs = nullptr;     // alpha classes in the normal mode, lit or dark in the others
  int stride = 0;
  uint32_t At(size_t i) const { return indices ? native[indices[i]] : native[i]; }
};

struct RunPlacement {
  uint8_t* dest = nullptr;  // the destination pixel of the rectangle's first column, first row
  int pitch = 0;
  int width = 0, height = 0;
  size_t first = 0;  // source index of the rectangle's top-left pixel
};

}  // namespace sw
}  // namespace Nimb
