#pragma once
// What the game's state and the screens call of the farm shop. Its issue fills in the
// members and the behaviour; until then these are declarations.
#include <functional>
#include <memory>

#include "core/lumora/gui/Control.h"
#include "game/shop/SellProductsControl.h"

namespace zorel {
namespace green_vale {

class Farm;
class Game;
class Product;

// The shop-item prototypes of a game.
class ShopItemRegistry {
 public:
  explicit ShopItemRegistry(Game* game);
};

// The farm shop with its offer, statistics panel and weather dial.
class ShopControl : public lumora::Control {
 public:
  ShopControl(lumora::Control* parent, Farm* farm);
  bool game_menu_requested() const;
  void clear_game_menu_request();
  void update(float dt);
  bool has_first_vegetation() const;
  void remind_first_vegetation();
  void rebuild();
};

}  // namespace green_vale
}  // namespace zorel
