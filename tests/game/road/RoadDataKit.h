#pragma once
// The road's screens over the game's own layout values: the test world of the road with the
// game's property files, fonts and the pictures the data pipeline made. With GV_ROAD_SHOTS set
// to a folder, each drawing is written there as a PNG to look at.
#include "tests/game/road/RoadTestKit.h"

#include <cstdlib>
#include <filesystem>

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "game/road/GlobalMapScreen.h"
#include "game/hud/RoadKit.h"
#include "game/hud/ItemStatControl.h"
#include "game/road/TownScreen.h"

namespace roadtest {

namespace fs = std::filesystem;
namespace math = zorel::math;
using namespace zorel::green_vale;

const fs::path data_folder = fs::path(GV_SOURCE_DIR) / "data";
const fs::path made = data_folder / "data";

// The road's test world with the pictures the data pipeline made: a picture a test names must
// have been made.
struct MadePicturesWorld : roadtest::RoadWorld {
  // The picture at data/data/<file>.png; null when it was not made.
  static std::unique_ptr<Nimb::MemoryImage> load(const std::string& file) {
    std::unique_ptr<Nimb::ImageLib::Image> loaded(Nimb::ImageLib::GetImage((made / (file + ".png")).string(), true));
    if (!loaded) return nullptr;
    auto image = std::make_unique<Nimb::MemoryImage>();
    image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight(), true);
    return image;
  }
  void add(const std::string& as, const std::string& file) {
    std::unique_ptr<Nimb::MemoryImage> image = load(file);
    ASSERT_NE(image, nullptr) << file;
    pictures.add(as, std::move(image));
  }
  // The screen's root control drawn on a white 800 x 600 picture, kept as a PNG on request.
  std::unique_ptr<Nimb::MemoryImage> shot(zorel::lumora::BasicScreen& screen, const std::string& name) {
    auto window = hudtest::solid(800, 600, 0xFFFFFFFF);
    Nimb::Graphics g(window.get());
    screen.control()->set_visible(true);  // a screen is hidden until its show effect first draws
    // The test world's farms are stand-in tokens, not farms: the statistics panel, which draws
    // the current farm's flying effects, stays out of these pictures.
    if (auto* town = dynamic_cast<zorel::green_vale::TownScreen*>(&screen))
      if (town->stat_panel()) town->stat_panel()->set_visible(false);
    screen.control()->draw_to(&g, 0, 0);
    if (const char* folder = std::getenv("GV_ROAD_SHOTS")) {
      fs::create_directories(folder);
      Nimb::ImageLib::Image png(800, 600);
      for (int i = 0; i < 800 * 600; ++i) png.mBits[i] = window->GetBits()[i] | 0xFF000000u;
      EXPECT_TRUE(Nimb::ImageLib::WritePNGImage((fs::path(folder) / (name + ".png")).string(), &png));
    }
    return window;
  }
  static uint32_t picture_pixel(const std::string& file, int x, int y) { return hudtest::pixel(*load(file), x, y); }
};

struct RoadLayoutData : MadePicturesWorld {
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> game_common = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::unique_ptr<GlobalMapScreen> map;
  std::unique_ptr<Nimb::MemoryImage> comics_picture;

  void SetUp() override {
    if (!fs::exists(made / "game" / "global_map" / "global_map_back.png"))
      GTEST_SKIP() << "the data pipeline has not made the pictures";
    MadePicturesWorld::SetUp();
    // The game's own layout values in place of the hand-written ones.
    ASSERT_TRUE(lang->load((data_folder / "xml" / "properties_en.xml").string()));
    ASSERT_TRUE(game_common->load((data_folder / "xml" / "properties.xml").string()));
    tree.registry.add(zorel::lumora::common_property_manager_id, game_common);
    for (const char* font : {"default", "root/quests/font", "root/button_styles/normal/font", "root/font/tutorial"})
      resources.add_font(font);
    for (const char* name : {"game/global_map/global_map_back", "game/towns/location_1", "main_menu/dialog_roll",
                             "game/comics/first_comics", "skin/button_styles/normal/normal"})
      add(std::string("data/") + name, name);
    for (int n = 1; n <= 5; ++n) {
      for (const char* suffix : {"", "_hover", "_locked"}) {
        const std::string name = "game/global_map/town_" + std::to_string(n) + suffix;
        add("data/" + name, name);
      }
      add("data/game/global_map/farm_" + std::to_string(n), "game/global_map/farm_" + std::to_string(n));
    }
    add("data/game/towns/quests/talkers/mayor", "game/towns/quests/talkers/mayor_reed");  // the test town's giver
  }
  void TearDown() override {
    map.reset();
    if (game) RoadWorld::TearDown();
  }
  static bool inside(const zorel::lumora::Control& control, const math::Point2I& at) {
    const math::Point2I p = control.position();
    const math::Dimensions2I d = control.dimensions();
    return at.x() >= p.x() && at.x() < p.x() + d.width() && at.y() >= p.y() && at.y() < p.y() + d.height();
  }
  template <class Shown>
  static bool within(const Shown& control, int left, int top, int right, int bottom) {
    const math::Point2I p = control.position();
    const math::Dimensions2I d = control.dimensions();
    return d.width() > 0 && d.height() > 0 && p.x() >= left && p.y() >= top && p.x() + d.width() <= right &&
           p.y() + d.height() <= bottom;
  }
};

}  // namespace roadtest
