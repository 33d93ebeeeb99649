#pragma once
// The vertex of textured-triangle drawing; three consecutive vertices make one triangle.
// 2-D triangles use x, y (screen pixels) and rhw; 3-D ones x, y, z in model space.
// tu, tv and tu2, tv2 run from 0 to 1 over the first and second texture; a colour of 0 stands
// for the colour of the call.
#include <cstdint>

namespace Nimb {

struct TriVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 1;
  float tu = 0;
  float tv = 0;
  float tu2 = 0;
  float tv2 = 0;
  uint32_t color = 0;  // 0xAARRGGBB
};

}  // namespace Nimb
