// The product crates in the shop: the next crate is offered only below the last level and with
// the quest mark, brightens and fills under the pointer on time, is bought only when the money
// covers it, and the sell button shows exactly while products are held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/ProductStorage.h"
#include "game/hud/ControlsHolder.h"
#include "game/items/InventoryManager.h"
#include "game/shop/ProductStorageShopItem.h"
#include "tests/game/shop/ShopPanelsKit.h"

using namespace zorel::green_vale;
using shoptest::PanelWorld;
using zorel::math::Point2I;

namespace {

// Three crates of 4 x 4 pictures at x 10, 20 and 30 (y 10), capacities 2 each, the second at
// 45 and the third at 60.
std::string crates() {
  std::string text = "<product_storage>";
  // The first price is 0 because the farm starts with that crate installed; 45 and 60 are the
  // prices the purchases below pay.
  const int prices[] = {0, 45, 60};
  for (int i = 0; i < 3; ++i)
    text += "<l object=\"product_storage_" + std::to_string(i + 1) + "\" position=\"" + std::to_string(10 + 10 * i) +
            "; 10\" progress_height=\"4\" capacity=\"2\" price=\"" + std::to_string(prices[i]) + "\" />";
  return text + "</product_storage>";
}

// A farm with the three crates and the shop entry that sells them. The world is declared before
// the entry because the entry is given a pointer to the world's game; members are destroyed in
// reverse order, so the entry goes first.
struct CrateWorld {
  PanelWorld world;
  std::unique_ptr<ProductStorageShopItem> item;
  explicit CrateWorld(const std::string& location, bool mark = true)
      : world(location, crates(), "<products><p_c price=\"4\" /></products>") {
    // The mark has to be set before the refresh below, which decides whether a next crate is on
    // offer.
    if (mark) world.game().set_mark("shop_box");
    item = std::make_unique<ProductStorageShopItem>(&world.game());
    item->refresh();
  }
  ProductStorage& storage() { return world.farm().product_storage(); }
};

// Walks the money over both prices: 44 is refused, 105 - 45 leaves 60, and 60 - 60 leaves 0, so
// equality with the price is enough to buy.
TEST(ProductStorageShopItemBuying, TheNextCrateUntilTheLast) {
  CrateWorld w("crate_buy");
  ASSERT_NE(w.item->pictures().offer(), nullptr);
  EXPECT_EQ(w.item->price(), 45);
  w.world.game().set_money(44);
  w.item->buy();
  EXPECT_EQ(w.world.game().get_money(), 44) << "one short of the price";
  EXPECT_EQ(w.storage().installed_count(), 1);
  w.world.game().set_money(105);
  w.item->buy();
  EXPECT_EQ(w.world.game().get_money(), 60);
  // Zero seconds bring the pictures and the price up to date after the purchase without moving the
  // fade.
  w.item->update(0.0f);
  EXPECT_EQ(w.item->pictures().levels().size(), 2u);
  EXPECT_EQ(w.item->price(), 60);
  w.item->buy();
  EXPECT_EQ(w.world.game().get_money(), 0) << "the last crate at exactly its price";
  w.item->update(0.0f);
  EXPECT_EQ(w.item->pictures().offer(), nullptr);
  EXPECT_EQ(w.item->price(), 0);
  w.world.game().set_money(100);
  // With the price at 0 a comparison of money and price would let this through, so it is the
  // missing offer that has to stop the purchase.
  w.item->buy();
  EXPECT_EQ(w.world.game().get_money(), 100) << "past the last crate";
  EXPECT_EQ(w.storage().installed_count(), 3);
}

TEST(ProductStorageShopItemOffer, NoneWithoutTheMarkOrUnderTheQuestLimit) {
  {
    CrateWorld w("crate_no_mark", false);
    EXPECT_EQ(w.item->pictures().offer(), nullptr);
  }
  {
    CrateWorld w("crate_limit");
    w.storage().add_level();
    w.storage().set_max_level(1);
    // The entry was last refreshed before the level and the limit changed, so it must be refreshed
    // again to see them.
    w.item->refresh();
    EXPECT_EQ(w.item->pictures().levels().size(), 1u) << "only as many crates as the limit";
    EXPECT_EQ(w.item->pictures().offer(), nullptr);
  }
}

// The fade runs between 0.75 and 1. Rising takes 0.1 s, so 0.05 s gives 0.75 + 0.125 = 0.875;
// falling takes 0.5 s, so 0.25 s gives 1 - 0.125 = 0.875. The fill follows the same rise and
// stands at half when the fade is halfway.
TEST(ProductStorageShopItemHover, TheNextCrateFadesInAndOutOnTime) {
  CrateWorld w("crate_hover");
  EXPECT_FLOAT_EQ(w.item->fade(), 0.75f);
  // The top left pixel of the offered crate counts as inside; its 4 pixels cover x 20 to 23.
  w.item->on_hover(Point2I(20, 10));
  EXPECT_EQ(w.item->cursor_mode(), 7);
  w.item->update(0.05f);
  EXPECT_NEAR(w.item->fade(), 0.875f, 1e-5);
  EXPECT_NEAR(w.item->pictures().offer()->get_progress(), 0.5f, 1e-5);
  w.item->update(0.05f);
  EXPECT_FLOAT_EQ(w.item->fade(), 1.0f);
  w.item->on_hover(Point2I(24, 10));  // one past the right edge
  EXPECT_EQ(w.item->cursor_mode(), 1);
  w.item->update(0.25f);
  EXPECT_NEAR(w.item->fade(), 0.875f, 1e-5);
  w.item->update(0.25f);
  EXPECT_FLOAT_EQ(w.item->fade(), 0.75f);
}

TEST(ProductStorageShopItemHover, BoughtCratesAnswerFromTheFirstDayOn) {
  CrateWorld w("crate_day");
  // The last pixel of the first crate, which covers 10 to 13 both ways.
  w.item->on_hover(Point2I(13, 13));
  EXPECT_EQ(w.item->hovered_level(), nullptr) << "day 0";
  EXPECT_FALSE(w.item->hit_test(Point2I(13, 13)));
  w.world.game().next_day();
  // The pointer has not moved, but the hovered crate is chosen in on_hover, so the call is
  // repeated once the day has changed.
  w.item->on_hover(Point2I(13, 13));
  EXPECT_NE(w.item->hovered_level(), nullptr);
  EXPECT_EQ(w.item->cursor_mode(), 7);
}

TEST(ProductStorageShopItemSelling, TheSellButtonShowsWhileProductsAreHeld) {
  CrateWorld w("crate_sell");
  zorel::lumora::Control shop;
  w.item->create_controls(shop);
  ASSERT_NE(w.item->sell_panel(), nullptr);
  EXPECT_FALSE(w.item->sell_panel()->is_visible());
  auto p = w.world.add_product("p_c");
  w.item->update(0.0f);
  EXPECT_TRUE(w.item->sell_panel()->is_visible());
  p->mark_removed();
  // Marking the product flags it; the purge then takes it out of the inventory, and the next
  // update hides the button.
  w.world.game().purge_inventories();
  w.item->update(0.0f);
  EXPECT_FALSE(w.item->sell_panel()->is_visible());
  // A list left empty in the group is no product to sell.
  Product missing;
  missing.set_name("p_c");
  // Removing a name that is not held leaves an empty list under it, so the button must look for
  // products and not for lists.
  w.world.game().get_inventory_for(missing).remove(&missing, 1);
  // Proves the empty list is really there; without it the last check would pass for the wrong
  // reason.
  ASSERT_FALSE(w.world.game().get_inventory_for(missing).find_group("product")->items().empty());
  w.item->update(0.0f);
  EXPECT_FALSE(w.item->sell_panel()->is_visible());
}

}  // namespace
