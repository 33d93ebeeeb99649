/*
 * Checks the clock that turns engine time into game steps. Each tick is given the current time in
 * milliseconds, adds what has passed since the last one and calls back once per step. Fixed steps
 * have the configured length and carry a remainder over, while a variable step waits until that
 * length is reached and then takes all the time gathered. A separate function turns a setting in
 * seconds into that length.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "core/lumora/app/UpdateClock.h"

using zorel::lumora::step_ms_from_seconds;
using zorel::lumora::UpdateClock;

namespace {

// The result is rounded to the nearest millisecond and held between 1 and 2147483647: 0.0334 s
// gives 33 and 0.0336 s gives 34, while 0.0004 s would round to 0 and is raised to 1.
TEST(StepLength, FromSeconds) {
  struct Case {
    double dt;
    int64_t ms;
  } cases[] = {{0.032, 32}, {0.0334, 33}, {0.0336, 34}, {0.0004, 1}, {0.0005, 1}, {0.0016, 2}, {0.0014, 1},
               {1.0, 1000}, {0.999, 999}, {1.001, 1001},
               // Zero, negative and not-a-number settings give the shortest step, 1 ms.
               {0.0, 1}, {-0.5, 1}, {std::nan(""), 1}, {-HUGE_VAL, 1},
               // The longest step that can be counted, one short of it and one past it.
               {2147483.647, 2147483647}, {2147483.6464, 2147483646}, {2147483.6485, 2147483647},
               {HUGE_VAL, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(step_ms_from_seconds(c.dt), c.ms) << c.dt;
}

struct TickCase {
  bool fixed;
  // Passed to a single tick as the current time. A new clock starts at 0, so it is also the time
  // that has passed.
  int64_t elapsed;
  int steps;
  int64_t left;
  int64_t frame_time;  // of the steps made (the step length when none ran with fixed steps)
};

class TickTable : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickTable, StepsAndRemainder) {
  const TickCase& c = GetParam();
  UpdateClock clock;
  clock.configure(32, c.fixed);
  std::vector<int64_t> lengths;
  int steps = clock.tick(c.elapsed, [&] { lengths.push_back(clock.frame_time_ms()); });
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(static_cast<int>(lengths.size()), c.steps);
  EXPECT_EQ(clock.accumulated_ms(), c.left);
  for (int64_t length : lengths) EXPECT_EQ(length, c.frame_time);
  // The clock moves on to the given time even when no step ran or time was dropped, so the next
  // tick does not count that time again.
  EXPECT_EQ(clock.last_clock_ms(), c.elapsed);
}

// A tick runs at most three steps, and after the third the rest is dropped: 200 ms leaves 0 and
// not 104, and 97 ms leaves 0 and not 1. With fewer steps the rest stays, as in 90 - 2 * 32 = 26.
INSTANTIATE_TEST_SUITE_P(Fixed32, TickTable,
                         ::testing::Values(TickCase{true, 90, 2, 26, 32}, TickCase{true, 100, 3, 0, 32},
                                           TickCase{true, 200, 3, 0, 32}, TickCase{true, 96, 3, 0, 32},
                                           TickCase{true, 97, 3, 0, 32}, TickCase{true, 95, 2, 31, 32},
                                           TickCase{true, 32, 1, 0, 32}, TickCase{true, 31, 0, 31, 32},
                                           TickCase{true, 0, 0, 0, 32}));

// Less than 32 ms waits for the next tick. From 32 on there is one step of the whole time, so 500
// ms is a single step of 500.
INSTANTIATE_TEST_SUITE_P(Variable32, TickTable,
                         ::testing::Values(TickCase{false, 20, 0, 20, 32}, TickCase{false, 45, 1, 0, 45},
                                           TickCase{false, 32, 1, 0, 32}, TickCase{false, 31, 0, 31, 32},
                                           TickCase{false, 500, 1, 0, 500}));

TEST(UpdateClock, RemainderCarriesToTheNextTick) {
  UpdateClock clock;
  clock.configure(32, true);
  int steps = 0;
  auto count = [&] { ++steps; };
  // Engine updates every 10 ms: a step about every third tick.
  std::vector<int> per_tick;
  // At 40 the first step runs and leaves 8. By 70 that has grown to 38, which leaves 6, and by 100
  // to 36, which leaves the 4 checked below.
  for (int64_t now = 10; now <= 100; now += 10) per_tick.push_back(clock.tick(now, count));
  EXPECT_EQ(per_tick, (std::vector<int>{0, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(clock.accumulated_ms(), 4);
  // Variable steps gather until a whole step has passed.
  clock.configure(32, false);
  // Changing the configuration keeps the 4 ms left over and the last time of 100, so 4 + 20 = 24
  // is still too short for a step.
  EXPECT_EQ(clock.tick(120, count), 0);  // 24 gathered
  EXPECT_EQ(clock.tick(140, count), 1);  // 44, one step of 44
  EXPECT_EQ(clock.frame_time_ms(), 44);
}

TEST(UpdateClock, EachFixedStepStartsFromTheDefaultFloatingPointState) {
  UpdateClock clock;
  clock.configure(10, true);
  std::vector<int> rounding;
  std::fesetround(FE_UPWARD);
  // The callback spoils the rounding mode on purpose. 20 ms make two steps of 10, and the second
  // would record FE_DOWNWARD if the state were set only once per tick.
  clock.tick(20, [&] {
    rounding.push_back(std::fegetround());
    std::fesetround(FE_DOWNWARD);
  });
  // The rounding mode would outlast this test and affect later ones, so it is put back before the
  // check.
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(rounding, (std::vector<int>{FE_TONEAREST, FE_TONEAREST}));
}

TEST(UpdateClock, VariableEngineStepUsesItsLength) {
  UpdateClock clock;
  clock.configure(32, true);
  int64_t seen = 0;
  // The step takes the 17 ms it is given although fixed steps of 32 are configured, and it leaves
  // the gathered time at 0.
  clock.variable_step(17, [&] { seen = clock.frame_time_ms(); });
  EXPECT_EQ(seen, 17);
  EXPECT_EQ(clock.accumulated_ms(), 0);
}

}  // namespace
