// Games that the player quits and continues, played by the scripted player on the bundled
// data: a game quit to the main menu after a day and continued there, and continued again by
// the program started anew in the same home, plays on; and a game that stops progressing is
// given up, naming what its quests wait for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "game/farm/Farm.h"
#include "game/pests/BugArriver.h"
#include "game/state/Game.h"
#include "tests/play/PlayNewGame.h"

namespace {

namespace gv = zorel::green_vale;

// The pests of the farm the game stands at: the waves of its location, not an empty one.
struct PestsSeen {
  size_t waves = 0;
  int days_on_farm = 0;
};

std::function<void(gv::Game&)> look_at_pests(PestsSeen& seen) {
  return [&seen](gv::Game& game) {
    for (const auto& farm : game.farms()) {
      seen.waves = std::max(seen.waves, farm.second->bug_arriver().waves().size());
      seen.days_on_farm = std::max(seen.days_on_farm, farm.second->days_on_farm());
    }
  };
}

// A game quit to the main menu after its first day and continued there, then the program
// started again in the same home continuing the autosave: each day is played by a game read
// back from its save, and the game goes on as one.
TEST(ContinuedPlay, AGameQuitAndContinuedInTheProgramAndInTheNextRunPlaysOn) {
  playtest::FreshHome home;
  std::ostringstream first_log, second_log;
  play::PlayOptions options;
  options.pace = "hardcore";
  options.stuck_seconds = 30;
  options.last_day = 2;
  options.quit_every_day = true;
  PestsSeen pests;
  options.at_end = look_at_pests(pests);
  const playtest::PlayedGame first = playtest::play_game(options, first_log);
  EXPECT_EQ(first.status, 0) << first_log.str();
  EXPECT_FALSE(first.result.stuck) << first_log.str();
  ASSERT_TRUE(first.result.finished) << first_log.str();
  EXPECT_EQ(first.result.continues, 1) << first_log.str();
  ASSERT_EQ(first.result.days.size(), 2u) << first_log.str();
  EXPECT_EQ(first.result.days[1].figures.day, 2) << first_log.str();
  EXPECT_GT(pests.waves, 1u) << first_log.str();
  EXPECT_EQ(pests.days_on_farm, 2) << first_log.str();

  options.start = "continue";
  options.quit_every_day = false;
  options.last_day = 3;
  const playtest::PlayedGame second = playtest::play_game(options, second_log);
  EXPECT_EQ(second.status, 0) << second_log.str();
  const play::PlayResult& result = second.result;
  EXPECT_FALSE(result.stuck) << second_log.str();
  ASSERT_TRUE(result.finished) << second_log.str();
  EXPECT_EQ(result.continues, 1) << second_log.str();
  ASSERT_EQ(result.days.size(), 1u) << second_log.str();
  EXPECT_EQ(result.days[0].figures.day, 3) << second_log.str();
  EXPECT_GT(pests.waves, 1u) << second_log.str();
  EXPECT_EQ(pests.days_on_farm, 3) << second_log.str();
}

// A game saved into a slot through the game menu after its first day, then played on, is
// continued from that slot by the program started anew in the same home: the second run
// plays day 2 again (the autosave would have gone on with day 3).
TEST(ContinuedPlay, AGameSavedIntoASlotIsContinuedFromItByTheNextRun) {
  playtest::FreshHome home;
  std::ostringstream first_log, second_log;
  play::PlayOptions options;
  options.pace = "hardcore";
  options.stuck_seconds = 30;
  options.last_day = 2;
  options.save_slot_after_day = 1;
  const playtest::PlayedGame first = playtest::play_game(options, first_log);
  EXPECT_EQ(first.status, 0) << first_log.str();
  ASSERT_TRUE(first.result.finished) << first_log.str();
  EXPECT_EQ(first.result.slots_saved, 1) << first_log.str();
  ASSERT_EQ(first.result.days.size(), 2u) << first_log.str();

  options.start = "slot";
  options.save_slot_after_day = 0;
  const playtest::PlayedGame second = playtest::play_game(options, second_log);
  EXPECT_EQ(second.status, 0) << second_log.str();
  EXPECT_FALSE(second.result.stuck) << second_log.str();
  ASSERT_TRUE(second.result.finished) << second_log.str();
  EXPECT_EQ(second.result.continues, 1) << second_log.str();
  EXPECT_NE(second_log.str().find("loaded the first saved slot"), std::string::npos) << second_log.str();
  ASSERT_EQ(second.result.days.size(), 1u) << second_log.str();
  EXPECT_EQ(second.result.days[0].figures.day, 2) << second_log.str();
}

// A run told to stop after day 1 quits to the main menu and ends there, saying so; the next
// run continues the autosave and plays day 2, the run after the stop, not day 1 again.
TEST(ContinuedPlay, ARunEndedAfterAChosenDayIsContinuedByTheNextRunWithTheDayAfter) {
  playtest::FreshHome home;
  std::ostringstream first_log, second_log;
  play::PlayOptions options;
  options.stuck_seconds = 30;
  options.last_day = 3;
  options.exit_after_days = {1};
  const playtest::PlayedGame first = playtest::play_game(options, first_log);
  EXPECT_EQ(first.status, 0) << first_log.str();
  EXPECT_TRUE(first.result.finished) << first_log.str();
  EXPECT_TRUE(first.result.exited_to_continue) << first_log.str();
  ASSERT_EQ(first.result.days.size(), 1u) << first_log.str();
  EXPECT_NE(first_log.str().find("quit after day 1 to continue in a new run"), std::string::npos) << first_log.str();

  options.start = "continue";
  options.last_day = 2;
  const playtest::PlayedGame second = playtest::play_game(options, second_log);
  EXPECT_EQ(second.status, 0) << second_log.str();
  EXPECT_FALSE(second.result.exited_to_continue) << second_log.str();
  ASSERT_EQ(second.result.days.size(), 1u) << second_log.str();
  EXPECT_EQ(second.result.days[0].figures.day, 2) << second_log.str();
}

// Kept to its farm after the first day, the player takes no quest step: after two days
// without progress it gives up, naming the steps the givers offer, what they ask for and
// what it holds of it (here a day without progress is enough).
TEST(ContinuedPlay, DaysWithoutProgressAreGivenUpNamingWhatTheQuestsWaitFor) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 30;
  options.last_day = 5;
  options.stay_after_day = 1;
  options.progress_days = 1;
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  const play::PlayResult& result = played.result;
  EXPECT_TRUE(result.stuck) << out.str();
  EXPECT_TRUE(result.no_progress) << out.str();
  EXPECT_FALSE(result.finished) << out.str();
  EXPECT_GE(result.stuck_day, 2) << out.str();
  EXPECT_NE(out.str().find("no progress for 1 day "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("waiting on: [location_1 "), std::string::npos) << out.str();
}

}  // namespace
