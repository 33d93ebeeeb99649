// The stopwatch on a clock the test moves by hand: its count from construction (with and
// without an offset), freezing while stopped, resuming from the frozen count, reset, and setting
// the elapsed count.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Stopwatch.h"

namespace stopwatch_test {

namespace {

using zorel::Stopwatch;

int64_t fake_now = 0;
int64_t fake_ticks() { return fake_now; }

class StopwatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_now = 5'000'000'000;  // an arbitrary point of the counter
    Stopwatch::set_tick_source(&fake_ticks);
  }
  void TearDown() override { Stopwatch::set_tick_source(nullptr); }
  static void advance_ms(int64_t ms) { fake_now += ms * Stopwatch::frequency() / 1000; }
};

TEST_F(StopwatchTest, RunsFromConstruction) {
  Stopwatch watch;
  EXPECT_FALSE(watch.stopped());
  EXPECT_EQ(watch.elapsed_ticks(), 0);
  advance_ms(1234);
  EXPECT_EQ(watch.elapsed_ticks(), 1234 * Stopwatch::frequency() / 1000);
  EXPECT_EQ(watch.elapsed_ms(), 1234);
}

TEST_F(StopwatchTest, AnOffsetCountsAsAlreadyElapsed) {
  Stopwatch watch(2 * Stopwatch::frequency());
  EXPECT_EQ(watch.elapsed_ms(), 2000);
  advance_ms(5);
  EXPECT_EQ(watch.elapsed_ms(), 2005);
  // An offset longer than the counter has run is still counted in full.
  fake_now = 10;
  Stopwatch early(1000 * Stopwatch::frequency());
  EXPECT_EQ(early.elapsed_ms(), 1000000);
}

TEST_F(StopwatchTest, MillisecondsTruncateAndSurviveLargeCounts) {
  const int64_t f = Stopwatch::frequency();
  // One tick short of a millisecond is 0 ms, exactly one is 1 ms.
  Stopwatch watch(f / 1000 - 1);
  EXPECT_EQ(watch.elapsed_ms(), 0);
  fake_now += 1;
  EXPECT_EQ(watch.elapsed_ms(), 1);
  // 100 years of ticks: ticks * 1000 would not fit in 64 bits.
  const int64_t century = int64_t(100) * 365 * 24 * 3600;
  Stopwatch old(century * f + f / 2);
  EXPECT_EQ(old.elapsed_ms(), century * 1000 + 500);
}

TEST_F(StopwatchTest, StopFreezesAndStartResumesFromTheFrozenCount) {
  Stopwatch watch;
  advance_ms(300);
  watch.stop();
  EXPECT_TRUE(watch.stopped());
  advance_ms(700);
  EXPECT_EQ(watch.elapsed_ms(), 300);
  EXPECT_EQ(watch.elapsed_ticks(), 300 * Stopwatch::frequency() / 1000);
  // A second stop keeps the first frozen count.
  watch.stop();
  advance_ms(50);
  EXPECT_EQ(watch.elapsed_ms(), 300);
  watch.start();
  EXPECT_FALSE(watch.stopped());
  EXPECT_EQ(watch.elapsed_ms(), 300);
  advance_ms(20);
  EXPECT_EQ(watch.elapsed_ms(), 320);
  // Starting a running stopwatch changes nothing.
  watch.start();
  EXPECT_EQ(watch.elapsed_ms(), 320);
}

TEST_F(StopwatchTest, ResetGoesBackToZeroAndKeepsTheStoppedFlag) {
  Stopwatch running;
  advance_ms(400);
  running.reset();
  EXPECT_EQ(running.elapsed_ms(), 0);
  advance_ms(10);
  EXPECT_EQ(running.elapsed_ms(), 10);

  Stopwatch stopped;
  advance_ms(400);
  stopped.stop();
  stopped.reset();
  EXPECT_TRUE(stopped.stopped());
  advance_ms(100);
  EXPECT_EQ(stopped.elapsed_ms(), 0);
  // The reset-then-start pattern of the inactivity timer: counting from zero.
  stopped.start();
  advance_ms(5001);
  EXPECT_EQ(stopped.elapsed_ms(), 5001);
}

TEST_F(StopwatchTest, SetElapsedRestartsAsIfThatManyTicksHadPassed) {
  const int64_t f = Stopwatch::frequency();
  Stopwatch watch;
  advance_ms(700);
  watch.set_elapsed(2 * f);
  EXPECT_EQ(watch.elapsed_ms(), 2000);
  advance_ms(5);
  EXPECT_EQ(watch.elapsed_ms(), 2005);
  // 0 restarts from now.
  watch.set_elapsed(0);
  EXPECT_EQ(watch.elapsed_ticks(), 0);
  // A stopped watch runs again from the given count.
  watch.stop();
  watch.set_elapsed(f);
  EXPECT_FALSE(watch.stopped());
  advance_ms(1);
  EXPECT_EQ(watch.elapsed_ms(), 1001);
  // More ticks than the counter holds: the counter's whole value, one short of it and exactly it.
  fake_now = 3 * f;
  watch.set_elapsed(3 * f + 1);
  EXPECT_EQ(watch.elapsed_ticks(), 3 * f);
  watch.set_elapsed(3 * f);
  EXPECT_EQ(watch.elapsed_ticks(), 3 * f);
  watch.set_elapsed(3 * f - 1);
  EXPECT_EQ(watch.elapsed_ticks(), 3 * f - 1);
}

TEST(Stopwatch, ThePlatformCounterAdvances) {
  EXPECT_EQ(Stopwatch::frequency(), 1000000000);
  Stopwatch watch;
  int64_t a = watch.elapsed_ticks();
  int64_t b = watch.elapsed_ticks();
  EXPECT_GE(a, 0);
  EXPECT_LE(a, b);
}

}  // namespace

}  // namespace stopwatch_test
