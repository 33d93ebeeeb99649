// Buying a ridge, planting and selling a plant through the shop as the player does it: pointer
// moves, clicks and keys through the screen system, frames drawn and updated.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/lumora/gui/Events.h"
#include "engine/gfx/Graphics.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/hud/ItemStatControl.h"
#include "game/shop/BuyShopItemControl.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/SellShopVegetation.h"
#include "game/shop/ShopButtonCtrl.h"
#include "game/shop/ShopControl.h"
#include "tests/game/shop/ShopTestKit.h"

namespace {

using namespace shoptest;

struct Shop {
  ShopWorld& w;
  std::unique_ptr<gv::ShopControl> control;
  std::unique_ptr<Nimb::MemoryImage> canvas = hudtest::solid(800, 600, 0xFF000000);

  explicit Shop(ShopWorld& world) : w(world), control(std::make_unique<gv::ShopControl>(world.root, *world.farm)) {}
  gv::RidgesShopItem& ridges() { return *control->ridges_item(); }
  // Frames of 32 ms, each drawn before it is updated.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      Nimb::Graphics g(canvas.get());
      control->draw_to(&g, 0, 0);
      control->update(0.032f);
    }
  }
  template <typename T>
  T* popup_content() {
    return ridges().popup() ? dynamic_cast<T*>(ridges().popup()->content()) : nullptr;
  }
};

TEST(RidgePurchase, MoneyEqualToThePriceBuysTheRidgeWhereItStands) {
  ShopWorld w("loc_buy_equal", "ridges", 100);
  w.game->set_mark("shop_ridges");
  auto ridge = w.ridge(500, 100, false);
  w.game->set_money(100);
  const long grid_before = farmtest::grid_total(w.farm->way_map());
  Shop s(w);
  w.click(550, 120);
  auto* popup = s.popup_content<gv::BuyShopItemControl>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->buy_button().is_visible());
  s.frames(5);
  ASSERT_TRUE(s.ridges().popup()->is_visible());
  w.key(13);
  EXPECT_TRUE(ridge->is_installed());
  EXPECT_EQ(w.farm->installed_ridges().back(), ridge);
  EXPECT_TRUE(w.farm->not_installed_ridges().empty());
  EXPECT_EQ(w.game->get_money(), 0);
  EXPECT_GT(farmtest::grid_total(w.farm->way_map()), grid_before);
  EXPECT_EQ(s.ridges().popup()->parent(), nullptr);  // closed, shrinking back
}

TEST(RidgePurchase, OneShortOfThePriceOffersNoBuyAndEnterBuysNothing) {
  ShopWorld w("loc_buy_short", "ridges", 100);
  w.game->set_mark("shop_ridges");
  auto ridge = w.ridge(500, 100, false);
  w.game->set_money(99);
  Shop s(w);
  w.click(550, 120);
  auto* popup = s.popup_content<gv::BuyShopItemControl>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->buy_button().is_visible());
  s.frames(5);
  w.key(13);
  s.ridges().buy();  // the entry's own check holds too
  EXPECT_FALSE(ridge->is_installed());
  EXPECT_EQ(w.game->get_money(), 99);
  w.key(27);
  EXPECT_EQ(s.ridges().popup()->parent(), nullptr);
}

TEST(RidgePurchase, AClickDuringTheOpeningIsSwallowed) {
  ShopWorld w("loc_swallow", "ridges", 100);
  w.game->set_mark("shop_ridges");
  w.ridge(500, 100, false);
  w.ridge(100, 300, false);
  Shop s(w);
  w.click(550, 120);
  auto first = s.ridges().popup();
  s.frames(2);
  w.click(150, 320);
  EXPECT_EQ(s.ridges().popup(), first);
  s.frames(3);
  w.key(27);
  s.frames(5);
  w.click(150, 320);
  EXPECT_NE(s.ridges().popup(), first);
}

// The sale credits the ridge the pop-up was opened for at the price shown then, even when
// the pointer has selected another ridge or none meanwhile.
TEST(RidgePurchase, TheSaleIsForTheRidgeAndPriceOfTheOpenedPopup) {
  for (bool hover_other : {true, false}) {
    ShopWorld w(hover_other ? "loc_sell_other" : "loc_sell_none", "ridges", 100);
    w.game->set_mark("shop_vegetation");
    auto sold = w.ridge(100, 100, true);
    auto kept = w.ridge(300, 100, true);
    w.plant("tk", *sold);     // sells for 8
    w.plant("tk_2", *kept);   // sells for another price
    w.game->set_money(10);
    Shop s(w);
    w.click(150, 120);
    ASSERT_NE(s.popup_content<gv::SellShopVegetation>(), nullptr);
    s.frames(5);
    // The open pop-up takes the pointer from the shop; the entry's selection still moves when
    // the shop asks it (another hover reaching it, the shop losing the pointer).
    if (hover_other)
      ASSERT_TRUE(s.ridges().hit_test(math::Point2I(350, 120)));
    else
      s.ridges().on_deactivate();
    w.key(13);
    EXPECT_EQ(w.game->get_money(), 18) << hover_other;
    EXPECT_EQ(sold->vegetation(), nullptr);
    EXPECT_NE(kept->vegetation(), nullptr);
    EXPECT_FALSE(s.ridges().sell_vegetation_holder()->is_visible());
    w.key(13);  // a second Enter on the closed pop-up sells nothing more
    EXPECT_EQ(w.game->get_money(), 18);
  }
}

