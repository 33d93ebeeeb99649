#pragma once
// The base of every item the player owns or buys: products, plants, water, storages, wells,
// weapons, quest items, prizes and power-ups. Its virtual operations and their order are
// part of the interface; the item classes answer them as their issue describes.
#include <memory>
#include <string>

#include "core/io/Object.h"

namespace zorel {
namespace lumora {
class AnimationSpot;
}

namespace green_vale {

class Game;

class InventoryItem : public io::Object {
 public:
  // int32 0, then the removed flag as one byte.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  ~InventoryItem() override = default;
  virtual int buy_price() const = 0;
  virtual int sell_price() const = 0;
  // The prototype key and the key of the item's list in its inventory group.
  virtual const char* name() const = 0;
  // The kind word: an inventory keeps one group per kind ("product", "water", ...).
  virtual const char* kind() const = 0;
  // A new spot for the item's shop picture, or empty.
  virtual std::shared_ptr<lumora::AnimationSpot> create_icon() const = 0;
  virtual std::shared_ptr<InventoryItem> clone() const = 0;
  virtual void on_add(Game&) {}
  virtual void on_new_day(Game&) {}
  // The word of the use slot; null when the item cannot be selected.
  virtual const char* use_kind() const { return nullptr; }
  // True for the items of a farm's inventory, false for the game's global one.
  virtual bool in_farm_inventory() const { return false; }
  virtual bool is_storage_full(Game&) const { return false; }
  virtual bool is_available(Game&) const { return true; }
  virtual bool counts_as_level() const { return false; }

  void mark_removed() { removed_ = true; }
  bool is_removed() const { return removed_; }
  void clear_removed() { removed_ = false; }

 private:
  bool removed_ = false;
};

}  // namespace green_vale
}  // namespace zorel
