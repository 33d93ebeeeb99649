// The stand / active / action cycle shared by the owl and the power-ups: each new period draws
// its length from the shared 15-bit generator once, in the order the periods start, so that a
// recorded game replays the same draws.
#include <gtest/gtest.h>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/base/Random15.h"
#include "game/farm/StandActTimer.h"
#include "tests/game/farm/FarmTestKit.h"

namespace {

namespace gv = zorel::green_vale;

// Stand 1 to 3 s, active 10 to 14 s: each draw r (0 to 32767) gives low + (high - low) r / 32767.
constexpr char kTimes[] =
    "<level min_stand_time=\"1\" max_stand_time=\"3\" min_active_time=\"10\" max_active_time=\"14\"/>";

float period(float low, float high, int r) { return low + (high - low) * (static_cast<float>(r) / 32767.0f); }

TEST(StandActTimer, EachPeriodDrawsOnceInTheOrderThePeriodsStart) {
  farmtest::CommonTree tree(kTimes);
  zorel::lumora::LumoraPropertyHolder level("root/level", true);
  Nimb::SeedRand15(1234);
  int draws[6];
  for (int& r : draws) r = Nimb::Rand15();
  Nimb::SeedRand15(1234);

  gv::StandActTimer timer;
  timer.bind_times(level);
  timer.draw_stand_time();
  EXPECT_EQ(timer.state(), "stand");
  EXPECT_FLOAT_EQ(timer.timer(), period(1, 3, draws[0]));
  EXPECT_EQ(timer.cursor_mode(), 0);
  EXPECT_FALSE(timer.start_action()) << "a click while standing does nothing";

  // Short of the stand time nothing changes and nothing is drawn; past it, active.
  const float stand = timer.timer();
  EXPECT_FALSE(timer.step(stand - 0.25f, false));
  EXPECT_EQ(timer.state(), "stand");
  EXPECT_TRUE(timer.step(0.5f, false));
  EXPECT_EQ(timer.state(), "active");
  EXPECT_FLOAT_EQ(timer.timer(), period(10, 14, draws[1]));
  EXPECT_EQ(timer.cursor_mode(), 2);

  // A click turns it to action, which lasts while its animation plays, however long.
  EXPECT_TRUE(timer.start_action());
  EXPECT_EQ(timer.state(), "action");
  EXPECT_FALSE(timer.start_action());
  EXPECT_FALSE(timer.step(100.0f, true));
  EXPECT_EQ(timer.state(), "action");
  EXPECT_TRUE(timer.step(0.0f, false));
  EXPECT_EQ(timer.state(), "stand");
  EXPECT_FLOAT_EQ(timer.timer(), period(1, 3, draws[2]));

  // Active again, then left without a click: past its time it stands with a fresh draw.
  EXPECT_TRUE(timer.step(timer.timer() + 0.5f, false));
  EXPECT_EQ(timer.state(), "active");
  const float active = timer.timer();
  EXPECT_FLOAT_EQ(active, period(10, 14, draws[3]));
  EXPECT_FALSE(timer.step(active - 0.5f, false));
  EXPECT_TRUE(timer.step(1.0f, false));
  EXPECT_EQ(timer.state(), "stand");
  EXPECT_FLOAT_EQ(timer.timer(), period(1, 3, draws[4]));
  EXPECT_EQ(Nimb::Rand15(), draws[5]) << "five draws in all, no more";
}

}  // namespace
