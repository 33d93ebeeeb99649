#pragma once
// The sound services the animation uses: loading the timed sounds of a scene and playing them
// from a render. The program's sound cache serves them unless other services are installed
// with set_animation_sounds (tests record the calls that way).
#include <string>

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationSounds {
 public:
  virtual ~AnimationSounds() = default;
  // An engine sound id, -1 when nothing loads; with make_stub a missing sound is replaced by
  // silence.
  virtual int load_sound(const std::string& /*path*/, bool /*make_stub*/) { return -1; }
  virtual void release_sound(int /*id*/) {}
  // A play handle, 0 when nothing started.
  virtual int play_loaded_sound(int /*id*/, bool /*loop*/) { return 0; }
  virtual void fade_in_sound(int /*handle*/, float /*speed*/) {}
  virtual void fade_out_sound(int /*handle*/, bool /*stop*/, float /*speed*/) {}
  virtual void stop_sound(int /*handle*/) {}
  virtual void set_sound_position(int /*handle*/, float /*seconds*/) {}
  virtual float sound_duration(int /*id*/) { return 0.0f; }
};

AnimationSounds& animation_sounds();
// Installs the services (not owned); null goes back to the sound cache.
void set_animation_sounds(AnimationSounds* sounds);

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
