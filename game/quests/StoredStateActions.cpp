// "store_state" and "restore_state": the game values a quest records and puts back, and the
// open set-up that restoring applies when nothing is stored.
#include <algorithm>

#include "game/farm/Farm.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/items/InventoryItem.h"
#include "game/farm/PowerUps.h"
#include "game/farm/Product.h"
#include "game/items/Weapon.h"
#include "game/farm/Helper.h"
#include "game/quests/QuestManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

// Creates a water item merely as a key, to find the inventory that takes it and count its like
// there; the item itself is never added. Gives 0 when none can be created.
int water_count(Game& game) {
  std::shared_ptr<InventoryItem> water = GameServices::get().create_item(game, GameServices::get().water_item_name());
  return water ? game.get_inventory_for(*water).count(*water) : 0;
}

// Altar, horn, Neptune statue, owl, clock: their levels and the steps that raise them.
void power_up_levels(Farm& farm, std::array<int, StoredState::kPowerUps>& levels) {
  // The positions here are the indices raise_power_up switches on; both must change together, or a
  // level would be restored to another power-up.
  levels = {farm.altar().level(), farm.horn().level(), farm.neptun().level(), farm.owl().level(), farm.clock().level()};
}

void raise_power_up(Farm& farm, int index) {
  switch (index) {
    case 0: farm.add_altar(); break;
    case 1: farm.add_horn(); break;
    case 2: farm.add_neptun(); break;
    case 3: farm.add_owl(); break;
    default: farm.add_clock(); break;
  }
}

}  // namespace

// Overwrites the single record with the current farm's values. Without a current farm it returns
// early, and an earlier record stays as it was. The game is changed too, since bouquets in
// progress are emptied on the way.
void QuestManager::store_state() {
  Game& game = game_();
  std::shared_ptr<Farm> farm = game.get_current_farm();
  if (!farm) return;
  StoredState& state = stored_state_;
  state.has_state = true;
  state.barrels = farm->water_storage().level_number();
  state.max_barrels = farm->water_storage().max_level();
  state.boxes = farm->product_storage().level_number();
  state.max_boxes = farm->product_storage().max_level();
  state.well = farm->has_well();
  state.can_buy_well = farm->can_buy_well();
  state.can_buy_water = farm->can_buy_water();
  state.manual_work = farm->manual_work_enabled();
  state.money = game.get_money();
  state.installed_ridges = farm->installed_ridges_count();
  state.all_ridges = farm->ridges_count();
  state.pests_key = farm->bug_arriver().key();
  state.helper = game.get_helper() != nullptr;
  for (int i = 0; i < StoredState::kLocations; ++i) {
    // Array index 0 stands for location number 1, here and in the restoring loops.
    state.farms[i] = game.is_farm_enabled(numbered_location(i + 1));
    state.towns[i] = game.is_town_enabled(numbered_location(i + 1));
  }
  state.well_level = farm->well_level();
  state.power_up_recorded.fill(true);
  power_up_levels(*farm, state.power_up_levels);
  state.weapon = game.get_weapon_name();

  // One entry for each installed bed, in bed order, with an empty name for a bare one: three beds
  // with only the middle one bare give a name, an empty string and a name. restore_plants relies
  // on these positions.
  state.plants.assign(static_cast<size_t>(farm->installed_ridges_count()), std::string());
  size_t index = 0;
  for (const auto& ridge : farm->installed_ridges()) {
    if (ridge->vegetation()) state.plants[index] = ridge->vegetation()->name();
    ++index;
  }
  // Flowers waiting in bouquets go back to the inventory before it is copied.
  for (FarmBouquets& order : farm->bouquets()) {
    for (int slot = 0; slot < order.item_count(); ++slot) {
      if (auto flower = std::dynamic_pointer_cast<ProductBouquetItem>(order.placed(slot))) {
        if (flower->product()) game.add_item(flower->product());
      }
      // Each slot is cleared whether or not it held a flower, so a returned flower is not also
      // left in the bouquet.
      order.clear_item(slot);
    }
  }
  state.has_products = true;
  // Copied by value, so later changes to the farm's inventory do not reach the record. A missing
  // group is recorded as an empty one.
  InventoryGroup* products = farm->inventory().find_group("product");
  state.products = products ? *products : InventoryGroup();
  state.water_count = water_count(game);
}

