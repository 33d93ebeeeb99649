// Software pictures of the water purchase panel and the product selling panel drawn with the
// game's own data (pictures from the data pipeline, the English skin, texts and layout), written
// as PNG for a person to look at. Without the made pictures the test says so and skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/gui/text/StringButton.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceManager.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Product.h"
#include "game/farm/Water.h"
#include "game/session/GameRoot.h"
#include "game/shop/BuyWaterControl.h"
#include "game/shop/SellProductsControl.h"
#include "tests/game/shop/ShopPanelsKit.h"
#include "tests/game/support/Contrast.h"
#include "tests/game/support/DiskImageHost.h"

namespace {

namespace fs = std::filesystem;
namespace gv = zorel::green_vale;

// Renders shop panels in software with the game's real data. SetUp builds the surroundings a panel
// needs, in order: working directory, property managers, skin, item config, then a game at the
// first farm. Each test puts goods and money into game_, builds a panel on it, checks its layout
// and hands the finished picture to write(). The managers, the skin and the working directory are
// process-wide, so TearDown has to put them back for the tests that follow.
class PanelPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = fs::path(GV_SOURCE_DIR) / "data";
    // Tested before anything global is changed. A skip here leaves previous_ empty, which is how
    // TearDown knows there is nothing to undo.
    if (!fs::exists(data_ / "data" / "shop" / "panel_back.png"))
      GTEST_SKIP() << "the shop pictures are not made yet: build the gamedata target";
    previous_ = fs::current_path();
    // The property, skin and picture paths below are relative to the data directory, so this must
    // come before the first load.
    fs::current_path(data_);
    common_->load("xml/properties.xml");
    common_->set_read_only();
    lang_->load("xml/properties_en.xml");
    registry_.add(zorel::lumora::common_property_manager_id, common_);
    registry_.add(zorel::lumora::lang_property_manager_id, lang_);
    // The registry is passed by address and stays in use until TearDown clears it; the fixture
    // owns it and outlives that use.
    zorel::lumora::set_property_managers(&registry_);
    zorel::lumora::set_screen_dimensions(800, 600);
    zorel::lumora::set_resource_manifest("xml/resource.xml");
    zorel::lumora::set_skin_file("xml/en/skin_en.xml");
    zorel::lumora::set_skin_language("en");
    zorel::lumora::set_text_file("xml/en/en.xml");
    // The manifest, skin file, language and text file are set above because this call loads from
    // them.
    zorel::lumora::create_skin_and_load(&resources_, "Common");
    zorel::lumora::skin()->load_resources("Game");  // the field's pictures, as a game loads them
    EXPECT_TRUE(gv::items_config().load("xml/locations/items.xml"));
    game_ = std::make_unique<gv::GameRoot>();
    game_->set_location("location_1");
    // GV_PICTURE_DIR chooses where the pictures go; without it they land in a folder under the
    // system's temporary directory.
    out_ = std::getenv("GV_PICTURE_DIR") ? fs::path(std::getenv("GV_PICTURE_DIR"))
                                         : fs::temp_directory_path() / "gv_shop_pictures";
    fs::create_directories(out_);
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too, and then no game, skin or saved
    // directory exists.
    if (previous_.empty()) return;
    // Roughly the reverse of SetUp: the game goes first, while the skin and the property managers
    // are still there.
    game_.reset();
    gv::forget_config_documents();
    zorel::lumora::release_skin();
    zorel::lumora::set_property_managers(nullptr);
    fs::current_path(previous_);
  }

  void write(Nimb::MemoryImage& picture, const std::string& name) {
    Nimb::ImageLib::Image shot(800, 600);
    // Forces alpha to 255 so that the PNG shows no see-through pixels. The loop reads 800 x 600
    // pixels, so the picture passed in must have that size.
    for (int i = 0; i < 800 * 600; ++i) shot.mBits[i] = picture.GetBits()[i] | 0xFF000000u;
    const fs::path file = out_ / name;
    EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(file.string(), &shot));
    std::printf("shop panel picture: %s\n", file.string().c_str());
  }

  // Whether a button shows its picture and its label whole: neither is wider than the button.
  void expect_whole(zorel::lumora::StringButton& button) {
    zorel::lumora::Skin* skin = zorel::lumora::skin();
    const int width = button.dimensions().width();
    // The font is found in two steps: the button's path names a style, and the style names the
    // font. A failed ASSERT below leaves only this helper; the calling test goes on.
    const std::string style = skin->value(button.path(), "button_style", "");
    Nimb::Font* font = skin->font(skin->value(style, "normal_font", ""));
    ASSERT_NE(font, nullptr) << button.path();
    EXPECT_LE(font->StringWidth(button.label_text()), width) << button.path();
    std::unique_ptr<Nimb::MemoryImage> back(host_.GetImage(skin->value(button.path(), "back_image", ""), true));
    ASSERT_TRUE(back) << button.path();
    EXPECT_LE(back->GetWidth(), width) << button.path();
  }

  fs::path data_, previous_, out_;
  shoptest::PanelServices services_;
  zorel::lumora::PropertyManagers registry_;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  // Declared before resources_, which keeps its address: members are built in this order and
  // destroyed in reverse.
  gametest::DiskImageHost host_;
  Nimb::ResourceManager resources_{&host_};
  std::unique_ptr<gv::GameRoot> game_;
};

