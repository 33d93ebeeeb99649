// The road's screens drawn with the pictures the data pipeline makes: the map with its
// village buttons, a town with its quest giver, the talk on its parchment and a comics page.
// With GV_ROAD_SHOTS set to a folder, each drawing is written there as a PNG to look at.
#include "tests/game/towns/RoadDataKit.h"

#include <cstdlib>
#include <filesystem>

#include "core/lumora/gui/ImagePushButton.h"
#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "game/road/ComicsScreen.h"
#include "game/road/GlobalMapScreen.h"
#include "game/road/QuestDialogScreen.h"
#include "game/road/QuestHolderControls.h"
#include "game/hud/RoadKit.h"
#include "game/hud/ItemStatControl.h"
#include "core/lumora/screens/ScreenControl.h"
#include "game/road/ShopScreenFarm.h"
#include "game/road/TownScreen.h"
#include "game/app/GameResourceManager.h"

using namespace zorel::green_vale;
namespace fs = std::filesystem;

namespace {

using roadtest::made;

struct RoadPictures : roadtest::MadePicturesWorld {
  std::unique_ptr<GlobalMapScreen> map;
  std::unique_ptr<Nimb::MemoryImage> comics_picture;

  void SetUp() override {
    if (!fs::exists(made / "game" / "global_map" / "global_map_back.png"))
      GTEST_SKIP() << "the data pipeline has not made the pictures";
    MadePicturesWorld::SetUp();
    for (const char* name : {"game/global_map/global_map_back", "game/towns/location_1", "game/towns/quests/mayor_reed",
                             "main_menu/dialog_roll", "game/comics/first_comics"})
      add(std::string("data/") + name, name);
    for (int n = 1; n <= 5; ++n)
      for (const char* suffix : {"", "_hover", "_locked"}) {
        const std::string name = "game/global_map/town_" + std::to_string(n) + suffix;
        add("data/" + name, name);
      }
    add("data/game/towns/quests/talkers/mayor", "game/towns/quests/talkers/mayor_reed");
  }
  void TearDown() override {
    map.reset();
    if (game) RoadWorld::TearDown();
  }
};

TEST_F(RoadPictures, TheMapTheTownTheTalkAndTheFirstComicsPage) {
  hudtest::set_property(*lang, "root/town_screen/large_quest_holder", "position", "40; 200");
  map = std::make_unique<GlobalMapScreen>(session.get());
  system().push_screen(map.get());
  settle();
  auto* intro = dynamic_cast<ComicsScreen*>(top());
  ASSERT_NE(intro, nullptr);
  // The page's picture as its skin node names it (the skin's nodes are not part of this data).
  comics_picture = load("game/comics/first_comics");
  zorel::green_vale::road_screen_control(*intro)->set_background_image(comics_picture.get());
  intro->control()->set_dimensions(zorel::math::Dimensions2I(800, 600));  // as its constructor does
  intro->control()->set_position(zorel::math::Point2I(0, 0));
  auto comics = shot(*intro, "comics_first");
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*comics, 400, 100), picture_pixel("game/comics/first_comics", 400, 100)));
  intro->on_escape();
  settle();

  game->enable_town("location_2");
  game->clear_new_town();
  map->town_button(1).set_enabled(true);
  auto map_picture = shot(*map, "map");
  // The background, and the first village's button where the properties put it.
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*map_picture, 20, 580), picture_pixel("game/global_map/global_map_back", 20, 580)));
  EXPECT_EQ(map->town_button(0).position(), zorel::math::Point2I(105, 375));
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*map_picture, 150, 420), picture_pixel("game/global_map/town_1", 45, 45)));

  map->open_town("location_1");
  settle();
  TownScreen* town = map->town_screen();
  ASSERT_EQ(top(), town);
  ASSERT_EQ(town->holders().size(), 1u);
  ASSERT_NE(town->large_holder(), nullptr);
  for (int i = 0; i < 150; ++i) settle(1);  // the large view fades in
  EXPECT_EQ(town->large_holder()->alpha(), 1.0f);
  auto town_picture = shot(*town, "town_location_1");
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*town_picture, 790, 590), picture_pixel("game/towns/location_1", 790, 590)));
  // The mayor shown large where the screen's property puts him.
  const zorel::math::Point2I large = town->large_holder()->position();
  EXPECT_EQ(large, zorel::math::Point2I(40, 200));
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*town_picture, large.x() + 120, large.y() + 200),
                            picture_pixel("game/towns/quests/talkers/mayor_reed", 120, 200)));

  town->on_holder_selected("mayor");
  settle();
  auto* talk = dynamic_cast<QuestDialogScreen*>(top());
  ASSERT_NE(talk, nullptr);
  auto talk_picture = shot(*talk, "dialog");
  // The parchment centred: its middle at the window's middle.
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*talk_picture, 400, 300), picture_pixel("main_menu/dialog_roll", 320, 210)));
}


// A location's pictures (its farm and its town, a whole window each) go when the player leaves
// it for another location; a return loads them again, the same pixels.
TEST_F(RoadPictures, ALocationsPicturesGoWhenThePlayerMovesOnAndComeBackTheSame) {
  add("data/game/towns/location_2", "game/towns/location_2");
  add("data/game/farms/location_1", "game/farms/location_1");
  game->set_intro_shown();
  game->set_mark("location_1_comix");
  game->set_mark("location_2_comix");
  map = std::make_unique<GlobalMapScreen>(session.get());
  system().push_screen(map.get());
  settle();
  ResourceManager& cache = ResourceManager::instance();

  map->open_town("location_1");
  settle();
  ASSERT_EQ(top(), map->town_screen());
  auto before = shot(*map->town_screen(), "town_location_1_before");
  EXPECT_EQ(cache.image_count("location_1"), 1u);  // the town's picture
  // The farm's picture of the same location, as the farm shop and the farm day ask for it.
  ASSERT_NE(cache.get_image("location_1", "data/game/farms/location_1"), nullptr);
  EXPECT_EQ(cache.image_count("location_1"), 2u);
  map->town_screen()->leave_town();
  settle();
  ASSERT_EQ(top(), map.get());
  // The same location again keeps its pictures.
  map->open_town("location_1");
  settle();
  EXPECT_EQ(cache.image_count("location_1"), 2u);
  map->town_screen()->leave_town();
  settle();

  game->enable_town("location_2");
  game->clear_new_town();
  map->open_town("location_2");
  settle();
  ASSERT_EQ(top(), map->town_screen());
  EXPECT_FALSE(cache.has_group("location_1"));
  EXPECT_EQ(cache.image_count("location_2"), 1u);
  auto second = shot(*map->town_screen(), "town_location_2");
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*second, 790, 590), picture_pixel("game/towns/location_2", 790, 590)));
  map->town_screen()->leave_town();
  settle();

  map->open_town("location_1");
  settle();
  ASSERT_EQ(top(), map->town_screen());
  EXPECT_FALSE(cache.has_group("location_2"));
  auto after = shot(*map->town_screen(), "town_location_1_after");
  for (const auto& at : {std::make_pair(790, 590), std::make_pair(10, 10), std::make_pair(400, 120)})
    EXPECT_EQ(hudtest::pixel(*after, at.first, at.second), hudtest::pixel(*before, at.first, at.second))
        << at.first << ", " << at.second;
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*after, 790, 590), picture_pixel("game/towns/location_1", 790, 590)));
}

}  // namespace
