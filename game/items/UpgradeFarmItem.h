#pragma once
// A configured farm upgrade with a price. It does nothing when added: the farm inventory
// holds it, and other parts of the game count it by name.
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace green_vale {

class UpgradeFarmItem : public InventoryItem {
 public:
  UpgradeFarmItem() = default;

  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int buy_price() const override { return price_; }
  int sell_price() const override { return 0; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "upgrade_farm"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  std::shared_ptr<InventoryItem> clone() const override;
  bool in_farm_inventory() const override { return true; }

  // From the node "items/upgrade_farm_items/<name>"; a name without node raises
  // "Can't find product: <name>".
  void load(const std::string& name);

 private:
  std::string name_;
  int price_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
