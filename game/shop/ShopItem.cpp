/*
 * Sets the flag before calling the hook, so is_active() already gives the new state inside
 * on_activate and on_deactivate. Repeated calls run the hook again.
 */
#include "game/shop/ShopItem.h"

namespace zorel {
namespace green_vale {

ShopItem::~ShopItem() = default;

void ShopItem::activate() {
  active_ = true;
  on_activate();
}

void ShopItem::deactivate() {
  active_ = false;
  on_deactivate();
}

}  // namespace green_vale
}  // namespace zorel
