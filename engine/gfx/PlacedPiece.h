#pragma once
// One rectangle of an image drawn unscaled at a place: a glyph of a string, a tile of a row.
#include "engine/gfx/Rect.h"

namespace Nimb {

struct PlacedPiece {
  int x = 0, y = 0;  // where the rectangle's top left corner goes
  Rect src;
};

}  // namespace Nimb
