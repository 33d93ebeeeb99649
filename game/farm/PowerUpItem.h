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

class PowerUpItem : public InventoryItem {
 public:
  // Version 0, the item part, the holder's reference, the name and the kind.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  // The price of the power-up's next level.
  int buy_price() const override;
  int sell_price() const override { return 0; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override { return nullptr; }
  void on_add(Game& game) override;
  bool in_farm_inventory() const override { return true; }
  bool is_storage_full(Game& game) const override;
  bool is_available(Game& game) const override;
  bool counts_as_level() const override { return true; }

  // The kind's power-up on the game's current farm; null without one.
  virtual PowerUpObject* object(Game& game) const = 0;
  std::shared_ptr<GameHolder> game_holder() const { return game_holder_; }

 protected:
  PowerUpItem() = default;
  PowerUpItem(std::shared_ptr<GameHolder> holder, const std::string& kind_word);

 private:
  std::shared_ptr<GameHolder> game_holder_;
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
class OwlItem : public InventoryItem {
 public:
  OwlItem() = default;
  explicit OwlItem(std::shared_ptr<GameHolder> holder) : game_holder_(std::move(holder)) {}
  // Version 0, the item part, the holder's reference.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int buy_price() const override;
  int sell_price() const override { return 0; }
  const char* name() const override { return "owl"; }
  const char* kind() const override { return "owl_inventory"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<OwlItem>(game_holder_); }
  void on_add(Game& game) override;
  bool in_farm_inventory() const override { return true; }
  bool is_storage_full(Game& game) const override;
  bool is_available(Game& game) const override;
  bool counts_as_level() const override { return true; }
  std::shared_ptr<GameHolder> game_holder() const { return game_holder_; }

 private:
  std::shared_ptr<GameHolder> game_holder_;
};

// The owl of the game's current farm; null without one.
Owl* current_owl(Game& game);

}  // namespace green_vale
}  // namespace zorel
