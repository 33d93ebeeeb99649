// The water purchase panel: its texts at an ordinary location and at the second currency's,
// buying one unit or filling up at the edges of the money and the room, the buttons following
// what can still be bought, and closing itself when the barrels are full, also when the close
// action takes the panel away inside the panel's own click.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/text/StringButton.h"
#include "game/farm/Water.h"
#include "game/shop/BuyWaterControl.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/shop/ShopPanelsKit.h"

using namespace zorel::green_vale;
using itemfarm::levels;
using shoptest::PanelWorld;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

namespace {

// The items document is declared first, so the water price is set up before the farm and the game
// are built and goes away after them.
struct WaterWorld {
  itemdata::ItemsDocument items;
  PanelWorld world;
  int changes = 0;
  int closes = 0;

  // The capacity becomes the single level of the location's water storage. The held units go in
  // one at a time through the game, as ordinary items, so held should not exceed capacity.
  WaterWorld(const std::string& location, int capacity, int held, int money, int price = 3)
      : items("<items><water price=\"" + std::to_string(price) + "\" /></items>"),
        world(location, levels("water_storage", {{capacity, 0}})) {
    for (int i = 0; i < held; ++i) world.game().add_item(std::make_shared<Water>());
    world.game().set_money(money);
  }
  // Both actions point back at this world, so it has to outlive the panel; the tests declare it
  // first. The close action is installed after construction, so closes counts only what happens
  // from then on.
  std::unique_ptr<BuyWaterControl> open() {
    auto panel = std::make_unique<BuyWaterControl>(&world.game(), [this] { ++changes; });
    panel->set_on_close([this] { ++closes; });
    return panel;
  }
  // Asks the game and not the panel, which keeps the stock checks independent of the panel's own
  // texts. The probe only tells which inventory and which kind of item to count.
  int held() {
    Water probe;
    return world.game().get_inventory_for(probe).count(probe);
  }
};

// A press and a release at the button's centre, as the pointer gives them.
void click(zorel::lumora::StringButton& button) {
  zorel::lumora::Input input;
  // The cursor is set in absolute coordinates, so this works for a button inside a placed pop-up
  // as well as for a loose one. The button needs a size first, which place gives it.
  const Point2I centre = button.absolute_position() + Point2I(button.dimensions().width() / 2,
                                                               button.dimensions().height() / 2);
  input.set_cursor_position(centre);
  zorel::lumora::PositionEvent move(input, Point2I(0, 0));
  button.process_event(move);
  zorel::lumora::SelectPressEvent press(input);
  button.process_event(press);
  // The release is the last thing that touches the button, because its action may take the whole
  // panel off the screen.
  zorel::lumora::SelectReleaseEvent release(input);
  button.process_event(release);
}

void place(zorel::lumora::Control& c, int x, int y) {
  c.set_position(Point2I(x, y));
  c.set_dimensions(Dimensions2I(80, 30));
}

// Both amounts exceed 999, so a thousands delimiter would show in either line if it were applied.
TEST(BuyWaterTexts, ShowThePriceWithoutDelimiterAndTheMoneyWithIt) {
  WaterWorld w("water_texts", 10, 4, 12345, 1234);
  auto panel = w.open();
  EXPECT_EQ(panel->title().text(), L"Buy water");
  EXPECT_EQ(panel->description().text(), L"Fresh water.");
  EXPECT_EQ(panel->price_line().text(), L"1234 per water");
  EXPECT_EQ(panel->water_line().text(), L"Barrels: 4 / 10");
  EXPECT_EQ(panel->money_line().text(), L"Gold: 12,345");
  EXPECT_TRUE(panel->buy_button().is_enabled());
  EXPECT_TRUE(panel->buy_all_button().is_enabled());
}

// The location's name alone selects the other title, description, water and money texts; the price
// line keeps the shared text.
TEST(BuyWaterTexts, TheSecondCurrencysLocationHasItsOwn) {
  WaterWorld w("location_5", 6, 1, 7);
  auto panel = w.open();
  EXPECT_EQ(panel->title().text(), L"Spring water");
  EXPECT_EQ(panel->description().text(), L"Crystal water.");
  EXPECT_EQ(panel->water_line().text(), L"Spring: 1 of 6");
  EXPECT_EQ(panel->money_line().text(), L"Crystals: 7");
  EXPECT_EQ(panel->price_line().text(), L"3 per water") << "one key everywhere";
  panel->buy_one();
  EXPECT_EQ(w.world.game().get_money(), 4) << "paid in the second currency";
  EXPECT_EQ(panel->money_line().text(), L"Crystals: 4");
}

// Both buttons share one condition: money for at least one unit at the price of 3, and room for at
// least one. Filling up does not require money for all the room.
TEST(BuyWaterButtons, FollowTheMoneyAndTheRoom) {
  struct Case {
    const char* what;
    int capacity, held, money;
    bool enabled;
  };
  const Case cases[] = {
      {"money exactly one unit, room", 10, 0, 3, true},
      {"money one short of a unit", 10, 0, 2, false},
      {"room for exactly one", 10, 9, 100, true},
      {"full", 10, 10, 100, false},
      {"no money at all", 10, 0, 0, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a location name of its own, so its storage level is not written over that of
    // another row.
    WaterWorld w("water_buttons_" + std::to_string(++n), c.capacity, c.held, c.money);
    auto panel = w.open();
    EXPECT_EQ(panel->buy_button().is_enabled(), c.enabled);
    EXPECT_EQ(panel->buy_all_button().is_enabled(), c.enabled);
    EXPECT_TRUE(panel->exit_button().is_enabled());
    EXPECT_EQ(w.closes, 0) << "no close action at construction";
  }
}

TEST(BuyWaterPurchase, FillingUpWithMoneyForExactlyOneUnit) {
  WaterWorld w("water_one_unit", 10, 0, 3);
  auto panel = w.open();
  // There is room for 10 but money for 3 / 3 = 1, so the money sets the amount. With 0 left, both
  // buttons go off although 9 places are still free.
  panel->buy_all();
  EXPECT_EQ(w.held(), 1);
  EXPECT_EQ(w.world.game().get_money(), 0);
  EXPECT_FALSE(panel->buy_button().is_enabled());
  EXPECT_FALSE(panel->buy_all_button().is_enabled());
  EXPECT_EQ(panel->money_line().text(), L"Gold: 0");
  EXPECT_EQ(panel->water_line().text(), L"Barrels: 1 / 10");
  EXPECT_EQ(w.changes, 1);
  EXPECT_EQ(w.closes, 0) << "room left: the panel stays";
}

TEST(BuyWaterPurchase, RoomForExactlyOneClosesThePanelAfterEitherButton) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "fill up" : "buy one");
    WaterWorld w(all ? "water_last_all" : "water_last_one", 5, 4, 50);
    auto panel = w.open();
    // The 50 gold would pay for 16 units, but only one fits, so filling up also costs 3 and leaves
    // 47.
    all ? panel->buy_all() : panel->buy_one();
    EXPECT_EQ(w.held(), 5);
    EXPECT_EQ(w.world.game().get_money(), 47);
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.changes, 1) << "the opener refills its barrels also when the panel closes";
    // The lines show the new amounts even though the panel is closing. They have to be refreshed
    // before the close action, since the panel may be gone once that has run.
    EXPECT_EQ(panel->water_line().text(), L"Barrels: 5 / 5");
    EXPECT_EQ(panel->money_line().text(), L"Gold: 47");
  }
}

