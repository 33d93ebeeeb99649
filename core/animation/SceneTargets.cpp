#include "core/animation/SceneTargets.h"

#include <limits>

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// Truncates toward zero; values no int holds (and non-numbers) saturate instead of being
// undefined, since they come from files.
int channel(float value) {
  float scaled = value * 255.0f + 0.5f;
  if (!(scaled > -2147483648.0f)) return std::numeric_limits<int>::min();
  if (!(scaled < 2147483648.0f)) return std::numeric_limits<int>::max();
  return static_cast<int>(scaled);
}

}  // namespace

Nimb::Color opaque_color_of(const RgbaF& colour) {
  return Nimb::Color(channel(colour.r), channel(colour.g), channel(colour.b), 255);
}

void Camera::write(io::OStream& out) const {
  io::write_uint8(out, 0);  // version
  g::ControlledObj::write(out);
  transformation_.write(out);
  for (float v : {viewport_.left, viewport_.top, viewport_.right, viewport_.bottom, fov_, fov_2_, near_, far_})
    io::write_int32(out, v);
}

void Camera::read(io::IStream& in) {
  uint8_t version = 0;
  in >> version;
  g::ControlledObj::read(in);
  transformation_.read(in);
  for (float* v : {&viewport_.left, &viewport_.top, &viewport_.right, &viewport_.bottom, &fov_, &fov_2_, &near_, &far_})
    io::read_int32(in, *v);
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
