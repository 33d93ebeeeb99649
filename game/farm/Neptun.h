#pragma once
// The Neptune statue: clicked while active, it wounds every pest on the field by one random
// amount, never killing one, and raises their prize factor.
#include "game/farm/PowerUpObject.h"

namespace zorel {
namespace green_vale {

class Neptun : public PowerUpObject {
 public:
  explicit Neptun(Farm* farm);
  int min_damage() const { return min_damage_; }
  int max_damage() const { return max_damage_; }
  float prize_k() const { return prize_k_; }

 protected:
  void load_level_settings() override;
  void act(const math::Point2I& point) override;

 private:
  int min_damage_ = 0;
  int max_damage_ = 0;
  float prize_k_ = 1.0f;
};

}  // namespace green_vale
}  // namespace zorel
