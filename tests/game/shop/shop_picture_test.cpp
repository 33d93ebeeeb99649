// The farm shop on "location_1" with the game's own data, drawn in software: the buy pop-up
// of a bed for sale grown to full size over the farm, then the plant chooser over an empty bed;
// the farm's scenery in the shop.
// Both frames are checked where the pop-ups stand and written as PNG for a person to look at
// (GV_PICTURES names the folder that keeps them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "game/hud/ControlsHolder.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/shop/ProductStorageShopItem.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopText.h"
#include "game/shop/WaterStorageShopItem.h"
#include "core/lumora/gui/text/StringButton.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/shop/ShopFramesKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

using shoptest::frame_pixel;
using shoptest::write_png;

using ShopPicture = shoptest::FramedFarmDay;

struct Range {
  int low, high;
};

// The pixel 15 pixels in from the control's left edge, halfway down, has each channel in its
// range: the frame drawn there, not what lies below.
void expect_frame_colour(Nimb::MemoryImage& frame, zorel::lumora::Control& control, Range red, Range green,
                         Range blue) {
  const Point2I at = control.absolute_position() + Point2I(15, control.dimensions().height() / 2);
  const uint32_t got = frame_pixel(frame, at.x(), at.y());
  const Range ranges[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c) {
    const int channel = static_cast<int>(got >> (16 - 8 * c) & 0xFF);
    EXPECT_TRUE(channel >= ranges[c].low && channel <= ranges[c].high)
        << "channel " << c << " at " << at.x() << ", " << at.y() << ": " << std::hex << got;
  }
}

TEST_F(ShopPicture, BuyPopupAndPlantChooserOverLocation1) {
  // The common skin finds the pop-up frames by their ids in the main skin's resource manager,
  // which read the manifest: the program's start gives both skins the one manager.
  zorel::lumora::set_common_skin_file("xml/common_skin.xml");
  zorel::lumora::create_common_skin(zorel::lumora::skin()->resource_manager());
  struct ReleaseCommonSkin {
    ~ReleaseCommonSkin() { zorel::lumora::release_common_skin(); }
  } release_common_skin;
  day.game->set_mark("shop_ridges");
  day.game->set_money(120);
  gv::Farm& farm = *day.farm;
  ASSERT_FALSE(farm.not_installed_ridges().empty());
  ASSERT_FALSE(farm.buy_vegetation_set().empty());
  day.plant("romashka", 0);
  auto shop = std::make_unique<gv::ShopControl>(day.root, farm);
  gv::RidgesShopItem& ridges = *shop->ridges_item();
  auto draw = [&] {
    Nimb::Graphics g(&frame);
    day.root.draw_to(&g, 0, 0);
    if (host.shown) host.shown->draw_to(&g, host.shown->absolute_position().x(), host.shown->absolute_position().y());
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      draw();
      shop->update(0.032f);
    }
  };

  gv::ShopRidgeNode* offered = ridges.first_offered_node();
  ASSERT_NE(offered, nullptr);
  // A bed of location_1 costs 40 (the data's items list, skills and difficulty neutral),
  // whatever documents tests before this one put in.
  EXPECT_EQ(ridges.price(), 40);
  EXPECT_EQ(offered->price, 40);
  ASSERT_TRUE(ridges.hit_test(offered->center));
  ridges.open_buy_ridge_popup(offered, offered->center, shop.get());
  frames(6);
  ASSERT_TRUE(ridges.popup()->is_visible());
  draw();
  std::unique_ptr<Nimb::ImageLib::Image> meadow(Nimb::ImageLib::GetImage("data/game/farms/location_1", true));
  ASSERT_TRUE(meadow);
  const Point2I card = ridges.popup()->absolute_position() + Point2I(ridges.popup()->dimensions().width() / 2, 30);
  EXPECT_NE(frame_pixel(frame, card.x(), card.y()), meadow->GetBits()[card.y() * 800 + card.x()]);
  write_png(frame, "shop_buy_ridge.png");
  // The pop-up's frame (300 x 220, a 30-pixel border) is drawn, stretched to the pop-up: its
  // left border 15 pixels in, halfway down, takes the frame's column 15 somewhere between its
  // rows 30 and 190, dark wood from #775232 to #52361f (the meadow there is a light green).
  expect_frame_colour(frame, *ridges.popup(), {0x52, 0x77}, {0x36, 0x52}, {0x1f, 0x32});

  ridges.close_popup();
  frames(6);
  gv::ShopRidgeNode* empty = ridges.first_empty_node();
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(ridges.hit_test(empty->center));
  ridges.open_vegetation_balloon(empty->center);
  ASSERT_NE(host.shown, nullptr);
  EXPECT_EQ(ridges.vegetation_control()->offers().size(), farm.buy_vegetation_set().size());
  frames(2);
  draw();
  write_png(frame, "shop_plant_chooser.png");
  // The chooser's balloon (260 x 160, borders 30 and a 50-pixel bottom with the tail): its
  // left border takes the balloon's column 15 between rows 30 and 110, #477734 to #355d26.
  expect_frame_colour(frame, *host.shown, {0x35, 0x47}, {0x5d, 0x77}, {0x26, 0x34});
  // "Build bed" and its price stand on the bed's two-line back (btn_buy_bed), 150 x 34, placed
  // centred 20 pixels below the offered bed's centre. Its body's row 28, 10 pixels in from its
  // left end (left of the bed and of the centred label), is #4d9433: red 0x3d..0x5a and green
  // 0x7d..0xa6; without the back the meadow (red about 0x80) showed through there.
  gv::ShopRidgeNode* next_bed = ridges.first_offered_node();
  ASSERT_NE(next_bed, nullptr);
  const Point2I body(next_bed->center.x() - 75 + 10, next_bed->center.y() + 20 + 28);
  const uint32_t back = frame_pixel(frame, body.x(), body.y());
  const int back_red = static_cast<int>(back >> 16 & 0xFF), back_green = static_cast<int>(back >> 8 & 0xFF);
  EXPECT_TRUE(back_red >= 0x3d && back_red <= 0x5a && back_green >= 0x7d && back_green <= 0xa6)
      << "no back under the bed's button at " << body.x() << ", " << body.y() << ": " << std::hex << back;
}

