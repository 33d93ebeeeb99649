#pragma once
// The horn: clicked while active, it calls a random number of pests of its level's kinds,
// one a second, each worth more prizes.
#include <string>

#include "game/farm/PowerUpObject.h"

namespace zorel {
namespace green_vale {

class Horn : public PowerUpObject {
 public:
  explicit Horn(Farm* farm);
  int pending() const { return pending_; }
  float call_timer() const { return call_timer_; }
  float prize_k() const { return prize_k_; }

 protected:
  void load_level_settings() override;
  void act(const math::Point2I& point) override;
  // The daily reset drops the calls still pending.
  void on_reset() override { pending_ = 0; }
  void on_calculate(float dt) override;

 private:
  std::string bugs_;
  int min_bugs_ = 0;
  int max_bugs_ = 0;
  float prize_k_ = 0.0f;
  int pending_ = 0;
  float call_timer_ = 1.0f;
};

}  // namespace green_vale
}  // namespace zorel
