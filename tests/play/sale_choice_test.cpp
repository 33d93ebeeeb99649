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
};

TEST(SaleChoice, SellsAsASensiblePersonWould) {
  for (const SaleCase& c : kCases) EXPECT_EQ(play::choose_sales(c.situation), c.sold) << c.what;
}

}  // namespace
