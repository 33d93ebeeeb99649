// The scripted player's choice of what to buy with gold to spare: gold, what it keeps back
// and the shop's offers in, the offer taken out, worked out by hand.
#include <gtest/gtest.h>

#include "tools/play/SpendChoice.h"

namespace spend_choice_test {

namespace {

struct SpendCase {
  const char* what;
  play::SpendSituation situation;
  int chosen;  // index into the offers; -1 for nothing
};

// Kept back for a well: need 50 + seed 20 = 70; for a power-up also water 30 and a bed 100:
// 200 in all.
play::SpendSituation with(int money, std::vector<play::ShopOffer> offers, std::set<std::string> passed = {}) {
  return {money, 50, 20, 30, 100, std::move(offers), std::move(passed)};
}

const SpendCase kCases[] = {
    {"a well exactly at the gold kept back", with(220, {{"well", 150}}), 0},
    {"a well one past", with(221, {{"well", 150}}), 0},
    {"a well one short", with(219, {{"well", 150}}), -1},
    {"a power-up exactly at the gold kept back", with(450, {{"altar", 250}}), 0},
    {"a power-up one past", with(451, {{"altar", 250}}), 0},
    {"a power-up one short: the day's water and the next bed come first", with(449, {{"altar", 250}}), -1},
    {"a well before a cheaper power-up", with(1000, {{"owl", 200}, {"well", 350}}), 1},
    // 394 + 70 = 464 is out of reach, 200 + 200 = 400 is not.
    {"a dear well out of reach does not hold back a power-up", with(450, {{"well", 394}, {"owl", 200}}), 1},
    {"of the power-ups the cheapest", with(5000, {{"neptun", 600}, {"altar", 250}, {"horn", 500}}), 1},
    {"one tried today is passed over for the next cheapest",
     with(5000, {{"neptun", 600}, {"altar", 250}, {"horn", 500}}, {"altar"}), 2},
    {"every kind passed: nothing", with(5000, {{"owl", 200}, {"well", 150}}, {"owl", "well"}), -1},
    {"nothing on offer", with(5000, {}), -1},
    // Without a bed for sale the power-up keeps back only 50 + 20 + 30 = 100.
    {"no bed for sale: less kept back", {300, 50, 20, 30, 0, {{"owl", 200}}, {}}, 0},
};

TEST(SpendChoice, BuysAsASensiblePersonWould) {
  for (const SpendCase& c : kCases) EXPECT_EQ(play::choose_purchase(c.situation), c.chosen) << c.what;
}

struct BedCase {
  const char* what;
  int money, bed, seed, crate;
  bool build;
};

// A bed of 100 and a seed of 20; a crate of 150 when the crates ended the day full.
const BedCase kBedCases[] = {
    {"a bed and its seed exactly", 120, 100, 20, 0, true},
    {"a bed and its seed one short", 119, 100, 20, 0, false},
    {"full crates: the crate too, exactly", 270, 100, 20, 150, true},
    {"full crates: the crate too, one past", 271, 100, 20, 150, true},
    {"full crates: one short of the crate too", 269, 100, 20, 150, false},
    {"no bed for sale", 1000, 0, 20, 0, false},
};

TEST(SpendChoice, BuildsABedOnlyWhenTheCratesCanTakeItsPicking) {
  for (const BedCase& c : kBedCases) EXPECT_EQ(play::build_bed_now(c.money, c.bed, c.seed, c.crate), c.build) << c.what;
}

}  // namespace

}  // namespace spend_choice_test
