#pragma once
// What the scripted player sells of its crates, as a sensible person would. What no open
// delivery asks for, and what lies beyond the largest ask, is sold at once. What the
// deliveries ask for is held back while the money covers what the player means to spend
// before the next day (seeds for its beds, the day's water), for as many deliveries as the
// crates have room for. Short of that, it lets go first of what only the deliveries furthest
// from done would take, and when nothing else is left, of the next delivery's goods just
// enough to go on.
#include <map>
#include <string>
#include <vector>

namespace play {

using Counts = std::map<std::string, int>;  // units by item name

struct SaleSituation {
  int money = 0;
  int need = 0;       // gold the player means to spend before the next day
  Counts held;        // units held of every item that is asked for or for sale
  Counts price;       // what one unit of each product on the counter fetches; only these sell
  std::vector<Counts> deliveries;  // what each open delivery asks for
  // Crate units the goods held back may fill (0: no limit): the deliveries nearest done are
  // held for while their products fit, the next one always.
  int room = 0;
  // Gold without which the farm cannot go on at all (the water for what grows, a seed when
  // nothing does): the next delivery's goods are sold only up to it. Below 0: the whole need.
  int restart = -1;
};

// Units to sell of each product (products with none to sell are left out).
Counts choose_sales(const SaleSituation& situation);

}  // namespace play
