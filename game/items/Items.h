#pragma once
// What the game's state, the farm, the shop, the towns and the screens call of the
// inventory, the item prototypes, the bonuses and the power-ups. Their issue fills in the
// members and the behaviour; until then these are declarations.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/items/InventoryItem.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemPrices.h"
#include "game/pests/VisualObject.h"

namespace zorel {
namespace green_vale {

class Farm;
class GameHolder;

// The item prototypes by name.
class ItemCreator {
 public:
  ItemCreator();
  void load(std::shared_ptr<GameHolder> game);
  bool has_item(const std::string& name) const;
  std::shared_ptr<InventoryItem> create_item(const std::string& name) const;
  void register_prototype(const InventoryItem& item);
};

class BonusRegistry {
 public:
  BonusRegistry();
};

void apply_product_bonuses(Game& game, const std::vector<std::string>& bonus_names);

class Product : public InventoryItem {
 public:
  Product();
  void set_name(const std::string& name);
  static Nimb::Image* image(const std::string& name);
  static math::Point2I placement_offset(const std::string& name);
  static int info(const std::string& name);  // the pick radius, 25 by default
  float orientation_min() const;
  float orientation_max() const;
  float orientation_to_zero() const;
  bool is_shooting() const;
  const std::vector<std::string>& bonuses() const;
  int exp() const;
  void set_offset(const math::Point2I& point);
  math::Point2I offset() const;
  void set_targeted(bool targeted);
  bool is_targeted() const;
  math::Point2I bouquet_position() const;
  void set_bouquet_position(const math::Point2I& position);
};

class Water : public InventoryItem {
 public:
  Water();
  static void set_location_price(const std::string& location);
};

class QuestItem : public InventoryItem {
 public:
  QuestItem();
  math::Point2I drop_data() const;
};

class DroppedItem : public InventoryItem, public VisualObject {
 public:
  DroppedItem();
  void set_name(const std::string& name);
  void set(bool flag);
  math::Point2I position() const;
  int pick_radius() const;  // 20
  int amount() const;
  std::string image_name() const;
};

// The owl power-up on the field.
class Owl : public VisualObject {
 public:
  int level() const;
  bool click(const math::Point2I& point);
  int cursor_mode() const;
  int exp() const;
  float exp_factor() const;
};

// The altar, the Neptune statue, the horn and the clock on the field.
class PowerUpObject : public VisualObject {
 public:
  int level() const;
  void set_level(int level);
  void load_levels(const std::string& location, const std::string& kind);
  void start_day();
  bool click(const math::Point2I& point);
  int cursor_mode() const;
};

class Altar : public PowerUpObject {
 public:
  std::string prize_name() const;
};

}  // namespace green_vale
}  // namespace zorel

namespace Nimb {
class Image;
}
