// The scripted player's games run in lock-step with the game's updates: its looks and clicks,
// the game's steps, stopwatches and random numbers, and the loading screens (their workers
// waited for) follow the update count alone. The same options and seed play the same game
// day for day, also while another thread keeps a processor busy and so slows the loading
// workers and every drawn frame.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "tests/play/PlayNewGame.h"

namespace {

struct Played {
  play::PlayResult result;
  std::string log;
};

Played play_two_days(uint32_t seed) {
  std::ostringstream out;
  play::PlayOptions options;
  options.last_day = 2;
  options.seed = seed;
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  return {played.result, out.str()};
}

// The counts a day's line gives, without the process's memory, which is not the game's.
std::string day_figures(const play::PlayResult& result) {
  std::ostringstream text;
  for (const play::DayLine& line : result.days)
    text << "day " << line.figures.day << " money " << line.figures.money << " experience " << line.figures.experience
         << " level " << line.figures.level << " medals " << line.figures.medals << " quests " << line.quests << " at "
         << line.location << "\n";
  text << "sold " << result.products_sold << " bouquets " << result.bouquets_made << " beds " << result.beds_bought
       << " talks " << result.talks;
  return text.str();
}

TEST(LockStep, TheSameSeedPlaysTheSameDaysAlsoOnABusyMachine) {
  const Played quiet = play_two_days(7);
  ASSERT_TRUE(quiet.result.finished) << quiet.log;
  ASSERT_EQ(quiet.result.days.size(), 2u) << quiet.log;
  std::atomic<bool> done{false};
  std::thread busy([&done] {
    volatile unsigned long long spin = 0;
    while (!done.load(std::memory_order_relaxed)) spin = spin + 1;
  });
  const Played loaded = play_two_days(7);
  done = true;
  busy.join();
  EXPECT_EQ(day_figures(loaded.result), day_figures(quiet.result)) << quiet.log << "\n----\n" << loaded.log;
}

}  // namespace
