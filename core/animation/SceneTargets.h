#pragma once
// The scene classes of a 3-D animation: objects with their meshes, morphs, materials and
// texture maps, cameras and the fog. Controllers write the animated values; the records are
// read in place by the readers of SceneRecords.h. As stream objects Material, Map, Fog and
// MeshMorph store their controller list only, and Camera its own record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/ControlledObj.h"
#include "core/animation/Interpolators.h"
#include "core/animation/RgbaF.h"
#include "core/animation/TransformationController.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationLoaderBase;
using math::Vector3F;
using ImagePtr = std::shared_ptr<Nimb::Image>;

struct Vertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  uint32_t colour = 0;  // 0xAARRGGBB
};

class Mesh {
 public:
  virtual ~Mesh() = default;
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint16_t>& indices() const { return indices_; }
  const Vector3F& centre() const { return centre_; }
  void set_vertices(std::vector<Vertex> v) { vertices_ = std::move(v); }
  void set_indices(std::vector<uint16_t> i) { indices_ = std::move(i); }
  void set_centre(const Vector3F& c) { centre_ = c; }
  std::vector<Vertex>& mutable_vertices() { return vertices_; }
  std::vector<uint16_t>& mutable_indices() { return indices_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  Vector3F centre_{0, 0, 0};
};

// A mesh whose vertex set comes from morph targets chosen over time.
class MeshMorph : public g::ControlledObj {
 public:
  using TargetInterpolator = g::LinearInterpolator<g::LinearKey<int32_t>>;
  void set_morph_time(float time) { morph_time_ = time; }
  float morph_time() const { return morph_time_; }
  std::vector<std::vector<Vertex>>& targets() { return targets_; }
  const std::vector<std::vector<Vertex>>& targets() const { return targets_; }
  TargetInterpolator& interpolator() { return interpolator_; }
  const TargetInterpolator& interpolator() const { return interpolator_; }
  std::vector<uint16_t>& indices() { return indices_; }
  const std::vector<uint16_t>& indices() const { return indices_; }
  std::vector<Vector3F>& centres() { return centres_; }
  const std::vector<Vector3F>& centres() const { return centres_; }

 private:
  std::vector<std::vector<Vertex>> targets_;
  TargetInterpolator interpolator_;
  std::vector<uint16_t> indices_;
  std::vector<Vector3F> centres_;
  float morph_time_ = 0.0f;
};

struct MapFrame {
  std::string name;
  float texture_rect[4] = {0, 0, 0, 0};  // (0, 0, 1, 1) is the whole texture
  int32_t position[2] = {0, 0};
  int32_t size[2] = {0, 0};
  int32_t source_rect[4] = {0, 0, 0, 0};  // x, y, width, height
};

// A texture stage: one texture, or a list of frames each naming its own texture.
class Map : public g::ControlledObj {
 public:
  Map() { texture_matrix_.set_identity(); }
  // Copies share the images; only the map that acquired them from the cache gives them back.
  Map(const Map& other);
  Map& operator=(const Map& other);
  ~Map() override;

  // frame_index = i; the frame's image becomes current when it was loaded.
  void set_frame(int32_t index);
  int32_t frame_index() const { return frame_index_; }
  void set_texture_matrix(const math::Matrix4x4& m) { texture_matrix_ = m; }
  const math::Matrix4x4& texture_matrix() const { return texture_matrix_; }

  const std::string& name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  std::vector<MapFrame>& frames() { return frames_; }
  const std::vector<MapFrame>& frames() const { return frames_; }
  void clear_frames() { frames_.clear(); }
  void add_frame(const std::string& name);
  const std::vector<ImagePtr>& images() const { return images_; }
  const ImagePtr& image() const { return image_; }
  void set_image(const ImagePtr& image) { image_ = image; }
  const std::string& folder() const { return folder_; }
  bool wrap_u() const { return wrap_u_; }
  bool wrap_v() const { return wrap_v_; }
  void set_wrap(bool u, bool v) {
    wrap_u_ = u;
    wrap_v_ = v;
  }

  // Acquires the map's textures from the texture cache under the folder.
  void load_textures(AnimationLoaderBase& loader, const std::string& folder, int32_t mode);
  // Takes the image when the name matches the map's (case-insensitively, with or without the
  // map name's extension); a frame-animated map takes none.
  bool set_texture(const std::string& name, const ImagePtr& image);

 private:
  void release_textures_();

