#pragma once
// Small matrices the scene's drawing composes: scalings, translations and the conversion to
// the engine's draw-state matrix (the same row-major layout).
#include <cstring>

#include "core/math/Matrix.h"
#include "engine/gfx/Matrix4x4.h"

namespace zorel {
namespace lumora {
namespace a3d {

inline math::Matrix4x4 scale_matrix(float x, float y, float z) {
  math::Matrix4x4 m;
  m.set_identity();
  m.m[0] = x;
  m.m[5] = y;
  m.m[10] = z;
  return m;
}

inline math::Matrix4x4 translation_matrix(float x, float y, float z) {
  math::Matrix4x4 m;
  m.set_identity();
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

inline Nimb::Matrix4x4 to_engine(const math::Matrix4x4& m) {
  Nimb::Matrix4x4 out;
  std::memcpy(out.m, m.m, sizeof out.m);
  return out;
}

// The first two components of (x, y, z, 1) x m, and the fourth.
inline void transform_xyzw(const math::Matrix4x4& m, float x, float y, float z, float& X, float& Y, float& Z,
                           float& W) {
  X = x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12];
  Y = x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13];
  Z = x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14];
  W = x * m.m[3] + y * m.m[7] + z * m.m[11] + m.m[15];
}


}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
