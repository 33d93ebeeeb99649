#pragma once
// What the player pays for an item and receives for it: the base price times the skill
// factor ("buy_goods" or "sell_goods") times the difficulty's multiplier, in double precision,
// then + 0.5 truncated toward zero.
namespace zorel {
namespace green_vale {

class CharacterSkills;
class InventoryItem;

int get_buy_price(const InventoryItem& item, const CharacterSkills& skills);
int get_sell_price(const InventoryItem& item, const CharacterSkills& skills);
// The buy rule for a base price that no item carries (the shop's storage levels).
int get_buy_price(int base_price, const CharacterSkills& skills);

}  // namespace green_vale
}  // namespace zorel
