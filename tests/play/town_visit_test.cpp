// The scripted player's visit to a town: it talks to a giver who has something new to tell
// or takes what it holds, and leaves the others alone. The town shows a giver's large
// picture again after every talk, also when all the giver can say is "not yet": a player who
// took every large picture for an invitation went round between the town and the same talk
// for ever (a new gardener meets it at once: Posy's six daisies are not grown yet).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/quests/QuestManager.h"
#include "game/state/Game.h"
#include "game/towns/Town.h"
#include "tests/play/PlayNewGame.h"

namespace {

TEST(ScriptedPlayerInTown, TalksOnceToEachGiverAndGoesOnToTheFarmShop) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 10;
  options.stop_at_screen = "root/shop_screen_farm";
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  const play::PlayResult& result = played.result;
  EXPECT_FALSE(result.stuck) << out.str();
  ASSERT_TRUE(result.finished) << out.str();
  // Tilda's welcome alone: Posy's six daisies are not grown, so her "not yet" is not asked for.
  EXPECT_EQ(result.talks, 1) << out.str();
  EXPECT_EQ(result.deliveries, 0) << out.str();
  EXPECT_TRUE(result.days.empty()) << out.str();
}

// News waits in the town with no delivery ready: Barnaby's carrots open once Posy's daisies
// are done. The player in the farm shop before its first day goes back to the town to hear
// him before the day starts (a player who went there only with goods to hand over never
// heard the Heartwood's last talk, which the story opens by itself).
TEST(ScriptedPlayerInTown, GoesBackFromTheFarmShopToHearAGiverWithNews) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 10;
  options.stop_at_screen = "root/game_screen";
  options.set_up_screen = "root/shop_screen_farm";
  options.set_up = [](zorel::green_vale::Game& game) {
    game.set_mark("q1_daisies_done");
    game.get_current_town()->quest_manager().update_quests();
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  const play::PlayResult& result = played.result;
  EXPECT_FALSE(result.stuck) << out.str();
  ASSERT_TRUE(result.finished) << out.str();
  // Tilda's welcome, then Barnaby's news; nothing handed over, no day begun.
  EXPECT_EQ(result.talks, 2) << out.str();
  EXPECT_EQ(result.deliveries, 0) << out.str();
  EXPECT_TRUE(result.days.empty()) << out.str();
}

}  // namespace