// The water panel in the shop's pop-up frame over the farm, as the shop opens it. Every line
// reads on the frame under it (contrast from 4.5), stands inside the panel, clear of the
// other lines and above the buttons.
TEST_F(PanelPictures, TheWaterPanelOverTheFarm) {
  for (int i = 0; i < 3; ++i) game_->add_item(std::make_shared<gv::Water>());
  game_->set_money(1250);
  auto panel = std::make_shared<gv::BuyWaterControl>(game_.get(), nullptr);
  EXPECT_TRUE(panel->buy_button().is_enabled());
  // The shop's pop-up card (its frame picture stretched, 12 pixels of padding) at the window's centre.
  std::unique_ptr<Nimb::MemoryImage> card(host_.GetImage("data/skin/buy_shop_item_screen/rubber_back", true));
  ASSERT_TRUE(card);
  // 24 is the 12 pixels of padding on both sides. A panel 300 wide would give a card of 324 with
  // its left edge at 238, and the panel itself would start at 250.
  const zorel::math::Dimensions2I size(panel->dimensions().width() + 24, panel->dimensions().height() + 24);
  const zorel::math::Point2I corner((800 - size.width()) / 2, (600 - size.height()) / 2);

  Nimb::MemoryImage picture;
  picture.Create(800, 600);
  Nimb::Graphics g(&picture);
  std::unique_ptr<Nimb::MemoryImage> field(host_.GetImage("data/game/farms/location_1", true));
  ASSERT_TRUE(field);
  g.DrawImage(field.get(), 0, 0);
  g.DrawImageStretched(card.get(), corner.x(), corner.y(), size.width(), size.height());
  const zorel::math::Point2I origin = corner + zorel::math::Point2I(12, 12);

  struct Line {
    const char* what;
    zorel::math::Point2I at;
    zorel::math::Dimensions2I box;
    Nimb::Color color;
    bool centred;
  };
  // Takes any spot type that has these four getters. For a centred line, position().x() is the
  // middle of the box, not its left edge.
  auto spot = [](const char* what, const auto& s, bool centred) {
    return Line{what, s.position(), s.dimensions(), s.color(), centred};
  };
  // Listed from top to bottom: the loop compares each line with the end of the one before, so a
  // new line must be added at its place in that order.
  const Line lines[] = {spot("title", panel->title(), false), spot("description", panel->description(), false),
                        spot("water", panel->water_line(), true), spot("money", panel->money_line(), true),
                        spot("price", panel->price_line(), false)};
  // Starts at the panel's height and drops to the top of the highest button.
  int buttons_top = panel->dimensions().height();
  for (zorel::lumora::StringButton* b : {&panel->buy_button(), &panel->buy_all_button(), &panel->exit_button()})
    buttons_top = std::min(buttons_top, b->position().y());
  int previous_bottom = 0;
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    // A centred box 100 wide at x 150 starts at 100.
    const int left = line.centred ? line.at.x() - line.box.width() / 2 : line.at.x();
    EXPECT_GE(left, 0);
    EXPECT_LE(left + line.box.width(), panel->dimensions().width());
    // Touching is allowed: a line may start on the row where the previous box ended.
    EXPECT_GE(line.at.y(), previous_bottom);
    previous_bottom = line.at.y() + line.box.height();
    // Samples the pixel at the middle of the line's box. The panel is not drawn yet, so this is
    // the card or field and never the letters.
    const uint32_t under = picture.GetBits()[(origin.y() + line.at.y() + line.box.height() / 2) * 800 + origin.x() +
                                             left + line.box.width() / 2];
    // Packs the text colour as opaque ARGB, the layout of the sampled pixel.
    const uint32_t ink = 0xFF000000u | (uint32_t(line.color.red) << 16) | (uint32_t(line.color.green) << 8) |
                         uint32_t(line.color.blue);
    EXPECT_GE(gametest::contrast_ratio(ink, under), 4.5);
  }
  EXPECT_LE(previous_bottom, buttons_top) << "the last line ends above the buttons";

  // Drawn only after the contrast checks, which need the bare background.
  panel->draw_to(&g, origin.x(), origin.y());
  write(picture, "water_panel.png");
}

