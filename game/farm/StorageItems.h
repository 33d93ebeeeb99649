#pragma once
// One bought level of the farm's product barn or of its water barrel: adding one to the farm
// inventory installs the next level, so the number held is the number of levels bought.
// They reach the running game through its one shared holder.
#include <memory>
#include <string>

#include "game/items/InventoryItem.h"

namespace zorel {
namespace green_vale {

class GameHolder;
class LevelStorage;

class StorageItem : public InventoryItem {
 public:
  // The holder's reference is saved with the item.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int sell_price() const override { return 0; }
  bool in_farm_inventory() const override { return true; }
  bool counts_as_level() const override { return true; }
  // Installs the next level of its storage on the current farm.
  void on_add(Game& game) override;
  // True when its storage has no further level.
  bool is_storage_full(Game& game) const override;
  // The next level's price; 0 at the last level or without a game.
  int buy_price() const override;

  const std::shared_ptr<GameHolder>& game_holder() const { return game_holder_; }

 protected:
  StorageItem() = default;
  explicit StorageItem(std::shared_ptr<GameHolder> holder) : game_holder_(std::move(holder)) {}

  // The storage addressed on the game's current farm; null without one.
  virtual LevelStorage* storage_of_(Game& game) const = 0;

 private:
  std::shared_ptr<GameHolder> game_holder_;
};

class ProductStorageItem : public StorageItem {
 public:
  ProductStorageItem() = default;
  explicit ProductStorageItem(std::shared_ptr<GameHolder> holder) : StorageItem(std::move(holder)) {}

  const char* name() const override { return "product_storage"; }
  const char* kind() const override { return "product_storage_inventory"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  std::shared_ptr<InventoryItem> clone() const override {
    return std::make_shared<ProductStorageItem>(game_holder());
  }

 private:
  LevelStorage* storage_of_(Game& game) const override;
};

class WaterStorageItem : public StorageItem {
 public:
  WaterStorageItem() = default;
  explicit WaterStorageItem(std::shared_ptr<GameHolder> holder) : StorageItem(std::move(holder)) {}

  const char* name() const override { return "water_storage"; }
  const char* kind() const override { return "water_storage_inventory"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<WaterStorageItem>(game_holder()); }

 private:
  LevelStorage* storage_of_(Game& game) const override;
};

}  // namespace green_vale
}  // namespace zorel
