// The shop control: the entries it builds from the location's list, the cursor as the pointer
// moves between entries, the buy pop-up of an entry's own, the day mark, and pop-ups opened,
// closed, replaced and left open in every order while the shop rebuilds or goes away (run
// under the address sanitizer: nothing may touch a control that is gone).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Events.h"
#include "engine/gfx/Graphics.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopControl.h"
#include "tests/game/shop/ShopTestKit.h"

namespace {

using namespace shoptest;

void frames(gv::ShopControl& shop, int n) {
  auto canvas = hudtest::solid(800, 600, 0xFF000000);
  for (int i = 0; i < n; ++i) {
    Nimb::Graphics g(canvas.get());
    shop.draw_to(&g, 0, 0);
    shop.update(0.032f);
  }
}

TEST(ShopControl, WithoutAShopListTheFarmPictureStandsAloneAndAClickDoesNothing) {
  ShopWorld w("loc_no_shop", "");
  w.ridge(100, 100, true);
  gv::ShopControl shop(w.root, *w.farm);
  EXPECT_TRUE(shop.items().empty());
  EXPECT_EQ(shop.dimensions(), math::Dimensions2I(800, 600));
  w.click(150, 120);
  EXPECT_EQ(shop.popup(), nullptr);
  EXPECT_TRUE(shop.controllers().empty());
}

TEST(ShopControl, TheListIsSplitTrimmedAndUnknownKindsLeftOut) {
  ShopWorld w("loc_list", "no_such_kind; ridges");
  w.ridge(100, 100, true);
  gv::ShopControl shop(w.root, *w.farm);
  ASSERT_EQ(shop.items().size(), 1u);
  EXPECT_EQ(shop.ridges_item(), shop.items().front().get());
}

TEST(ShopControl, MovingFromOneRidgeToAnotherDeactivatesFirstThenSetsTheNewCursor) {
  ShopWorld w("loc_hover", "ridges");
  w.game->set_mark("shop_ridges");
  w.ridge(100, 100, true);
  w.ridge(500, 100, false);
  gv::ShopControl shop(w.root, *w.farm);
  w.move(150, 120);
  EXPECT_EQ(shop.hovered(), shop.ridges_item());
  EXPECT_EQ(w.host.modes.back(), 1);  // an empty bed without plants on offer
  w.host.modes.clear();
  w.move(550, 120);  // the same entry, another ridge: the entry stays under the pointer
  EXPECT_EQ(w.host.modes, (std::vector<int>{7}));
  w.host.modes.clear();
  w.move(700, 500);  // off every ridge
  EXPECT_EQ(shop.hovered(), nullptr);
  EXPECT_EQ(w.host.modes, (std::vector<int>{1}));
  EXPECT_EQ(shop.ridges_item()->selected_node(), nullptr);
}

TEST(ShopControl, OnTheFirstDayTheFirstPlantBalloonPointsAtTheFirstEmptyBed) {
  ShopWorld w("loc_day_0", "ridges");
  w.farm->enable_buy_vegetation("tk");
  w.ridge(100, 100, true);
  gv::ShopControl shop(w.root, *w.farm);
  EXPECT_FALSE(w.game->has_mark("first_vegetation"));
  ASSERT_NE(shop.first_vegetation_balloon(), nullptr);
  math::Point2I target;
  ASSERT_TRUE(shop.ridges_item()->buy_vegetation_target_position(target));
  EXPECT_EQ(target, math::Point2I(150, 120));
  // Once the mark exists the balloon is not built again.
  w.game->set_mark("first_vegetation");
  shop.build_first_vegetation_balloon();
  EXPECT_EQ(shop.first_vegetation_balloon(), nullptr);
}

TEST(ShopControl, TheFirstPlantBalloonBlinksFiveTimesAndEndsVisible) {
  ShopWorld w("loc_blink_balloon", "ridges");
  w.farm->enable_buy_vegetation("tk");
  w.ridge(100, 100, true);
  gv::ShopControl shop(w.root, *w.farm);
  ASSERT_NE(shop.first_vegetation_balloon(), nullptr);
  shop.start_first_vegetation_blink();
  lumora::Tooltip* balloon = shop.first_vegetation_balloon();
  EXPECT_FALSE(balloon->is_visible());
  // 0.1 s a phase, five toggles: shown, hidden, shown, hidden, shown.
  const bool shown[] = {true, false, true, false, true, true};
  for (bool want : shown) {
    shop.update(0.1f);
    ASSERT_EQ(shop.first_vegetation_balloon(), balloon);
    EXPECT_EQ(balloon->is_visible(), want);
  }
  w.game->set_mark("first_vegetation");
  shop.start_first_vegetation_blink();
  EXPECT_TRUE(balloon->is_visible());
}

TEST(ShopControl, TutorialsOffShowNeitherSellNorWaterBalloons) {
  ShopWorld w("loc_tutorials", "ridges");
  gv::ShopControl shop(w.root, *w.farm);
  EXPECT_EQ(shop.sell_products_balloon(), nullptr);  // the crates hold nothing
  EXPECT_EQ(shop.buy_water_balloon(), nullptr);       // no user, no flag
}

// An entry for the click procedure: a picture or none, never a control of its own.
struct PlainItem : gv::ShopItem {
  Nimb::Image* picture = nullptr;
  std::wstring text = L"plain";
  const std::wstring& name() const override { return text; }
  int price() const override { return 5; }
  Nimb::Image* image() const override { return picture; }
  const std::wstring& description() const override { return text; }
  bool is_unavailable() const override { return false; }
  std::shared_ptr<gv::ShopItem> clone() const override { return std::make_shared<PlainItem>(); }
  int cursor_mode() const override { return 1; }
};

// A click on an entry with neither a picture nor a control of its own does nothing: an open
// buy pop-up stays as it is, and with none open none is made.
TEST(ShopControl, AnEntryWithoutPictureOrControlLeavesThePopupAlone) {
  ShopWorld w("loc_plain", "");
  gv::ShopControl shop(w.root, *w.farm);
  PlainItem bare;
  shop.click_item(&bare, math::Point2I(100, 100));
  EXPECT_EQ(shop.popup(), nullptr);
  EXPECT_TRUE(shop.controllers().empty());

  auto picture = hudtest::solid(20, 20, 0xFF00FF00);
  PlainItem pictured;
  pictured.picture = picture.get();
  shop.click_item(&pictured, math::Point2I(100, 100));
  lumora::Tooltip* open = shop.popup();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->parent(), &shop);
  const size_t controllers = shop.controllers().size();
  frames(shop, 10);  // the come-up ends: the pop-up shows

