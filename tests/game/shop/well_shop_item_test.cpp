// The farm shop's well entry on the game's own data: Amberhill ("location_3") names a wooden
// well and pail and a stone well with a copper pail; Willowford ("location_2") only the first.
// Which well is offered by level and mark, the half-transparent preview brightening under the
// pointer, the opaque-pixel hit test, the price edge, the purchase that installs the well and
// offers the next, and the entry in the shop with its price panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/gui_test_util.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "engine/res/ImageLib.h"
#include "game/hud/ControlsHolder.h"
#include "game/farm/WellItem.h"
#include "tests/game/items/ItemDataKit.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopItemRegistry.h"
#include "game/shop/WellShopItem.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/shop/ShopTestKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

struct WellShop : ::testing::Test {
  // The game's items file, this test's own (another test of the process may have read another).
  itemdata::ItemsDocument items{itemdata::ItemsDocument::Bundled{}};
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  hudfarm::FarmDay day;
  shoptest::RecordingHost host{system};
  std::shared_ptr<gv::Farm> farm;

  void go_to(const std::string& location) {
    day.game->set_location(location);
    farm = day.game->get_current_farm();
  }
  std::shared_ptr<gv::WellShopItem> entry() {
    auto item = std::dynamic_pointer_cast<gv::WellShopItem>(day.game->get_shop_items().create("well"));
    EXPECT_TRUE(item);
    return item;
  }
  int wells_held(const std::string& name) {
    gv::WellItem well;
    well.load(name);
    return day.game->get_inventory_for(well).count(well);
  }
};

// A point inside the wooden well's picture that is fully opaque and one that is clear, read
// from the picture file itself, as offsets into the picture.
struct Pixels {
  Point2I opaque{-1, -1}, clear{-1, -1};
};

Pixels well_wood_pixels() {
  std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage("data/skin/obstacles/well_wood", true));
  Pixels found;
  if (!picture) return found;
  const int w = picture->GetWidth();
  const uint32_t* bits = picture->GetBits();
  const int row = picture->GetHeight() / 2;
  for (int x = 0; x < w && found.opaque.x() < 0; ++x)
    if ((bits[row * w + x] >> 24) == 255) found.opaque = Point2I(x, row);
  if ((bits[0] >> 24) == 0) found.clear = Point2I(0, 0);
  return found;
}

}  // namespace

// No well yet: "shop_well" opens the wooden well at 150, drawn where the farm stands it
// ((20, 80) with its picture 40 px higher), its pail where the well control puts it.
TEST_F(WellShop, TheFirstWellIsOfferedByItsMark) {
  go_to("location_3");
  auto closed = entry();
  EXPECT_FALSE(closed->is_visible(*day.game));

  day.game->set_mark("shop_well");
  auto well = entry();
  EXPECT_TRUE(well->is_visible(*day.game));
  EXPECT_EQ(well->well_name(), "well_wood");
  EXPECT_EQ(well->pail_name(), "pail_wood");
  EXPECT_FALSE(well->fell_back());
  EXPECT_EQ(well->price(), 150);
  EXPECT_EQ(well->name(), L"Wooden well");
  EXPECT_EQ(well->well_position(), Point2I(20, 40));
  EXPECT_EQ(well->pail_position(), Point2I(115, 120));
  EXPECT_FLOAT_EQ(well->fade(), 0.5f);
  EXPECT_FALSE(well->is_unavailable());
  EXPECT_EQ(well->cursor_mode(), 7);
  ASSERT_NE(well->image(), nullptr);  // the well and its full pail, for the pop-up
  EXPECT_GE(well->image()->GetWidth(), 115 + 50 - 20);

  // A farm that takes no wells offers none.
  farm->set_can_buy_well(false);
  EXPECT_FALSE(entry()->is_visible(*day.game));
}

// Opaque pixels of the well picture hit, clear ones inside its rectangle do not.
TEST_F(WellShop, OnlyOpaquePixelsHit) {
  go_to("location_3");
  day.game->set_mark("shop_well");
  auto well = entry();
  const Pixels pixels = well_wood_pixels();
  ASSERT_GE(pixels.opaque.x(), 0);
  ASSERT_GE(pixels.clear.x(), 0);
  EXPECT_TRUE(well->hit_test(Point2I(20 + pixels.opaque.x(), 40 + pixels.opaque.y())));
  EXPECT_FALSE(well->hit_test(Point2I(20 + pixels.clear.x(), 40 + pixels.clear.y())));
  EXPECT_FALSE(well->hit_test(Point2I(19, 40 + pixels.opaque.y())));  // left of the picture
}

