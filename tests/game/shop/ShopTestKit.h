#pragma once
// A farm shop to drive in a test: the common properties with the test's plant kinds, a skin of
// solid pictures with the shop's layout elements and texts, the game with a real farm of its
// own location, ridges with a 100 x 40 picture, a window-less screen system that turns window
// messages into events, and a shop host that records cursor modes and pop-ups.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/gui_test_util.h"
#include "core/lumora/gui/text/text_test_kit.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ResourceManager.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Obstacle.h"
#include "game/towns/Town.h"
#include "game/shop/ShopHost.h"
#include "game/session/GameRoot.h"
#include "tests/game/farm/FarmFixture.h"
#include "tests/game/farm/PlantTestKit.h"
#include "tests/game/hud/HudTestKit.h"

namespace shoptest {

namespace gv = zorel::green_vale;
namespace lumora = zorel::lumora;
namespace math = zorel::math;
using planttest::Picture;

// Cursor modes and pop-ups as the shop asks for them; the pointer of the screen system.
class RecordingHost : public gv::ShopHost {
 public:
  explicit RecordingHost(lumora::ScreenSystem& system) : system_(system) { gv::set_shop_host(this); }
  ~RecordingHost() override { gv::set_shop_host(nullptr); }

  std::vector<int> modes;
  std::shared_ptr<lumora::Tooltip> shown;
  int closes = 0;

  math::Point2I cursor_position() override { return system_.input().cursor_position(); }
  void set_cursor_mode(int mode) override { modes.push_back(mode); }
  void show_popup(std::shared_ptr<lumora::Tooltip> popup) override { shown = std::move(popup); }
  void close_popup() override {
    ++closes;
    shown.reset();
  }
  std::shared_ptr<lumora::Tooltip> shown_popup() override { return shown; }

 private:
  lumora::ScreenSystem& system_;
};

// The main skin over solid pictures, with a skin file and a text file of the given contents.
class ShopSkin {
 public:
  ShopSkin(const std::map<std::string, Picture>& by_id, const std::string& skin, const std::string& texts) {
    std::string manifest = "<ResourceManifest><Resources id=\"Common\">";
    for (const auto& entry : by_id) {
      manifest += "<Image id=\"" + entry.first + "\" path=\"data/" + entry.first + "\"/>";
      host_.pictures["data/" + entry.first] = entry.second;
    }
    manifest += "</Resources></ResourceManifest>";
    coretest::write_file(folder_ / "resource.xml", manifest);
    coretest::write_file(folder_ / "skin.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>" + skin + "</root>\n");
    coretest::write_file(folder_ / "texts.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>" + texts + "</root>\n");
    lumora::reset_skin_setup();
    lumora::set_resource_manifest(folder_ / "resource.xml");
    lumora::set_skin_file(folder_ / "skin.xml");
    lumora::set_text_file(folder_ / "texts.xml");
    lumora::set_load_on_demand(true);
    // Every font the pop-ups and buttons ask for: 10 pixels a character, 12 high.
    for (const char* id : {"fonts/ten", "root/button/normal/font", "root/button_styles/shop/font",
                           "root/button_styles/menu_small/font", "root/button_styles/quest_small/font"})
      resources_.add_font(id);
    lumora::create_skin(&resources_);
  }
  ~ShopSkin() {
    lumora::release_skin();
    lumora::reset_skin_setup();
  }

 private:
  coretest::TempFolder folder_;
  planttest::PictureHost host_;
  texttest::Resources resources_{&host_};
};

inline std::map<std::string, Picture> shop_pictures() {
  std::map<std::string, Picture> pictures = planttest::plant_pictures();
  pictures["root/obstacles/ridge_00"] = {100, 40, 0xFF8B5A2B};
  // The small weather dial of the shop.
  for (const char* name : {"back", "fore", "small_back", "small_fore", "pointer", "normal", "sun", "rain"})
    pictures[std::string("root/whether_time_ctrl/") + name] = {8, 8, 0xFF808080};
  return pictures;
}

// The pop-up layout: the picture box at (10, 10) of 40 x 60, the lines and the description.
inline std::string shop_skin_elements() {
  return "<font><default id=\"fonts/ten\"/><default_text id=\"fonts/ten\"/><buy_vegetation id=\"fonts/ten\"/></font>"
         "<shop_large><font id=\"fonts/ten\"/></shop_large><shop_medium><font id=\"fonts/ten\"/></shop_medium>"
         "<buy_shop_item_screen>"
         "<image_rect position=\"10; 10\" dimensions=\"40; 60\"/>"
         "<item_name_text position=\"0; 80\"/><item_price_text position=\"0; 100\"/>"
         "<item_desc_text position=\"10; 120\" dimensions=\"200; 40\"/>"
         "</buy_shop_item_screen>";
}

inline std::string shop_texts() {
  return "<item_names ridge=\"Ridge\" tk=\"Sprout\" tk_2=\"Big sprout\"/>"
         "<delimiter text=\",\"/>"
         "<shop_screen_farm><price text=\"%price%\"/><buy_item_price text=\"Price: %price%\"/>"
         "<sell_item_price text=\"You get %price%\"/><buy_veg_buy text=\"%vegetation_name% %price%\"/>"
         "<desc ridge=\"A bed for one plant.\"/></shop_screen_farm>"
         "<tutorial first_vegetation=\"Plant here\" sell_prod=\"Sell\" buy_water=\"Water\"/>";
}

// The base price of a ridge at each test location.
inline void load_ridge_prices(const std::string& location, int price) {
  static coretest::TempFolder folder;
  const std::string path = folder / "items.xml";
  coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<items><ridges><" + location + " price=\"" +
                                 std::to_string(price) + "\"/></ridges></items>\n");
  EXPECT_TRUE(gv::items_config().load(path));
}

