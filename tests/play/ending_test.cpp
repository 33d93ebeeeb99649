// The scripted player plays through the ending and calls it a win. The last talk's answer sets
// the marks of the win and of the chosen ending, and the map then shows that ending's comic;
// a player with no rule for it stood before its OK for ever (the hardcore game's stop on day
// 34, the Heartwood's fruit given). Here the marks stand from the start, for each ending.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/state/Game.h"
#include "tests/play/PlayNewGame.h"

namespace {

class ScriptedPlayerEnding : public ::testing::TestWithParam<const char*> {};

TEST_P(ScriptedPlayerEnding, ClosesTheEndingsComicAndReportsTheWin) {
  const std::string ending = GetParam();
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.last_day = 5;
  options.set_up = [&ending](zorel::green_vale::Game& game) {
    game.set_mark("win");
    game.set_mark(ending);
  };
  bool comic_seen = false;
  options.at_end = [&ending, &comic_seen](zorel::green_vale::Game& game) {
    comic_seen = game.has_mark(ending + "_comics");
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  const play::PlayResult& result = played.result;
  EXPECT_FALSE(result.stuck) << out.str();
  EXPECT_TRUE(result.won) << out.str();
  EXPECT_TRUE(result.finished) << out.str();
  EXPECT_TRUE(comic_seen) << out.str();
  // Before any farm day: the win is the day it came on.
  EXPECT_TRUE(result.days.empty()) << out.str();
  EXPECT_NE(out.str().find("won on day 0: money "), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(EachEnding, ScriptedPlayerEnding, ::testing::Values("win_var_1", "win_var_2"));

}  // namespace