TEST(BuyWaterPurchase, OneUnitOfThreeLeavesTheButtonsOn) {
  WaterWorld w("water_room_three", 3, 0, 100);
  auto panel = w.open();
  panel->buy_one();
  EXPECT_EQ(w.held(), 1);
  EXPECT_EQ(w.world.game().get_money(), 97);
  EXPECT_TRUE(panel->buy_button().is_enabled());
  EXPECT_EQ(w.closes, 0);
}

TEST(BuyWaterClosing, TheExitButtonRunsTheCloseActionWhenThereIsOne) {
  WaterWorld w("water_exit", 5, 0, 50);
  // No change action is given, which is allowed; this test buys nothing.
  auto panel = std::make_unique<BuyWaterControl>(&w.world.game(), nullptr);
  panel->on_exit();  // nothing installed: nothing happens
  panel->set_on_close([&w] { ++w.closes; });
  place(panel->exit_button(), 10, 10);
  click(panel->exit_button());
  EXPECT_EQ(w.closes, 1);
}

// The close action may destroy the panel at once: the purchase must not touch it afterwards.
TEST(BuyWaterClosing, AClosingPurchaseTouchesNothingOfThePanelAfterTheCloseAction) {
  for (bool all : {false, true}) {
    WaterWorld w(all ? "water_gone_all" : "water_gone_one", 2, 1, 50);
    auto owner = std::make_unique<BuyWaterControl>(&w.world.game(), [&w] { ++w.changes; });
    // Calls go through this plain pointer because owner is emptied during the call. It dangles
    // afterwards, so the checks below use only owner and the world.
    BuyWaterControl* panel = owner.get();
    panel->set_on_close([&owner, &w] {
      // Counted before the reset: destroying the panel may also destroy this action and its
      // captures, so nothing may follow the reset.
      ++w.closes;
      owner.reset();
    });
    all ? panel->buy_all() : panel->buy_one();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.changes, 1);
    EXPECT_EQ(w.held(), 2);
  }
}

// As the shop closes its pop-ups: taken off the screen inside the click, destroyed later.
TEST(BuyWaterClosing, ClosingInsideTheButtonsOwnClickThroughTheEvents) {
  WaterWorld w("water_click_close", 3, 1, 50);
  zorel::lumora::Control screen;
  screen.set_dimensions(Dimensions2I(800, 600));
  auto popup = std::make_unique<BuyWaterControl>(&w.world.game(), [&w] { ++w.changes; });
  std::unique_ptr<BuyWaterControl> closed;
  // The screen gets a bare pointer while popup keeps the ownership, so the panel must be detached
  // before it is destroyed.
  screen.add_child(popup.get());
  popup->set_on_close([&] {
    ++w.closes;
    // Detached first, then moved to closed instead of destroyed: the button's event handling is
    // still running inside this panel and returns into it after the action.
    popup->remove_from_parent();
    closed = std::move(popup);
  });
  popup->set_position(Point2I(0, 0));
  popup->set_dimensions(Dimensions2I(400, 300));
  place(popup->buy_all_button(), 20, 40);
  // The button's centre is (20 + 40, 40 + 15) = (60, 55), inside the pop-up. Afterwards popup is
  // empty and the panel is reachable only through closed.
  click(popup->buy_all_button());
  EXPECT_EQ(w.held(), 3);
  EXPECT_EQ(w.closes, 1);
  // The check must stop the test on failure, because the next line reads through the pointer.
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->parent(), nullptr);
  closed.reset();  // the next frame lets it go
  // Two units were bought in one purchase, so the change action ran once, and destroying the panel
  // adds no further call.
  EXPECT_EQ(w.changes, 1);
}

}  // namespace
