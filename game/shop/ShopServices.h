#pragma once
// What the game's state and the screens call of the farm shop. Its issue fills in the
// members and the behaviour; until then these are declarations.
#include <functional>
#include <memory>

#include "core/lumora/gui/Control.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopItemRegistry.h"

namespace zorel {
namespace green_vale {

class Farm;
class Game;
class Product;

// The product list with pages of 9 and its own sell buttons.
class SellProductsControl : public lumora::Control {
 public:
  SellProductsControl(Game* game, std::function<void(std::shared_ptr<Product>)> on_sold);
  void refresh_slots();
  void next_page();
  void prev_page();
  bool has_next_page() const;
  bool has_prev_page() const;
};


}  // namespace green_vale
}  // namespace zorel
