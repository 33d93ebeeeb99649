/*
 * Brings a scene to a requested time and answers questions about it there: its length, its bounds,
 * a node's matrix, the colour at a point. set_time updates the objects, the camera and the fog,
 * and remembers the time so that a second request for it costs nothing. dimensions asks
 * get_render_chunks for triangles, which poses the scene first, and get_pixel tests those bounds
 * before it draws into a tiny picture. Code that edits scene objects directly has to call
 * invalidate, or the remembered times hide the change.
 */
#include "core/animation/Animation.h"

#include <cfloat>

#include "core/Profiler.h"
#include "core/animation/AnimationSounds.h"
#include "core/animation/MatrixOps.h"
#include "core/animation/SceneMatrices.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/RTImage.h"

namespace zorel {
namespace lumora {
namespace a3d {

Animation::Animation() { chunk_ut_view_.set_identity(); }

Animation::~Animation() {
  for (const std::shared_ptr<SoundInfo>& s : sounds_)
    if (s)
      for (int id : s->sound_ids) animation_sounds().release_sound(id);
}

void Animation::set_time(float t) {
  ProfileScope scope("a3d::Animation::set_time");
  // Every user of the scene shares this one pose, so asking alternately for two times updates
  // everything on each call.
  if (t == time_) return;
  for (const std::shared_ptr<Object>& object : objects_) {
    object->update(t);
    // Written as a negation so that NaN is skipped too. The order matters: visibility is read
    // after the object's update, alpha and image after the material's. Objects skipped here keep
    // an old pose, which eligible() keeps out of the chunks by the same three tests.
    if (!(object->visibility() > 0)) continue;
    Material& material = object->material();
    material.update(t);
    if (!(material.alpha() > 0) || !material.map1().image()) continue;
    object->transformation().apply(t);
    if (object->uses_discrete_transformation()) object->discrete_transformation().apply(t);
    object->morph().update(t);
  }
  if (camera_switcher_) {
    std::string name = camera_switcher_->value_at(t);
    // The lookup runs when the name changes, so a camera given by set_camera stays until then. A
    // name missing from the map leaves no camera, and drawing falls back to the flat view.
    if (name != camera_name_) {
      auto found = cameras_.find(name);
      camera_ = found == cameras_.end() ? nullptr : found->second.get();
      camera_name_ = name;
    }
  }
  if (camera_) camera_->update(t);
  if (fog_.enabled()) fog_.update(t);
  time_ = t;
}

namespace {

// Collects the widest span: ranges 0 to 2 and 1 to 5 give 0 to 5. The starting values double as
// marks for "nothing found", which play_time tests for.
struct RangeScan {
  float end = FLT_MIN;
  float begin = FLT_MAX;
  void add(float b, float e) {
    // A range of no length, such as that of a constant track, must not stretch the result.
    if (b == e) return;
    if (e > end) end = e;
    if (b < begin) begin = b;
  }
  void add(const g::Controller& c) { add(c.range_begin(), c.range_end()); }
  void add_attached(const g::ControlledObj& o) {
    for (const RefsPtr<g::Controller>& c : o.controllers())
      if (c) add(*c);
  }
};

}  // namespace

float Animation::play_time() {
  ProfileScope scope("Animation::play_time()");
  RangeScan scan;
  for (const std::shared_ptr<Object>& object : objects_) {
    scan.add(object->transformation());
    if (object->uses_discrete_transformation()) scan.add(object->discrete_transformation());
    scan.add_attached(object->material());
    scan.add_attached(object->material().map1());
    scan.add_attached(object->material().map2());
    scan.add_attached(*object);
    scan.add_attached(object->morph());
  }
  scan.add_attached(fog_);
  for (const auto& entry : transformations_) scan.add(entry.second);
  if (camera_switcher_ && !camera_switcher_->keys().empty()) {
    auto found = cameras_.find(camera_switcher_->keys().rbegin()->value);
    if (found != cameras_.end() && found->second) {
      scan.add(found->second->transformation());
      scan.add_attached(*found->second);
    }
  }
  if (camera_switcher_) {
    // The switcher counts with its own key span.
    if (camera_switcher_->begin_time() != camera_switcher_->end_time()) {
      if (camera_switcher_->end_time() > scan.end) scan.end = camera_switcher_->end_time();
      if (camera_switcher_->begin_time() < scan.begin) scan.begin = camera_switcher_->begin_time();
    }
  }
  // The result is the end of the span, not its length: keys from 2 to 5 give 5.
  if (scan.end == FLT_MIN || scan.begin == FLT_MAX) return 0.0f;
  return scan.end;
}

math::Matrix4x4 Animation::get_node_transformation(const std::string& name, float t) {
  math::Matrix4x4 m;
  m.set_identity();
  auto found = transformations_.find(name);
  if (found == transformations_.end()) return m;
  g::TransformationController& c = found->second;
  const float local = c.local_time(t);
  // Vectors are rows, so the left matrix acts first: base pose, animated pose, y flip, then the
  // camera. The camera stands where the last set_time left it, as t moves the node alone.
  m = math::multiply(c.base_matrix(), c.transformation_at(local));
  multiply_in_place(m, scale_matrix(1, -1, 1));
  if (camera_) multiply_in_place(m, camera_->view_matrix());
  return m;
}

bool Animation::set_texture(const std::string& name, const ImagePtr& image) {
  ProfileScope scope("Animation::set_texture()");
  bool taken = false;
  for (const std::shared_ptr<Object>& object : objects_)
    if (object->material().set_texture(name, image)) taken = true;
  return taken;
}

void Animation::load_textures(AnimationLoaderBase& loader, const std::string& folder, int32_t mode) {
  for (const std::shared_ptr<Object>& object : objects_) object->material().load_textures(loader, folder, mode);
}

math::Rectangle2<float> Animation::dimensions(float t) {
  ProfileScope scope("a3d::Animation::dimensions");
  const auto& chunks = get_render_chunks(t);
  bool any = false;
  float left = 9999999.0f, top = 9999999.0f, right = -999999.0f, bottom = -999999.0f;
  for (const auto& chunk : chunks) {
    if (!chunk) continue;
    any = true;
    for (const Nimb::TriVertex& v : chunk->vertices) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
    }
  }
  if (!any) return math::Rectangle2<float>(0, 0, 0, 0);
  return math::Rectangle2<float>(left, top, right, bottom);
}

uint32_t Animation::get_pixel(const math::Point2F& point, float t, bool software, float scale) {
  ProfileScope scope("a3d::Animation::get_pixel()");
  ProfileScope inner("Animation::get_pixel() [global]");
  const math::Rectangle2<float> b = dimensions(t);
  // Chunks without vertices leave the bounds at their starting values, with right below left, and
  // count as a miss.
  if (b.right() < b.left() || b.bottom() < b.top() || !b.contains(point)) return 0;
  const Nimb::Color white(255, 255, 255, 255);
  math::Matrix4x4 world = scale_matrix(scale, scale, scale);
  // Brings the picked point to pixel (0, 0), so a target of 2 by 2 is enough. At scale 1, picking
  // (100, 50) moves the vertex at (100, 50) to the origin.
  multiply_in_place(world, translation_matrix(-point.x(), -point.y(), 0));
  Nimb::D3DInterface* device = software ? nullptr : Nimb::GetD3DHost()->CurrentD3DInterface();
  if (device && Nimb::GetImageHost()->Is3DAccelerated()) {
    // The target is made for this pick on the current interface: one kept for the run would
    // point at a freed interface once the screen mode changes and the interface is rebuilt.
    Nimb::RTImage target(Nimb::GetImageHost(), device);
    target.Create(2, 2);
    Nimb::Graphics g(&target);
    g.begin_draw();
    render(g, world, t, white, -1, -1);
    g.end_draw();
    return static_cast<uint32_t>(target.do_get_pixel(0, 0).ToInt());
  }
  // A memory image is drawn by the software path alone, whatever path the scene draws with
  // on screen: a 3-D scene asked here still answers with what it shows.
  Nimb::MemoryImage image;
  image.Create(2, 2);
  uint32_t* bits = image.GetBits();
  if (!bits) return 0;
  // This is the one pixel read back, so zero means that nothing was drawn on it.
  bits[0] = 0;
  Nimb::Graphics g(&image);
  // Texels are taken as they are: a hit is the scene's coverage at the point, which filtering
  // at the edge of a magnified texture must not decide.
  g.SetLinearBlend(false);
  render_t_(g, world, t, white, -1, -1);
  return image.GetBits()[0];
}

void Animation::render_at(Nimb::Graphics& g, float x, float y, float t, float scale, const Nimb::Color& colour,
                          int draw_mode) {
  math::Matrix4x4 world = scale_matrix(scale, scale, scale);
  // Moving after scaling keeps x and y unscaled: with scale 2 and x 100, a vertex at 10 lands on
  // 120.
  multiply_in_place(world, translation_matrix(x, y, 0));
  render(g, world, t, colour, draw_mode, -1);
}

void Animation::invalidate() {
  render_chunks_.clear();
  render_chunks_ut_.clear();
  chunk_time_ = -1.0f;
  chunk_ut_time_ = -1.0f;
  time_ = -1.0f;
}

void Animation::find_objects(const std::string& name, std::vector<std::shared_ptr<Object>>& out) const {
  for (const std::shared_ptr<Object>& object : objects_)
    if (object->name() == name) out.push_back(object);
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
