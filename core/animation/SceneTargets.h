#pragma once
// The scene classes the controllers drive, with the values the controllers set. The rest of
// each class (meshes, the in-place records, texture images, the camera's matrices, drawing)
// belongs to the scene objects; as stream objects Material, Map, Fog and MeshMorph store
// their controller list only, and Camera its own record.
#include "core/animation/ControlledObj.h"
#include "core/animation/RgbaF.h"
#include "core/animation/TransformationController.h"
#include "engine/gfx/Color.h"

namespace zorel {
namespace lumora {
namespace a3d {

// One drawable thing of a scene; visibility controllers write its visibility.
class Object : public g::ControlledObj {
 public:
  float visibility() const { return visibility_; }
  void set_visibility(float visibility) { visibility_ = visibility; }

 private:
  float visibility_ = 1.0f;
};

// A texture stage; texture controllers pick its frame and build its texture matrix.
class Map : public g::ControlledObj {
 public:
  Map() { texture_matrix_.set_identity(); }
  void set_frame(int32_t index) { frame_index_ = index; }
  int32_t frame_index() const { return frame_index_; }
  void set_texture_matrix(const math::Matrix4x4& m) { texture_matrix_ = m; }
  const math::Matrix4x4& texture_matrix() const { return texture_matrix_; }

 private:
  int32_t frame_index_ = 0;
  math::Matrix4x4 texture_matrix_;
};

// (red x 255 + 0.5, green x 255 + 0.5, blue x 255 + 0.5) truncated, opaque; the float
// alpha is not used.
Nimb::Color opaque_color_of(const RgbaF& colour);

class Material : public g::ControlledObj {
 public:
  void set_alpha(float alpha) { alpha_ = alpha; }
  void set_diffuse_color(RgbaF colour) { diffuse_color_ = opaque_color_of(colour); }
  float alpha() const { return alpha_; }
  const Nimb::Color& diffuse_color() const { return diffuse_color_; }
  Map& map1() { return map1_; }
  Map& map2() { return map2_; }
  // The material's own controllers, then those of both maps.
  void update(float time) override {
    g::ControlledObj::update(time);
    map1_.update(time);
    map2_.update(time);
  }

 private:
  Map map1_;
  Map map2_;
  float alpha_ = 1.0f;
  Nimb::Color diffuse_color_{0, 0, 0, 255};
};

class Fog : public g::ControlledObj {
 public:
  void set_density(float density) { density_ = density; }
  void set_color(RgbaF colour) { color_ = opaque_color_of(colour); }
  float density() const { return density_; }
  const Nimb::Color& color() const { return color_; }
  bool enabled() const { return enabled_; }

 private:
  float density_ = 0.0f;
  Nimb::Color color_{0, 0, 0, 255};
  bool enabled_ = false;
};

class MeshMorph : public g::ControlledObj {
 public:
  void set_morph_time(float time) { morph_time_ = time; }
  float morph_time() const { return morph_time_; }

 private:
  float morph_time_ = 0.0f;
};

class Camera : public g::ControlledObj {
 public:
  struct Viewport {
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  // Version byte, controller list, placement, viewport, fov, fov_2, near, far.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;

  // fov_2 follows at 0.67 x fov.
  void set_fov(float fov) {
    fov_ = fov;
    fov_2_ = fov * 0.67f;
  }
  float fov() const { return fov_; }
  float fov_2() const { return fov_2_; }
  float near_plane() const { return near_; }
  float far_plane() const { return far_; }
  const Viewport& viewport() const { return viewport_; }
  const g::TransformationController& transformation() const { return transformation_; }

 private:
  g::TransformationController transformation_;
  Viewport viewport_;
  float fov_ = 0.0f;
  float fov_2_ = 0.0f;
  float near_ = 0.0f;
  float far_ = 0.0f;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
