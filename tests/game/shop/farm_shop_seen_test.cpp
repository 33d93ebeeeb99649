// The farm shop screen as a player sees it, drawn in software with the game's own data at the
// first farm: the storages' two buttons ("Buy water" under the barrels, "Sell products" under
// the crates) each on its own wide back, clear of each other and of the storages, the two
// storages' tips over them, and the small weather dial's face with the day's hour marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "game/hud/ControlsHolder.h"
#include "game/farm/Product.h"
#include "game/farm/Water.h"
#include "game/shop/ProductStorageShopItem.h"
#include "game/shop/ShopControl.h"
#include "game/shop/WaterStorageShopItem.h"
#include "tests/game/shop/ShopFramesKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

struct Rect {
  int x, y, w, h;
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

Rect rect_of(const zorel::lumora::Control& control) {
  const Point2I at = control.absolute_position();
  return {at.x(), at.y(), control.dimensions().width(), control.dimensions().height()};
}

int red_channel(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

struct FarmShopSeen : shoptest::FramedFarmDay {
  std::unique_ptr<gv::ShopControl> shop;
  gv::WaterStorageShopItem* water = nullptr;
  gv::ProductStorageShopItem* products = nullptr;

  void open() {
    day.game->set_money(100);
    // The water trade is open and a daisy waits in the crates.
    day.services.flags.insert("can_buy_water");
    auto daisy = std::make_shared<gv::Product>();
    daisy->set_name("p_romashka_1");
    day.farm->inventory().add(daisy);
    shop = std::make_unique<gv::ShopControl>(day.root, *day.farm);
    for (const auto& item : shop->items()) {
      if (!water) water = dynamic_cast<gv::WaterStorageShopItem*>(item.get());
      if (!products) products = dynamic_cast<gv::ProductStorageShopItem*>(item.get());
    }
    for (int i = 0; i < 3; ++i) shop->update(0.032f);
    Nimb::Graphics g(&frame);
    day.root.draw_to(&g, 0, 0);
  }
};

TEST_F(FarmShopSeen, TheStorageButtonsStandApartUnderTheirStorages) {
  open();
  ASSERT_NE(water, nullptr);
  ASSERT_NE(products, nullptr);
  ASSERT_NE(water->water_panel(), nullptr);
  ASSERT_NE(products->sell_panel(), nullptr);
  ASSERT_TRUE(water->water_panel()->is_visible());
  ASSERT_TRUE(products->sell_panel()->is_visible());
  const Rect buy = rect_of(*water->water_panel()), sell = rect_of(*products->sell_panel());
  // Where the first farm's layout puts them, each the size of its 160 x 32 back: the buy back
  // fills the band between the barrels' feet (285) and the crates' tops (320).
  EXPECT_EQ(buy.x, 15);
  EXPECT_EQ(buy.y, 287);
  EXPECT_EQ(sell.x, 10);
  EXPECT_EQ(sell.y, 502);
  for (const Rect& r : {buy, sell}) {
    EXPECT_EQ(r.w, 160);
    EXPECT_EQ(r.h, 32);
  }
  EXPECT_FALSE(buy.overlaps(sell));
  // Clear of the barrels (15, 220) and (70, 220), 50 x 65, and the crates (10, 320),
  // (100, 320) and (10, 420), 85 x 80, and of the "To the village" button (20, 544).
  for (const Rect& storage : {Rect{15, 220, 50, 65}, Rect{70, 220, 50, 65}, Rect{10, 320, 85, 80},
                              Rect{100, 320, 85, 80}, Rect{10, 420, 85, 80}, Rect{20, 544, 160, 44}}) {
    EXPECT_FALSE(buy.overlaps(storage)) << storage.x << "," << storage.y;
    EXPECT_FALSE(sell.overlaps(storage)) << storage.x << "," << storage.y;
  }
  // Each label's button lies inside its back.
  EXPECT_EQ(water->water_button()->label_text(), L"Buy water");
  const Rect label = rect_of(*water->water_button());
  EXPECT_TRUE(buy.holds(label.x, label.y) && buy.holds(label.x + label.w - 1, label.y + label.h - 1));
  // Drawn: below the labels, the buy back's leaf green and the sell back's gold.
  const uint32_t on_buy = shoptest::frame_pixel(frame, 15 + 60, 287 + 27);
  EXPECT_GT(green(on_buy), red_channel(on_buy));
  EXPECT_GT(green(on_buy), blue(on_buy));
  const uint32_t on_sell = shoptest::frame_pixel(frame, 10 + 60, 502 + 27);
  EXPECT_GT(red_channel(on_sell), green(on_sell));
  EXPECT_GT(green(on_sell), blue(on_sell));
  shoptest::write_png(frame, "farm_shop_storage_buttons.png");
}

// The dial stands at (704, 70), 90 x 90; the small face is a disc of radius 30 about (45, 45)
// with twelve marks of colour (168, 128, 62), radius 2, at radius 24. A white sheen lies over
// the face: a radial gradient about (33, 30) of radius 48, its opacity 0 at the centre, 0.15
// at 0.8 of the radius and 0.5 at the rim. So the 12 o'clock mark (45, 21), 15 from the
// sheen's centre, takes 0.06 of white: (173, 136, 74); the 9 o'clock mark (21, 45), 19 away,
// 0.075: (175, 137, 76); the 6 o'clock mark (45, 69), 41 away, 0.24: (189, 158, 109). The
// weather picture (40 x 40 in the top right corner) leaves these three uncovered.
// The shop's two tips stand whole on the screen, each with its tail on the top of what it
// points at: "Click your crates..." on the first crate (its picture's top at y 345, x 10 to
// 95), "Running low?..." on the first barrel (y 225, x 15 to 65). Without their places both
// stood at the window's corner, cut by its edges.
TEST_F(FarmShopSeen, TheSellAndWaterTipsStandOnTheScreenOverTheirStorages) {
  open();
  struct Case {
    const char* name;
    zorel::lumora::Tooltip* tip;
    int left, right, top;
  };
  const Case cases[] = {{"crates", shop->sell_products_balloon(), 10, 95, 345},
                        {"barrels", shop->buy_water_balloon(), 15, 65, 225}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.tip, nullptr);
    const Rect r = rect_of(*c.tip);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 800 && r.y + r.h <= 600)
        << r.x << ", " << r.y << ", " << r.w << " x " << r.h;
    EXPECT_TRUE(r.x <= c.right && r.x + r.w >= c.left) << r.x << " to " << r.x + r.w;
    EXPECT_NEAR(r.y + r.h, c.top, 10);
  }
  shoptest::write_png(frame, "shop_storage_tips.png");
}

