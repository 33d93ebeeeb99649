/*
 * Each operation builds an elementary matrix and multiplies the current one by it from the left.
 */
#include "engine/base/Transform2D.h"

#include <cmath>

namespace Nimb {

Transform2D::Transform2D(bool loadIdentity) : Matrix3(Matrix3::Uninitialised{}) {
  if (loadIdentity) LoadIdentity();
}

void Transform2D::Translate(float tx, float ty) {
  Matrix3 t;
  t.m[2] = tx;
  t.m[5] = ty;
  // Later operations therefore act on earlier translations: Translate(5, 0) followed by Scale(2,
  // 2) leaves 10 in m[2].
  Assign(t.Multiply(*this));
}

void Transform2D::RotateRad(float angle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  Matrix3 r;
  r.m[0] = c;
  r.m[1] = s;
  r.m[3] = -s;
  r.m[4] = c;
  Assign(r.Multiply(*this));
}

void Transform2D::Scale(float sx, float sy) {
  Matrix3 s;
  s.m[0] = sx;
  s.m[4] = sy;
  Assign(s.Multiply(*this));
}

}  // namespace Nimb
