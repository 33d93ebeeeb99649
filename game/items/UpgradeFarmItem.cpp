/*
 * Loads a farm upgrade from the item configuration, copies it and saves it. A save carries the
 * price as well as the name, so read does not consult the configuration.
 */
#include "game/items/UpgradeFarmItem.h"

#include "core/Exception.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/items/ItemIcon.h"

namespace zorel {
namespace green_vale {

std::shared_ptr<lumora::AnimationSpot> UpgradeFarmItem::create_icon() const {
  return make_item_icon("root/shop_items/upgrade_farm");
}

std::shared_ptr<InventoryItem> UpgradeFarmItem::clone() const {
  auto copy = std::make_shared<UpgradeFarmItem>();
  // The price comes from the configuration again, not from this item, and a name without a node
  // raises here too.
  copy->load(name_);
  return copy;
}

void UpgradeFarmItem::load(const std::string& name) {
  // Cleared before the search, so a failed load leaves an item with no name and price 0.
  name_.clear();
  price_ = 0;
  lumora::xml::NodePtr node = items_config().find_node("items/upgrade_farm_items/" + name);
  if (!node) throw_runtime_error(ZOREL_HERE("UpgradeFarmItem::load"), ("Can't find product: " + name).c_str());
  name_ = name;
  if (const lumora::xml::Attribute* price = node->attribute("price")) price_ = price->as_int();
}

void UpgradeFarmItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_string(out, name_);
  io::write_int32(out, price_);
}

void UpgradeFarmItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  in.read_string(name_);
  io::read_int32(in, price_);
}

}  // namespace green_vale
}  // namespace zorel