// Opening the water trade ends its tip for good: the tip goes, and a shop opened later (the
// gardener's flag kept) shows it no more. It stayed over the stats bar after every purchase.
TEST_F(FarmShopSeen, TheWaterTipGoesOnceTheWaterTradeWasOpened) {
  open();
  ASSERT_NE(shop->buy_water_balloon(), nullptr);
  ASSERT_NE(water, nullptr);
  water->on_buy_water_button();
  EXPECT_EQ(shop->buy_water_balloon(), nullptr);
  EXPECT_EQ(day.services.flags.count("buy_water"), 1u);
  shop->rebuild();
  EXPECT_EQ(shop->buy_water_balloon(), nullptr);
}

// While a window covers the shop its tips are out of sight, also those the shop builds again
// meanwhile; uncovered, they show again.
TEST_F(FarmShopSeen, TheTipsStepBackWhileAWindowCoversTheShop) {
  open();
  auto tips = [this] {
    return std::vector<zorel::lumora::Tooltip*>{shop->sell_products_balloon(), shop->buy_water_balloon()};
  };
  for (auto* tip : tips()) ASSERT_NE(tip, nullptr);
  shop->set_tips_shown(false);
  for (auto* tip : tips()) EXPECT_FALSE(tip->is_visible());
  shop->rebuild();
  shop->update(0.5f);
  for (auto* tip : tips()) {
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->is_visible()) << "built again while covered";
  }
  shop->set_tips_shown(true);
  for (auto* tip : tips()) EXPECT_TRUE(tip->is_visible());
}

