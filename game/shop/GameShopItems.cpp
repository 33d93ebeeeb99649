// The game's shop-entry prototypes, made when the shop first asks for them; they depend only
// on the game they are made for.
#include "game/session/GameRoot.h"
#include "game/shop/ShopItemRegistry.h"

namespace zorel {
namespace green_vale {

ShopItemRegistry& GameRoot::get_shop_items() {
  if (!shop_items_) shop_items_ = std::make_shared<ShopItemRegistry>(this);
  return *shop_items_;
}

}  // namespace green_vale
}  // namespace zorel
