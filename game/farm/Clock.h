#pragma once
// The clock: clicked while active, it slows every pest down by its level's factor for its
// level's time of running day.
#include "game/farm/PowerUpObject.h"

namespace zorel {
namespace green_vale {

class Clock : public PowerUpObject {
 public:
  explicit Clock(Farm* farm);
  float slow_k() const { return slow_k_; }
  float slow_timer() const { return slow_timer_; }
  float duration() const { return duration_; }

 protected:
  void load_level_settings() override;
  void act(const math::Point2I& point) override;
  void on_calculate(float dt) override;

 private:
  void reload_pests_();

  float slow_k_ = 1.0f;
  float slow_timer_ = 0.0f;
  float duration_ = 1.0f;
};

}  // namespace green_vale
}  // namespace zorel
