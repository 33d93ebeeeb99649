// The scripted player's stuck limit counts the game's own time without a change, loading apart:
// a loading worker slowed by a busy machine lets the fast clock run any number of updates, and
// none of them may bring the player nearer to giving up.
#include <gtest/gtest.h>

#include <vector>

#include "tools/play/StuckWatch.h"

namespace {

struct Look {
  long long game_ms;
  bool loading;
  bool changed;
};

struct WatchCase {
  const char* what;
  std::vector<Look> looks;
  long long unchanged_ms;
};

TEST(StuckWatch, CountsTheGamesTimeWithoutAChangeAndNothingWhileLoading) {
  const WatchCase cases[] = {
      {"game time counts whole", {{0, false, false}, {100, false, false}, {30000, false, false}}, 30000},
      {"a change starts afresh", {{0, false, false}, {20000, false, true}, {20500, false, false}}, 500},
      // A worker that took ten million milliseconds of fast-clock updates: none of them count.
      {"loading counts nothing",
       {{0, false, false}, {1000, false, false}, {5000, true, false}, {10000000, true, false}, {10000500, false, false}},
       1500},
      {"the first look counts nothing", {{700000, false, false}}, 0},
      {"a change while loading starts afresh", {{0, false, false}, {9000, false, false}, {9100, true, true}}, 0},
  };
  for (const WatchCase& c : cases) {
    play::StuckWatch watch;
    for (const Look& look : c.looks) watch.look(look.game_ms, look.loading, look.changed);
    EXPECT_EQ(watch.unchanged_ms(), c.unchanged_ms) << c.what;
  }
}

// Stuck only past the limit: exactly at it the player still waits.
TEST(StuckWatch, IsPastTheLimitOnlyBeyondIt) {
  const long long limit = 30000;
  const struct {
    long long unchanged;
    bool past;
  } cases[] = {{limit - 1, false}, {limit, false}, {limit + 1, true}};
  for (const auto& c : cases) {
    play::StuckWatch watch;
    watch.look(0, false, false);
    watch.look(c.unchanged, false, false);
    EXPECT_EQ(watch.past(limit), c.past) << c.unchanged;
  }
}

}  // namespace
