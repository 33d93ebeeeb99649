// The water barrels in the shop: the next barrel is bought only while one is offered and the
// money covers it, the offer brightens and fills under the pointer on time, barrels with room
// open the water panel while water may be bought, and the buttons follow the offer (the barrel's
// tag stays at its own place when its layout gives one).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/ControlsHolder.h"
#include "game/farm/Water.h"
#include "game/progress/TutorialManager.h"
#include "game/shop/BuyWaterControl.h"
#include "game/shop/ShopText.h"
#include "game/shop/WaterStorageShopItem.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/shop/ShopPanelsKit.h"

using namespace zorel::green_vale;
using shoptest::PanelWorld;
using zorel::math::Point2I;

namespace {

// Three barrels of 4 x 4 pictures side by side at x 10, 20 and 30 (y 10), capacities 2 each,
// the second at 20 and the third at 30.
std::string barrels() {
  std::string text = "<water_storage>";
  const int prices[] = {0, 20, 30};
  for (int i = 0; i < 3; ++i)
    text += "<l object=\"water_storage_" + std::to_string(i + 1) + "\" position=\"" + std::to_string(10 + 10 * i) +
            "; 10\" progress_height=\"4\" capacity=\"2\" price=\"" + std::to_string(prices[i]) + "\" />";
  return text + "</water_storage>";
}

struct BarrelWorld {
  itemdata::ItemsDocument items{"<items><water price=\"3\" /></items>"};
  PanelWorld world;
  std::unique_ptr<WaterStorageShopItem> item;

