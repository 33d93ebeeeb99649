#pragma once
// One loaded ".a3d" scene, shared by every render that shows it. It has no play time of its
// own: callers set the time before reading or drawing, and the scene caches the work done for
// the last time it was asked for (the object poses, the triangle chunks of both drawing paths).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/Interpolators.h"
#include "core/animation/SceneTargets.h"
#include "core/animation/TransformationController.h"
#include "core/io/IStream.h"
#include "core/math/Matrix.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle2.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/TriVertex.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationLoaderBase;

class Animation {
 public:
  using CameraSwitcher = g::DiscreteInterpolator<g::DiscreteKey<std::string>>;

  struct SoundInfo {
    std::string name;             // base name of the sound files
    std::vector<int> sound_ids;  // ids of the sound cache, filled at loading
    bool fade_in = false;
    bool loop = false;
    float time = 0.0f;
    float stop_time = 0.0f;  // 0: none
  };

  // Screen triangles of one object for the software path.
  struct RenderChunk {
    std::vector<Nimb::TriVertex> vertices;
    const Material* material = nullptr;
    float depth = -1000000.0f;
    float alpha = 0.0f;
  };
  // Object-space triangles of one object for the 3-D path, with their own world matrix.
  struct RenderChunkUT {
    std::vector<Nimb::TriVertex> vertices;
    const Material* material = nullptr;
    math::Matrix4x4 world;
    math::Matrix4x4 texture_matrix_1;
    math::Matrix4x4 texture_matrix_2;
    float depth = 0.0f;
    float alpha = 0.0f;
    const Object* object = nullptr;
  };

  Animation();
  // Gives every sound id back to the sound cache.
  virtual ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Brings every part of the scene to time t.
  void set_time(float t);
  float time() const { return time_; }
  float play_time();
  math::Matrix4x4 get_node_transformation(const std::string& name, float t);
  bool set_texture(const std::string& name, const ImagePtr& image);
  void load_textures(AnimationLoaderBase& loader, const std::string& folder, int32_t mode);

  // Bounds (left, top, right, bottom) of the software chunks at time t.
  virtual math::Rectangle2<float> dimensions(float t);
  // The packed 0xAARRGGBB colour drawn at the point at time t. Both forms draw the point
  // through a path that can draw into their target, whatever the scene's own path is.
  virtual uint32_t get_pixel(const math::Point2F& point, float t, bool software, float scale);

  // draw_mode -1: each material's own; draw_mode_filter -1: every object.
  void render(Nimb::Graphics& g, const math::Matrix4x4& world, float t, const Nimb::Color& colour, int draw_mode,
              int draw_mode_filter);
  void render_at(Nimb::Graphics& g, float x, float y, float t, float scale, const Nimb::Color& colour, int draw_mode);

  const std::vector<std::shared_ptr<RenderChunk>>& get_render_chunks(float t);
  const std::vector<std::shared_ptr<RenderChunkUT>>& get_render_chunks_ut(float t, const math::Matrix4x4& view);

  // Forgets the cached poses and chunks after a caller changed scene objects directly.
  void invalidate();
  void find_objects(const std::string& name, std::vector<std::shared_ptr<Object>>& out) const;

  // Scene contents, filled by the reader and by code that builds scenes.
  std::vector<std::shared_ptr<Object>>& objects() { return objects_; }
  std::map<std::string, g::TransformationController>& transformations() { return transformations_; }
  std::map<std::string, std::shared_ptr<Camera>>& cameras() { return cameras_; }
  std::shared_ptr<CameraSwitcher>& camera_switcher() { return camera_switcher_; }
  Camera* camera() const { return camera_; }
  void set_camera(Camera* camera) { camera_ = camera; }
  Fog& fog() { return fog_; }
  bool use_3d() const { return use_3d_; }
  void set_use_3d(bool on) { use_3d_ = on; }
  int32_t frame_first() const { return frame_first_; }
  int32_t frame_last() const { return frame_last_; }
  void set_frame_range(int32_t first, int32_t last) {
    frame_first_ = first;
    frame_last_ = last;
  }
  std::vector<std::shared_ptr<SoundInfo>>& sounds() { return sounds_; }
  bool loops() const { return loops_; }
  void set_loops(bool loops) { loops_ = loops; }

  // Appends the entries of a ".snd" stream to the sound list and sets the loop flag.
  void read_sounds(io::IStream& in);

 private:
  void render_t_(Nimb::Graphics& g, const math::Matrix4x4& world, float t, const Nimb::Color& colour, int draw_mode,
                 int draw_mode_filter);
  void render_ut_(Nimb::Graphics& g, const math::Matrix4x4& world, float t, const Nimb::Color& colour, int draw_mode,
                  int draw_mode_filter);

  Camera* camera_ = nullptr;
  std::map<std::string, std::shared_ptr<Camera>> cameras_;
  std::shared_ptr<CameraSwitcher> camera_switcher_;
  std::string camera_name_;
  std::vector<std::shared_ptr<Object>> objects_;
  std::map<std::string, g::TransformationController> transformations_;
  float chunk_time_ = -1.0f;
  float chunk_ut_time_ = -1.0f;
  float time_ = -1.0f;
  math::Matrix4x4 chunk_ut_view_;
  std::vector<std::shared_ptr<RenderChunk>> render_chunks_;
  std::vector<std::shared_ptr<RenderChunkUT>> render_chunks_ut_;
  bool use_3d_ = false;
  Fog fog_;
  int32_t frame_first_ = -1;
  int32_t frame_last_ = -1;
  std::vector<std::shared_ptr<SoundInfo>> sounds_;
  bool loops_ = false;

  friend void read_animation_fields(io::IStream& in, Animation& animation);
};

// Reads the top level of an ".a3d" stream into the animation; returns the stream. Counts and
// indices are checked against the data: a damaged file fails the stream.
io::IStream& read_animation(io::IStream& in, Animation& animation);

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
