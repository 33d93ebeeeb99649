#pragma once
// The device vertices of the 3-D path. D3DTLVERTEX is already in pixels (every 2-D draw);
// Vertex3D is in model space and goes through the context's world, view and projection.
#include <cstdint>

namespace Nimb {

// Position with rhw, diffuse, specular, two coordinate pairs.
constexpr uint32_t kTLVertexFVF = 0x2C4;
// Position, diffuse, specular, two coordinate pairs.
constexpr uint32_t kVertex3DFVF = 0x2C2;

struct D3DTLVERTEX {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 1;
  uint32_t diffuse = 0;  // 0xAARRGGBB
  uint32_t specular = 0;
  float tu1 = 0;
  float tv1 = 0;
  float tu2 = 0;
  float tv2 = 0;
};
static_assert(sizeof(D3DTLVERTEX) == 40, "the device reads 40-byte pre-transformed vertices");

struct Vertex3D {
  float x = 0;
  float y = 0;
  float z = 0;
  uint32_t diffuse = 0;
  uint32_t specular = 0;
  float tu1 = 0;
  float tv1 = 0;
  float tu2 = 0;
  float tv2 = 0;
};
static_assert(sizeof(Vertex3D) == 36, "the device reads 36-byte model-space vertices");

}  // namespace Nimb
