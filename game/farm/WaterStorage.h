#pragma once
// The farm's water barrels, the twin of the product barn: it caps the water items held. Its
// fill is not clamped (more water than fits shows every picture full).
#include "game/farm/LevelStorage.h"

namespace zorel {
namespace green_vale {

class WaterStorage : public LevelStorage {
 public:
  explicit WaterStorage(Farm* farm);
  // Quest action "set_max_barrels": a negative limit installs nothing less.
  void set_max_level(int n) override;
  // The capacity of definition i; 0 outside the definitions.
  int capacity_of(int i) const;

 private:
  // A saved limit below the installed levels is applied on reading.
  void after_read_() override;
};

}  // namespace green_vale
}  // namespace zorel
