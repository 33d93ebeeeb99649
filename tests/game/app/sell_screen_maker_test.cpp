// The farm shop opens the bouquets screen through a maker the program installs with the road's
// screens: an install that missed it would leave the shop's crates and "Sell products" dead.
#include <gtest/gtest.h>

#include "game/road/OpenedFromRoad.h"
#include "game/shop/SellScreenMaker.h"

namespace gv = zorel::green_vale;

TEST(SellScreenMaker, NoneUntilTheProgramInstallsTheGamesScreens) {
  gv::sell_screen_maker() = nullptr;
  EXPECT_FALSE(gv::sell_screen_maker());
  gv::install_opened_from_road();
  EXPECT_TRUE(gv::sell_screen_maker());
  EXPECT_TRUE(gv::opened_from_road().farm_shop);
  gv::sell_screen_maker() = nullptr;
  gv::opened_from_road() = gv::OpenedFromRoad();
}
