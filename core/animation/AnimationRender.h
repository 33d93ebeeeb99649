#pragma once
// One playing instance of a shared animation: its own time and mirror flag. Controls use it
// as a hit area; playing, drawing and timed sounds come with the animation player.
#include <cstdint>
#include <memory>

#include "core/animation/Animation.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {
namespace a3d {

class AnimationRender {
 public:
  float time = 0;
  bool mirror = false;

  void set_animation(std::shared_ptr<Animation> animation) { animation_ = std::move(animation); }
  Animation* animation() const { return animation_.get(); }
  bool has_animation() const { return animation_ != nullptr; }

  // The colour at a point in the animation's own units (position and scale not applied); 0
  // without an animation. A mirrored render asks the scene at the mirrored x.
  uint32_t get_pixel(const math::Point2I& point) const {
    if (!animation_) return 0;
    float x = static_cast<float>(mirror ? -point.x() : point.x());
    return animation_->get_pixel(math::Point2F(x, static_cast<float>(point.y())), time, true, 1.0f);
  }

 private:
  std::shared_ptr<Animation> animation_;
};

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
