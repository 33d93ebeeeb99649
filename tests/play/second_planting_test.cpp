// The scripted player plants every empty bed of a shop visit. Once the shop sells plants back
// (the mark "shop_vegetation"), the "Sell plant" button stands beside "Plant", and planting a
// bed leaves "Plant" bound to the bed just planted: it moves to another empty bed only when
// the pointer comes over that bed. A player that took "Plant" for the next empty bed chose a
// plant for a planted bed, which plants nothing, again and again. A new game has three beds,
// one with a daisy, and 60 gold: both empty beds take a 15-gold daisy before the first day.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/farm/Farm.h"
#include "game/state/Game.h"
#include "tests/play/PlayNewGame.h"

namespace {

TEST(ScriptedPlayerInShop, PlantsEachEmptyBedWhileThePlantsCanBeSoldBack) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.stop_at_screen = "root/game_screen";
  options.set_up = [](zorel::green_vale::Game& game) { game.set_mark("shop_vegetation"); };
  int planted = -1, beds = -1;
  options.at_end = [&planted, &beds](zorel::green_vale::Game& game) {
    if (std::shared_ptr<zorel::green_vale::Farm> farm = game.get_current_farm()) {
      planted = farm->planted_ridges_count();
      beds = farm->installed_ridges_count();
    }
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  EXPECT_FALSE(played.result.stuck) << out.str();
  ASSERT_TRUE(played.result.finished) << out.str();
  EXPECT_EQ(beds, 3) << out.str();
  EXPECT_EQ(planted, 3) << out.str();
}

}  // namespace
