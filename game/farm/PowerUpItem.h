#pragma once
// One bought level of a power-up in the farm's inventory: when it joins the inventory the
// power-up on the current farm rises one level. The altar, the Neptune statue, the horn and
// the clock each have an item class naming their kind; the owl has its own.
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace green_vale {

class GameHolder;
class Owl;
class PowerUpObject;

// A bought level of an object of the current farm that rises by levels (a power-up, the
// owl): its price is the object's next level's, joining the inventory raises the object one
// level, and it is offered while the object can still rise. Made for PowerUpObject and Owl.
template <class Raised>
class FarmLevelItem : public InventoryItem {
 public:
  int buy_price() const override;
  int sell_price() const override { return 0; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override { return nullptr; }
  void on_add(Game& game) override;
  bool in_farm_inventory() const override { return true; }
  bool is_storage_full(Game& game) const override;
  bool is_available(Game& game) const override;
  bool counts_as_level() const override { return true; }

  // The object on the game's current farm; null without one.
  virtual Raised* object(Game& game) const = 0;
  std::shared_ptr<GameHolder> game_holder() const { return game_holder_; }

 protected:
  FarmLevelItem() = default;
  explicit FarmLevelItem(std::shared_ptr<GameHolder> holder) : game_holder_(std::move(holder)) {}

  std::shared_ptr<GameHolder> game_holder_;
};
extern template class FarmLevelItem<PowerUpObject>;
extern template class FarmLevelItem<Owl>;

class PowerUpItem : public FarmLevelItem<PowerUpObject> {
 public:
  // Version 0, the item part, the holder's reference, the name and the kind.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }

 protected:
  PowerUpItem() = default;
  PowerUpItem(std::shared_ptr<GameHolder> holder, const std::string& kind_word);

 private:
  std::string name_;
  std::string kind_;
};

// The four kinds: each names its word and finds its farm member.
#define GV_POWER_UP_ITEM(Class, word)                                                                    \
  class Class : public PowerUpItem {                                                                    \
   public:                                                                                              \
    Class() = default;                                                                                  \
    explicit Class(std::shared_ptr<GameHolder> holder) : PowerUpItem(std::move(holder), word) {}      \
    std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<Class>(game_holder()); } \
    PowerUpObject* object(Game& game) const override;                                                  \
  };
GV_POWER_UP_ITEM(AltarItem, "altar")
GV_POWER_UP_ITEM(NeptunItem, "neptun")
GV_POWER_UP_ITEM(HornItem, "horn")
GV_POWER_UP_ITEM(ClockItem, "clock")
#undef GV_POWER_UP_ITEM

// One bought level of the owl.
class OwlItem : public FarmLevelItem<Owl> {
 public:
  OwlItem() = default;
  explicit OwlItem(std::shared_ptr<GameHolder> holder) : FarmLevelItem(std::move(holder)) {}
  // Version 0, the item part, the holder's reference.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  const char* name() const override { return "owl"; }
  const char* kind() const override { return "owl_inventory"; }
  std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<OwlItem>(game_holder_); }

  Owl* object(Game& game) const override;
};

// The owl of the game's current farm; null without one.
Owl* current_owl(Game& game);

}  // namespace green_vale
}  // namespace zorel
