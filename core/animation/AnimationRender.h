#pragma once
// One playing, drawable instance of a shared animation: its own time, place on screen
// (position, uniform scale, horizontal mirror), tint, draw-mode overrides, texture
// replacements, an optional attachment to a named node of a parent render, and the timed
// sounds it started.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/Animation.h"
#include "core/math/Point2.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationRender {
 public:
  float time = 0;
  float x = 0;
  float y = 0;
  float scale = 1.0f;
  bool mirror = false;
  bool seek_sounds = true;
  AnimationRender* parent = nullptr;  // not owned
  std::string node_name;
  int draw_mode = -1;
  int draw_mode_filter = -1;
  std::map<std::string, ImagePtr> textures;  // offered to the animation before each draw

  AnimationRender() = default;
  // Fades out the sounds it plays.
  ~AnimationRender();
  AnimationRender(const AnimationRender&) = delete;
  AnimationRender& operator=(const AnimationRender&) = delete;

  void set_animation(std::shared_ptr<Animation> animation) { animation_ = std::move(animation); }
  Animation* animation() const { return animation_.get(); }
  const std::shared_ptr<Animation>& shared_animation() const { return animation_; }
  bool has_animation() const { return animation_ != nullptr; }
  void set_colour(int r, int g, int b, int a) { colour_ = Nimb::Color(r, g, b, a); }
  const Nimb::Color& colour() const { return colour_; }

  float play_time() const;
  bool is_finished() const;

  // The colour at a point in the animation's own units (position and scale not applied); 0
  // without an animation. A mirrored render asks the scene at the mirrored x.
  uint32_t get_pixel(const math::Point2I& point) const;

  // Advances the time and starts and stops the timed sounds it passes.
  void update(float dt);
  // Jumps to a time; with seek_sounds, restarts the sounds that should be sounding then.
  void set_time(float t);
  void stop_sounds(bool fade);
  size_t playing_sound_count() const { return playing_sounds_.size(); }

  math::Matrix4x4 get_transformation() const;
  void draw(Nimb::Graphics& g);

 private:
  struct PlayingSound {
    std::weak_ptr<Animation::SoundInfo> info;
    int handle = 0;
  };
  void start_sound_(const std::shared_ptr<Animation::SoundInfo>& s);

  std::shared_ptr<Animation> animation_;
  Nimb::Color colour_{255, 255, 255, 255};
  std::vector<PlayingSound> playing_sounds_;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
