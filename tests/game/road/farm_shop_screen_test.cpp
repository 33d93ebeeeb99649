// The farm shop screen: which warning comes before a day, the start-day reminder balloon and
// its timing, and hint balloons whose font the skin lacks.
#include "tests/game/road/RoadTestKit.h"

#include <cmath>
#include <vector>

#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/quests/Quest.h"
#include "game/farm/Ridge.h"
#include "game/hud/RoadKit.h"
#include "game/road/ShopScreenFarm.h"

using namespace zorel::green_vale;

namespace {

// Each row is a stock and the warning key expected for it. Low water needs water on sale, no well,
// and fewer water items than the smaller of planted ridges and water capacity: 2 items against 5
// ridges and a capacity of 3 warn, 3 items do not. Low room needs a product already held and free
// room under twice the ridges: 4 - 1 = 3 is under 2 * 2 = 4. When low water meets low room the
// water key wins, and when it meets a full storage the full storage key wins.
TEST(StartDayWarning, FollowsWaterCapacityAndFullStorage) {
  struct Case {
    const char* what;
    FarmStock stock;
    bool on;
    std::string key;
  };
  const std::string water = "root/farm_warning/@low_water", capacity = "root/farm_warning/@low_storage_capacity",
                    full = "root/farm_warning/@full_storage";
  // can buy water, well, water items, planted ridges, water capacity, products, product capacity
  const Case cases[] = {
      {"nothing", {true, false, 0, 0, 5, 0, 10}, true, ""},
      {"water one short of the ridges", {true, false, 1, 2, 5, 0, 10}, true, water},
      {"water equal to the ridges", {true, false, 2, 2, 5, 0, 10}, true, ""},
      {"water at its capacity", {true, false, 3, 5, 3, 0, 10}, true, ""},
      {"water one below its capacity", {true, false, 2, 5, 3, 0, 10}, true, water},
      {"a well", {true, true, 0, 2, 5, 0, 10}, true, ""},
      {"no water to buy", {false, false, 0, 2, 5, 0, 10}, true, ""},
      {"free room one short of twice the ridges", {false, false, 0, 2, 5, 1, 4}, true, capacity},
      {"free room exactly twice the ridges", {false, false, 0, 2, 5, 1, 5}, true, ""},
      {"no product held", {false, false, 0, 2, 5, 0, 3}, true, ""},
      {"low water and low room", {true, false, 0, 2, 5, 1, 4}, true, water},
      {"low water and a full storage", {true, false, 0, 2, 5, 10, 10}, true, full},
      {"full storage alone", {false, false, 0, 0, 5, 10, 10}, true, ""},
      {"warnings switched off", {true, false, 0, 2, 5, 10, 10}, false, ""},
  };
  // The row's name is printed on a mismatch, and the loop goes on to the remaining rows.
  for (const Case& c : cases) EXPECT_EQ(start_day_warning(c.stock, c.on), c.key) << c.what;
}

// The fixture owns the screen and hands the screen system only a raw pointer; days_started counts
// the calls of the callback given to the shop.
struct Shop : roadtest::RoadWorld {
  std::unique_ptr<ShopScreenFarm> shop;
  int days_started = 0;
  void TearDown() override {
    // The shop is built on the base world's session, so it goes before the base tears down; left
    // to the member's destructor, it would outlive that step.
    shop.reset();
    RoadWorld::TearDown();
  }
  // A test that replaces the farm_shop hook or edits a balloon property does so before calling
  // this, because the shop is built here.
  void open_shop() {
    game->set_location("location_1");
    shop = std::make_unique<ShopScreenFarm>(session.get(), [this] { ++days_started; });
    system().push_screen(shop.get());
    settle(1);
  }
  // Calculate steps as the top screen for about that many seconds.
  void run_for(float seconds) {
    // Rounding keeps a quotient just under a whole number from losing a step: with steps of 0.02
    // s, 9.8 s would be 490 of them.
    const int frames = static_cast<int>(std::lround(seconds / road_dt(&app)));
    for (int i = 0; i < frames; ++i) system().calculate();
  }
};

TEST_F(Shop, TheStartBalloonComesAfterTenSecondsOnlyInTheFirstDays) {
  hudtest::set_property(*lang, "root/shop_screen_farm/show_start_tt", "font", "fonts/none_such");
  open_shop();
  run_for(12.0f);
  EXPECT_EQ(shop->balloon(), nullptr);  // not before the first seeds
  game->set_mark("first_vegetation");
  // The 12 seconds before the mark do not count: the wait starts over from the first seeds, so 9.8
  // s is still too early and 9.8 + 0.4 = 10.2 s is enough.
  run_for(9.8f);
  EXPECT_EQ(shop->balloon(), nullptr);
  run_for(0.4f);
  ASSERT_NE(shop->balloon(), nullptr);  // a font the skin lacks keeps the default font
  auto* text = dynamic_cast<zorel::lumora::StaticText*>(shop->balloon()->content());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), L"Start!");
}

