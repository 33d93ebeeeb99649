/*
 * Works out the scripted player's shop purchases from the figures it is handed: one function picks
 * an offer by its index, the other says whether a bed is affordable, and neither keeps state.
 */
#include "tools/play/SpendChoice.h"

namespace play {

int choose_purchase(const SpendSituation& s) {
  const int kept = s.need + s.seed;
  const int kept_for_power_up = kept + s.day_water + s.next_bed;
  int best = -1;
  bool best_is_well = false;
  for (size_t i = 0; i < s.offers.size(); ++i) {
    const ShopOffer& offer = s.offers[i];
    if (s.passed.count(offer.kind) > 0) continue;
    const bool well = offer.kind == "well";
    // With need 50, seed 10, day_water 20 and next_bed 100, a well priced 200 asks for 260 gold,
    // an owl priced 200 for 380.
    if (s.money < offer.price + (well ? kept : kept_for_power_up)) continue;
    const bool better = best < 0 || (well && !best_is_well) ||
                        (well == best_is_well && offer.price < s.offers[static_cast<size_t>(best)].price);
    if (better) {
      best = static_cast<int>(i);
      best_is_well = well;
    }
  }
  return best;
}

bool build_bed_now(int money, int bed, int seed, int crate) { return bed > 0 && money >= bed + seed + crate; }

}  // namespace play
