#include "core/animation/AnimationSounds.h"

#include "core/lumora/sound/SoundCache.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// The program's sound cache: scenes count their sounds there like every other user, so a
// sound shared with a button is loaded once, and their play handles are the cache's.
class SoundCacheSounds : public AnimationSounds {
 public:
  int load_sound(const std::string& path, bool make_stub) override { return lumora::load_sound(path, make_stub); }
  void release_sound(int id) override { lumora::release_sound(id); }
  int play_loaded_sound(int id, bool loop) override { return lumora::play_loaded_sound(id, loop); }
  void fade_in_sound(int handle, float speed) override { lumora::fade_in_sound(handle, speed); }
  void fade_out_sound(int handle, bool stop, float speed) override { lumora::fade_out_sound(handle, stop, speed); }
  void stop_sound(int handle) override { lumora::stop_sound(handle); }
  void set_sound_position(int handle, float seconds) override { lumora::set_sound_position(handle, seconds); }
  float sound_duration(int id) override { return static_cast<float>(lumora::sound_duration(id)); }
};

AnimationSounds*& installed_sounds() {
  static AnimationSounds* sounds = nullptr;
  return sounds;
}

}  // namespace

AnimationSounds& animation_sounds() {
  static SoundCacheSounds cache;
  AnimationSounds* installed = installed_sounds();
  return installed ? *installed : cache;
}

void set_animation_sounds(AnimationSounds* sounds) { installed_sounds() = sounds; }

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
