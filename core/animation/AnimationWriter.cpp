/*
 * Writes scenes and sound lists field by field in the order in which read_animation_fields and
 * Animation::read_sounds take them. A change of order, type or version here needs the matching
 * change there. Each list is preceded by its count, which the readers use to know how many entries
 * follow.
 */
#include "core/animation/AnimationWriter.h"

#include "core/io/Factory.h"
#include "core/animation/SceneRecords.h"

namespace zorel {
namespace lumora {
namespace a3d {

void write_animation(io::OStream& out, Animation& animation) {
  io::write_int32(out, static_cast<int32_t>(7));
  io::write_int32(out, static_cast<int32_t>(animation.objects().size()));
  // Objects must not be null, since each is dereferenced; cameras and the switcher may be.
  for (const auto& object : animation.objects()) write_object(out, *object);
  io::write_int32(out, static_cast<int32_t>(animation.transformations().size()));
  for (const auto& entry : animation.transformations()) {
    io::write_string(out, entry.first);
    entry.second.write(out);
  }
  io::write_int32(out, static_cast<int32_t>(animation.cameras().size()));
  for (const auto& entry : animation.cameras()) {
    io::write_string(out, entry.first);
    const io::Object* camera = entry.second.get();
    // The class name goes with the object, and a null camera is passed with an empty one.
    out.write_object(camera, camera ? factory_name_of(*camera) : std::string());
  }
  const io::Object* switcher = animation.camera_switcher().get();
  out.write_object(switcher, switcher ? factory_name_of(*switcher) : std::string());
  io::write_bool(out, animation.use_3d());
  io::write_int32(out, animation.frame_first());
  io::write_int32(out, animation.frame_last());
  write_fog(out, animation.fog());
}

void write_sounds(io::OStream& out, const std::vector<std::shared_ptr<Animation::SoundInfo>>& sounds, bool loops) {
  io::write_int32(out, static_cast<int32_t>(3));
  io::write_int32(out, static_cast<int32_t>(sounds.size()));
  for (const auto& s : sounds) {
    // Each record has its own version, apart from the list's; at 3 the reader also expects the
    // stop time.
    io::write_int32(out, static_cast<int32_t>(3));
    io::write_string(out, s->name);
    io::write_int32(out, s->time);
    io::write_bool(out, s->loop);
    io::write_bool(out, s->fade_in);
    io::write_int32(out, s->stop_time);
  }
  io::write_bool(out, loops);
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