// Real farms and real towns, whose location names the shop's configuration paths.
class ShopServices : public planttest::FarmServices {
 public:
  std::shared_ptr<gv::SimpleTown> make_town(gv::Game& game, const std::string& name) override {
    return std::make_shared<gv::SimpleTown>(&game, name);
  }
};

struct ShopWorld {
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  lumora::ScreenSystem system{&manager};
  farmtest::CommonTree tree;
  ShopSkin skin;
  ShopServices services;
  hudtest::Pictures cache;
  // Holds the shown balloon: it goes before the skin and the properties.
  RecordingHost host{system};
  std::unique_ptr<gv::GameRoot> game;
  std::shared_ptr<gv::Farm> farm;
  std::vector<std::shared_ptr<gv::Ridge>> ridges;
  lumora::Control root;

  // The location's shop lists the entries; its ridges cost ridge_price.
  ShopWorld(const std::string& location, const std::string& shop_items, int ridge_price = 100)
      : tree(planttest::plant_kinds()), skin(shop_pictures(), shop_skin_elements(), shop_texts()) {
    manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    farmtest::write_location(location, "", shop_items.empty() ? "" : "<shop><buy items=\"" + shop_items + "\"/></shop>");
    load_ridge_prices(location, ridge_price);
    cache.add("data/game/farms/" + location, hudtest::solid(800, 600, 0xFF405020));
    Nimb::SeedRand15(1);
    game = std::make_unique<gv::GameRoot>();
    game->set_location(location);
    farm = game->get_current_farm();
    farm->way_map().init(800, 600, 25, 15);
    root.set_dimensions(math::Dimensions2I(800, 600));
    manager.AddWidget(root.widget());
  }
  ~ShopWorld() {
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
    // The items file was this world's: the next test in the process reads its own.
    gv::forget_config_documents();
    for (auto& ridge : ridges)
      if (ridge->vegetation()) ridge->vegetation()->set_ridge(nullptr);
  }

  // A ridge whose 100 x 40 picture has its top-left at (x, y): its centre is (x + 50, y + 20).
  std::shared_ptr<gv::Ridge> ridge(int x, int y, bool installed) {
    auto obstacle = std::make_shared<gv::Obstacle>(math::Point2I(x, y), math::Dimensions2I(100, 40), "ridge_00",
                                                   math::Vector2I(0, 0));
    auto made = std::make_shared<gv::Ridge>(math::Point2I(x + 50, y + 20), math::Dimensions2I(100, 40), obstacle, "");
    (installed ? farm->installed_ridges() : farm->not_installed_ridges()).push_back(made);
    made->set_installed(installed);
    ridges.push_back(made);
    return made;
  }
  std::shared_ptr<gv::Vegetation> plant(const std::string& kind, gv::Ridge& ridge) {
    auto plant = std::make_shared<gv::Vegetation>();
    plant->set_kind(kind);
    ridge.set_vegetation(plant);
    plant->set_ridge(&ridge);
    return plant;
  }

  void move(int x, int y) { system.process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(x, y)); }
  void click(int x, int y) {
    move(x, y);
    system.process_message(platform::WM_LBUTTONDOWN, 0, gui_test::at(x, y));
    system.process_message(platform::WM_LBUTTONUP, 0, gui_test::at(x, y));
  }
  void key(int code) {
    system.process_message(platform::WM_KEYDOWN, code, 0);
    system.process_message(platform::WM_KEYUP, code, 0);
  }
};

}  // namespace shoptest
