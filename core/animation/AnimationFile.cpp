// The top level of ".a3d" scene streams and of their ".snd" sound lists.
#include <algorithm>
#include <map>

#include "core/animation/Animation.h"
#include "core/animation/SceneRecords.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// The smallest Object record: version, the three empty lists of an old mesh, a morph version,
// and an old material (version, name, alpha, controller count).
constexpr int64_t min_object_record = 36;

// Objects referenced from the top level: each is owned once, by the first reference that made
// it; a later reference to the same object shares it. A reference to an object that something
// else in the stream owns cannot be shared safely and fails the stream as damaged.
class TopLevelObjects {
 public:
  template <typename T>
  std::shared_ptr<T> read(io::IStream& in) {
    bool made_now = false;
    io::Object* object = in.read_object(nullptr, &made_now);
    if (!object) return nullptr;
    if (made_now) {
      T* typed = dynamic_cast<T*>(object);
      if (!typed) {
        delete object;
        in.fail_damaged_("Scene reference to an object of another class.");
        return nullptr;
      }
      std::shared_ptr<T> shared(typed);
      owned_[object] = shared;
      return shared;
    }
    auto found = owned_.find(object);
    std::shared_ptr<T> shared = found == owned_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    if (!shared) in.fail_damaged_("Scene reference to an object owned elsewhere.");
    return shared;
  }

 private:
  std::map<io::Object*, std::shared_ptr<io::Object>> owned_;
};

}  // namespace

void read_animation_fields(io::IStream& in, Animation& animation) {
  int32_t version = 0;
  io::read_int32(in, version);
  int32_t count = 0;
  if (!read_count(in, min_object_record, count)) return;
  for (int32_t i = 0; i < count; ++i) {
    auto object = std::make_shared<Object>();
    read_object(in, *object);
    if (in.failed()) return;
    animation.objects_.push_back(object);
  }
  if (version >= 1) {
    if (!read_count(in, 8, count)) return;
    g::TransformationController entry;  // reused: an older record keeps the settings before it
    for (int32_t i = 0; i < count; ++i) {
      std::string name;
      in.read_string(name);
      entry.read(in);
      if (in.failed()) return;
      animation.transformations_[name] = entry;
    }
  }
  animation.camera_ = nullptr;
  TopLevelObjects references;
  if (version == 2) {
    bool has_camera = false;
    io::read_bool(in, has_camera);
    if (!in.failed() && has_camera) {
      auto camera = std::make_shared<Camera>();
      camera->read(in);
      if (in.failed()) return;
      animation.cameras_["camera_1"] = camera;
      if (!animation.camera_switcher_) animation.camera_switcher_ = std::make_shared<Animation::CameraSwitcher>();
      g::DiscreteKey<std::string> key;
      key.time = 0;
      key.value = "camera_1";
      animation.camera_switcher_->insert_key(key);
      animation.camera_switcher_->set_begin_time(0);
      animation.camera_switcher_->set_end_time(0);
    }
  }
  if (version >= 3) {
    if (!read_count(in, 8, count)) return;
    for (int32_t i = 0; i < count; ++i) {
      std::string name;
      in.read_string(name);
      std::shared_ptr<Camera> camera = references.read<Camera>(in);
      if (in.failed()) return;
      animation.cameras_[name] = camera;
    }
    std::shared_ptr<Animation::CameraSwitcher> switcher = references.read<Animation::CameraSwitcher>(in);
    if (in.failed()) return;
    animation.camera_switcher_ = switcher;
  }
  if (version >= 4) {
    bool use_3d = false;
    io::read_bool(in, use_3d);
    animation.use_3d_ = use_3d;
  }
  if (version >= 6) {
    io::read_int32(in, animation.frame_first_);
    io::read_int32(in, animation.frame_last_);
  }
  if (version >= 7) read_fog(in, animation.fog_);
}

io::IStream& read_animation(io::IStream& in, Animation& animation) {
  read_animation_fields(in, animation);
  animation.invalidate();
  return in;
}

namespace {

// The SoundInfo record; false when the stream failed.
bool read_sound_info(io::IStream& in, Animation::SoundInfo& s) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(s.name);
  if (version >= 2) {
    io::read_int32(in, s.time);
    io::read_bool(in, s.loop);
    io::read_bool(in, s.fade_in);
  }
  if (version >= 3) io::read_int32(in, s.stop_time);
  return !in.failed();
}

}  // namespace

void Animation::read_sounds(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  int32_t count = 0;
  // Each entry holds at least a time or version word and a name length.
  if (!read_count(in, 8, count)) return;
  std::vector<std::shared_ptr<SoundInfo>> read;
  for (int32_t i = 0; i < count; ++i) {
    auto s = std::make_shared<SoundInfo>();
    if (version <= 0) {
      io::read_int32(in, s->time);
      in.read_string(s->name);
    } else if (version == 1) {
      float outer = 0;
      io::read_int32(in, outer);
      SoundInfo record;
      read_sound_info(in, record);
      s->name = record.name;
      s->time = outer;
    } else {
      read_sound_info(in, *s);
    }
    if (in.failed()) return;
    read.push_back(s);
  }
  if (version <= 1)
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a->time < b->time; });
  bool loops = false;
  io::read_bool(in, loops);
  if (in.failed()) return;
  sounds_.insert(sounds_.end(), read.begin(), read.end());
  loops_ = loops;
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
