#pragma once
// A well: adding one to the farm inventory builds it (and its pail) on the field and gives
// the farm the well control that produces water.
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace green_vale {

class WellItem : public InventoryItem {
 public:
  WellItem() = default;

  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int buy_price() const override { return price_; }
  int sell_price() const override { return 0; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "add_water_per_day"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  std::shared_ptr<InventoryItem> clone() const override;
  void on_add(Game& game) override;
  // A second well of one name replaces the first.
  const char* use_kind() const override { return name_.c_str(); }
  bool in_farm_inventory() const override { return true; }

  // From the node "items/wells/<name>"; a name without node raises
  // "Can't find WellItem: <name>".
  void load(const std::string& name);
  const std::string& pail() const { return pail_; }
  int pail_height() const { return pail_height_; }
  int delay() const { return delay_; }
  int fill_time() const { return fill_time_; }
  int water_capacity() const { return water_capacity_; }

 private:
  std::string name_;
  std::string pail_;
  int pail_height_ = 0;
  int price_ = 0;
  int delay_ = 10;
  int fill_time_ = 10;
  int water_capacity_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
