// The product selling panel: kinds in pages of nine ordered by their sort index, the page
// flags at and around the page edges, lists left empty in the inventory, and the money, events
// and removals of selling one unit or all of a kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "game/items/InventoryManager.h"
#include "game/shop/SellProductsControl.h"
#include "tests/game/shop/ShopPanelsKit.h"

using namespace zorel::green_vale;
using shoptest::PanelWorld;

namespace {

std::string kind_name(int i) { return "k" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// Product kinds k01..kn with the given prices and sort indexes (by default price 10 and the
// sort index n + 1 - i, so that the sort order is the reverse of the name order).
std::string product_config(int n, int price = 10) {
  std::string text = "<products>";
  for (int i = 1; i <= n; ++i)
    text += "<" + kind_name(i) + " price=\"" + std::to_string(price) + "\" sort_index=\"" + std::to_string(n + 1 - i) +
            "\" />";
  return text + "</products>";
}

struct SellWorld {
  PanelWorld world;
  std::vector<std::shared_ptr<Product>> sold;
  std::unique_ptr<SellProductsControl> panel;
  int listener = -1;

  SellWorld(const std::string& location, const std::string& products)
      : world(location, itemfarm::levels("product_storage", {{500, 0}}), products) {}
  ~SellWorld() {
    if (listener >= 0) inventory().remove_listener(listener);
  }
  InventoryManager& inventory() { return world.game().get_inventory_for(Product()); }
  // The panel and, as its host screen does, a listener that refreshes it on every change.
  SellProductsControl& open() {
    panel = std::make_unique<SellProductsControl>(&world.game(),
                                                  [this](std::shared_ptr<Product> p) { sold.push_back(p); });
    listener = inventory().add_listener([this](InventoryManager&) { panel->refresh_slots(); });
    return *panel;
  }
  // The product names the slots show, "-" for an empty slot.
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (const auto& slot : panel->slots())
      names.push_back(slot->items().empty() ? "-" : slot->items().front()->name());
    return names;
  }
};

TEST(SellProductsPaging, TheFlagsAtAndAroundThePageEdges) {
  struct Case {
    int kinds;
    bool next_on_first;
    bool moves;  // next_page moves to the second page
    bool next_on_second;
  };
  const Case cases[] = {
      {1, false, false, false}, {8, false, false, false}, {9, false, false, false},  {10, true, true, false},
      {17, true, true, false},  {18, true, true, false},  {19, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    SellWorld w("sell_edges_" + std::to_string(c.kinds), product_config(c.kinds));
    for (int i = 1; i <= c.kinds; ++i) w.world.add_product(kind_name(i));
    SellProductsControl& panel = w.open();
    ASSERT_EQ(panel.slots().size(), 9u);
    EXPECT_EQ(panel.first(), 0);
    EXPECT_FALSE(panel.has_prev_page());
    EXPECT_EQ(panel.has_next_page(), c.next_on_first);
    panel.next_page();
    panel.refresh_slots();
    EXPECT_EQ(panel.first(), c.moves ? 9 : 0);
    EXPECT_EQ(panel.has_prev_page(), c.moves);
    EXPECT_EQ(panel.has_next_page(), c.moves ? c.next_on_second : c.next_on_first);
    panel.prev_page();
    panel.refresh_slots();
    EXPECT_EQ(panel.first(), 0);
    EXPECT_FALSE(panel.has_prev_page());
  }
}

TEST(SellProductsPaging, TenKindsShowNineThenTheTenthByAscendingSortIndex) {
  SellWorld w("sell_ten", product_config(10));
  for (int i = 1; i <= 10; ++i) w.world.add_product(kind_name(i));
  SellProductsControl& panel = w.open();
  // Sort index 11 - i: k10 has 1 and comes first, k01 has 10 and comes last.
  EXPECT_EQ(w.shown(), (std::vector<std::string>{"k10", "k09", "k08", "k07", "k06", "k05", "k04", "k03", "k02"}));
  panel.next_page();
  panel.refresh_slots();
  EXPECT_EQ(w.shown(), (std::vector<std::string>{"k01", "-", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_TRUE(panel.has_prev_page());
  EXPECT_FALSE(panel.has_next_page());
  // An empty slot offers no buttons; a filled one both.
  EXPECT_TRUE(panel.slots()[0]->sell_button().is_visible());
  EXPECT_TRUE(panel.slots()[0]->sell_all_button().is_visible());
  EXPECT_FALSE(panel.slots()[1]->sell_button().is_visible());
  EXPECT_FALSE(panel.slots()[1]->sell_all_button().is_visible());
}

TEST(SellProductsPaging, EqualSortIndexesKeepTheNameOrder) {
  SellWorld w("sell_equal",
              "<products><b_x sort_index=\"2\" /><a_x sort_index=\"2\" /><c_x sort_index=\"1\" />"
              "<d_x sort_index=\"2\" /></products>");
  for (const char* name : {"d_x", "b_x", "c_x", "a_x"}) w.world.add_product(name);
  w.open();
  EXPECT_EQ(w.shown(), (std::vector<std::string>{"c_x", "a_x", "b_x", "d_x", "-", "-", "-", "-", "-"}));
}

TEST(SellProductsPaging, SellingTheLastUnitOnTheSecondPageGoesBackToTheFirst) {
  SellWorld w("sell_back", product_config(10));
  for (int i = 1; i <= 10; ++i) w.world.add_product(kind_name(i));
  SellProductsControl& panel = w.open();
  panel.next_page();
  panel.refresh_slots();
  ASSERT_EQ(w.shown()[0], "k01");
  panel.slots()[0]->sell_one();
  EXPECT_EQ(panel.first(), 0);
  EXPECT_FALSE(panel.has_prev_page());
  EXPECT_FALSE(panel.has_next_page());
  EXPECT_EQ(w.shown(), (std::vector<std::string>{"k10", "k09", "k08", "k07", "k06", "k05", "k04", "k03", "k02"}));
}

TEST(SellProductsPaging, AnEmptyStockStaysOnTheFirstPage) {
  {
    SellWorld w("sell_empty", product_config(1));
    w.world.add_product("k01");
    SellProductsControl& panel = w.open();
    panel.slots()[0]->sell_one();
    EXPECT_EQ(panel.first(), 0);
    EXPECT_FALSE(panel.has_prev_page());
    EXPECT_FALSE(panel.has_next_page());
    EXPECT_EQ(w.shown()[0], "-");
  }
}

// An inventory may hold lists without products: removing a name it does not hold makes one.
TEST(SellProductsEmptyLists, AreNoKindAndCountForNoPage) {
  SellWorld w("sell_empty_lists", product_config(10));
  for (int i = 2; i <= 10; ++i) w.world.add_product(kind_name(i));  // nine kinds held
  Product missing;
  missing.set_name(kind_name(1));
  w.inventory().remove(&missing, 1);
  InventoryGroup* group = w.inventory().find_group("product");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->items().size(), 10u);
  ASSERT_TRUE(group->items().at(kind_name(1)).empty()) << "the empty list is there";

  SellProductsControl& panel = w.open();
  EXPECT_FALSE(panel.has_next_page()) << "nine kinds held: one page";
  panel.next_page();
  EXPECT_EQ(panel.first(), 0);
  EXPECT_EQ(w.shown(), (std::vector<std::string>{"k10", "k09", "k08", "k07", "k06", "k05", "k04", "k03", "k02"}));
  for (const auto& slot : panel.slots()) EXPECT_FALSE(slot->items().empty());
}

TEST(SellProductsSelling, OneUnitPaysItsPriceOnceAndLeavesTheRest) {
  SellWorld w("sell_one", "<products><k01 price=\"1234\" /></products>");
  for (int i = 0; i < 3; ++i) w.world.add_product("k01");
  shoptest::MoneyEvents events;
  w.world.game().get_event_listeners().add_listener(&events);
  w.world.game().set_money(5);
  SellProductsControl& panel = w.open();
  auto& slot = *panel.slots()[0];
  EXPECT_EQ(slot.price_line().text(), L"1,234 each");
  EXPECT_EQ(slot.count_line().text(), L"3");
  auto front = slot.items().front();

  slot.sell_one();
  EXPECT_EQ(w.world.game().get_money(), 5 + 1234);
  EXPECT_EQ(events.count, 1);
  EXPECT_EQ(events.sum, 1234);
  ASSERT_EQ(w.sold.size(), 1u);
  EXPECT_EQ(w.sold[0], front);
  EXPECT_EQ(w.inventory().count(*front), 2);
  EXPECT_EQ(panel.slots()[0]->count_line().text(), L"2");
  w.world.game().get_event_listeners().remove_listener(&events);
}

// While the list takes no clicks (the first-bouquet tutorial) its Sell and All buttons look
// disabled, so the player sees why they do nothing; enabled again, they look as before.
TEST(SellProductsSelling, ADisabledListShowsItsButtonsDisabled) {
  SellWorld w("sell_disabled", "<products><k01 price=\"3\" /></products>");
  w.world.add_product("k01");
  SellProductsControl& panel = w.open();
  ASSERT_FALSE(panel.slots().empty());
  auto& slot = *panel.slots()[0];
  EXPECT_NE(slot.sell_button().visual_state(), 3);
  panel.set_enabled(false);
  EXPECT_EQ(slot.sell_button().visual_state(), 3);
  EXPECT_EQ(slot.sell_all_button().visual_state(), 3);
  panel.set_enabled(true);
  EXPECT_NE(slot.sell_button().visual_state(), 3);
  EXPECT_NE(slot.sell_all_button().visual_state(), 3);
}

TEST(SellProductsSelling, AllUnitsPayEachSeparatelyWithOneEventPerUnit) {
  SellWorld w("sell_all", "<products><k01 price=\"7\" sort_index=\"1\" /><k02 price=\"3\" sort_index=\"2\" /></products>");
  for (int i = 0; i < 3; ++i) w.world.add_product("k01");
  w.world.add_product("k02");
  shoptest::MoneyEvents events;
  w.world.game().get_event_listeners().add_listener(&events);
  w.world.game().set_money(0);
  SellProductsControl& panel = w.open();
  std::vector<std::shared_ptr<Product>> held(panel.slots()[0]->items().begin(), panel.slots()[0]->items().end());

  panel.slots()[0]->sell_all();
  EXPECT_EQ(w.world.game().get_money(), 21);
  EXPECT_EQ(events.count, 3);
  EXPECT_EQ(events.sum, 21);
  EXPECT_EQ(w.sold, held) << "told of every unit, front to back";
  EXPECT_EQ(w.shown(), (std::vector<std::string>{"k02", "-", "-", "-", "-", "-", "-", "-", "-"}));
  // An emptied slot's actions do nothing.
  panel.slots()[1]->sell_one();
  panel.slots()[1]->sell_all();
  EXPECT_EQ(w.world.game().get_money(), 21);
  EXPECT_EQ(events.count, 3);
  w.world.game().get_event_listeners().remove_listener(&events);
}

TEST(SellProductsPicture, FitsIntoTheBoxKeepingItsProportions) {
  struct Case {
    int w, h, bw, bh;
    FittedRect want;
  };
  const Case cases[] = {
      {50, 50, 50, 50, {0, 0, 50, 50}},     // exactly the box
      {49, 49, 50, 50, {0, 0, 49, 49}},     // one short: never enlarged, centred by halves that truncate
      {51, 50, 50, 50, {0, 0, 50, 49}},     // one past in width: 50 * 50 / 51 = 49.02
      {100, 50, 50, 50, {0, 12, 50, 25}},   // wide
      {30, 80, 50, 50, {15, 0, 19, 50}},    // tall: 30 * 50 / 80 = 18.75
      {200, 100, 50, 20, {5, 0, 40, 20}},   // both shrinks: 50 x 25, then 40 x 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const FittedRect r = fit_picture(c.w, c.h, c.bw, c.bh);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
}

}  // namespace

// A kind's description tag stands above its picture (the screen system centres an anchored
// tag above its control), so the tag never hides the product it names; an empty slot has none.
TEST(SellProductsTag, TheDescriptionStandsAboveTheProductsPicture) {
  SellWorld w("sell_tag", product_config(2));
  w.world.add_product("k01");
  SellProductsControl& panel = w.open();
  const auto& slot = *panel.slots()[0];
  std::shared_ptr<zorel::lumora::Tooltip> tag = slot.tooltip_area().tooltip();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->anchor(), &slot.tooltip_area());
  EXPECT_EQ(slot.tooltip_area().position(), slot.image_position());
  EXPECT_EQ(panel.slots()[1]->tooltip_area().tooltip(), nullptr);
}
