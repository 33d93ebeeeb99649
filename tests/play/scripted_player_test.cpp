// The scripted player plays the real game on the bundled data, headless, from a new gardener
// through the front end, the map, the first town and its quest, the farm shop and the first
// farm day to its end, through window messages alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "engine/res/ImageLib.h"
#include "tests/play/PlayNewGame.h"

namespace {

play::PlayResult play_to_day(int last_day, std::string& log) {
  std::ostringstream out;
  play::PlayOptions options;
  options.last_day = last_day;
  options.stuck_seconds = 60;
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  log = out.str();
  return played.result;
}

TEST(ScriptedPlayer, PlaysANewGardenerThroughTheFirstFarmDay) {
  std::string log;
  const play::PlayResult result = play_to_day(1, log);
  EXPECT_FALSE(result.stuck) << log;
  ASSERT_TRUE(result.finished) << log;
  ASSERT_EQ(result.days.size(), 1u) << log;
  const play::SeenFigures& day = result.days.front().figures;
  EXPECT_EQ(day.day, 1);
  // The shop showed the new game's gold before any bed or seed was bought.
  EXPECT_EQ(result.starting_money, 60);
  // Flowers were gathered: experience and the level past the first.
  EXPECT_GT(day.experience, 0);
  EXPECT_GE(day.level, 1);
  // The quest taken in the first town is open.
  EXPECT_GE(result.days.front().quests, 1);
  // One line for the day, naming it.
  EXPECT_NE(log.find("day 1: money "), std::string::npos) << log;
}

}  // namespace

namespace {

// A pace no button answers to: the player stands before the difficulty dialog, and gives up
// there, naming the screen and the day (no game day has begun), its last click (the tips box
// it unticked there) and where it saved the window's picture.
TEST(ScriptedPlayer, GivesUpNamingTheDayAndTheScreenWhereNothingMoves) {
  std::ostringstream out;
  play::PlayOptions options;
  options.pace = "no_such_pace";
  options.stuck_seconds = 10;
  options.stuck_shot = testing::TempDir() + "stuck_" + std::to_string(getpid()) + ".png";
  const play::PlayResult result = playtest::play_new_game(options, out).result;
  EXPECT_NE(out.str().find(" for root/checkbox, "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(" s before; window saved to " + options.stuck_shot), std::string::npos) << out.str();
  std::unique_ptr<Nimb::ImageLib::Image> shot(Nimb::ImageLib::GetImage(options.stuck_shot, false));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetWidth(), 800);
  EXPECT_EQ(shot->GetHeight(), 600);
  std::remove(options.stuck_shot.c_str());
  EXPECT_TRUE(result.stuck);
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(result.stuck_day, 0);
  EXPECT_EQ(result.stuck_screen, "root/screens/select_difficult_screen");
  EXPECT_NE(out.str().find("stuck: day 0, screen \"root/screens/select_difficult_screen\""), std::string::npos)
      << out.str();
  // What the player last did there: it unticked the tips box, once, and found no button after.
  EXPECT_NE(out.str().find("; last tried: click "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("/checkbox, "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find(" times in a row"), std::string::npos) << out.str();
  EXPECT_TRUE(result.days.empty());
}

}  // namespace
