// The shop's power-up entries: a level is offered only with its mark, shown as a half-faded
// preview where the power-up stands, bought for money the player has (and for nothing less),
// the next offered level rebuilt after a purchase, the last one closing the entry.
#include <gtest/gtest.h>

#include "core/lumora/gui/AnimationSpot.h"
#include "game/farm/PowerUps.h"
#include "game/shop/PowerUpShopItem.h"
#include "game/shop/ShopItemRegistry.h"
#include "tests/game/items/PowerUpTestKit.h"

using namespace zorel::green_vale;
using poweruptest::PowerUpWorld;
using zorel::math::Point2I;

namespace {

struct EntryWorld : PowerUpWorld {
  EntryWorld() { game().set_money(1000); }
};

}  // namespace

// Without "shop_altar_1" nothing is offered or shown; with it the first level is, half faded,
// at the altar's place, for its price.
TEST(PowerUpEntry, TheMarkOffersTheLevel) {
  EntryWorld world;
  AltarShopItem entry(&world.game());
  entry.refresh();
  EXPECT_FALSE(entry.can_buy_next());
  EXPECT_FALSE(entry.is_visible(world.game()));
  EXPECT_FALSE(entry.preview());
  EXPECT_TRUE(entry.is_unavailable());
  EXPECT_EQ(entry.cursor_mode(), 1);

  world.game().set_mark("shop_altar_1");
  entry.refresh();
  EXPECT_TRUE(entry.can_buy_next());
  ASSERT_TRUE(entry.preview());
  EXPECT_EQ(entry.preview()->position(), Point2I(100, 200));
  EXPECT_FLOAT_EQ(entry.fade(), 0.5f);
  EXPECT_EQ(entry.price(), 100);
  EXPECT_FALSE(entry.is_unavailable());
  EXPECT_EQ(entry.cursor_mode(), 7);
  // Offered: its hint is queued in the location's shop group (a second queue adds nothing).
  EXPECT_FALSE(world.game().get_tutorial_manager().queue("shop_location_t", "altar"));
  EXPECT_TRUE(world.game().get_tutorial_manager().queue("shop_location_t", "horn"));
  EXPECT_EQ(entry.name(), L"root/item_names/@altar1");
  EXPECT_EQ(entry.description(), L"root/desc/@altar1");
  ASSERT_TRUE(entry.image());
  EXPECT_EQ(entry.image()->GetWidth(), 10);
  EXPECT_EQ(entry.image()->GetHeight(), 20);
  // A mark for a later level alone offers nothing.
  NeptunShopItem neptun(&world.game());
  world.game().set_mark("shop_neptun_2");
  EXPECT_FALSE(neptun.can_buy_next());
}