  explicit BarrelWorld(const std::string& location, bool mark = true) : world(location, barrels()) {
    if (mark) world.game().set_mark("shop_barrel");
    item = std::make_unique<WaterStorageShopItem>(&world.game());
    item->refresh();
  }
  WaterStorage& storage() { return world.farm().water_storage(); }
  void add_water(int n) {
    for (int i = 0; i < n; ++i) world.game().add_item(std::make_shared<Water>());
  }
  void open_gate() { world.services.flags.insert("can_buy_water"); }
  // The shop's buttons with the tutorials off, which lets water be bought from the start.
  void open_shop(zorel::lumora::Control& shop) {
    world.game().get_tutorial_manager().set_enabled(false);
    item->create_controls(shop);
  }
};

TEST(WaterStorageShopItemBuying, TheNextBarrelAtAndAroundItsPrice) {
  struct Case {
    const char* what;
    int bought_before;
    int money;
    bool buys;
  };
  const Case cases[] = {
      {"second barrel, exactly its price", 0, 20, true},   {"second barrel, one short", 0, 19, false},
      {"second barrel, one over", 0, 21, true},            {"last barrel, exactly its price", 1, 30, true},
      {"last barrel, one short", 1, 29, false},            {"past the last barrel", 2, 1000, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarrelWorld w("barrel_item_" + std::to_string(++n));
    for (int i = 0; i < c.bought_before; ++i) w.storage().add_level();
    w.item->refresh();
    const bool last = c.bought_before == 2;
    EXPECT_EQ(w.item->pictures().offer() != nullptr, !last);
    EXPECT_EQ(w.item->image() != nullptr, !last) << "no barrel pop-up without an offer";
    EXPECT_EQ(w.item->price(), last ? 0 : c.bought_before == 0 ? 20 : 30);
    w.world.game().set_money(c.money);
    w.item->buy();
    const int paid = c.buys ? (c.bought_before == 0 ? 20 : 30) : 0;
    EXPECT_EQ(w.world.game().get_money(), c.money - paid);
    EXPECT_EQ(w.storage().installed_count(), 1 + c.bought_before + (c.buys ? 1 : 0));
    // The next update shows the new barrel among the bought ones and offers the following one.
    w.item->update(0.0f);
    EXPECT_EQ(static_cast<int>(w.item->pictures().levels().size()), w.storage().installed_count());
    EXPECT_EQ(w.item->pictures().offer() != nullptr, w.storage().installed_count() < 3);
  }
}

TEST(WaterStorageShopItemBuying, WithoutTheMarkNothingIsOffered) {
  BarrelWorld w("barrel_no_mark", false);
  EXPECT_EQ(w.item->pictures().offer(), nullptr);
  EXPECT_EQ(w.item->image(), nullptr);
  w.world.game().set_money(100);
  w.item->buy();
  EXPECT_EQ(w.world.game().get_money(), 100);
  EXPECT_EQ(w.storage().installed_count(), 1);
}

TEST(WaterStorageShopItemHover, TheOfferBrightensAndFillsOnTime) {
  BarrelWorld w("barrel_hover");
  ASSERT_NE(w.item->pictures().offer(), nullptr);
  EXPECT_FLOAT_EQ(w.item->fade(), 0.5f);
  const Point2I over_offer(21, 11), beside(100, 100);
  // From rest to full in 0.1 s.
  w.item->on_hover(over_offer);
  EXPECT_TRUE(w.item->is_offer_hovered());
  EXPECT_TRUE(w.item->update(0.05f));
  EXPECT_NEAR(w.item->fade(), 0.75f, 1e-5);
  EXPECT_NEAR(w.item->pictures().offer()->get_progress(), 0.5f, 1e-5);
  w.item->update(0.05f);
  EXPECT_FLOAT_EQ(w.item->fade(), 1.0f);
  EXPECT_FLOAT_EQ(w.item->pictures().offer()->get_progress(), 1.0f);
  EXPECT_FALSE(w.item->update(0.05f)) << "at rest again";
  // Leaving at full takes 0.5 s back to rest.
  w.item->on_hover(beside);
  EXPECT_FALSE(w.item->is_offer_hovered());
  w.item->update(0.25f);
  EXPECT_NEAR(w.item->fade(), 0.75f, 1e-5);
  // Leaving half way (0.75) takes 0.25 s.
  w.item->on_hover(over_offer);
  w.item->update(0.0f);
  w.item->on_deactivate();
  w.item->update(0.125f);
  EXPECT_NEAR(w.item->fade(), 0.625f, 1e-5);
  w.item->update(0.125f);
  EXPECT_FLOAT_EQ(w.item->fade(), 0.5f);
}

TEST(WaterStorageShopItemHover, TheOffersRectangleEdges) {
  BarrelWorld w("barrel_edges");
  // The offer (the second barrel) covers x 20..23, y 10..13.
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {{20, 10, true}, {23, 13, true}, {24, 10, false}, {19, 10, false}, {20, 14, false}, {20, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(w.item->hit_test(Point2I(c.x, c.y)), c.hit);
  }
}

TEST(WaterStorageShopItemWater, ABarrelWithRoomOpensTheWaterPanelWhileTheGateIsOpen) {
  BarrelWorld w("barrel_water");
  const Point2I first_barrel(11, 11);
  w.add_water(1);  // the first barrel (capacity 2) is half full
  w.item->update(0.0f);
  w.item->on_hover(first_barrel);
  EXPECT_NE(w.item->hovered_level(), nullptr);
  EXPECT_TRUE(w.item->hit_test(first_barrel));
  // Gate closed: the normal cursor, and a click offers the barrel.
  EXPECT_EQ(w.item->cursor_mode(), 1);
  EXPECT_EQ(w.item->create_buy_control(), nullptr);
  w.open_gate();
  EXPECT_EQ(w.item->cursor_mode(), 7);
  auto control = w.item->create_buy_control();
  ASSERT_NE(control, nullptr);
  EXPECT_NE(dynamic_cast<BuyWaterControl*>(control.get()), nullptr);
  // The farm forbidding water closes the gate as well.
  w.world.farm().set_can_buy_water(false);
  EXPECT_EQ(w.item->create_buy_control(), nullptr);
}

TEST(WaterStorageShopItemWater, AFullBarrelIsNoTarget) {
  BarrelWorld w("barrel_full");
  w.open_gate();
  w.add_water(2);  // exactly the capacity: the barrel shows progress 1 and the storage is full
  w.item->update(0.0f);
  ASSERT_FLOAT_EQ(w.item->pictures().levels()[0]->get_progress(), 1.0f);
  w.item->on_hover(Point2I(11, 11));
  EXPECT_EQ(w.item->hovered_level(), nullptr);
  EXPECT_FALSE(w.item->hit_test(Point2I(11, 11)));
  EXPECT_EQ(w.item->cursor_mode(), 1);
}

TEST(WaterStorageShopItemControls, TutorialsOffGrantWaterAndTheButtonsFollowTheOffer) {
  BarrelWorld w("barrel_buttons");
  zorel::lumora::Control shop;
  w.open_shop(shop);
  EXPECT_EQ(w.world.services.flags.count("can_buy_water"), 1u);
  ASSERT_NE(w.item->water_panel(), nullptr);
  EXPECT_TRUE(w.item->water_panel()->is_visible());
  ASSERT_NE(w.item->buy_panel(), nullptr);
  EXPECT_TRUE(w.item->buy_panel()->is_visible());
  // Two barrels bought: no offer, the barrel button hides.
  w.world.game().set_money(100);
  w.item->buy();
  w.item->update(0.0f);
  EXPECT_TRUE(w.item->buy_panel()->is_visible());
  w.item->buy();
  w.item->update(0.0f);
  EXPECT_FALSE(w.item->buy_panel()->is_visible());
  // Full barrels hide the water button.
  w.add_water(6);
  w.item->update(0.0f);
  EXPECT_FALSE(w.item->water_panel()->is_visible());
}

// The barrel's tag stands at the offer plus the layout's offset (none here), or at its own
// place when the layout gives one, for the second barrel and the third alike.
TEST(WaterStorageShopItemControls, TheBarrelTagStandsAtTheOfferOrAtItsOwnPlace) {
  struct Case {
    const char* position;
    Point2I second, third;
  };
  const Case cases[] = {{nullptr, {20, 10}, {30, 10}}, {"50; 60", {50, 60}, {50, 60}}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position ? c.position : "at the offer");
    BarrelWorld w("barrel_tag_" + std::to_string(++n));
    zorel::lumora::LumoraPropertyHolder layout(click_obj_buttons_path(w.world.game(), "water_storage") + "/buy_barrel", false);
    if (c.position) layout.get_value("position", c.position);
    zorel::lumora::Control shop;
    w.open_shop(shop);
    ASSERT_NE(w.item->buy_panel(), nullptr);
    EXPECT_EQ(w.item->buy_panel()->position(), c.second);
    w.world.game().set_money(100);
    w.item->buy();
    w.item->update(0.0f);
    EXPECT_EQ(w.item->buy_panel()->position(), c.third);
  }
}

}  // namespace
