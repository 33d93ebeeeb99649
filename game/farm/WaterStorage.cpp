#include "game/farm/WaterStorage.h"

namespace zorel {
namespace green_vale {

namespace {

const LevelStorage::Style kWaterStyle = {"root/water_storage/", "barrel", "water", "water_storage", "water", false};

}  // namespace

WaterStorage::WaterStorage(Farm* farm) : LevelStorage(farm, kWaterStyle) {}

void WaterStorage::set_max_level(int n) {
  set_max_levels_(n);
  // Compared as unsigned numbers: a negative limit changes nothing else.
  if (static_cast<unsigned>(n) < static_cast<unsigned>(level() + 1)) set_level(n);
}

int WaterStorage::capacity_of(int i) const { return i >= 0 && i < level_count() ? level_capacity(i) : 0; }

void WaterStorage::after_read_() {
  if (max_levels() < level() + 1) set_level(max_levels());
}


}  // namespace green_vale
}  // namespace zorel