// The game menu opened over the shop covers the shop's tips with its shade: they hide while it
// is up and show again once it is closed.
TEST_F(Shop, TheShopsTipsHideWhileTheGameMenuCoversIt) {
  std::vector<bool> shown;
  bool menu = false;
  // The panel's callbacks hold this test's locals by reference, which lets the test raise a menu
  // request and record each change of the tips.
  opened_from_road().farm_shop = [&](zorel::lumora::Control*, Farm*) {
    FarmShopPanel panel;
    panel.show_tips = [&](bool on) { shown.push_back(on); };
    panel.menu_requested = [&] { return menu; };
    panel.clear_menu_request = [&] { menu = false; };
    return panel;
  };
  open_shop();
  // Calls made while the shop opened are dropped, so the exact comparisons below see only what the
  // menu caused.
  shown.clear();
  menu = true;
  settle();
  EXPECT_EQ(top_name(), "game_menu");
  EXPECT_EQ(shown, std::vector<bool>{false});
  close_top();
  EXPECT_EQ(top(), shop.get());
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  // The hook refers to locals of this test and must not be left set once they are gone.
  opened_from_road().farm_shop = nullptr;
}

// The farm's ridges can be picked in the visual property editor while the farm shop is the
// enabled screen, and no longer while the game menu covers it.
TEST_F(Shop, TheRidgesArePickableWhileTheShopIsEnabled) {
  bool menu = false;
  opened_from_road().farm_shop = [&](zorel::lumora::Control*, Farm*) {
    FarmShopPanel panel;
    panel.menu_requested = [&] { return menu; };
    panel.clear_menu_request = [&] { menu = false; };
    return panel;
  };
  // The ridge below is registered under this same location; the shop being the enabled screen is
  // then what decides whether it can be picked.
  set_current_ridge_location("location_1");
  RidgeRectangleHolder here("root/test_ridge", zorel::math::Point2I(0, 0), zorel::math::Dimensions2I(10, 10),
                            "location_1");
  EXPECT_FALSE(here.is_selectable());
  open_shop();
  EXPECT_TRUE(here.is_selectable());
  menu = true;
  settle();
  ASSERT_EQ(top_name(), "game_menu");
  EXPECT_FALSE(here.is_selectable());
  close_top();
  EXPECT_TRUE(here.is_selectable());
  opened_from_road().farm_shop = nullptr;
  // The shop goes here and not in TearDown, since its panel's callbacks refer to the local menu
  // flag; the current ridge location is cleared after it for the tests that follow.
  shop.reset();
  set_current_ridge_location("");
}

TEST_F(Shop, NoStartBalloonFromTheThirdDayOn) {
  // With the seeds mark set and 30 s run, three times the usual wait, only the days passed can
  // hold the balloon back.
  game->set_mark("first_vegetation");
  for (int i = 0; i < 3; ++i) game->next_day();
  open_shop();
  run_for(30.0f);
  EXPECT_EQ(shop->balloon(), nullptr);
}

TEST_F(Shop, WithWarningsOffTheDayStartsAtOnceAndRunsTheQuestStep) {
  questtest::write_quest_file(
      "location_1",
      "<q_s header=\"S\"><quest_actions><go type=\"befor_start_day\"><actions><set_mark mark=\"went\"/>"
      "</actions></go></quest_actions></q_s>");
  open_shop();
  // The action is enabled before the first attempt, so that attempt leaves "went" unset because of
  // the missing seeds and not because the action was off.
  game->get_town("location_1")->quests().find_quest("q_s")->find_action("go")->set_enabled(true);
  shop->on_start_day();
  settle();
  EXPECT_EQ(days_started, 0);  // not before the first seeds
  EXPECT_FALSE(game->has_mark("went"));
  EXPECT_EQ(top(), shop.get());
  game->set_mark("first_vegetation");
  shop->on_start_day();
  settle();
  EXPECT_EQ(days_started, 1);
  EXPECT_TRUE(game->has_mark("went"));
  EXPECT_NE(top(), shop.get());
  // The shop has left the top because the day started, which must not be reported as a walk to
  // town.
  EXPECT_FALSE(shop->went_to_town());
}

// This runs without the road world: the manifest, skin and text files are named first, because
// create_skin comes after them, and only "fonts/ten" is added as a font.
TEST(HintBalloon, AFontTheSkinLacksKeepsTheDefaultFont) {
  skintest::SkinWorld base;
  texttest::Resources resources{&base.host};
  zorel::lumora::set_resource_manifest(base.folder / "none.xml");
  zorel::lumora::set_skin_file(base.write("skin.xml", "<root/>"));
  zorel::lumora::set_text_file(base.write("en.xml", "<root><tutorial hint=\"Here\"/></root>"));
  zorel::lumora::create_skin(&resources);
  Nimb::Font* ten = resources.add_font("fonts/ten");
  struct Case {
    const char* font;
    Nimb::Font* expected;
  };
  for (const Case& c : {Case{"fonts/ten", ten}, Case{"fonts/missing", nullptr}, Case{"", nullptr}}) {
    std::shared_ptr<zorel::lumora::Tooltip> balloon;
    // The balloon is declared outside the macro so that it outlives the statement and keeps its
    // content alive for the checks below.
    ASSERT_NO_THROW(balloon = make_text_balloon("root/tutorial/@hint", c.font, Nimb::Color(0, 0, 0), 800)) << c.font;
    auto* text = dynamic_cast<zorel::lumora::StaticText*>(balloon->content());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), L"Here");
    // A null font here means that none was set on the text, which leaves it to the default one.
    EXPECT_EQ(text->text_spot()->font(), c.expected) << c.font;
  }
}

}  // namespace
