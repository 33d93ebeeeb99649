#pragma once
// One unit of water in the farm's barrel: the number of water items in the farm inventory
// is the barrel's content. All water shares one price, set for the current location.
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace green_vale {

class Water : public InventoryItem {
 public:
  Water() = default;
  // Also sets the price for that location.
  explicit Water(const std::string& location);

  int buy_price() const override { return price_; }
  int sell_price() const override { return 0; }
  const char* name() const override { return "water"; }
  const char* kind() const override { return "water"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<Water>(); }
  bool in_farm_inventory() const override { return true; }
  // The water held fills the current farm's barrels (always without a current farm).
  bool is_storage_full(Game& game) const override;

  // The price at that location from "items/water": the attribute <location>_price when it
  // is not 0, else "price", else 0. Stored as the price of every water item, and returned.
  static int set_price_for(const std::string& location);
  static void set_location_price(const std::string& location) { set_price_for(location); }
  static int price() { return price_; }

 private:
  static int price_;
};

}  // namespace green_vale
}  // namespace zorel
