/*
 * Builds a map from item name to prototype and answers requests by cloning from it. The plants
 * come from a property list, the weapons, wells and upgrades from the children of configuration
 * nodes, and the remaining items straight from their constructors. Everything goes through
 * register_prototype, which stores a clone, so the temporaries built here may die at once. Lookups
 * find only what has been registered before them.
 */
#include "game/farm/ItemCreator.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/app/TextLists.h"
#include "game/farm/PowerUpItem.h"
#include "game/farm/Vegetation.h"
#include "game/farm/StorageItems.h"
#include "game/items/UpgradeFarmItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/farm/WellItem.h"

namespace zorel {
namespace green_vale {

namespace {

// Each child element of the node, in document order, loaded by its own element name.
template <typename Item>
void register_children(ItemCreator& creator, const std::string& path) {
  lumora::xml::NodePtr node = items_config().find_node(path);
  // A configuration without this node registers nothing and is no error.
  if (!node) return;
  for (const lumora::xml::NodePtr& child : node->children) {
    // A fresh item for each child, so that no field loaded for one child carries over to the next.
    Item item;
    item.load(child->name);
    creator.register_prototype(item);
  }
}

}  // namespace

ItemCreator::ItemCreator() : holder_(std::make_shared<lumora::LumoraPropertyHolder>("root/vegetations", true)) {}

ItemCreator::~ItemCreator() = default;

void ItemCreator::load(std::shared_ptr<GameHolder> game) {
  // The updater captures this, so it may run only while the creator is alive.
  holder_->get_value("vegetations", "romashka", properties::make_property_value_updater<const std::string&>(
                                                    [this](const std::string& names) { add_vegetations(names); }));
  load_weapons_();
  register_prototype(Water());
  register_prototype(WaterStorageItem(game));
  register_prototype(ProductStorageItem(game));
  register_prototype(OwlItem(game));
  register_prototype(AltarItem(game));
  register_prototype(NeptunItem(game));
  register_prototype(HornItem(game));
  register_prototype(ClockItem(game));
  load_wells_();
  load_upgrade_farm_items_();
}

void ItemCreator::add_vegetations(const std::string& names) {
  std::vector<std::string> kinds;
  split_list(kinds, names.c_str());
  for (const std::string& kind : kinds) {
    Vegetation plant;
    // The kind is set before registering, since the name and the clone are taken during that call.
    plant.set_kind(kind);
    register_prototype(plant);
  }
}

void ItemCreator::load_weapons_() { register_children<Weapon>(*this, "weapons"); }

void ItemCreator::load_wells_() { register_children<WellItem>(*this, "items/wells"); }

void ItemCreator::load_upgrade_farm_items_() { register_children<UpgradeFarmItem>(*this, "items/upgrade_farm_items"); }

bool ItemCreator::has_item(const std::string& name) const { return prototypes_.count(name) != 0; }

std::shared_ptr<InventoryItem> ItemCreator::create_item(const std::string& name) const {
  auto found = prototypes_.find(name);
  return found == prototypes_.end() ? nullptr : found->second->clone();
}

// Replacing a prototype only swaps the map's pointer; items created earlier from the old one stay
// as they are.
void ItemCreator::register_prototype(const InventoryItem& item) { prototypes_[item.name()] = item.clone(); }

}  // namespace green_vale
}  // namespace zorel
