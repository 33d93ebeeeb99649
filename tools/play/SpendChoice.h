#pragma once
// What the scripted player buys with gold to spare in the farm shop, as a sensible person
// would: a well first, as it pays for itself in water not bought, then the power-ups, the
// cheapest first. Gold stays back for what the farm needs before the next day and a seed;
// for a power-up also for a day's water and the next bed, which earn their keep.
#include <set>
#include <string>
#include <vector>

namespace play {

struct ShopOffer {
  std::string kind;  // "well", "owl", "altar", "neptun", "horn", "clock"
  int price = 0;
};

struct SpendSituation {
  int money = 0;
  int need = 0;       // gold the player means to spend before the next day
  int seed = 0;       // the cheapest seed
  int day_water = 0;  // gold for a day's water for every bed
  int next_bed = 0;   // gold for the next bed (0: none for sale)
  std::vector<ShopOffer> offers;
  std::set<std::string> passed;  // kinds not to be bought now (tried today, or out of reach)
};

// The index in `offers` of what to buy now; -1 for nothing.
int choose_purchase(const SpendSituation& situation);

// Whether to build the next bed (price `bed`) now: the gold must also cover a seed for it
// and, when the crates ended the last day full, the crate (`crate`, else 0) that lets the
// picking go on. A bed bought before it earns nothing more: full crates stop every plant.
bool build_bed_now(int money, int bed, int seed, int crate);

}  // namespace play