namespace {

// With nothing stored: every farm and town open, the helper and a well to buy.
void apply_open_setup(Game& game, Farm* farm) {
  // Locations and the helper are opened even without a current farm; only the farm's own settings
  // need one.
  if (farm) {
    farm->product_storage().set_max_level(3);
    farm->water_storage().set_max_level(3);
  }
  for (int i = 0; i < StoredState::kLocations; ++i) game.enable_farm(numbered_location(i + 1));
  for (int i = 0; i < StoredState::kLocations; ++i) game.enable_town(numbered_location(i + 1));
  game.set_helper(std::make_shared<Helper>());
  if (farm) {
    farm->set_can_buy_well(true);
    farm->bug_arriver().set_key(std::string());
  }
}

// The storages, the well, the shop's switches, the money, the beds, the pests and the helper.
void restore_farm(Game& game, Farm& farm, const StoredState& state) {
  farm.water_storage().set_level(state.barrels);
  farm.water_storage().set_max_level(state.max_barrels);
  farm.product_storage().set_level(state.boxes);
  farm.product_storage().set_max_level(state.max_boxes);
  if (state.well) {
    farm.add_well();
  } else {
    farm.remove_well();
  }
  farm.set_can_buy_well(state.can_buy_well);
  farm.set_can_buy_water(state.can_buy_water);
  farm.set_manual_work_enabled(state.manual_work);
  game.set_money(state.money);
  // The second argument is the number of beds not installed: with 12 in all and 8 installed, the
  // call gets 8 and 4.
  farm.arrange_ridges(state.installed_ridges, state.all_ridges - state.installed_ridges);
  farm.bug_arriver().set_key(state.pests_key);
  // A null helper takes away one that was gained after the state was stored.
  game.set_helper(state.helper ? std::make_shared<Helper>() : nullptr);
}

void restore_locations(Game& game, const StoredState& state) {
  // Goes both ways: a location opened since the storing is closed again, not just the recorded
  // ones opened.
  for (int i = 0; i < StoredState::kLocations; ++i) {
    if (state.farms[i]) {
      game.enable_farm(numbered_location(i + 1));
    } else {
      game.disable_farm(numbered_location(i + 1));
    }
  }
  for (int i = 0; i < StoredState::kLocations; ++i) {
    if (state.towns[i]) {
      game.enable_town(numbered_location(i + 1));
    } else {
      game.disable_town(numbered_location(i + 1));
    }
  }
}

// Every power-up back to nothing, then raised step by step to its recorded level.
void restore_power_ups(Farm& farm, const StoredState& state) {
  // The steps below can only raise, so each power-up must first go back to nothing; a recorded
  // level of 2 then takes two steps, whatever the level was before.
  farm.reset_altar();
  farm.reset_horn();
  farm.reset_neptun();
  farm.reset_owl();
  farm.reset_clock();
  for (int i = 0; i < StoredState::kPowerUps; ++i) {
    // One without a record stays at nothing after the reset.
    if (!state.power_up_recorded[i]) continue;
    for (int step = 0; step < state.power_up_levels[i]; ++step) raise_power_up(farm, i);
  }
}

// Each installed bed in order gets its recorded plant again, or none.
void restore_plants(Game& game, Farm& farm, const std::vector<std::string>& plants) {
  size_t index = 0;
  for (const auto& ridge : farm.installed_ridges()) {
    // Beds beyond the recorded list keep what grows on them.
    if (index >= plants.size()) break;
    // The index moves on for bare beds too, which keeps names and beds in step.
    const std::string& plant = plants[index++];
    if (ridge->vegetation()) ridge->remove_vegetation();
    if (plant.empty()) continue;
    std::shared_ptr<InventoryItem> item = GameServices::get().create_item(game, plant);
    auto vegetation = std::dynamic_pointer_cast<Vegetation>(item);
    // A name that yields no item, or an item that is no vegetation, leaves the bed bare, as its
    // old plant is already gone.
    if (!vegetation) continue;
    game.add_item(item);
    // Bed and plant refer to each other, so both links are set.
    ridge->set_vegetation(vegetation);
    vegetation->set_ridge(ridge.get());
  }
}

// The recorded products, and the recorded water as far as the barrels now hold it.
void restore_products(Game& game, Farm& farm, const StoredState& state) {
  // Replaces the whole group, so products gained since the storing are lost.
  farm.inventory().set_group("product", state.products);
  std::shared_ptr<InventoryItem> water = GameServices::get().create_item(game, GameServices::get().water_item_name());
  if (!water) return;
  InventoryManager& holder = game.get_inventory_for(*water);
  // Empties the present water first, so that the recorded amount does not add to it. The count is
  // taken anew on each pass, and a pass that removes nothing ends the loop, which could otherwise
  // run forever.
  while (holder.count(*water) > 0) {
    if (game.remove_item(*water, holder.count(*water)) <= 0) break;
    game.purge_inventories();
  }
  // With 10 recorded and room for 8, 8 are given back and the rest is dropped; a negative room
  // counts as 0. The barrels must already be restored, which restore_farm does earlier.
  const int room = farm.water_storage_capacity() - holder.count(*water);
  const int give = std::min(state.water_count, std::max(room, 0));
  for (int i = 0; i < give; ++i) {
    if (std::shared_ptr<InventoryItem> item =
            GameServices::get().create_item(game, GameServices::get().water_item_name())) {
      game.add_item(item);
    }
  }
}

}  // namespace

// Puts the record back once: using it clears has_state, so a second call without a new store_state
// applies the open set-up instead.
void QuestManager::restore_state() {
  Game& game = game_();
  std::shared_ptr<Farm> farm = game.get_current_farm();
  StoredState& state = stored_state_;
  if (!state.has_state) {
    apply_open_setup(game, farm.get());
    return;
  }
  // Checked before the record is marked as used, so without a current farm it stays for a later
  // call.
  if (!farm) return;
  state.has_state = false;
  // The farm comes first because later steps build on it: the plants go into the beds it arranges,
  // and the well level follows its adding or removing of the well.
  restore_farm(game, *farm, state);
  restore_locations(game, state);
  restore_power_ups(*farm, state);
  farm->set_well_level(state.well_level);
  auto weapon = std::make_shared<Weapon>();
  weapon->load(state.weapon);
  game.set_weapon(weapon);
  // An empty list means that no bed was installed or that the record came without plants; the beds
  // are then left as they are.
  if (!state.plants.empty()) restore_plants(game, *farm, state.plants);
  if (state.has_products) restore_products(game, *farm, state);
}

}  // namespace green_vale
}  // namespace zorel
