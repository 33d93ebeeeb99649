/*
 * Saves storage items with a reference to the game holder and gives the product and water storages
 * their base price and shop picture. The holder is kept in place of the game, which game_ asks for
 * at each call and which may be null.
 */
#include "game/items/StorageItems.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/items/ItemIcon.h"
#include "game/session/Game.h"
#include "game/session/GameHolder.h"

namespace zorel {
namespace green_vale {

Game* StorageItem::game_() const { return game_holder_ ? game_holder_->get_game() : nullptr; }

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

// Free under any factors: 0 plus 0.5 truncates to 0.
int ProductStorageItem::buy_price() const { return 0; }

std::shared_ptr<lumora::AnimationSpot> ProductStorageItem::create_icon() const {
  return make_item_icon("root/shop_items/product_storage");
}

int WaterStorageItem::buy_price() const { return 0; }

std::shared_ptr<lumora::AnimationSpot> WaterStorageItem::create_icon() const {
  return make_item_icon("root/shop_items/water_storage");
}

}  // namespace green_vale
}  // namespace zorel
