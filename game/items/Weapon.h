#pragma once
// The tool with which the player hits pests: held in the global inventory, the current one
// multiplies the damage of each click by its attack and shows its cursor.
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace green_vale {

class Weapon : public InventoryItem {
 public:
  Weapon() = default;

  // Record version 1.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int buy_price() const override { return price_; }
  int sell_price() const override { return price_; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "weapon"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  std::shared_ptr<InventoryItem> clone() const override;
  // Makes the weapon the game's current one when its inventory holds this very object.
  void on_add(Game& game) override;
  const char* use_kind() const override { return "weapon"; }

  // From the node "weapons/<name>" of the items configuration, read once per name for the
  // whole run; a name without node raises "Can't find product: <name>".
  void load(const std::string& name);
  float attack() const { return attack_; }
  float damage() const { return attack_; }
  const std::string& cursor() const { return cursor_; }
  std::string get_cursor() const { return cursor_; }

 private:
  std::string cursor_ = "attack";
  std::string name_;
  float attack_ = 1.0f;
  int price_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
