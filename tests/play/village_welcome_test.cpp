// A gardener may reach a new village with too little money for its cheapest seed (a casual
// game came to Willowford with 56 gold against 60 for a strawberry): with every bed empty no
// day can start, and nothing on that farm earns the money (two hardcore games stopped in
// Glimmerdeep with 7 of its 40 crystals left, a bed bought and nothing growing). So the
// welcome of each village after the first plants one of its own kinds, as Barnaby's seed
// packet does in Dewmoor. Here the village is open from the start and the gardener arrives
// penniless; the player takes the welcome and goes to the farm shop, where the plant must
// already grow.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/state/Game.h"
#include "tests/play/PlayNewGame.h"

namespace {

namespace gv = zorel::green_vale;

struct Welcome {
  const char* location;
  const char* plant;  // the kind the welcome plants
};

class VillageWelcome : public ::testing::TestWithParam<Welcome> {};

TEST_P(VillageWelcome, LeavesAPlantGrowingForAPennilessGardener) {
  const Welcome welcome = GetParam();
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.stop_at_screen = "root/shop_screen_farm";
  options.set_up = [&welcome](gv::Game& game) {
    game.enable_town(welcome.location);
    game.set_money(0);
  };
  int planted = -1;
  std::string plant;
  std::string location;
  bool kept_bed_taken = false;
  options.at_end = [&](gv::Game& game) {
    location = game.get_current_location().name;
    std::shared_ptr<gv::Farm> farm = game.get_farm(welcome.location);
    if (!farm) return;
    planted = farm->planted_ridges_count();
    for (const auto& ridge : farm->installed_ridges()) {
      if (!ridge->vegetation()) continue;
      plant = ridge->vegetation()->name();
      // Never in a bed kept for another plant (Glimmerdeep's Heartwood bed).
      if (!ridge->veg_name().empty() && ridge->veg_name() != plant) kept_bed_taken = true;
    }
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  EXPECT_FALSE(played.result.stuck) << out.str();
  ASSERT_TRUE(played.result.finished) << out.str();
  EXPECT_EQ(location, welcome.location) << out.str();
  EXPECT_EQ(planted, 1) << out.str();
  EXPECT_EQ(plant, welcome.plant) << out.str();
  EXPECT_FALSE(kept_bed_taken);
}

INSTANTIATE_TEST_SUITE_P(Villages, VillageWelcome,
                         ::testing::Values(Welcome{"location_2", "tomato"}, Welcome{"location_3", "sunflower"},
                                           Welcome{"location_4", "hibiscus"}, Welcome{"location_5", "lotus"}),
                         [](const ::testing::TestParamInfo<Welcome>& info) { return std::string(info.param.location); });

}  // namespace
