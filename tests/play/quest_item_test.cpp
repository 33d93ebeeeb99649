// The scripted player gathers what pests drop for a quest. A snail killed while a quest asks
// for snail shells drops one on the field, where it lies until the day ends; a player who
// struck the snails and never picked up the shells waited for Grandma Tilda's three for ever.
// Day 1 brings four snails (life 2): the test asks for the shells from the start, so that a
// first day shows them, and counts what the gardener holds at the end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/state/Game.h"
#include "tests/play/PlayNewGame.h"

namespace {

TEST(ScriptedPlayerQuestItems, PicksUpTheShellsTheSnailsDrop) {
  std::ostringstream out;
  play::PlayOptions options;
  options.last_day = 1;
  options.stuck_seconds = 60;
  options.set_up = [](zorel::green_vale::Game& game) { game.add_task_items("snail_shell", 3); };
  int left = -1;
  options.at_end = [&left](zorel::green_vale::Game& game) { left = game.get_task_items_left("snail_shell"); };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  ASSERT_TRUE(played.result.finished) << out.str();
  // Each shell picked up counts off what the quest still asks for.
  EXPECT_GE(left, 0) << out.str();
  EXPECT_LT(left, 3) << out.str();
}

}  // namespace