TEST_F(FarmShopSeen, TheSmallDialShowsTheHours) {
  open();
  struct Mark {
    int x, y, r, g, b;
  };
  for (const Mark& m : {Mark{45, 21, 173, 136, 74}, Mark{21, 45, 175, 137, 76}, Mark{45, 69, 189, 158, 109}}) {
    const uint32_t p = shoptest::frame_pixel(frame, 704 + m.x, 70 + m.y);
    EXPECT_NEAR(red_channel(p), m.r, 12) << m.x << "," << m.y;
    EXPECT_NEAR(green(p), m.g, 12) << m.x << "," << m.y;
    EXPECT_NEAR(blue(p), m.b, 12) << m.x << "," << m.y;
  }
  // Half way between the 6 and 7 o'clock marks, on the same circle, the face itself: about
  // (225, 211, 170) with its sheen.
  const uint32_t face = shoptest::frame_pixel(frame, 704 + 45 - 6, 70 + 45 + 23);
  EXPECT_GT(green(face), 190);
  EXPECT_GT(blue(face), 140);
}

}  // namespace

// The journal's screen ("root/quest_screen", 520 x 440 at (140, 80)) takes its backdrop from
// the skin's picture of its path: a board of its own size whose pane behind the list (from
// (22, 64), 476 x 312) is dark under the journal's white counts, between (62, 38, 20) and
// (78, 50, 28) half way down.
TEST_F(FarmShopSeen, TheJournalHasItsBoard) {
  zorel::lumora::Skin* skin = zorel::lumora::skin();
  ASSERT_NE(skin, nullptr);
  Nimb::Image* board = skin->find_image("root/quest_screen/background");
  ASSERT_NE(board, nullptr);
  zorel::lumora::LumoraPropertyHolder journal("root/quest_screen", zorel::lumora::lang_property_manager_id);
  const zorel::math::Dimensions2I size = journal.get_dimensions("dimensions", zorel::math::Dimensions2I(0, 0));
  EXPECT_EQ(board->GetWidth(), size.width());
  EXPECT_EQ(board->GetHeight(), size.height());
  Nimb::Graphics g(&frame);
  g.DrawImage(board, 0, 0);
  const uint32_t pane = shoptest::frame_pixel(frame, 22 + 238, 64 + 156);
  EXPECT_NEAR(red_channel(pane), 70, 12);
  EXPECT_NEAR(green(pane), 44, 10);
  EXPECT_NEAR(blue(pane), 24, 10);
  // Outside the pane, the lighter wood of the board's face.
  const uint32_t wood = shoptest::frame_pixel(frame, 260, 40);
  EXPECT_GT(red_channel(wood), red_channel(pane) + 30);
}

// A product's shop picture as a trade row shows it: played, then stepped as the row steps it
// each update. The picture is one still frame, so its run ends at the first step; the spot
// must still draw the picture where it stands (its opaque centre).
TEST_F(FarmShopSeen, AnItemsIconStaysAfterItsFirstStep) {
  gv::Product carrot;
  carrot.set_name("p_carrot_1");
  std::shared_ptr<zorel::lumora::AnimationSpot> icon = carrot.create_icon();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->animation(), nullptr);
  icon->play();
  icon->calculate(0.032f);
  icon->set_position(Point2I(100, 100));
  Nimb::Graphics g(&frame);
  g.SetColor(Nimb::Color(0, 0, 0, 255));
  g.FillRect(0, 0, 800, 600);
  icon->draw(&g);
  Nimb::MemoryImage* picture = dynamic_cast<Nimb::MemoryImage*>(icon->animation());
  ASSERT_NE(picture, nullptr);
  const uint32_t centre = picture->GetBits()[24 * picture->mWidth + 24];
  ASSERT_EQ(centre >> 24, 0xFFu) << "the carrot's centre is opaque";
  // The software blend of an opaque pixel may round a channel down by one.
  const uint32_t drawn = shoptest::frame_pixel(frame, 124, 124);
  EXPECT_NEAR(red_channel(drawn), red_channel(centre), 1);
  EXPECT_NEAR(green(drawn), green(centre), 1);
  EXPECT_NEAR(blue(drawn), blue(centre), 1);
}
