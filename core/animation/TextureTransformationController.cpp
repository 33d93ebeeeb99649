/*
 * Animates the placement of a texture by turning five channels (two offsets, two scales, an angle)
 * into one matrix for the target map. On apply, each channel is sampled at the local time, or
 * replaced by its default if it has no keys, and the results are composed around the texture
 * centre. Reading also derives the controller's time range from the channels.
 */
#include "core/animation/TextureTransformationController.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/animation/SceneTargets.h"

namespace zorel {
namespace lumora {
namespace a3d {

math::Matrix4x4 texture_matrix(float offset_u, float offset_v, float scale_u, float scale_v, float angle) {
  math::Matrix4x4 m;
  m.set_identity();
  // Shifts the texture centre to the origin so that rotation and scale act around it; the 0.5 is
  // added back at the end. With offset_u 0.25, scale_u 2 and no angle, this entry goes -0.75,
  // -1.5, -1, so u = 0.75 maps to 2 x 0.75 - 1 = 0.5.
  m.at(2, 0) = -offset_u - 0.5f;
  m.at(2, 1) = -offset_v - 0.5f;
  if (angle != 0.0f) {
    float c = std::cos(-angle), s = std::sin(-angle);
    for (int row = 0; row < 4; ++row) {
      // Both old values are read first because each new one needs both.
      float x = m.at(row, 0), y = m.at(row, 1);
      m.at(row, 0) = c * x - s * y;
      m.at(row, 1) = s * x + c * y;
    }
  }
  if (scale_u != 1.0f || scale_v != 1.0f) {
    for (int row = 0; row < 4; ++row) {
      m.at(row, 0) *= scale_u;
      m.at(row, 1) *= scale_v;
    }
  }
  m.at(2, 0) += 0.5f;
  m.at(2, 1) += 0.5f;
  return m;
}

template <typename I>
BasicTextureTransformationController<I>::BasicTextureTransformationController() {
  matrix_.set_identity();
}

template <typename I>
void BasicTextureTransformationController<I>::write(io::OStream& out) const {
  g::Controller::write(out);
  for (const I& channel : channels_) channel.write(out);
  for (float value : defaults_) io::write_int32(out, value);
}

template <typename I>
void BasicTextureTransformationController<I>::read(io::IStream& in) {
  g::Controller::read(in);
  for (I& channel : channels_) channel.read(in);
  for (float& value : defaults_) io::read_int32(in, value);
  // Needs the channels already read, and replaces whatever range the base read left.
  update_range();
}

template <typename I>
void BasicTextureTransformationController<I>::update_range() {
  constexpr bool discrete = std::is_same<I, g::DiscreteInterpolator<g::DiscreteKey<float>>>::value;
  // The result spans the channels: 2 to 5 and 3 to 9 give 2 to 9. If none counts, begin stays
  // 100000 and end 0.
  float begin = 100000.0f, end = 0.0f;
  for (const I& channel : channels_) {
    // The stepwise form takes every channel's stored range, keyed or not.
    if (!discrete && channel.keys().empty()) continue;
    begin = std::min(begin, channel.begin_time());
    end = std::max(end, channel.end_time());
  }
  key_begin_ = begin;
  key_end_ = end;
  set_range_begin(begin);
  set_range_end(end);
}

template <typename I>
math::Matrix4x4 BasicTextureTransformationController<I>::texture_matrix_at(float local) const {
  float v[channel_count];
  for (int c = 0; c < channel_count; ++c) v[c] = channels_[c].keys().empty() ? defaults_[c] : channels_[c].value_at(local);
  return texture_matrix(v[u_offset], v[v_offset], v[u_scale], v[v_scale], v[angle]);
}

template <typename I>
void BasicTextureTransformationController<I>::apply(float time) {
  if (!enabled()) return;
  matrix_ = texture_matrix_at(local_time(time));
  if (Map* map = dynamic_cast<Map*>(target())) map->set_texture_matrix(matrix_);
}

// The member templates are defined in this source file, so another interpolator type needs its own
// instantiation here to link.
template class BasicTextureTransformationController<g::LinearInterpolator<g::LinearKey<float>>>;
template class BasicTextureTransformationController<g::DiscreteInterpolator<g::DiscreteKey<float>>>;

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