// Seven kinds, 24 products in all, against nine slots: there is no next page only because products
// of one kind share a slot.
TEST_F(PanelPictures, TheSellingPanelOverTheBouquetStall) {
  // The sunflower's two-digit price is the longest price line of the first farm.
  const char* held[][2] = {{"p_romashka_1", "4"}, {"p_tulip_1", "2"}, {"p_carrot_1", "7"}, {"p_rose_1", "1"},
                           {"p_strawberry_1", "3"}, {"p_sunflower_1", "5"}, {"p_tomato_1", "2"}};
  for (const auto& kind : held)
    for (int i = 0; i < std::atoi(kind[1]); ++i) {
      // A new object for each unit, so the game holds separate products and not one shared several
      // times.
      auto p = std::make_shared<gv::Product>();
      p->set_name(kind[0]);
      game_->add_item(p);
    }
  gv::SellProductsControl panel(game_.get(), nullptr);
  ASSERT_EQ(panel.slots().size(), 9u);
  EXPECT_FALSE(panel.has_next_page());
  // Every shown slot's price line fits its box, and its two buttons are whole.
  for (const auto& slot : panel.slots()) {
    // A slot without items has no price or sale to measure.
    if (slot->items().empty()) continue;
    const zorel::lumora::StringSpot& price = slot->price_line();
    ASSERT_NE(price.font(), nullptr);
    EXPECT_LE(price.font()->StringWidth(price.text()), price.dimensions().width()) << std::string(price.text().begin(), price.text().end());
    expect_whole(slot->sell_button());
    expect_whole(slot->sell_all_button());
  }

  Nimb::MemoryImage picture;
  picture.Create(800, 600);
  Nimb::Graphics g(&picture);
  std::unique_ptr<Nimb::MemoryImage> stall(host_.GetImage("data/skin/bouquets_screen/background", true));
  ASSERT_TRUE(stall);
  g.DrawImage(stall.get(), 0, 0);
  // This panel is drawn at its own position on the screen, unlike the water panel, which is placed
  // inside a centred card.
  panel.draw_to(&g, panel.position().x(), panel.position().y());
  write(picture, "sell_panel.png");
}

}  // namespace