  std::string name_;
  std::vector<MapFrame> frames_;
  std::vector<ImagePtr> images_;
  ImagePtr image_;
  std::string folder_;
  int32_t frame_index_ = 0;
  bool wrap_u_ = true;
  bool wrap_v_ = true;
  bool acquired_ = false;  // this map holds uses in the texture cache
  math::Matrix4x4 texture_matrix_;
};

// (red x 255 + 0.5, green x 255 + 0.5, blue x 255 + 0.5) truncated, opaque; the float
// alpha is not used.
Nimb::Color opaque_color_of(const RgbaF& colour);

class Material : public g::ControlledObj {
 public:
  void set_alpha(float alpha) { alpha_ = alpha; }
  void set_diffuse_color(RgbaF colour) { diffuse_color_ = opaque_color_of(colour); }
  void set_diffuse_color(const Nimb::Color& colour) { diffuse_color_ = colour; }
  void set_draw_mode(int32_t mode) { draw_mode_ = mode; }
  void set_two_sided(bool two_sided) { two_sided_ = two_sided; }
  float alpha() const { return alpha_; }
  const Nimb::Color& diffuse_color() const { return diffuse_color_; }
  int32_t draw_mode() const { return draw_mode_; }
  bool two_sided() const { return two_sided_; }
  Map& map1() { return map1_; }
  Map& map2() { return map2_; }
  const Map& map1() const { return map1_; }
  const Map& map2() const { return map2_; }
  // The material's own controllers, then those of both maps.
  void update(float time) override {
    g::ControlledObj::update(time);
    map1_.update(time);
    map2_.update(time);
  }
  void load_textures(AnimationLoaderBase& loader, const std::string& folder, int32_t mode) {
    map1_.load_textures(loader, folder, mode);
    map2_.load_textures(loader, folder, mode);
  }
  bool set_texture(const std::string& name, const ImagePtr& image) { return map1_.set_texture(name, image); }

 private:
  float alpha_ = 1.0f;
  Nimb::Color diffuse_color_{0, 0, 0, 255};
  bool two_sided_ = false;
  int32_t draw_mode_ = 0;
  Map map1_;
  Map map2_;
};

class Fog : public g::ControlledObj {
 public:
  void set_density(float density) { density_ = density; }
  void set_color(RgbaF colour) { color_ = opaque_color_of(colour); }
  void set_color(const Nimb::Color& colour) { color_ = colour; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  float density() const { return density_; }
  const Nimb::Color& color() const { return color_; }
  bool enabled() const { return enabled_; }

 private:
  float density_ = 0.0f;
  Nimb::Color color_{0, 0, 0, 255};
  bool enabled_ = false;
};

// One drawable thing of a scene.
class Object : public g::ControlledObj {
 public:
  enum Kind : int32_t { static_mesh = 0, morph_mesh = 1, sprite = 2, nothing = 3 };

  float visibility() const { return visibility_; }
  void set_visibility(float visibility) { visibility_ = visibility; }
  g::TransformationController& transformation() { return transformation_; }
  const g::TransformationController& transformation() const { return transformation_; }
  g::DiscreteTransformationController& discrete_transformation() { return discrete_transformation_; }
  const g::DiscreteTransformationController& discrete_transformation() const { return discrete_transformation_; }
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  Mesh& mesh() { return mesh_; }
  const Mesh& mesh() const { return mesh_; }
  MeshMorph& morph() { return morph_; }
  const MeshMorph& morph() const { return morph_; }
  bool uses_discrete_transformation() const { return uses_discrete_transformation_; }
  void set_uses_discrete_transformation(bool on) { uses_discrete_transformation_ = on; }
  int32_t sort_bias() const { return sort_bias_; }
  void set_sort_bias(int32_t bias) { sort_bias_ = bias; }
  const std::string& sort_node() const { return sort_node_; }
  void set_sort_node(const std::string& node) { sort_node_ = node; }
  const std::string& name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  int32_t kind() const { return kind_; }
  void set_kind(int32_t kind) { kind_ = kind; }

 private:
  float visibility_ = 1.0f;
  g::TransformationController transformation_;
  g::DiscreteTransformationController discrete_transformation_;
  Material material_;
  Mesh mesh_;
  MeshMorph morph_;
  bool uses_discrete_transformation_ = false;
  int32_t sort_bias_ = 0;
  std::string sort_node_;
  std::string name_;
  int32_t kind_ = nothing;
};

class Camera : public g::ControlledObj {
 public:
  struct Viewport {
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  Camera() {
    combined_.set_identity();
    view_matrix_.set_identity();
    projection_matrix_.set_identity();
  }

  // Version byte, controller list, placement, viewport, fov, fov_2, near, far.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  // Runs the controllers and recomputes the view, projection and combined matrices.
  void update(float time) override;

  // fov_2 follows at 0.67 x fov.
  void set_fov(float fov) {
    fov_ = fov;
    fov_2_ = fov * 0.67f;
  }
  void set_planes(float near_plane, float far_plane) {
    near_ = near_plane;
    far_ = far_plane;
  }
  void set_viewport(const Viewport& viewport) { viewport_ = viewport; }
  float fov() const { return fov_; }
  float fov_2() const { return fov_2_; }
  float near_plane() const { return near_; }
  float far_plane() const { return far_; }
  const Viewport& viewport() const { return viewport_; }
  g::TransformationController& transformation() { return transformation_; }
  const g::TransformationController& transformation() const { return transformation_; }
  const math::Matrix4x4& combined() const { return combined_; }
  const math::Matrix4x4& view_matrix() const { return view_matrix_; }
  const math::Matrix4x4& projection_matrix() const { return projection_matrix_; }

 private:
  g::TransformationController transformation_;
  math::Matrix4x4 combined_;
  math::Matrix4x4 view_matrix_;
  math::Matrix4x4 projection_matrix_;
  Viewport viewport_;
  float fov_ = 0.0f;
  float fov_2_ = 0.0f;
  float near_ = 0.0f;
  float far_ = 0.0f;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