// Under the pointer the well brightens from 0.5 to 1 in 0.1 s and the pail fills in 0.1 s;
// leaving, they go back in 0.5 s, each from where it stands.
TEST_F(WellShop, HoveringBrightensAndFills) {
  go_to("location_3");
  day.game->set_mark("shop_well");
  auto well = entry();
  well->activate();
  well->update(0.05f);
  EXPECT_NEAR(well->fade(), 0.75f, 1e-5f);
  EXPECT_NEAR(well->pail_fill(), 0.5f, 1e-5f);
  well->deactivate();  // back from 0.75 over 0.25 s, the pail from 0.5 over 0.25 s
  well->update(0.125f);
  EXPECT_NEAR(well->fade(), 0.625f, 1e-5f);
  EXPECT_NEAR(well->pail_fill(), 0.25f, 1e-5f);
  well->activate();
  well->update(0.5f);
  EXPECT_FLOAT_EQ(well->fade(), 1.0f);
  EXPECT_FLOAT_EQ(well->pail_fill(), 1.0f);
  well->deactivate();
  well->update(0.25f);
  EXPECT_NEAR(well->fade(), 0.75f, 1e-5f);
  EXPECT_NEAR(well->pail_fill(), 0.5f, 1e-5f);
}

// One coin short buys nothing; the price buys the wooden well, which installs itself, and the
// entry then offers the stone well of "shop_well_2" at 350.
TEST_F(WellShop, BuyingAtThePriceInstallsTheWellAndOffersTheNext) {
  go_to("location_3");
  day.game->set_mark("shop_well");
  day.game->set_mark("shop_well_2");
  auto well = entry();
  day.game->set_money(149);
  well->buy();
  EXPECT_EQ(day.game->get_money(), 149);
  EXPECT_EQ(farm->well_level(), 0);
  EXPECT_EQ(wells_held("well_wood"), 0);

  day.game->set_money(150);
  well->buy();
  EXPECT_EQ(day.game->get_money(), 0);
  EXPECT_EQ(wells_held("well_wood"), 1);
  EXPECT_EQ(farm->well_level(), 1);
  EXPECT_FALSE(well->is_owned());
  EXPECT_FLOAT_EQ(well->fade(), 1.0f);
  well->update(0.0f);  // the entry rebuilds for the next well
  EXPECT_EQ(well->well_name(), "well_stone");
  EXPECT_EQ(well->pail_name(), "pail_copper");
  EXPECT_EQ(well->price(), 350);
  EXPECT_FLOAT_EQ(well->fade(), 0.5f);
  well->buy();  // no money left
  EXPECT_EQ(wells_held("well_stone"), 0);
}

// With one well installed and no mark for the second, the entry shows the well held, opaque,
// with the normal cursor and nothing to buy.
TEST_F(WellShop, AHeldWellIsShownButNotSold) {
  go_to("location_3");
  day.game->set_mark("shop_well");
  auto first = entry();
  day.game->set_money(500);
  first->buy();
  ASSERT_EQ(farm->well_level(), 1);
  auto well = entry();
  EXPECT_EQ(well->well_name(), "well_wood");
  EXPECT_TRUE(well->fell_back());
  EXPECT_TRUE(well->is_owned());
  EXPECT_TRUE(well->is_unavailable());
  EXPECT_EQ(well->cursor_mode(), 1);
  EXPECT_TRUE(well->is_visible(*day.game));
  well->buy();
  EXPECT_EQ(day.game->get_money(), 350);
  well->activate();
  well->update(0.1f);
  EXPECT_FLOAT_EQ(well->pail_fill(), 1.0f);  // hovering still fills the pail
}

// Willowford names one well only: with "shop_well_2" held after the first, the second level's
// names are missing, so the first's stand in and the panel is hidden.
TEST_F(WellShop, AMissingLevelFallsBackAndSellsNothing) {
  go_to("location_2");
  day.game->set_mark("shop_well");
  day.game->set_mark("shop_well_2");
  farm->set_well_level(1);
  auto well = entry();
  EXPECT_EQ(well->well_name(), "well_wood");
  EXPECT_EQ(well->pail_name(), "pail_wood");
  EXPECT_TRUE(well->fell_back());
  EXPECT_FALSE(well->is_owned());
  well->create_controls(day.root);
  ASSERT_NE(well->button_panel(), nullptr);
  EXPECT_FALSE(well->button_panel()->is_visible());
}

// In Amberhill's shop the well has its price panel, centred under the well (20..110) on its
// 116-pixel tag: the buy picture while the money reaches the price, the other picture one coin
// short, the first well's label and the price.
TEST_F(WellShop, TheShopShowsTheWellWithItsPricePanel) {
  go_to("location_3");
  day.game->set_mark("shop_well");
  day.game->set_money(150);
  auto shop = std::make_unique<gv::ShopControl>(day.root, *farm);
  std::shared_ptr<gv::WellShopItem> well;
  for (const auto& item : shop->items())
    if (auto found = std::dynamic_pointer_cast<gv::WellShopItem>(item)) well = found;
  ASSERT_TRUE(well);
  gv::ControlsHolder* panel = well->button_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->is_visible());
  EXPECT_EQ(panel->position(), Point2I(7, 152));
  ASSERT_NE(panel->background(), nullptr);
  EXPECT_EQ(panel->dimensions(), zorel::math::Dimensions2I(panel->background()->GetWidth(), panel->background()->GetHeight()));
  Nimb::Image* can_buy = panel->background();
  EXPECT_EQ(well->buy_button()->label_text(), L"Dig a well");
  EXPECT_EQ(well->price_text()->spot()->text(), L"150");
  day.game->set_money(149);
  shop->update(0.0f);
  EXPECT_NE(panel->background(), can_buy);
  EXPECT_NE(panel->background(), nullptr);
}
