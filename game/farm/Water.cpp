/*
 * Keeps one price for all water items, taken from the item configuration, and decides whether
 * another unit fits by comparing the count held in the inventory with the current farm's storage
 * capacity.
 */
#include "game/farm/Water.h"

#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/items/ItemIcon.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

int Water::price_ = 0;

Water::Water(const std::string& location) { set_price_for(location); }

std::shared_ptr<lumora::AnimationSpot> Water::create_icon() const { return make_item_icon("root/shop_items/water"); }

bool Water::is_storage_full(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return !farm || game.get_inventory_for(*this).count(*this) >= farm->water_storage_capacity();
}

int Water::set_price_for(const std::string& location) {
  // Cleared first, so that a location without a water node or a usable price attribute ends at 0
  // and not at the price of the location before it.
  price_ = 0;
  lumora::xml::NodePtr node = items_config().find_node("items/water");
  if (!node) return price_;
  const lumora::xml::Attribute* local = node->attribute(location + "_price");
  if (local && local->as_int() != 0) {
    price_ = local->as_int();
  } else if (const lumora::xml::Attribute* common = node->attribute("price")) {
    price_ = common->as_int();
  }
  return price_;
}

}  // namespace green_vale
}  // namespace zorel
