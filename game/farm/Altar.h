#pragma once
// The altar: clicked while active, it drops one prize drawn from its level's list of item
// names at its level's drop point, where the player picks it up.
#include <string>

#include "game/farm/PowerUpObject.h"

namespace zorel {
namespace green_vale {

class Altar : public PowerUpObject {
 public:
  explicit Altar(Farm* farm);
  // A name drawn from the level's "items"; "" at level 0 or with an empty list. An empty
  // entry between two separators is a possible draw.
  std::string random_item() const;
  const std::string& items() const { return items_; }
  math::Point2I drop_point() const;

 protected:
  void load_level_settings() override;
  void act(const math::Point2I& point) override;

 private:
  math::Vector2I drop_offset_;
  std::string items_;
  math::Point2I drop_position_;
};

}  // namespace green_vale
}  // namespace zorel
