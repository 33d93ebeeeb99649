/*
 * Carries out storage and water purchases directly on the game's money, items and storage levels.
 * Prices pass through get_buy_price with the player's skills. buy_storage_level checks its own
 * conditions, while the water purchases take their first unit unchecked, so can_buy_water_unit has
 * to be asked before them.
 */
#include "game/shop/ShopPurchases.h"

#include <memory>

#include "game/farm/Farm.h"
#include "game/farm/LevelStorage.h"
#include "game/items/ItemPrices.h"
#include "game/farm/Water.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

int storage_level_price(Game& game, const LevelStorage& storage) {
  return get_buy_price(storage.next_level_price(), game.get_skills());
}

bool buy_storage_level(Game& game, LevelStorage& storage, int price) {
  // Both refusals come before the first change, so a failed purchase leaves money and levels as
  // they were.
  if (storage.installed_count() >= storage.max_level()) return false;
  if (game.get_money() < price) return false;
  game.add_money(-price);
  storage.add_level();
  return true;
}

bool water_gate_open(Game& game) {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm && farm->can_buy_water() && GameServices::get().user_has_flag(game.get_session(), "can_buy_water");
}

int water_unit_price(Game& game) {
  const Water water(game.get_current_location().name);
  const int price = get_buy_price(water, game.get_skills());
  // The floor of 1 also makes the loop in buy_water_to_fill end: money is taken on each pass, even
  // where the rule gives 0.
  return price > 0 ? price : 1;
}

bool water_storage_full(Game& game) { return Water().is_storage_full(game); }

bool can_buy_water_unit(Game& game) {
  if (game.get_money() < water_unit_price(game)) return false;
  return !water_storage_full(game);
}

void buy_water_unit(Game& game) {
  game.add_item(std::make_shared<Water>());
  game.add_money(-water_unit_price(game));
}

int buy_water_to_fill(Game& game) {
  int bought = 0;
  // The price is read anew on each pass. With 10 money, a steady price of 3 and room left, the
  // money goes 7, 4, 1 and the loop stops with 3 bought.
  for (;;) {
    auto water = std::make_shared<Water>();
    game.add_item(water);
    game.add_money(-water_unit_price(game));
    ++bought;
    if (water->is_storage_full(game)) break;
    if (game.get_money() < water_unit_price(game)) break;
  }
  return bought;
}

}  // namespace green_vale
}  // namespace zorel
