/*
 * Turns the purchase of a storage item into one more level of the barn or the barrel. The shared
 * logic asks storage_of_ for the storage on the current farm at each call, so an item keeps no
 * link to a particular farm, and a missing farm is handled as a null storage.
 */
#include "game/farm/StorageItems.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/farm/Farm.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/items/ItemIcon.h"
#include "game/state/Game.h"
#include "game/state/GameHolder.h"

namespace zorel {
namespace green_vale {

int StorageItem::buy_price() const {
  Game* game = game_holder_ ? game_holder_->get_game() : nullptr;
  LevelStorage* storage = game ? storage_of_(*game) : nullptr;
  return storage ? storage->next_level_price() : 0;
}

void StorageItem::on_add(Game& game) {
  LevelStorage* storage = storage_of_(game);
  if (storage && storage->can_add_level()) storage->add_level();
}

// Without a farm there is nothing to extend, so the answer is full.
bool StorageItem::is_storage_full(Game& game) const {
  LevelStorage* storage = storage_of_(game);
  return !storage || !storage->can_add_level();
}

// The leading 0 is the record version; read takes the fields in this same order.
void StorageItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_ref(out, game_holder_);
}

void StorageItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  io::read_ref(in, game_holder_);
}

LevelStorage* ProductStorageItem::storage_of_(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  // The local shared pointer ends on return, so the address is good only while something else
  // holds the farm.
  return farm ? &farm->product_storage() : nullptr;
}

std::shared_ptr<lumora::AnimationSpot> ProductStorageItem::create_icon() const {
  return make_item_icon("root/shop_items/product_storage");
}

LevelStorage* WaterStorageItem::storage_of_(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm ? &farm->water_storage() : nullptr;
}

std::shared_ptr<lumora::AnimationSpot> WaterStorageItem::create_icon() const {
  return make_item_icon("root/shop_items/water_storage");
}

}  // namespace green_vale
}  // namespace zorel
