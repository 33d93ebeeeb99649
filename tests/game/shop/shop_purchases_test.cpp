// What the storage and water panels buy: a storage level only below the last level (and the
// quest limit) and never below its price; water by the unit, never for nothing, and until
// the barrels are full or the money runs short.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Water.h"
#include "game/shop/ShopPurchases.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/shop/ShopPanelsKit.h"

using namespace zorel::green_vale;
using itemfarm::levels;
using shoptest::PanelWorld;

namespace {

// One default Water serves twice: it selects the inventory that stores water, and it is the item
// counted there, so the tests need not know which inventory that is.
int water_held(Game& game) {
  Water probe;
  return game.get_inventory_for(probe).count(probe);
}

// Barrels of 5 each at 20 and 30 after the first, which a new farm has.
TEST(BarrelPurchase, NeverPastTheLastLevelNorBelowThePrice) {
  struct Case {
    const char* what;
    int bought_before;  // levels bought before the try
    int money;
    bool buys;
    int money_after;
  };
  // The amounts sit at the price, one below and one above it. The last two rows separate the two
  // grounds for refusal: 1000 would cover any barrel here, so only the missing fourth level can
  // stop that purchase.
  const Case cases[] = {
      {"second barrel, money exactly the price", 0, 20, true, 0},
      {"second barrel, one short of the price", 0, 19, false, 19},
      {"second barrel, one above the price", 0, 21, true, 1},
      {"third barrel, the last one", 1, 30, true, 0},
      {"third barrel, one short", 1, 29, false, 29},
      {"past the last barrel, plenty of money", 2, 1000, false, 1000},
      {"past the last barrel, no money", 2, 0, false, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelWorld w("barrel_buy_" + std::to_string(++n), levels("water_storage", {{5, 0}, {5, 20}, {5, 30}}));
    WaterStorage& barrels = w.farm().water_storage();
    // These levels are added directly and not bought, so the whole of c.money is still there for
    // the one purchase under test.
    for (int i = 0; i < c.bought_before; ++i) barrels.add_level();
    ASSERT_EQ(barrels.installed_count(), 1 + c.bought_before);
    w.game().set_money(c.money);
    const int price = storage_level_price(w.game(), barrels);
    // A price of 0 here means that no level is left, not that one is free. In the last row the
    // money is 0 as well, so a bare check of money against price would pass and the purchase must
    // still be refused.
    EXPECT_EQ(price, c.bought_before == 0 ? 20 : c.bought_before == 1 ? 30 : 0);
    EXPECT_EQ(buy_storage_level(w.game(), barrels, price), c.buys);
    EXPECT_EQ(w.game().get_money(), c.money_after);
    EXPECT_EQ(barrels.installed_count(), 1 + c.bought_before + (c.buys ? 1 : 0));
    // Each barrel adds 5, so two added before the try make three barrels and a capacity of 15, and
    // a refused purchase leaves that as it was.
    EXPECT_EQ(w.farm().water_storage_capacity(), 5 * barrels.installed_count());
  }
}

TEST(BarrelPurchase, TheQuestLimitIsTheLastLevel) {
  PanelWorld w("barrel_limit", levels("water_storage", {{5, 0}, {5, 20}, {5, 30}}));
  WaterStorage& barrels = w.farm().water_storage();
  // The limit counts the barrel the farm starts with, so 2 leaves one purchase although three
  // levels are configured.
  barrels.set_max_level(2);
  w.game().set_money(100);
  EXPECT_TRUE(buy_storage_level(w.game(), barrels, storage_level_price(w.game(), barrels)));  // the second: at the limit
  EXPECT_EQ(w.game().get_money(), 80);
  // The 80 left would pay for the third barrel at 30, so the limit alone causes this refusal.
  EXPECT_FALSE(buy_storage_level(w.game(), barrels, storage_level_price(w.game(), barrels)));  // one past it
  EXPECT_EQ(w.game().get_money(), 80);
  EXPECT_EQ(barrels.installed_count(), 2);
}

TEST(BoxPurchase, TakesThePriceAndInstallsTheNextBox) {
  PanelWorld w("box_buy", levels("product_storage", {{4, 0}, {6, 45}}));
  ProductStorage& boxes = w.farm().product_storage();
  w.game().set_money(45);
  const int price = storage_level_price(w.game(), boxes);
  EXPECT_EQ(price, 45);
  EXPECT_TRUE(buy_storage_level(w.game(), boxes, price));
  EXPECT_EQ(w.game().get_money(), 0);
  // Capacities add up over the installed boxes: 4 from the first and 6 from the new one.
  EXPECT_EQ(w.farm().product_storage_capacity(), 10);
  EXPECT_EQ(storage_level_price(w.game(), boxes), 0) << "no further box";
}

TEST(WaterUnitPrice, AConfiguredPriceOfZeroStillCostsOne) {
  struct Case {
    const char* water;
    int price;
  };
  // A missing price counts as 1, just like a price of 0. When both attributes are given,
  // water_unit_price_price wins, so the last row costs 8 and not 3.
  const Case cases[] = {{"price=\"0\"", 1}, {"price=\"1\"", 1}, {"price=\"3\"", 3}, {"", 1},
                        {"price=\"3\" water_unit_price_price=\"8\"", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.water);
    itemdata::ItemsDocument items(std::string("<items><water ") + c.water + " /></items>");
    PanelWorld w("water_unit_price", levels("water_storage", {{5, 0}}));
    EXPECT_EQ(water_unit_price(w.game()), c.price);
  }
}

TEST(WaterPurchase, OneUnitNeedsItsPriceAndRoom) {
  itemdata::ItemsDocument items("<items><water price=\"3\" /></items>");
  PanelWorld w("water_one", levels("water_storage", {{2, 0}}));
  w.game().set_money(2);
  EXPECT_FALSE(can_buy_water_unit(w.game())) << "one short of the price";
  w.game().set_money(3);
  EXPECT_TRUE(can_buy_water_unit(w.game())) << "exactly the price";
  buy_water_unit(w.game());
  EXPECT_EQ(w.game().get_money(), 0);
  EXPECT_EQ(water_held(w.game()), 1);
  // One of the two places is taken and money is plentiful, so from here on only the room decides.
  // After the next unit 97 is left, which would pay for more, yet the full storage refuses.
  w.game().set_money(100);
  EXPECT_TRUE(can_buy_water_unit(w.game())) << "room for exactly one";
  buy_water_unit(w.game());
  EXPECT_TRUE(water_storage_full(w.game()));
  EXPECT_FALSE(can_buy_water_unit(w.game())) << "full";
  EXPECT_EQ(w.game().get_money(), 97);
}

TEST(WaterPurchase, FillingStopsAtTheRoomOrTheMoney) {
  struct Case {
    const char* what;
    int capacity;
    int held;
    int money;
    int bought;
    int money_after;
  };
  // The units bought are the smaller of the free room and the whole units the money covers at 3
  // each. With 6 of 10 held and 100 in hand, room allows 4 and money 33, so 4 are bought for 12
  // and 88 remains.
  const Case cases[] = {
      {"money for exactly one unit", 10, 0, 3, 1, 0},
      {"money for one and two short of another", 10, 0, 5, 1, 2},
      {"money for three and one over", 10, 0, 10, 3, 1},
      {"room for exactly one", 10, 9, 100, 1, 97},
      {"room for four", 10, 6, 100, 4, 88},
      {"room and money for exactly two", 10, 8, 6, 2, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    itemdata::ItemsDocument items("<items><water price=\"3\" /></items>");
    PanelWorld w("water_fill_" + std::to_string(++n), levels("water_storage", {{c.capacity, 0}}));
    // The starting water is put in without payment, so the money check below measures the filling
    // alone.
    for (int i = 0; i < c.held; ++i) w.game().add_item(std::make_shared<Water>());
    w.game().set_money(c.money);
    // The result is the number of units bought, not the money spent.
    EXPECT_EQ(buy_water_to_fill(w.game()), c.bought);
    EXPECT_EQ(water_held(w.game()), c.held + c.bought);
    EXPECT_EQ(w.game().get_money(), c.money_after);
  }
}

}  // namespace
