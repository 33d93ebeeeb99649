// With the garden tips on, the scripted player plays a new gardener's first day through every
// tip it meets: those with a close button are closed, and the two that close only by doing
// what they ask (pick the first flower, water the thirsty plant) are answered with a click on
// the flower or the plant nearest the balloon. A tip of the second kind stops the farm until
// it closes, so a player that answered it with the close-button rule alone stood before the
// first flower for ever.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/play/PlayNewGame.h"

namespace {

TEST(ScriptedPlayerWithTips, PicksTheFirstFlowerThroughItsTipAndEndsTheDay) {
  std::ostringstream out;
  play::PlayOptions options;
  options.tips = true;
  options.last_day = 1;
  options.stuck_seconds = 30;
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  const play::PlayResult& result = played.result;
  EXPECT_FALSE(result.stuck) << out.str();
  ASSERT_TRUE(result.finished) << out.str();
  ASSERT_EQ(result.days.size(), 1u) << out.str();
  // Flowers were picked after the tip closed: more than the one it asked for.
  EXPECT_GT(result.days.front().figures.experience, 0) << out.str();
  EXPECT_GE(result.field_tips, 1) << out.str();
}

}  // namespace
