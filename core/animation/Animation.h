#pragma once
// The part of a loaded 3-D animation scene that the controls use for pixel hit tests: its
// bounds and the colour it draws at a point. The scene itself (objects, materials, cameras,
// rendering) comes with the animation loader; until then a scene is whatever derives from this.
#include <cstdint>

#include "core/math/Point2.h"
#include "core/math/Rectangle2.h"

namespace zorel {
namespace lumora {
namespace a3d {

class Animation {
 public:
  virtual ~Animation() = default;
  // Bounds (left, top, right, bottom) of what the scene draws at time t.
  virtual math::Rectangle2<float> dimensions(float t) = 0;
  // The packed 0xAARRGGBB colour the scene draws at a point at time t.
  virtual uint32_t get_pixel(const math::Point2F& point, float t, bool software, float scale) = 0;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
