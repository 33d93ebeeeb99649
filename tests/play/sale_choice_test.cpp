// The scripted player's choice of what to sell: gold, holdings and the open deliveries in,
// units to sell out, worked out by hand.
#include <gtest/gtest.h>

#include "tools/play/SaleChoice.h"

namespace {

struct SaleCase {
  const char* what;
  play::SaleSituation situation;
  play::Counts sold;
};

const SaleCase kCases[] = {
    {"with the need covered, only what no delivery asks for and what lies beyond the ask",
     {100, 50, {{"p_a", 5}, {"p_b", 3}}, {{"p_a", 3}, {"p_b", 4}}, {{{"p_a", 4}}}},
     {{"p_a", 1}, {"p_b", 3}}},
    {"money exactly at the need: nothing held back is sold",
     {30, 30, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_a", 4}}, {{"p_b", 10}}}},
     {}},
    {"money one above the need: nothing held back is sold",
     {31, 30, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_a", 4}}, {{"p_b", 10}}}},
     {}},
    {"money one short of the need: one unit of the delivery furthest from done",
     {29, 30, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_a", 4}}, {{"p_b", 10}}}},
     {{"p_b", 1}}},
    // 10 + 4 x 5 = 30; the delivery of four a's is whole, the ten b's are six in.
    {"poor: the later delivery's goods, just enough, the next one's kept",
     {10, 30, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_b", 10}}, {{"p_a", 4}}}},
     {{"p_b", 4}}},
    // Only the next delivery is left: its item furthest from its ask first (2 of 10 b's, then
    // 5 of 10 a's): 3 + 3 = 6, then 2 + 2 = 10.
    {"nothing else left: of the next delivery's goods enough to start again",
     {0, 10, {{"p_a", 5}, {"p_b", 2}}, {{"p_a", 2}, {"p_b", 3}}, {{{"p_a", 10}, {"p_b", 10}}}},
     {{"p_a", 2}, {"p_b", 2}}},
    {"a need nothing can meet: everything goes",
     {0, 100, {{"p_a", 2}}, {{"p_a", 3}}, {{{"p_a", 5}}}},
     {{"p_a", 2}}},
    // Both deliveries are half done: the one missing a single unit is the next.
    {"among deliveries as far along, the one fewest units short is next",
     {0, 2, {{"p_a", 5}, {"p_b", 1}}, {{"p_a", 1}, {"p_b", 1}}, {{{"p_a", 10}}, {{"p_b", 2}}}},
     {{"p_a", 2}}},
    // Ten a's serve both: the next delivery (19 of 20) keeps them, the other has nothing of
    // its own to give, so the next one's b's (9 of 10, further from done than its a's) go.
    {"an item two deliveries share stays with the next one",
     {0, 6, {{"p_a", 10}, {"p_b", 9}}, {{"p_a", 3}, {"p_b", 5}, {"p_c", 4}},
      {{{"p_a", 10}, {"p_c", 10}}, {{"p_a", 10}, {"p_b", 10}}}},
     {{"p_b", 2}}},
    // Shells sell nowhere: only products on the counter go.
    {"quest items are never sold",
     {0, 3, {{"snail_shell", 3}, {"p_a", 2}}, {{"p_a", 2}}, {{{"snail_shell", 6}}, {{"p_a", 2}}}},
     {{"p_a", 2}}},
    // The four a's are all there, the ten b's six in: the a's are next. Both asks take
    // 4 + 10 = 14 units of the crates.
    {"room for both deliveries exactly: nothing held back is sold",
     {100, 0, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_b", 10}}, {{"p_a", 4}}}, 14},
     {}},
    {"room one over both deliveries: nothing held back is sold",
     {100, 0, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_b", 10}}, {{"p_a", 4}}}, 15},
     {}},
    {"room one short of both deliveries: the one further from done gives up its goods",
     {100, 0, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_b", 10}}, {{"p_a", 4}}}, 13},
     {{"p_b", 6}}},
    {"the next delivery is held for even when it alone passes the room",
     {100, 0, {{"p_a", 6}}, {{"p_a", 3}}, {{{"p_a", 10}}}, 5},
     {}},
    // The first is whole (6 of 6), the second 4 of 5. The a's both ask for take 4 units, not
    // 4 + 3: with the b's and the c's 8 in all.
    {"an item two deliveries share takes its room once",
     {100, 0, {{"p_a", 4}, {"p_b", 2}, {"p_c", 1}}, {{"p_a", 3}, {"p_b", 5}, {"p_c", 4}},
      {{{"p_a", 4}, {"p_b", 2}}, {{"p_a", 3}, {"p_c", 2}}}, 8},
     {}},
    {"an item two deliveries share, the room one short: the second's own goods go",
     {100, 0, {{"p_a", 4}, {"p_b", 2}, {"p_c", 1}}, {{"p_a", 3}, {"p_b", 5}, {"p_c", 4}},
      {{{"p_a", 4}, {"p_b", 2}}, {{"p_a", 3}, {"p_c", 2}}}, 7},
     {{"p_c", 1}}},
    // Shells lie elsewhere: the two deliveries take 2 + 3 crate units.
    {"quest items take no room in the crates",
     {100, 0, {{"p_a", 2}, {"snail_shell", 6}, {"p_b", 3}}, {{"p_a", 2}, {"p_b", 4}},
      {{{"p_a", 2}}, {{"snail_shell", 6}, {"p_b", 3}}}, 5},
     {}},
    // Only the next delivery: 3 gold a unit, sold until the gold to go on (8) is there.
    {"poor, the next delivery gives only the gold to go on",
     {0, 30, {{"p_a", 5}}, {{"p_a", 3}}, {{{"p_a", 10}}}, 0, 8},
     {{"p_a", 3}}},
    {"money exactly at the gold to go on: the next delivery keeps its goods",
     {8, 30, {{"p_a", 5}}, {{"p_a", 3}}, {{{"p_a", 10}}}, 0, 8},
     {}},
    {"money one short of the gold to go on: one unit",
     {7, 30, {{"p_a", 5}}, {{"p_a", 3}}, {{{"p_a", 10}}}, 0, 8},
     {{"p_a", 1}}},
    // The four a's are the next delivery. The b's give 4 x 5 = 20, the whole need.
    {"the delivery further from done still gives up to the whole need",
     {0, 20, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_a", 4}}, {{"p_b", 10}}}, 0, 5},
     {{"p_b", 4}}},
    // All six b's give 30, short of 40 but past the 5 to go on: the a's stay.
    {"the whole need out of reach: the next delivery's goods stay once the farm can go on",
     {0, 40, {{"p_a", 4}, {"p_b", 6}}, {{"p_a", 3}, {"p_b", 5}}, {{{"p_a", 4}}, {{"p_b", 10}}}, 0, 5},
     {{"p_b", 6}}},
};

TEST(SaleChoice, SellsAsASensiblePersonWould) {
  for (const SaleCase& c : kCases) EXPECT_EQ(play::choose_sales(c.situation), c.sold) << c.what;
}

}  // namespace
