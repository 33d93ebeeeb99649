#pragma once
// One copy of an image in a batch drawn in one go (a particle system's sprites): the source's
// centre placed at (x, y) through the matrix, tinted by the colour while tinting is on.
#include "engine/base/Matrix3.h"
#include "engine/gfx/Color.h"

namespace Nimb {

struct PlacedCopy {
  Matrix3 matrix;
  float x = 0, y = 0;
  Color color;
};

}  // namespace Nimb
