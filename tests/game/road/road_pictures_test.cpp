// The road's screens drawn with the pictures the data pipeline makes: the map with its
// village buttons, a town with its quest giver, the talk on its parchment and a comics page.
// With GV_ROAD_SHOTS set to a folder, each drawing is written there as a PNG to look at.
#include "tests/game/road/RoadDataKit.h"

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
#include "game/app/ResourceGroups.h"
#include "game/pests/BugAnimationSet.h"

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
  // Opens the village's town from the map, or leaves the town for the map, as the player does.
  void visit(const std::string& location) {
    map->open_town(location);
    settle();
  }
  void leave() {
    map->town_screen()->leave_town();
    settle();
  }
  // The map with the first two villages open and their comics seen.
  void start_on_the_map() {
    game->set_intro_shown();
    game->set_mark("location_1_comix");
    game->set_mark("location_2_comix");
    game->enable_town("location_2");
    game->clear_new_town();
    map = std::make_unique<GlobalMapScreen>(session.get());
    system().push_screen(map.get());
    settle();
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
  // The town's picture and its people's (the mayor standing and large).
  EXPECT_EQ(cache.image_count("location_1"), 3u);
  EXPECT_EQ(cache.image_count("quests"), 0u);
  // The farm's picture of the same location, as the farm shop and the farm day ask for it.
  ASSERT_NE(cache.get_image("location_1", "data/game/farms/location_1"), nullptr);
  EXPECT_EQ(cache.image_count("location_1"), 4u);
  map->town_screen()->leave_town();
  settle();
  ASSERT_EQ(top(), map.get());
  // The same location again keeps its pictures.
  map->open_town("location_1");
  settle();
  EXPECT_EQ(cache.image_count("location_1"), 4u);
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

// A location's pests go with it as well: the game's store of pest animations no longer points at
// them and the image cache lets them go when the player moves on, the helper's pictures staying;
// a return loads them again and they draw the same.
TEST_F(RoadPictures, ALocationsPestsGoWhenThePlayerMovesOnAndComeBackTheSame) {
  add("data/game/towns/location_2", "game/towns/location_2");
  const char* const directions[] = {"up", "right", "down", "right_up", "right_down"};
  for (const char* direction : directions) {
    add(std::string("data/bugs/ant/move/") + direction, std::string("bugs/ant/move/") + direction);
    add(std::string("data/bugs/helper/move/") + direction, std::string("bugs/helper/move/") + direction);
  }
  start_on_the_map();
  ResourceManager& cache = ResourceManager::instance();
  // The ant's sheet of direction 5, drawn on white, as the farm day draws its first frame.
  auto drawn_ant = [&] {
    const std::vector<Nimb::Image*>& ants = game->get_bug_animations("move").images("ant", "ant");
    EXPECT_EQ(ants.size(), 8u);
    Nimb::Image* sheet = ants.size() > 5 ? ants[5] : nullptr;
    auto window = hudtest::solid(sheet ? sheet->GetWidth() : 1, sheet ? sheet->GetHeight() : 1, 0xFFFFFFFF);
    if (sheet) {
      Nimb::Graphics g(window.get());
      g.DrawImage(sheet, 0, 0);
    }
    return window;
  };

  visit("location_1");
  auto before = drawn_ant();
  EXPECT_EQ(cache.image_count("bugs"), 5u);  // the five sheets; the left ones are mirrored
  BugAnimationSet helper("move", helper_picture_group);
  ASSERT_NE(helper.images("helper", "helper")[5], nullptr);
  EXPECT_EQ(cache.image_count("helper"), 5u);
  leave();

  visit("location_2");
  EXPECT_FALSE(cache.has_group("bugs"));
  EXPECT_FALSE(game->get_bug_animations("move").has_kind("ant"));
  EXPECT_EQ(cache.image_count("helper"), 5u);
  leave();

  visit("location_1");
  EXPECT_FALSE(cache.has_group("bugs"));  // loaded when a farm day asks for them
  auto after = drawn_ant();
  EXPECT_EQ(cache.image_count("bugs"), 5u);
  ASSERT_EQ(after->mWidth, before->mWidth);
  ASSERT_EQ(after->mHeight, before->mHeight);
  auto pixels = [](Nimb::MemoryImage& image) {
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + size_t(image.mWidth) * size_t(image.mHeight));
  };
  EXPECT_EQ(pixels(*after), pixels(*before));
  // And as the file holds it: the sheet read straight from its file draws the same.
  const std::string path = game->get_bug_animations("move").path("ant", "ant", 5);  // "data/bugs/..."
  auto sheet = load(path.substr(5));
  ASSERT_NE(sheet, nullptr) << path;
  Nimb::Image* cached = game->get_bug_animations("move").images("ant", "ant")[5];
  sheet->mNumRows = cached->mNumRows;  // cut into the frames its settings give
  sheet->mNumCols = cached->mNumCols;
  auto straight = hudtest::solid(sheet->mWidth, sheet->mHeight, 0xFFFFFFFF);
  {
    Nimb::Graphics g(straight.get());
    g.DrawImage(sheet.get(), 0, 0);
  }
  EXPECT_EQ(pixels(*after), pixels(*straight));
  EXPECT_NE(pixels(*after), pixels(*hudtest::solid(sheet->mWidth, sheet->mHeight, 0xFFFFFFFF)));
}

}  // namespace
