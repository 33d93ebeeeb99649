// Water prices by location, weapons with their run-long cache, wells and farm upgrades as
// the items document gives them, and the errors for names it lacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/items/UpgradeFarmItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/farm/WellItem.h"
#include "tests/game/items/ItemDataKit.h"

using namespace zorel::green_vale;

namespace {

// Runs the action and returns the text of the exception it throws, or a marker when it throws
// nothing, so that a load that wrongly succeeds shows up as a plain string mismatch. Anything not
// derived from std::exception passes through to the test framework.
std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    // The text is copied into the returned string, because the exception and its buffer do not
    // outlive the handler.
    return e.what();
  }
  return "<no error>";
}

// The price is looked up under the location's name followed by "_price", and the plain "price" is
// used when that gives zero. With price 5 and location_2_price 0, location_2 therefore pays 5.
// With no "price" either, the result is 0, and a negative price is passed on as it stands.
TEST(WaterPrice, TheLocationsOwnPriceWinsUnlessItIsZero) {
  struct Case {
    const char* attributes;
    const char* location;
    int price;
  } cases[] = {
      {"price=\"5\" location_2_price=\"7\"", "location_2", 7},
      {"price=\"5\" location_2_price=\"7\"", "location_1", 5},
      {"price=\"5\" location_2_price=\"0\"", "location_2", 5},
      {"location_2_price=\"7\"", "location_1", 0},
      {"price=\"5\" _price=\"9\"", "", 9},  // no location looks for "_price" first
      {"price=\"-3\"", "location_4", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    itemdata::ItemsDocument document(std::string("<items><water ") + c.attributes + " /></items>");
    EXPECT_EQ(Water::set_price_for(c.location), c.price);
    // The price belongs to the class, not to one item: a Water made without a location reports
    // whatever set_price_for stored last, so that call has to come first.
    EXPECT_EQ(Water().buy_price(), c.price);
    EXPECT_EQ(Water().sell_price(), 0);
  }
}

TEST(WaterPrice, WithoutTheNodeWaterIsFreeAndAWaterMadeForALocationSetsThePrice) {
  {
    // The inner scope ends this document before the empty one is built, while the price of 4 it
    // set is still stored. The last check thus shows that a missing node resets the price to 0
    // rather than keeping the old one.
    itemdata::ItemsDocument document("<items><water price=\"4\" /></items>");
    Water water("location_3");
    EXPECT_EQ(Water::price(), 4);
  }
  itemdata::ItemsDocument empty("<items />");
  EXPECT_EQ(Water::set_price_for("location_3"), 0);
}

TEST(WaterItem, IsNamedWaterAndLivesOnTheFarm) {
  Water water;
  EXPECT_STREQ(water.name(), "water");
  EXPECT_STREQ(water.kind(), "water");
  EXPECT_TRUE(water.in_farm_inventory());
  EXPECT_EQ(water.use_kind(), nullptr);
  EXPECT_STREQ(water.clone()->name(), "water");
}

TEST(WeaponItem, TakesTheConfiguredAttackCursorAndPrice) {
  itemdata::ItemsDocument document(
      "<weapons><hoe_a attack=\"2.5\" cursor=\"attack_hoe\" price=\"12\" /><bare_a /></weapons>");
  Weapon hoe;
  hoe.load("hoe_a");
  EXPECT_STREQ(hoe.name(), "hoe_a");
  EXPECT_FLOAT_EQ(hoe.attack(), 2.5f);
  // Damage equals the configured attack here, and a weapon sells for its full buying price, unlike
  // water, which sells for 0.
  EXPECT_FLOAT_EQ(hoe.damage(), 2.5f);
  EXPECT_EQ(hoe.cursor(), "attack_hoe");
  EXPECT_EQ(hoe.get_cursor(), "attack_hoe");
  EXPECT_EQ(hoe.buy_price(), 12);
  EXPECT_EQ(hoe.sell_price(), 12);
  EXPECT_STREQ(hoe.kind(), "weapon");
  EXPECT_STREQ(hoe.use_kind(), "weapon");
  EXPECT_FALSE(hoe.in_farm_inventory());
  // Without attributes: the plain cursor and a damage factor of one.
  Weapon bare;
  bare.load("bare_a");
  EXPECT_EQ(bare.cursor(), "attack");
  EXPECT_FLOAT_EQ(bare.attack(), 1.0f);
  EXPECT_EQ(bare.buy_price(), 0);
}

// The cache is keyed by name and outlives the document, so each test here uses weapon names of its
// own; a name shared between tests would bring along the values of whichever ran first.
TEST(WeaponItem, ANameIsReadOnceForTheWholeRun) {
  {
    itemdata::ItemsDocument document("<weapons><scythe_c attack=\"3\" price=\"1\" /></weapons>");
    Weapon first;
    first.load("scythe_c");
  }
  itemdata::ItemsDocument changed("<weapons><scythe_c attack=\"9\" price=\"8\" cursor=\"other\" /></weapons>");
  Weapon second;
  second.load("scythe_c");
  EXPECT_FLOAT_EQ(second.attack(), 3.0f);
  EXPECT_EQ(second.buy_price(), 1);
  // The first document gave no cursor, so the default was cached with the rest and the later
  // "other" is not seen.
  EXPECT_EQ(second.cursor(), "attack");
  // A clone is loaded by name too, so it comes from the cache.
  auto copy = std::static_pointer_cast<Weapon>(second.clone());
  EXPECT_FLOAT_EQ(copy->attack(), 3.0f);
  EXPECT_NE(copy.get(), &second);
}

TEST(WeaponItem, AMissingNodeRaisesTheProductMessage) {
  // The weapons node exists and holds another name, so it is the lookup of the name itself that
  // fails.
  itemdata::ItemsDocument document("<weapons><stick_m /></weapons>");
  EXPECT_EQ(error_of([] { Weapon().load("sword_m"); }), "Can't find product: sword_m");
}

TEST(WellItemConfig, AWellWithoutAttributesHasTheDefaults) {
  itemdata::ItemsDocument document("<items><wells><plain_w /></wells></items>");
  WellItem well;
  well.load("plain_w");
  EXPECT_STREQ(well.name(), "plain_w");
  EXPECT_EQ(well.delay(), 10);
  EXPECT_EQ(well.fill_time(), 10);
  EXPECT_EQ(well.water_capacity(), 0);
  EXPECT_EQ(well.pail_height(), 0);
  EXPECT_EQ(well.pail(), "");
  EXPECT_EQ(well.buy_price(), 0);
  EXPECT_STREQ(well.kind(), "add_water_per_day");
  // The use kind is the well's own name, while the kind is a fixed word.
  EXPECT_STREQ(well.use_kind(), "plain_w");
  EXPECT_TRUE(well.in_farm_inventory());
}

TEST(WellItemConfig, TheBundledWellsCarryTheirPails) {
  // The Bundled tag picks the game's own data instead of XML text, so the numbers below must
  // change together with the entry for well_stone.
  itemdata::ItemsDocument document{itemdata::ItemsDocument::Bundled{}};
  WellItem well;
  well.load("well_stone");
  EXPECT_EQ(well.buy_price(), 350);
  EXPECT_EQ(well.delay(), 2);
  EXPECT_EQ(well.fill_time(), 15);
  EXPECT_EQ(well.water_capacity(), 6);
  EXPECT_EQ(well.pail(), "pail_copper");
  EXPECT_EQ(well.pail_height(), 34);
  auto copy = std::static_pointer_cast<WellItem>(well.clone());
  EXPECT_EQ(copy->pail(), "pail_copper");
}

TEST(WellItemConfig, MissingNodesRaiseTheirMessages) {
  // Wells have a message of their own, while farm upgrades share the weapons' wording. The upgrade
  // is refused even though its whole parent node is absent.
  itemdata::ItemsDocument document("<items><wells /></items>");
  EXPECT_EQ(error_of([] { WellItem().load("well_x"); }), "Can't find WellItem: well_x");
  EXPECT_EQ(error_of([] { UpgradeFarmItem().load("fence_x"); }), "Can't find product: fence_x");
}

TEST(UpgradeFarmItemConfig, TakesItsPriceAndDoesNothingElse) {
  itemdata::ItemsDocument document(
      "<items><upgrade_farm_items><fence_u price=\"30\" /><gate_u /></upgrade_farm_items></items>");
  UpgradeFarmItem fence;
  fence.load("fence_u");
  EXPECT_EQ(fence.buy_price(), 30);
  EXPECT_EQ(fence.sell_price(), 0);
  EXPECT_STREQ(fence.kind(), "upgrade_farm");
  EXPECT_TRUE(fence.in_farm_inventory());
  // Without a price attribute the upgrade costs 0 instead of failing to load.
  UpgradeFarmItem gate;
  gate.load("gate_u");
  EXPECT_EQ(gate.buy_price(), 0);
  EXPECT_STREQ(gate.clone()->name(), "gate_u");
}

}  // namespace