// The tag over location_1's next crate (100, 320) stands at its offer moved by the farm's
// offset (-8, 30); the next barrel's at the farm's place for it (125, 170) above the barrels,
// whatever the offer. Each is as large as its 116 x 44 back, so
// the label and the price above the coin show whole (the tags kept a default 100-pixel width
// that cut them); the label and the price lie inside the tag. The back's body runs from
// #5aa63a to #3d7d2a at the bottom, so 10 pixels in from the left end on row 38 the red is
// 0x3d..0x5a and the green 0x7d..0xa6 (the meadow, red about 0x80, without it).
TEST_F(ShopPicture, TheNextCratesAndBarrelsTagsShowWholeOnTheirBacks) {
  day.game->set_mark("shop_box");
  day.game->set_mark("shop_barrel");
  day.game->set_money(1000);
  auto shop = std::make_unique<gv::ShopControl>(day.root, *day.farm);
  gv::ProductStorageShopItem* crates = nullptr;
  gv::WaterStorageShopItem* barrels = nullptr;
  for (const auto& item : shop->items()) {
    if (!crates) crates = dynamic_cast<gv::ProductStorageShopItem*>(item.get());
    if (!barrels) barrels = dynamic_cast<gv::WaterStorageShopItem*>(item.get());
  }
  ASSERT_NE(crates, nullptr);
  ASSERT_NE(barrels, nullptr);
  Nimb::Graphics g(&frame);
  day.root.draw_to(&g, 0, 0);
  write_png(frame, "shop_storage_tags.png");
  struct Tag {
    gv::ControlsHolder* panel;
    Point2I at;
  };
  for (const Tag& tag : {Tag{crates->buy_panel(), Point2I(92, 350)}, Tag{barrels->buy_panel(), Point2I(125, 170)}}) {
    ASSERT_NE(tag.panel, nullptr);
    EXPECT_TRUE(tag.panel->is_visible());
    EXPECT_EQ(tag.panel->absolute_position(), tag.at);
    EXPECT_EQ(tag.panel->dimensions(), zorel::math::Dimensions2I(116, 44));
    auto expect_inside = [](Point2I at, zorel::math::Dimensions2I size) {
      EXPECT_TRUE(at.x() >= 0 && at.y() >= 0 && at.x() + size.width() <= 116 && at.y() + size.height() <= 44)
          << at.x() << ", " << at.y() << " " << size.width() << "x" << size.height();
    };
    ASSERT_EQ(tag.panel->controls().size(), 1u);
    ASSERT_EQ(tag.panel->spots().size(), 1u);
    expect_inside(tag.panel->controls()[0]->position(), tag.panel->controls()[0]->dimensions());
    expect_inside(tag.panel->spots()[0]->position(), tag.panel->spots()[0]->dimensions());
    const uint32_t back = frame_pixel(frame, tag.at.x() + 10, tag.at.y() + 38);
    const int red = static_cast<int>(back >> 16 & 0xFF), green = static_cast<int>(back >> 8 & 0xFF);
    EXPECT_TRUE(red >= 0x3d && red <= 0x5a && green >= 0x7d && green <= 0xa6) << std::hex << back;
  }
}

