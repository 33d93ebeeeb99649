#include "game/shop/StorageShopItem.h"

#include "engine/gfx/MemoryImage.h"
#include "game/session/GameRoot.h"
#include "game/shop/PanelText.h"

namespace zorel {
namespace green_vale {

StorageShopItem::StorageShopItem(Game* game) : game_(game), last_money_(game->get_money()) {}

Nimb::Image* StorageShopItem::image() const { return pictures_.picture(); }

void StorageShopItem::read_texts_(const std::string& key) {
  item_name_ = panel_text("root/item_names/@" + key);
  description_ = panel_text("root/shop_screen_farm/desc/@" + key);
}

}  // namespace green_vale
}  // namespace zorel
