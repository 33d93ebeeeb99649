// The farm day's no-water and storage-full signs, each with the listener that makes it blink
// again.
#include "game/day/GameScreen.h"

#include "game/farm/Farm.h"
#include "game/farm/Product.h"
#include "game/farm/Water.h"
#include "game/hud/StorageFullSignControl.h"
#include "game/items/InventoryManager.h"
#include "game/state/Game.h"
#include "game/state/GameEvents.h"

namespace zorel {
namespace green_vale {

// The listener only borrows the sign, so it has to be unregistered before that sign is destroyed.
void GameScreen::NoWaterListener::on_no_water(Vegetation*) { sign_->start_blinking(); }
void GameScreen::NoRoomListener::on_no_room(void*, InventoryItem*) { sign_->start_blinking(); }

// The sign and its listener exist only while the farm holds less than one unit of water. A call
// either creates the pair, steps the existing sign by dt_, or takes the pair down; a new sign
// therefore gets its first update on the following call.
void GameScreen::update_no_water_sign_() {
  Water water;
  const bool none = game_->get_inventory_for(water).count(water) < 1;
  if (no_water_sign_) {
    if (none) {
      no_water_sign_->update(dt_);
      return;
    }
    // The listener list was given a raw pointer, so the listener leaves the list first, then is
    // destroyed, and the sign it points at goes last.
    game_->get_event_listeners().remove_listener(no_water_listener_.get());
    no_water_listener_.reset();
    no_water_sign_.reset();
  } else if (none) {
    no_water_sign_ = std::make_unique<StorageFullSignControl>(game_->get_current_location().name, kNoWaterSign);
    control()->add_child(no_water_sign_.get());
    no_water_listener_ = std::make_shared<NoWaterListener>(no_water_sign_.get());
    game_->get_event_listeners().add_listener(no_water_listener_.get());
  }
}

void GameScreen::update_storage_full_sign_() {
  Product product;
  InventoryGroup* group = game_->get_inventory_for(product).find_group("product");
  // Without a product group there is nothing to count, so a sign already showing is left as it is.
  if (group == nullptr) return;
  // With a capacity of 20, the twentieth product brings the sign up and selling one, down to 19,
  // removes it.
  const bool full = group->total_count() == farm_->product_storage_capacity();
  if (storage_full_sign_) {
    if (full) {
      storage_full_sign_->update(dt_);
      return;
    }
    game_->get_event_listeners().remove_listener(no_room_listener_.get());
    no_room_listener_.reset();
    storage_full_sign_.reset();
  } else if (full) {
    storage_full_sign_ = std::make_unique<StorageFullSignControl>(game_->get_current_location().name, kStorageFullSign);
    control()->add_child(storage_full_sign_.get());
    no_room_listener_ = std::make_shared<NoRoomListener>(storage_full_sign_.get());
    game_->get_event_listeners().add_listener(no_room_listener_.get());
  }
}

// Either listener may be absent, since each lives only as long as its sign. Both are unregistered
// before anything is destroyed. If water is still missing or the storage still full, the next
// update call creates the signs again.
void GameScreen::remove_signs_() {
  if (no_water_listener_) game_->get_event_listeners().remove_listener(no_water_listener_.get());
  if (no_room_listener_) game_->get_event_listeners().remove_listener(no_room_listener_.get());
  no_water_listener_.reset();
  no_room_listener_.reset();
  no_water_sign_.reset();
  storage_full_sign_.reset();
}

}  // namespace green_vale
}  // namespace zorel
