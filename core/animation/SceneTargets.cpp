/*
 * Implements how a texture map holds its images and how a camera derives its matrices. A map takes
 * images from the shared TextureCache by name and folder, notes in acquired_ that it owes them
 * back, and returns them on reload, assignment or destruction. Names and folder must be unchanged
 * until then, because they form the cache keys. A camera runs its controllers first, then combines
 * view, projection and viewport from the values they leave.
 */
#include "core/animation/SceneTargets.h"

#include <limits>

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// Truncates toward zero; values no int holds (and non-numbers) saturate instead of being
// undefined, since they come from files.
int channel(float value) {
  // Adding 0.5 before truncation rounds positive values: 0.5 gives 128.0 and so 128, 1.0 gives
  // 255.5 and so 255. Values outside 0 to 1 are not clamped to a byte here.
  float scaled = value * 255.0f + 0.5f;
  // The negated comparison is also true for NaN, which therefore ends up as the smallest int.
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
  // The version is consumed to keep the stream aligned but does not change the layout; the fields
  // must follow the order used by write.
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

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/animation/MatrixOps.h"
#include "core/animation/TextureCache.h"

namespace zorel {
namespace lumora {
namespace a3d {

// ---- Map ----

Map::Map(const Map& other)
    : g::ControlledObj(other),
      name_(other.name_),
      frames_(other.frames_),
      images_(other.images_),
      image_(other.image_),
      folder_(other.folder_),
      frame_index_(other.frame_index_),
      wrap_u_(other.wrap_u_),
      wrap_v_(other.wrap_v_),
      texture_matrix_(other.texture_matrix_) {}

Map& Map::operator=(const Map& other) {
  if (this == &other) return *this;
  // Must run before the names and folder are overwritten, since the release looks up the old keys.
  // It also clears acquired_, which is not copied, so the uses stay owed by the other map alone.
  release_textures_();
  g::ControlledObj::operator=(other);
  name_ = other.name_;
  frames_ = other.frames_;
  images_ = other.images_;
  image_ = other.image_;
  folder_ = other.folder_;
  frame_index_ = other.frame_index_;
  wrap_u_ = other.wrap_u_;
  wrap_v_ = other.wrap_v_;
  texture_matrix_ = other.texture_matrix_;
  return *this;
}

Map::~Map() { release_textures_(); }

void Map::release_textures_() {
  if (!acquired_) return;
  acquired_ = false;
  TextureCache& cache = TextureCache::instance();
  if (!frames_.empty() || !image_) {
    images_.resize(frames_.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
      // An empty slot gives nothing back; a name listed by two frames is released once for each,
      // matching one acquire per frame.
      if (!images_[i]) continue;
      images_[i].reset();
      cache.release(frames_[i].name, folder_);
    }
  } else {
    cache.release(name_, folder_);
  }
  image_.reset();
}

void Map::set_frame(int32_t index) {
  frame_index_ = index;
  // A frame with no loaded image keeps the current one.
  if (index >= 0 && static_cast<size_t>(index) < images_.size()) image_ = images_[static_cast<size_t>(index)];
}

void Map::add_frame(const std::string& name) {
  MapFrame frame;
  frame.name = name;
  frames_.push_back(frame);
}

void Map::load_textures(AnimationLoaderBase& loader, const std::string& folder, int32_t mode) {
  // Old uses go back under the old folder_, so this precedes the assignment below.
  release_textures_();
  folder_ = folder;
  TextureCache& cache = TextureCache::instance();
  acquired_ = true;
  if (frames_.empty()) {
    image_ = cache.acquire(name_, folder, loader, mode);
    return;
  }
  images_.resize(frames_.size());
  for (size_t i = 0; i < frames_.size(); ++i) images_[i] = cache.acquire(frames_[i].name, folder, loader, mode);
  image_ = images_[0];
}

namespace {

std::string lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool Map::set_texture(const std::string& name, const ImagePtr& image) {
  if (!frames_.empty()) return false;
  const std::string wanted = lower(name);
  if (wanted == lower(name_)) {
    image_ = image;
    return true;
  }
  // Only the last extension is dropped: a map named "Wood.old.png" accepts "wood.old" but not
  // "wood".
  size_t dot = name_.rfind('.');
  if (dot != std::string::npos && wanted == lower(name_.substr(0, dot))) {
    image_ = image;
    return true;
  }
  return false;
}

// ---- Camera ----

void Camera::update(float time) {
  g::ControlledObj::update(time);
  const math::Matrix4x4 m = transformation_.transformation_at(time);
  // The camera sits at its local origin, looks along local -Y and has local +Z up. Transformed
  // points include the translation, so the eye is subtracted to leave a pure up direction.
  const Vector3F eye = math::transform_point(Vector3F(0, 0, 0), m);
  const Vector3F target = math::transform_point(Vector3F(0, -1, 0), m);
  const Vector3F up_point = math::transform_point(Vector3F(0, 0, 1), m);
  const Vector3F up(up_point.x() - eye.x(), up_point.y() - eye.y(), up_point.z() - eye.z());
  view_matrix_ = look_at(eye, target, up);
  const float width = viewport_.right - viewport_.left;
  const float height = viewport_.bottom - viewport_.top;
  // The viewport needs a nonzero height, as it divides the width here.
  projection_matrix_ = perspective(near_, far_, fov_, width / height);
  math::Matrix4x4 viewport;
  // Only six elements are set below, so the rest must be zero. With left 100 and right 740, x = -1
  // lands on 320 - 320 + 100 = 100 and x = 1 on 740.
  std::fill(viewport.m, viewport.m + 16, 0.0f);
  viewport.m[0] = width / 2;
  viewport.m[5] = height / 2;
  viewport.m[10] = 1;
  viewport.m[12] = width / 2 + viewport_.left;
  viewport.m[13] = height / 2 + viewport_.top;
  viewport.m[15] = 1;
  combined_.set_identity();
  multiply_in_place(combined_, view_matrix_);
  multiply_in_place(combined_, projection_matrix_);
  multiply_in_place(combined_, viewport);
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
