#pragma once
// The game's store of item prototypes, one per item name. Whoever needs an item by name asks
// it for a fresh copy. It is filled from configuration when a game starts or loads; items
// read from a save register themselves first, so that every name a game can meet can be
// made again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class GameHolder;

class ItemCreator {
 public:
  using Prototypes = std::map<std::string, std::shared_ptr<InventoryItem>>;

  ItemCreator();
  ~ItemCreator();
  ItemCreator(const ItemCreator&) = delete;
  ItemCreator& operator=(const ItemCreator&) = delete;

  // Registers every configured prototype, later ones replacing earlier ones of a name:
  // plants, weapons, water, the two storages, the power-ups, wells, farm upgrades.
  void load(std::shared_ptr<GameHolder> game);
  bool has_item(const std::string& name) const;
  // A new copy of the prototype, or empty for a name without one.
  std::shared_ptr<InventoryItem> create_item(const std::string& name) const;
  // Keeps a copy of the item under its name, replacing an earlier prototype of that name.
  void register_prototype(const InventoryItem& item);
  const Prototypes& prototypes() const { return prototypes_; }

  // The plant kinds of the ";" list, each made and registered.
  void add_vegetations(const std::string& names);

 private:
  void load_weapons_();
  void load_wells_();
  void load_upgrade_farm_items_();

  Prototypes prototypes_;
  std::shared_ptr<lumora::LumoraPropertyHolder> holder_;
};

}  // namespace green_vale
}  // namespace zorel
