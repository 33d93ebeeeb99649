// The map's sparkles: one endless particle system over each village the player can visit,
// the thicker "quests" sparkles where someone waits with a task, none over a locked village;
// each refresh starts them afresh instead of piling them up; under a pop-up they stand still.
#include <fstream>
#include <iterator>

#include "core/lumora/gui/particles/StaticParticles.h"
#include "engine/widget/Widget.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/road/GlobalMapScreen.h"
#include "tests/game/road/RoadTestKit.h"

using namespace zorel::green_vale;
using roadtest::RoadWorld;

namespace {

struct MapSparkles : RoadWorld {
  std::unique_ptr<GlobalMapScreen> map;

  void SetUp() override {
    RoadWorld::SetUp();
    game->set_intro_shown();
    game->set_mark("location_1_comix");
    // Both elements fire the game's endless petals; which picture loads says which was used.
    std::ifstream petals(std::string(GV_SOURCE_DIR) + "/data/particles/petals.psi", std::ios::binary);
    write_skin("petals.psi", std::string(std::istreambuf_iterator<char>(petals), {}));
    zorel::lumora::set_data_folder(skin_folder.path.string() + "/");
    zorel::lumora::set_common_skin_file(write_skin(
        "common.xml",
        "<root><particles><level-available path=\"fx/plain.png\" psi=\"petals.psi\"/>"
        "<level-available-quests path=\"fx/quests.png\" psi=\"petals.psi\"/></particles></root>"));
    zorel::lumora::create_common_skin(&resources);
  }
  void TearDown() override {
    map.reset();
    zorel::lumora::release_common_skin();
    RoadWorld::TearDown();
  }
  // Only the named pictures load.
  void pictures_that_load(std::initializer_list<const char*> names) {
    host.existing.clear();
    for (const char* name : names) host.existing.insert(skin_folder.path.string() + "/fx/" + name);
  }
  int systems() { return map->particles().manager().system_count(); }
};

// Dewmoor's mayor has a task, the second village none: a table of which pictures load.
TEST_F(MapSparkles, EachOpenVillageSparklesByWhetherSomeoneHasATask) {
  game->enable_town("location_2");
  struct Case {
    std::initializer_list<const char*> loading;
    int systems;
  };
  for (const Case& c : {Case{{"plain.png", "quests.png"}, 2}, Case{{"quests.png"}, 1}, Case{{"plain.png"}, 1},
                        Case{{}, 0}}) {
    pictures_that_load(c.loading);
    zorel::lumora::release_common_skin();
    zorel::lumora::create_common_skin(&resources);  // the skin caches its pictures
    map = std::make_unique<GlobalMapScreen>(session.get());
    EXPECT_EQ(systems(), c.systems) << c.loading.size();
    map.reset();
  }
}

TEST_F(MapSparkles, LockedVillagesDoNotSparkleAndARefreshDoesNotPileUp) {
  pictures_that_load({"plain.png", "quests.png"});
  map = std::make_unique<GlobalMapScreen>(session.get());
  EXPECT_EQ(systems(), 1);  // only Dewmoor is open
  EXPECT_EQ(map->particles().parent(), map->control());
  EXPECT_EQ(map->particles().dimensions(), map->control()->dimensions());
  system().push_screen(map.get());
  settle(20);  // endless systems live on through the frames
  EXPECT_EQ(systems(), 1);
  game->enable_town("location_2");
  roadtest::OtherScreen over(&system(), "over", opened);
  system().push_screen(&over);
  settle();
  close_top();
  settle();
  EXPECT_EQ(systems(), 2);  // the enable's refresh: one each, the old ones gone
  system().pop_screen();
  settle();
}

// Under the game menu the map is paused: its sparkles neither move nor ask to be drawn again
// (a moving sparkle under the shade redrew the map behind the menu every frame), and they go
// on once the menu closes.
TEST_F(MapSparkles, UnderTheGameMenuTheSparklesStandStillAndAskForNoDrawing) {
  pictures_that_load({"plain.png", "quests.png"});
  map = std::make_unique<GlobalMapScreen>(session.get());
  system().push_screen(map.get());
  settle(20);
  zorel::lumora::StaticParticles& sparkles = map->particles();
  map->on_escape();
  settle(1);
  ASSERT_EQ(top_name(), "game_menu");
  const std::vector<Nimb::Rect> before = sparkles.manager().drawn_areas();
  ASSERT_FALSE(before.empty());
  sparkles.widget()->dirty = false;
  settle(50);
  EXPECT_EQ(sparkles.manager().drawn_areas(), before);
  EXPECT_FALSE(sparkles.widget()->dirty);
  close_top();
  settle(20);
  EXPECT_NE(sparkles.manager().drawn_areas(), before);
  EXPECT_TRUE(sparkles.widget()->dirty);
  system().pop_screen();
  settle();
}

}  // namespace
