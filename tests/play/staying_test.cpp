// The scripted player told to keep to its farm after a day: it plays on there and calls on
// no giver, though the town has news for it (Barnaby's carrots, opened here on the first
// day's field), which takes a player back to the town from the farm shop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/quests/QuestManager.h"
#include "game/state/Game.h"
#include "game/towns/Town.h"
#include "tests/play/PlayNewGame.h"

namespace {

namespace gv = zorel::green_vale;

play::PlayResult play_two_days_with_news(int stay_after_day, std::ostringstream& out) {
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.last_day = 2;
  options.stay_after_day = stay_after_day;
  options.set_up_screen = "root/game_screen";
  options.set_up = [](gv::Game& game) {
    game.set_mark("q1_daisies_done");
    game.get_current_town()->quest_manager().update_quests();
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0) << out.str();
  return played.result;
}

TEST(ScriptedPlayerStaying, PlaysTheNextDayOnTheSameFarmWithoutATalk) {
  std::ostringstream out;
  const play::PlayResult result = play_two_days_with_news(1, out);
  EXPECT_FALSE(result.stuck) << out.str();
  ASSERT_TRUE(result.finished) << out.str();
  ASSERT_EQ(result.days.size(), 2u) << out.str();
  EXPECT_EQ(result.days[0].location, "location_1") << out.str();
  EXPECT_EQ(result.days[1].location, "location_1") << out.str();
  // Tilda's welcome before the first day, and nothing after it: not Barnaby's news, not a
  // delivery of the first day's daisies.
  EXPECT_EQ(result.talks, 1) << out.str();
  EXPECT_EQ(result.deliveries, 0) << out.str();
}

}  // namespace
