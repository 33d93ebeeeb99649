#pragma once
// One entry of the farm shop: something the player can buy at this location (a ridge, a plant,
// a storage level, a well, a power-up). An entry draws itself on the shop's farm picture,
// answers hit tests and hovering, builds its own buttons inside the shop control, reports
// name, price, picture and description for the buy pop-up and carries out the purchase. The
// shop control is the only caller of the virtual operations.
#include <memory>
#include <string>

#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace lumora {
class Control;
}

namespace green_vale {

class Game;
class ShopControl;

class ShopItem {
 public:
  ShopItem() = default;
  virtual ~ShopItem();
  ShopItem(const ShopItem&) = delete;
  ShopItem& operator=(const ShopItem&) = delete;

  // Advances the entry's animations; true when its look changed and the shop must repaint.
  virtual bool update(float) { return false; }
  virtual void draw(Nimb::Graphics&) {}
  // The pointer moved to the point while this is the entry under it.
  virtual void on_hover(const math::Point2I&) {}
  // A click on the entry (or one of its buttons); true: handled here, no buy pop-up opens.
  virtual bool on_select(ShopControl&) { return false; }
  virtual void buy() {}
  // Reads the game state again and rebuilds pictures, texts and price.
  virtual void refresh() {}
  // Builds the entry's own controls as children of the shop control.
  virtual void create_controls(lumora::Control&) {}
  // Whether the entry is offered at this location now.
  virtual bool is_visible(Game&) { return true; }
  virtual const std::wstring& name() const = 0;
  // The current price in the current currency.
  virtual int price() const = 0;
  // The picture of the buy pop-up; null: no standard pop-up.
  virtual Nimb::Image* image() const = 0;
  virtual const std::wstring& description() const = 0;
  // True: a click on the entry does nothing.
  virtual bool is_unavailable() const = 0;
  // A control shown instead of the standard buy pop-up; null: the standard one.
  virtual std::shared_ptr<lumora::Control> create_buy_control() { return nullptr; }
  virtual bool hit_test(const math::Point2I&) { return false; }
  // A new entry of the same kind for the same game; no other state is copied.
  virtual std::shared_ptr<ShopItem> clone() const = 0;
  // The cursor mode while the pointer is on the entry (1 "normal", 7 "buy", 8 "sell").
  virtual int cursor_mode() const = 0;
  virtual void on_activate() {}
  virtual void on_deactivate() {}

  // The entry under the pointer: the flag first, then the hook.
  void activate();
  void deactivate();
  bool is_active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace green_vale
}  // namespace zorel