// The hit rectangle is the power-up's place: 10 x 20 from (100, 200), right and bottom open.
TEST(PowerUpEntry, HitRectangleEdges) {
  EntryWorld world;
  world.game().set_mark("shop_altar_1");
  AltarShopItem entry(&world.game());
  entry.refresh();
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{100, 200, true}, {109, 219, true}, {110, 200, false}, {99, 200, false}, {100, 220, false}, {100, 199, false}};
  for (const Case& c : cases) EXPECT_EQ(entry.hit_test(Point2I(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

// At a price of 100: money 99 buys nothing; money 100 buys the level and leaves 0. With the
// next mark held the entry rebuilds at the next update for level 2 at 300.
TEST(PowerUpEntry, BuyingNeedsTheMoneyAndOffersTheNextLevel) {
  EntryWorld world;
  world.game().set_mark("shop_altar_1");
  world.game().set_mark("shop_altar_2");
  AltarShopItem entry(&world.game());
  entry.refresh();
  world.game().set_money(99);
  entry.buy();
  EXPECT_EQ(world.game().get_money(), 99);
  EXPECT_EQ(world.farm().altar().level(), 0);
  EXPECT_FALSE(entry.refresh_pending());

  world.game().set_money(100);
  entry.buy();
  EXPECT_EQ(world.game().get_money(), 0);
  EXPECT_EQ(world.farm().altar().level(), 1);
  EXPECT_TRUE(entry.refresh_pending());
  EXPECT_FALSE(entry.is_bought());
  EXPECT_FLOAT_EQ(entry.fade(), 1.0f);
  entry.update(0.0f);
  EXPECT_FALSE(entry.refresh_pending());
  EXPECT_FLOAT_EQ(entry.fade(), 0.5f);
  EXPECT_EQ(entry.price(), 300);
  EXPECT_EQ(entry.name(), L"root/item_names/@altar2");

  // The last level: bought, closed, the normal cursor, nothing more to buy.
  world.game().set_money(300);
  entry.buy();
  EXPECT_EQ(world.game().get_money(), 0);
  EXPECT_EQ(world.farm().altar().level(), 2);
  EXPECT_TRUE(entry.is_bought());
  EXPECT_TRUE(entry.is_unavailable());
  EXPECT_EQ(entry.cursor_mode(), 1);
  world.game().set_money(1000);
  entry.buy();
  EXPECT_EQ(world.game().get_money(), 1000);
  EXPECT_EQ(world.farm().altar().level(), 2);
  // Still shown (level above 0), at full opacity, with the current level's picture and texts.
  entry.refresh();
  EXPECT_TRUE(entry.preview());
  EXPECT_FLOAT_EQ(entry.fade(), 1.0f);
  EXPECT_EQ(entry.description(), L"root/desc/@altar2");
}

// Pointer in: toward 1.0 over (1 - v) x 0.2 s; pointer out: toward 0.5 over (v - 0.5) s, from
// wherever the fade stands.
TEST(PowerUpEntry, FadeFollowsThePointerFromWhereItStands) {
  EntryWorld world;
  world.game().set_mark("shop_clock_1");
  ClockShopItem entry(&world.game());
  entry.refresh();
  ASSERT_FLOAT_EQ(entry.fade(), 0.5f);
  entry.activate();  // 0.1 s to 1.0
  entry.update(0.05f);
  EXPECT_NEAR(entry.fade(), 0.75f, 1e-5f);
  entry.deactivate();  // from 0.75: 0.25 s to 0.5
  entry.update(0.125f);
  EXPECT_NEAR(entry.fade(), 0.625f, 1e-5f);
  entry.update(0.2f);
  EXPECT_NEAR(entry.fade(), 0.5f, 1e-5f);
  entry.deactivate();  // already at 0.5: a start of no length changes nothing
  entry.update(0.1f);
  EXPECT_NEAR(entry.fade(), 0.5f, 1e-5f);
}

// The owl's entry: its mark "shop_owl_N", its texts "owl_levelN", and an owl item bought.
TEST(PowerUpEntry, OwlLevelsAndTexts) {
  EntryWorld world;
  OwlShopItem entry(&world.game());
  entry.refresh();
  EXPECT_FALSE(entry.can_buy_next());
  world.game().set_mark("shop_owl_1");
  entry.refresh();
  EXPECT_EQ(entry.name(), L"root/item_names/@owl_level1");
  EXPECT_EQ(entry.description(), L"root/desc/@owl_level1");
  EXPECT_EQ(entry.price(), 100);
  world.game().set_money(100);
  entry.buy();
  EXPECT_EQ(world.farm().owl().level(), 1);
  EXPECT_EQ(world.game().get_money(), 0);
  EXPECT_TRUE(entry.is_bought());  // no mark for level 2
  EXPECT_TRUE(entry.is_visible(world.game()));
}

// Each power-up kind is in the shop's registry and comes out refreshed.
TEST(PowerUpEntry, RegistryMakesTheFiveKinds) {
  EntryWorld world;
  for (const char* kind : {"owl", "altar", "neptun", "horn", "clock"}) world.game().set_mark(std::string("shop_") + kind + "_1");
  ShopItemRegistry registry(&world.game());
  for (const char* kind : {"owl", "altar", "neptun", "horn", "clock"}) {
    SCOPED_TRACE(kind);
    std::shared_ptr<ShopItem> entry = registry.create(kind);
    ASSERT_TRUE(entry);
    auto* power = dynamic_cast<PowerUpShopItem*>(entry.get());
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->kind_word(), kind);
    EXPECT_TRUE(power->preview());
    EXPECT_EQ(entry->price(), 100);
  }
}

// Bought in the shop, the statue stands on the farm; the farm's frames turn it active after
// its 2 s, and a click on its picture wounds the pest on the field.
TEST(PowerUpEntry, BoughtStandsActivatesAndActsOnTheFarm) {
  EntryWorld world;
  world.farm().bug_arriver().load("location_t");
  world.game().set_mark("shop_neptun_1");
  NeptunShopItem entry(&world.game());
  entry.refresh();
  entry.buy();
  Neptun& neptun = world.farm().neptun();
  ASSERT_EQ(neptun.level(), 1);
  auto bug = world.farm().add_bug("snail", Point2I(600, 100));
  const float life = bug->life();
  // Standing at (200, 300), its picture 10 px higher: (202, 295) is opaque.
  int frames = 0;
  for (; frames < 100 && neptun.state() == "stand"; ++frames) {
    world.farm().update(0.032f);
    neptun.animate(0.032f);  // no field is attached here: its step renders the hit picture
  }
  ASSERT_EQ(neptun.state(), "active");
  EXPECT_NEAR(frames * 0.032f, 2.0f, 0.04f);
  world.farm().on_select_press(Point2I(207, 295));  // a transparent pixel
  EXPECT_EQ(neptun.state(), "active");
  world.farm().on_select_press(Point2I(202, 295));
  EXPECT_EQ(neptun.state(), "action");
  EXPECT_NEAR(bug->life(), life - 2.0f, 1e-5f);
}
