/*
 * Runs a well on two values: a cooldown that has to run out and a fill that then grows up to the
 * fill time. What use() hands out is derived from the fill on each call, so no separate count of
 * water is kept. Using the well empties it and restarts the cooldown, while a new day skips both
 * waits.
 */
#include "game/farm/FarmWell.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "game/farm/Farm.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Water.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

FarmWell::FarmWell(Farm* farm, const std::string& pail, int delay, int fill_time, int capacity, int pail_height)
    : farm_(farm), pail_(pail), delay_(delay), fill_time_(fill_time), capacity_(capacity), pail_height_(pail_height) {}

FarmWell::FarmWell(Farm* farm) : farm_(farm) {}

float FarmWell::fraction() const {
  // A well that takes no time to fill holds nothing to give rather than a division by zero;
  // a damaged record's fill (not a number, past full) counts as empty or full.
  if (fill_time_ <= 0 || !(fill_ > 0.0f)) return 0.0f;
  return std::min(1.0f, fill_ / static_cast<float>(fill_time_));
}

// With a fill time of 20, a fill of 5 and a capacity of 10, the share is 0.25 and 2.5 + 0.5 gives
// 3.
int FarmWell::available_water() const {
  return static_cast<int>(static_cast<double>(fraction()) * capacity_ + 0.5);
}

void FarmWell::update(float dt) {
  if (cooldown_ > 0.0f) {
    // The step that ends the cooldown adds no water; filling begins with the next update.
    cooldown_ -= dt;
  } else {
    fill_ = std::min(fill_ + dt, static_cast<float>(fill_time_));
  }
}

void FarmWell::fill_up() {
  fill_ = static_cast<float>(fill_time_);
  cooldown_ = 0.0f;
}

bool FarmWell::use(const math::Point2I& at, int width) {
  int count = available_water();
  if (count <= 0) return false;
  Game* game = farm_->game();
  InventoryManager& inventory = game->get_inventory_for(Water());
  // The storage's free room caps the gift: 8 ready with room for 3 moves 3. A full storage returns
  // false before fill and cooldown are touched.
  count = std::min(count, farm_->water_storage_capacity() - inventory.count(Water()));
  if (count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    if (std::shared_ptr<InventoryItem> water = GameServices::get().create_item(*game, Water().name()))
      game->add_item(water);
    const int side = (Nimb::Rand15() & 1) ? -1 : 1;
    // The same shift goes to x and y, so the drops spread along a diagonal: i = 3 with side -1
    // starts 3 left and 3 up.
    const int d = i * side;
    farm_->add_well_water_effect(math::Point2I(at.x() + width / 2 + d, at.y() + d));
  }
  // The pail empties completely, even when the storage had room for only part of it.
  fill_ = 0.0f;
  cooldown_ = static_cast<float>(delay_);
  farm_->water_storage().refresh();
  lumora::play_sound("data/sounds/well_use", false, true);
  game->get_event_listeners().fire_well_used(count, &at);
  return true;
}

void FarmWell::save(io::OStream& out) const {
  io::write_int32(out, static_cast<int32_t>(0));
  io::write_string(out, pail_);
  for (int value : {delay_, fill_time_, capacity_, pail_height_}) io::write_int32(out, static_cast<int32_t>(value));
  io::write_int32(out, cooldown_);
  io::write_int32(out, fill_);
}

// Reads in exactly the order save() writes; a field added to one needs the same place in the
// other.
void FarmWell::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(pail_);
  int32_t values[4] = {0, 0, 0, 0};
  for (int32_t& value : values) io::read_int32(in, value);
  delay_ = values[0];
  fill_time_ = values[1];
  capacity_ = values[2];
  pail_height_ = values[3];
  io::read_int32(in, cooldown_);
  io::read_int32(in, fill_);
}

}  // namespace green_vale
}  // namespace zorel