  shop.click_item(&bare, math::Point2I(300, 300));
  ASSERT_EQ(shop.popup(), open);
  EXPECT_EQ(open->parent(), &shop);
  EXPECT_TRUE(open->is_visible());
  EXPECT_LE(shop.controllers().size(), controllers);
}

// The steps a player (or the screen) can take while the shop is open.
enum Step { buy_ridge_popup, sell_popup, plant_balloon, escape, enter, rebuild, half_animation, choose_plant };

void take(ShopWorld& w, gv::ShopControl& shop, Step step) {
  switch (step) {
    case buy_ridge_popup: w.click(550, 120); break;
    case sell_popup: w.click(350, 120); break;
    case plant_balloon: w.click(150, 120); break;
    case escape: w.key(27); break;
    case enter: w.key(13); break;
    case rebuild: shop.rebuild(); break;
    case half_animation: frames(shop, 2); break;
    case choose_plant:
      if (auto* ridges = shop.ridges_item(); ridges && ridges->vegetation_control()) {
        lumora::KeyPressEvent escape_key(w.system.input(), 27, false);
        ridges->vegetation_control()->process_event(escape_key);
      }
      break;
  }
}

TEST(ShopControl, PopupsInEveryOrderNeverTouchWhatIsGone) {
  const std::vector<Step> steps = {buy_ridge_popup, sell_popup, plant_balloon, escape, rebuild};
  std::vector<int> order = {0, 1, 2, 3, 4};
  int run = 0;
  do {
    ShopWorld w("loc_orders_" + std::to_string(run++), "ridges", 10);
    w.game->set_mark("shop_ridges");
    w.game->set_mark("shop_vegetation");
    w.game->set_money(1000);
    w.farm->enable_buy_vegetation("tk");
    w.ridge(100, 100, true);
    auto planted = w.ridge(300, 100, true);
    w.plant("tk", *planted);
    w.ridge(500, 100, false);
    std::shared_ptr<lumora::Tooltip> balloon;
    {
      auto shop = std::make_unique<gv::ShopControl>(w.root, *w.farm);
      for (int i : order) {
        take(w, *shop, steps[i]);
        take(w, *shop, half_animation);
        take(w, *shop, i % 2 ? enter : choose_plant);
      }
      frames(*shop, 6);
      take(w, *shop, plant_balloon);
      take(w, *shop, buy_ridge_popup);
      balloon = w.host.shown;  // the screen system may hold the balloon past the shop
    }
    // The shop is gone: keys and choices on what the screen still holds do nothing.
    if (balloon) {
      if (auto* chooser = dynamic_cast<gv::BuyVegetationControl*>(balloon->content())) {
        lumora::KeyPressEvent escape_key(w.system.input(), 27, false);
        chooser->process_event(escape_key);
        w.system.input().set_cursor_position(chooser->absolute_position());
        lumora::PositionEvent move(w.system.input(), math::Point2I(0, 0));
        chooser->process_event(move);
        lumora::SelectPressEvent press(w.system.input());
        chooser->process_event(press);
      }
    }
    w.key(27);
    w.key(13);
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(run, 120);
}

}  // namespace