TEST(RidgePurchase, WithoutTheSellingMarkAPlantedRidgeOpensNothing) {
  ShopWorld w("loc_sell_unmarked", "ridges", 100);
  auto planted = w.ridge(100, 100, true);
  w.plant("tk", *planted);
  Shop s(w);
  w.click(150, 120);
  EXPECT_EQ(s.ridges().popup(), nullptr);
}

struct ChooserWorld {
  ShopWorld w;
  std::shared_ptr<gv::Ridge> ridge;
  Shop s;
  explicit ChooserWorld(const std::string& location, int money)
      : w(location, "ridges", 100), ridge(w.ridge(100, 100, true)), s((init_(money), w)) {}
  void init_(int money) {
    w.farm->enable_buy_vegetation("tk");
    w.game->set_money(money);
  }
  gv::BuyVegetationControl& chooser() { return *s.ridges().vegetation_control(); }
  void press_on_first_offer() {
    gv::BuyVegetationControl& c = chooser();
    const math::Point2I at = c.absolute_position();
    w.system.input().set_cursor_position(math::Point2I(at.x() + 1, at.y() + c.offers().front().y + 1));
    lumora::PositionEvent move(w.system.input(), math::Point2I(0, 0));
    c.process_event(move);
    lumora::SelectPressEvent press(w.system.input());
    c.process_event(press);
  }
};

TEST(PlantChooser, AnAffordablePlantIsPlantedAndPaidAndTheTutorialMovesOn) {
  ChooserWorld c("loc_plant", 15);  // "tk" costs 15
  c.w.click(150, 120);
  ASSERT_NE(c.s.ridges().vegetation_control(), nullptr);
  EXPECT_EQ(c.w.host.shown, c.s.ridges().vegetation_balloon());
  ASSERT_EQ(c.chooser().offers().size(), 1u);
  EXPECT_TRUE(c.chooser().offers().front().affordable);
  c.press_on_first_offer();
  ASSERT_NE(c.ridge->vegetation(), nullptr);
  EXPECT_STREQ(c.ridge->vegetation()->name(), "tk");
  EXPECT_EQ(c.ridge->vegetation()->ridge(), c.ridge.get());
  EXPECT_EQ(c.w.game->get_money(), 0);
  EXPECT_TRUE(c.w.game->has_mark("first_vegetation"));
  EXPECT_EQ(c.w.game->get_tutorial_manager().queues().at("shop_location_1").back(), "start_day");
  EXPECT_EQ(c.w.host.closes, 1);
}

TEST(PlantChooser, AnUnaffordablePlantBlinksThePriceLinesRedFourPhasesAndBuysNothing) {
  ChooserWorld c("loc_blink", 14);
  c.w.click(150, 120);
  ASSERT_FALSE(c.chooser().offers().front().affordable);
  EXPECT_EQ(c.chooser().offers().front().label->color().red, 160);
  c.press_on_first_offer();
  EXPECT_TRUE(c.chooser().is_blinking());
  EXPECT_EQ(c.chooser().blink_count(), 3);
  // Red, normal, red, normal for 0.075 s each: counts 3, 2, 1, 0, then the end.
  const int counts[] = {2, 1, 0};
  for (int want : counts) {
    EXPECT_TRUE(c.chooser().update(0.075f));
    EXPECT_EQ(c.chooser().blink_count(), want);
    c.press_on_first_offer();  // does not restart the blink
  }
  EXPECT_TRUE(c.chooser().update(0.075f));
  EXPECT_FALSE(c.chooser().is_blinking());
  EXPECT_FALSE(c.chooser().update(0.075f));
  EXPECT_EQ(c.ridge->vegetation(), nullptr);
  EXPECT_EQ(c.w.game->get_money(), 14);
}

TEST(PlantChooser, EscapeClosesTheBalloonAndLeavesTheRidgeEmpty) {
  ChooserWorld c("loc_escape", 15);
  c.w.click(150, 120);
  lumora::KeyPressEvent escape(c.w.system.input(), 27, false);
  c.chooser().process_event(escape);
  EXPECT_EQ(c.w.host.shown, nullptr);
  EXPECT_EQ(c.ridge->vegetation(), nullptr);
}

}  // namespace

namespace {

// A bed planted while the sell button stands at another planted bed: the Plant button moves
// on to the next empty bed rather than staying on the bed that now grows something, where its
// chooser could plant nothing.
TEST(PlantChooser, ThePlantButtonMovesOnFromTheBedJustPlantedWhileTheSellButtonShows) {
  ChooserWorld c("loc_plant_moves", 15);
  auto next = c.w.ridge(300, 100, true);
  auto grown = c.w.ridge(500, 100, true);
  c.w.plant("tk", *grown);
  c.w.game->set_mark("shop_vegetation");
  gv::Ridge* first = c.ridge.get();
  gv::RidgesShopItem& ridges = c.s.ridges();
  ridges.refresh();
  ridges.create_controls(*c.s.control);
  ASSERT_TRUE(ridges.sell_vegetation_holder()->is_visible());
  math::Point2I target;
  ASSERT_TRUE(ridges.buy_vegetation_target_position(target));
  ASSERT_EQ(target, first->position());
  c.w.click(150, 120);
  ASSERT_NE(ridges.vegetation_control(), nullptr);
  c.press_on_first_offer();
  ASSERT_NE(first->vegetation(), nullptr);
  ASSERT_TRUE(ridges.buy_vegetation_target_position(target));
  EXPECT_EQ(target, next->position());
  EXPECT_TRUE(ridges.buy_vegetation_holder()->is_visible());
}

}  // namespace
