#pragma once
// A 4 x 4 float matrix of the 3-D draw state, row-major, copied as a plain value.

namespace Nimb {

struct Matrix4x4 {
  float m[16] = {};
};

}  // namespace Nimb
