#pragma once
// Controllers that build a map's texture matrix from five animated channels: u and v offset,
// u and v scale and an angle, as a rotation and scaling about the texture centre.
#include <cstdint>

#include "core/animation/Controller.h"
#include "core/animation/Interpolators.h"
#include "core/math/Matrix.h"

namespace zorel {
namespace lumora {
namespace a3d {

enum TextureChannel { u_offset, v_offset, u_scale, v_scale, angle, channel_count };

// The texture matrix for (u, v, 1, 0) row vectors; its third row holds the translation.
math::Matrix4x4 texture_matrix(float offset_u, float offset_v, float scale_u, float scale_v, float angle);

template <typename ChannelInterpolator>
class BasicTextureTransformationController : public g::Controller {
 public:
  BasicTextureTransformationController();

  // Controller record, the five channel records, the five channel defaults.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  // Builds the matrix at the local time, keeps it and sets it on the target map.
  void apply(float time) override;
  void update_range();
  math::Matrix4x4 texture_matrix_at(float local) const;

  ChannelInterpolator& channel(TextureChannel c) { return channels_[c]; }
  void set_default(TextureChannel c, float value) { defaults_[c] = value; }
  const math::Matrix4x4& matrix() const { return matrix_; }
  float key_begin() const { return key_begin_; }
  float key_end() const { return key_end_; }

 private:
  ChannelInterpolator channels_[channel_count];
  float defaults_[channel_count] = {0, 0, 0, 0, 0};
  float key_begin_ = 0.0f;
  float key_end_ = 1.0f;
  math::Matrix4x4 matrix_;
};

class TextureTransformationController : public BasicTextureTransformationController<g::LinearInterpolator<g::LinearKey<float>>> {};
class DiscreteTextureTransformationController
    : public BasicTextureTransformationController<g::DiscreteInterpolator<g::DiscreteKey<float>>> {};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
