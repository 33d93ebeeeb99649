// Gullhaven ("location_4") with the game's own data: its farm shop offers the first level of
// each power-up through a price panel (button and price over the buy picture), and its field
// shows the bought power-ups standing with the helper. Both frames are drawn in software and
// written as PNG for a person to look at (GV_PICTURES names the folder that keeps them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/gui_test_util.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "game/day/FarmDayControls.h"
#include "game/hud/ControlsHolder.h"
#include "game/farm/Altar.h"
#include "game/farm/Clock.h"
#include "game/farm/Horn.h"
#include "game/farm/Neptun.h"
#include "game/farm/Owl.h"
#include "game/farm/Helper.h"
#include "game/shop/PowerUpShopItem.h"
#include "game/shop/ShopControl.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/shop/ShopFramesKit.h"
#include "tests/game/items/ItemDataKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

uint32_t at(Nimb::MemoryImage& image, const Point2I& p) { return shoptest::frame_pixel(image, p.x(), p.y()); }
using shoptest::write_png;

struct Gullhaven : shoptest::FramedFarmDay {
  // The game's items file, this test's own (another test of the process may have read another).
  itemdata::ItemsDocument items{itemdata::ItemsDocument::Bundled{}};
  std::shared_ptr<gv::Farm> farm;

  Gullhaven() {
    day.game->set_location("location_4");
    farm = day.game->get_current_farm();
  }
  ~Gullhaven() override {
    day.game->set_helper(nullptr);
    farm->detach_view();
  }
  void draw() {
    frame.Clear();
    Nimb::Graphics g(&frame);
    day.root.draw_to(&g, 0, 0);
  }
};

// The panel of each kind, from the layout and the price table: where it stands and the price
// of level 1.
struct PanelCase {
  const char* kind;
  Point2I position;
  const wchar_t* price;
  bool affordable;  // with the 300 coins the test holds
};

// The farm shop screen's buttons along the bottom ("To the village", "Start day"): they lie
// over the field and take any click there, so no panel may reach under them.
struct Box {
  int x, y, width, height;
};
constexpr Box kScreenButtons[] = {{20, 544, 180, 44}, {572, 544, 160, 44}};

bool meets(const Box& a, const Box& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// With every first-level mark and 300 coins: each power-up's panel stands at its place, clear
// of the screen's buttons, with "Buy" and the price of level 1; the buy picture where 300
// reaches the price, the other one where it does not (the coast's neptun 600, horn 500 and
// clock 800).
TEST_F(Gullhaven, ThePowerUpsAreSoldThroughTheirPricePanels) {
  for (const char* kind : {"owl", "altar", "neptun", "horn", "clock"}) day.game->set_mark(std::string("shop_") + kind + "_1");
  day.game->set_money(300);
  auto shop = std::make_unique<gv::ShopControl>(day.root, *farm);
  std::map<std::string, std::shared_ptr<gv::PowerUpShopItem>> entries;
  for (const auto& item : shop->items())
    if (auto entry = std::dynamic_pointer_cast<gv::PowerUpShopItem>(item)) entries[entry->kind_word()] = entry;
  const PanelCase cases[] = {{"owl", {705, 162}, L"200", true},
                             {"altar", {710, 472}, L"250", true},
                             {"neptun", {290, 560}, L"600", false},
                             {"horn", {480, 556}, L"500", false},
                             {"clock", {145, 80}, L"800", false}};
  Nimb::Image* can_buy = nullptr;
  Nimb::Image* cannot = nullptr;
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(entries.count(c.kind), 1u);
    gv::PowerUpShopItem& entry = *entries[c.kind];
    EXPECT_TRUE(entry.can_buy_next());
    gv::ControlsHolder* panel = entry.button_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->position(), c.position);
    ASSERT_NE(panel->background(), nullptr);
    EXPECT_EQ(panel->dimensions().width(), panel->background()->GetWidth());
    EXPECT_EQ(entry.buy_button()->label_text(), L"Buy");
    EXPECT_EQ(entry.price_text()->spot()->text(), std::wstring(c.price));
    (c.affordable ? can_buy : cannot) = panel->background();
    // The panel lies on the field: every corner inside the window.
    EXPECT_GE(c.position.x(), 0);
    EXPECT_LE(c.position.x() + panel->dimensions().width(), 800);
    EXPECT_LE(c.position.y() + panel->dimensions().height(), 600);
    const Box box{c.position.x(), c.position.y(), panel->dimensions().width(), panel->dimensions().height()};
    for (const Box& button : kScreenButtons) EXPECT_FALSE(meets(box, button)) << "under the button at " << button.x;
  }
  EXPECT_NE(can_buy, cannot);

  shop->update(0.032f);
  draw();
  std::unique_ptr<Nimb::ImageLib::Image> field(Nimb::ImageLib::GetImage("data/game/farms/location_4", true));
  ASSERT_TRUE(field);
  // The middle of the altar's panel is covered by the panel's picture.
  const Point2I middle(710 + 45, 472 + 18);
  EXPECT_NE(at(frame, middle) | 0xFF000000u, field->GetBits()[middle.y() * 800 + middle.x()] | 0xFF000000u);
  write_png(frame, "shop_power_up_panels.png");

  // Bought: the altar leaves the shop's offer and stands on the farm at level 1.
  entries["altar"]->buy();
  EXPECT_EQ(farm->altar().level(), 1);
  EXPECT_EQ(day.game->get_money(), 50);
}

// All five bought and the helper on the field: the field's frame shows each power-up's
// standing picture where it stands, over the farm's picture.
TEST_F(Gullhaven, TheFieldShowsThePowerUpsStandingAndTheHelper) {
  farm->owl().level_up();
  farm->altar().level_up();
  farm->neptun().level_up();
  farm->horn().level_up();
  farm->clock().level_up();
  auto helper = std::make_shared<gv::Helper>();
  day.game->set_helper(helper);
  helper->enter_farm(farm.get());
  helper->set_position(560, 420);
  gv::FarmDayControls::attach(*farm, &day.root);
  farm->update(0.032f);
  draw();
  std::unique_ptr<Nimb::ImageLib::Image> field(Nimb::ImageLib::GetImage("data/game/farms/location_4", true));
  ASSERT_TRUE(field);
  int changed = 0;
  for (const auto& power : {farm->altar().animation(), farm->neptun().animation(), farm->horn().animation(),
                            farm->clock().animation(), farm->owl().animation()}) {
    ASSERT_TRUE(power);
    const Point2I p = power->position();
    const auto size = power->dimensions();
    // Somewhere in its frame the picture covers the field.
    bool covered = false;
    for (int y = p.y(); y < p.y() + size.height() && !covered; y += 2)
      for (int x = p.x(); x < p.x() + size.width() && !covered; x += 2)
        if (x >= 0 && y >= 0 && x < 800 && y < 600)
          covered = (at(frame, Point2I(x, y)) | 0xFF000000u) != (field->GetBits()[y * 800 + x] | 0xFF000000u);
    changed += covered;
  }
  EXPECT_EQ(changed, 5);
  write_png(frame, "field_power_ups_helper.png");
}
