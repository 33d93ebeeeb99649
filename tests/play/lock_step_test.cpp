// The scripted player's games run in lock-step with the game's updates: its looks and clicks,
// the game's steps, stopwatches and random numbers, and the loading screens (their workers
// waited for) follow the update count alone. The same options and seed play the same game
// day for day, also while another thread keeps a processor busy and so slows the loading
// workers and every drawn frame. Each game runs in a process of its own, as each run of
// greenplay does: the program keeps its caches from one game to the next in a process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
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

// The two days' figures of a game played by a child process ("" when it did not finish both),
// and its log.
std::string figures_of_a_game_in_a_child(uint32_t seed, std::string& log) {
  const std::string path = testing::TempDir() + "lock_step_" + std::to_string(getpid()) + "_" + std::to_string(seed);
  const pid_t child = fork();
  if (child == 0) {
    const Played played = play_two_days(seed);
    std::ofstream(path + ".log") << played.log;
    std::ofstream(path) << (played.result.finished && played.result.days.size() == 2 ? day_figures(played.result)
                                                                                     : std::string());
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream log_file(path + ".log"), figures_file(path);
  log.assign(std::istreambuf_iterator<char>(log_file), std::istreambuf_iterator<char>());
  std::string figures((std::istreambuf_iterator<char>(figures_file)), std::istreambuf_iterator<char>());
  std::remove((path + ".log").c_str());
  std::remove(path.c_str());
  return figures;
}

TEST(LockStep, TheSameSeedPlaysTheSameDaysAlsoOnABusyMachine) {
  std::string quiet_log, loaded_log;
  const std::string quiet = figures_of_a_game_in_a_child(7, quiet_log);
  ASSERT_FALSE(quiet.empty()) << quiet_log;
  std::atomic<bool> done{false};
  std::thread busy([&done] {
    volatile unsigned long long spin = 0;
    while (!done.load(std::memory_order_relaxed)) spin = spin + 1;
  });
  const std::string loaded = figures_of_a_game_in_a_child(7, loaded_log);
  done = true;
  busy.join();
  EXPECT_EQ(loaded, quiet) << quiet_log << "\n----\n" << loaded_log;
}

}  // namespace
