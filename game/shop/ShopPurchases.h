#pragma once
// What the farm shop's storage and water panels buy, apart from their pictures and buttons:
// the price of a storage's next level, a level bought with its checks, and water bought by
// the unit or until the barrels are full or the money runs short.
namespace zorel {
namespace green_vale {

class Game;
class LevelStorage;

// The shop's buy rule applied to the storage's next level price (0 at the last level).
int storage_level_price(Game& game, const LevelStorage& storage);

// Takes the price and installs the next level; nothing when every level the storage may have
// (the quest limit included) is installed or the money is below the price. Whether it bought.
bool buy_storage_level(Game& game, LevelStorage& storage, int price);

// Water may be bought: the current farm allows it and the user has the flag "can_buy_water".
bool water_gate_open(Game& game);

// The price of one water unit at the current location; a unit never costs nothing (at least 1).
int water_unit_price(Game& game);
// The water held fills the current farm's barrels.
bool water_storage_full(Game& game);
// One more unit fits and the money covers it.
bool can_buy_water_unit(Game& game);
// Adds one water unit and takes its price; the caller checks can_buy_water_unit.
void buy_water_unit(Game& game);
// Units one after another until the barrels are full or the money does not cover another;
// the first one unchecked, as buy_water_unit. The number bought.
int buy_water_to_fill(Game& game);

}  // namespace green_vale
}  // namespace zorel
