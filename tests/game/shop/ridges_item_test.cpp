// The ridges entry: its price, its nodes with and without the ridge mark, the hit radius,
// the cursor over each kind of ridge, and the registry that makes it.
#include <gtest/gtest.h>

#include <memory>

#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopItemRegistry.h"
#include "tests/game/shop/ShopTestKit.h"

namespace {

using namespace shoptest;

// Makes a new entry on each call, so it reflects the marks, ridges and prices present at that
// moment. The result is null when the registry gives nothing or an entry of another type.
std::shared_ptr<gv::RidgesShopItem> ridges_of(gv::Game& game) {
  return std::dynamic_pointer_cast<gv::RidgesShopItem>(game.get_shop_items().create("ridges"));
}

TEST(ShopRegistry, EachCreateGivesANewRefreshedEntryAndAnUnknownKindNone) {
  ShopWorld w("loc_registry", "", 100);
  auto a = ridges_of(*w.game);
  auto b = ridges_of(*w.game);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->price(), 100);  // refreshed: the price is read
  // Activating one entry must leave the other alone: entries of the same kind share no active
  // state.
  a->activate();
  EXPECT_TRUE(a->is_active());
  EXPECT_FALSE(b->is_active());
  EXPECT_EQ(w.game->get_shop_items().create("Ridges"), nullptr);  // exact case
  EXPECT_EQ(w.game->get_shop_items().create(""), nullptr);
}

TEST(ShopItemBase, ActivateThenDeactivateRunsEachHookOnceInOrder) {
  // The smallest concrete entry. Its hooks record whether the entry counts as active at the time
  // they run, which makes the order of flag and hook visible.
  struct Hooks : gv::ShopItem {
    std::vector<std::string> calls;
    std::wstring text;
    const std::wstring& name() const override { return text; }
    int price() const override { return 0; }
    Nimb::Image* image() const override { return nullptr; }
    const std::wstring& description() const override { return text; }
    bool is_unavailable() const override { return false; }
    std::shared_ptr<gv::ShopItem> clone() const override { return std::make_shared<Hooks>(); }
    int cursor_mode() const override { return 1; }
    void on_activate() override { calls.push_back(is_active() ? "on+" : "on-"); }
    void on_deactivate() override { calls.push_back(is_active() ? "off+" : "off-"); }
  } item;
  item.activate();
  item.deactivate();
  // "on+" means the flag is already set when on_activate runs, "off-" that it is already cleared
  // when on_deactivate runs. An entry that reads is_active in its hooks depends on this order.
  EXPECT_EQ(item.calls, (std::vector<std::string>{"on+", "off-"}));
  EXPECT_FALSE(item.is_active());
  // The defaults: no repaint, no hit, visible.
  EXPECT_FALSE(item.update(1.0f));
  EXPECT_FALSE(item.hit_test(math::Point2I(0, 0)));
}

// At neutral skills the base price comes through unchanged, down to the smallest price of 1, which
// must not be rounded away to 0.
TEST(RidgesItem, ThePriceIsTheLocationsBasePriceAtNeutralSkillsAndZeroWithoutOne) {
  struct Case {
    int base;
    int want;
  } cases[] = {{100, 100}, {1, 1}, {0, 0}};
  int n = 0;
  for (const Case& c : cases) {
    ShopWorld w("loc_price_" + std::to_string(n++), "", c.base);
    EXPECT_EQ(ridges_of(*w.game)->price(), c.want) << c.base;
  }
  // A location the price list does not name: a free ridge.
  ShopWorld w("loc_price_none", "", 100);
  // Loaded after the world has set its own price of 100 and before the entry is made, so the
  // entry's refresh finds a list without this location.
  load_ridge_prices("elsewhere", 50);
  EXPECT_EQ(ridges_of(*w.game)->price(), 0);
}