// The shop shows the farm as its field does: Dewmoor's hedge and water trough stand at (330,
// 115) and (470, 115), each picture (about 80 x 70) drawn 10 pixels left of and 45 above its
// place. Most of the 20 x 20 pixels around each picture's middle are the picture's, not the
// meadow's.
TEST_F(ShopPicture, TheHedgeAndTheTroughStandInTheShop) {
  auto shop = std::make_unique<gv::ShopControl>(day.root, *day.farm);
  Nimb::Graphics g(&frame);
  day.root.draw_to(&g, 0, 0);
  write_png(frame, "shop_scenery.png");
  std::unique_ptr<Nimb::ImageLib::Image> meadow(Nimb::ImageLib::GetImage("data/game/farms/location_1", true));
  ASSERT_TRUE(meadow);
  for (const Point2I place : {Point2I(330, 115), Point2I(470, 115)}) {
    const Point2I middle = place + Point2I(-10 + 40, -45 + 35);
    int covered = 0;
    for (int y = middle.y() - 10; y < middle.y() + 10; ++y)
      for (int x = middle.x() - 10; x < middle.x() + 10; ++x)
        if (frame_pixel(frame, x, y) != meadow->GetBits()[y * 800 + x]) ++covered;
    EXPECT_GT(covered, 200) << "at " << place.x() << ", " << place.y();
  }
}

// A label image only as high as its font's ascent cut "Buy water"'s "y" at its baseline. The
// shop's text buttons use the shop font (sans_bold_20: ascent 19, 24 a line), the bed buttons'
// "Sell plant" the small button font (sans_bold_16: ascent 15, 19 a line). The tail of a "y" or
// "p" lies in the rows from the ascent to the line's end; the look must hold them and have ink
// there.
TEST_F(ShopPicture, ShopButtonLabelsKeepTheirDescenders) {
  const std::string buttons = gv::click_obj_buttons_path(*day.game, "water_storage") + "/buy_water/button";
  const std::string ridges = gv::click_obj_buttons_path(*day.game, "ridges");
  struct Case {
    std::string path;
    const wchar_t* label;
    int ascent, line;
  };
  const Case cases[] = {{buttons, L"Buy water", 19, 24}, {ridges + "/sell_veg", L"Sell plant", 15, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    zorel::lumora::StringButton button(nullptr, c.path, "root/button_styles/shop");
    button.set_text(c.label);
    Nimb::MemoryImage* normal = button.look(0);
    ASSERT_NE(normal, nullptr);
    ASSERT_GE(normal->mHeight, c.line);
    int lit_below_baseline = 0;
    for (int y = c.ascent + 1; y < c.line; ++y)
      for (int x = 0; x < normal->mWidth; ++x)
        if ((frame_pixel(*normal, x, y) >> 24) > 0x80) ++lit_below_baseline;
    EXPECT_GT(lit_below_baseline, 0) << "no ink below the baseline";
  }
}

}  // namespace
