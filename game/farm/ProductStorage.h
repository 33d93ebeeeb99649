#pragma once
// The farm's product barn: crates bought level by level; the products themselves are in the
// farm's inventory.
#include "game/farm/LevelStorage.h"

namespace zorel {
namespace green_vale {

class ProductStorage : public LevelStorage {
 public:
  explicit ProductStorage(Farm* farm);
  // Quest action "set_max_boxes": the limit, and fewer levels when more are installed.
  void set_max_level(int n) override;

};

}  // namespace green_vale
}  // namespace zorel