TEST(RidgesItem, RidgesForSaleAppearOnlyWithTheRidgeMarkWhichQueuesItsTutorial) {
  ShopWorld w("loc_nodes", "");
  w.ridge(100, 100, true);
  w.ridge(300, 100, false);
  auto item = ridges_of(*w.game);
  // The uninstalled ridge is left out altogether, not listed as unavailable.
  EXPECT_EQ(item->nodes().size(), 1u);
  EXPECT_EQ(item->first_offered_node(), nullptr);
  EXPECT_EQ(w.game->get_tutorial_manager().queues().count("shop_loc_nodes"), 0u);

  w.game->set_mark("shop_ridges");
  // The nodes are built by refresh, so a mark set afterwards adds the ridge for sale at the next
  // one.
  item->refresh();
  ASSERT_EQ(item->nodes().size(), 2u);
  ASSERT_NE(item->first_offered_node(), nullptr);
  // A node's centre lies 50 right of and 20 below the ridge's position: (300, 100) gives (350,
  // 120).
  EXPECT_EQ(item->first_offered_node()->center, math::Point2I(350, 120));
  EXPECT_EQ(item->first_offered_node()->price, 100);
  EXPECT_EQ(w.game->get_tutorial_manager().queues().at("shop_loc_nodes").front(), "new_ridge");
}

// The distance is strict and round, not a box: 10, 11 gives 100 + 121 = 221, below 15 * 15 = 225,
// while 9, 12 gives exactly 225 and misses.
TEST(RidgesItem, ANodeIsHitCloserThanFifteenPixelsFromItsCentre) {
  ShopWorld w("loc_hit", "");
  w.ridge(100, 100, true);  // centre (150, 120)
  auto item = ridges_of(*w.game);
  struct Case {
    int dx, dy;
    bool hit;
  } cases[] = {{10, 11, true},  {9, 12, false},  // 14.87 and exactly 15
               {14, 0, true},   {15, 0, false},  {0, -14, true}, {0, -15, false}, {0, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(item->hit_test(math::Point2I(150 + c.dx, 120 + c.dy)), c.hit) << c.dx << "," << c.dy;
  }
}

TEST(RidgesItem, OverlappingNodesGoToTheEarlierInstalledRidge) {
  ShopWorld w("loc_overlap", "");
  w.game->set_mark("shop_ridges");
  auto offered = w.ridge(105, 100, false);  // not installed: listed after the installed ones
  auto first = w.ridge(100, 100, true);
  auto item = ridges_of(*w.game);
  // The pointer is 3 pixels from the installed ridge's centre (150, 120) and 2 from the offered
  // one's (155, 120). Both are in reach and the nearer one loses, so list order decides, not
  // distance.
  ASSERT_TRUE(item->hit_test(math::Point2I(153, 120)));
  EXPECT_EQ(item->selected_node()->ridge, first);
}

TEST(RidgesItem, TheCursorTellsBuyOrSellByTheRidgeUnderThePointer) {
  ShopWorld w("loc_cursor", "");
  w.game->set_mark("shop_ridges");
  auto empty = w.ridge(100, 100, true);
  auto planted = w.ridge(300, 100, true);
  w.plant("tk", *planted);
  w.ridge(500, 100, false);
  auto item = ridges_of(*w.game);
  // Clears the selection first, so that a miss reads as nothing selected rather than as the ridge
  // of the call before. The hit test is called for its side effect of selecting the node under the
  // point.
  auto mode_at = [&](int x, int y) {
    item->on_deactivate();
    item->hit_test(math::Point2I(x, y));
    return item->cursor_mode();
  };
  EXPECT_EQ(mode_at(0, 0), 1);      // nothing selected
  EXPECT_EQ(mode_at(550, 120), 7);  // a ridge for sale
  EXPECT_EQ(mode_at(150, 120), 1);  // empty, but no plant on offer
  EXPECT_EQ(mode_at(350, 120), 1);  // planted, without the selling mark
  // From here on the mark and the plant offer change without a refresh: the cursor is worked out
  // from the game's current state when asked.
  w.game->set_mark("shop_vegetation");
  EXPECT_EQ(mode_at(350, 120), 8);
  w.farm->enable_buy_vegetation("tk");
  EXPECT_EQ(mode_at(150, 120), 7);
  EXPECT_EQ(mode_at(350, 120), 7);  // a plant on offer wins over selling
}

}  // namespace
