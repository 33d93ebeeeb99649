#pragma once
// What the game's state and the screens call of the farm shop. Its issue fills in the
// members and the behaviour; until then these are declarations.
#include <functional>
#include <memory>

#include "core/lumora/gui/Control.h"
#include "game/shop/SellProductsControl.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopItemRegistry.h"

namespace zorel {
namespace green_vale {

class Farm;
class Game;
class Product;


}  // namespace green_vale
}  // namespace zorel
