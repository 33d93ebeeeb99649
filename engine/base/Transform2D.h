#pragma once
// A matrix that composes elementary transforms: each operation is applied after
// everything applied before it (the new matrix multiplies from the left).
#include "engine/base/Matrix3.h"

namespace Nimb {

class Transform2D : public Matrix3 {
 public:
  // Without loadIdentity the nine floats keep whatever they held (a caller about to
  // overwrite them skips the work).
  explicit Transform2D(bool loadIdentity = true);

  void Translate(float tx, float ty);
  // [[cos a, sin a, 0], [-sin a, cos a, 0], [0, 0, 1]]; cos and sin in double precision.
  void RotateRad(float angle);
  void Scale(float sx, float sy);
};

}  // namespace Nimb
