/*
 * Turns base prices into the whole amounts the player pays and receives. Skill factor and
 * difficulty are asked at each call, with a multiplier of 1 when no difficulty is set, so nothing
 * is stored between calls.
 */
#include "game/items/ItemPrices.h"

#include "game/state/DifficultParams.h"
#include "game/items/InventoryItem.h"
#include "game/progress/CharacterSkills.h"

namespace zorel {
namespace green_vale {

namespace {

int price_of(int base, float factor, float k) {
  double product = static_cast<double>(factor) * static_cast<double>(base) * static_cast<double>(k);
  // Base 25, factor 0.5 and multiplier 1 give 12.5, then 13.
  return static_cast<int>(product + 0.5);
}

}  // namespace

int get_buy_price(const InventoryItem& item, const CharacterSkills& skills) {
  return get_buy_price(item.buy_price(), skills);
}

int get_buy_price(int base_price, const CharacterSkills& skills) {
  const DifficultParams* params = DifficultParams::current();
  return price_of(base_price, skills.get_factor("buy_goods"), params ? params->get_buy_price_k() : 1.0f);
}

int get_sell_price(const InventoryItem& item, const CharacterSkills& skills) {
  const DifficultParams* params = DifficultParams::current();
  return price_of(item.sell_price(), skills.get_factor("sell_goods"), params ? params->get_sell_price_k() : 1.0f);
}

}  // namespace green_vale
}  // namespace zorel
