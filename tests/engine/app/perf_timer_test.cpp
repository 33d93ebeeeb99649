#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/app/PerfTimer.h"
#include "platform/Time.h"

namespace {

double MsSince(uint64_t start) {
  return static_cast<double>(platform::NanoCounter() - start) / 1e6;
}

TEST(PerfTimerTest, NeverStartedIsZero) {
  Nimb::PerfTimer t;
  EXPECT_EQ(t.GetDuration(), 0.0);
  t.Stop();  // not running: nothing is measured
  EXPECT_EQ(t.GetDuration(), 0.0);
}

TEST(PerfTimerTest, MeasuresWhileRunningAndKeepsTheStoppedDuration) {
  Nimb::PerfTimer t;
  const uint64_t outerStart = platform::NanoCounter();
  t.Start();
  platform::SleepMs(20);
  const double running = t.GetDuration();
  EXPECT_GE(running, 20.0);
  t.Stop();
  const double stopped = t.GetDuration();
  EXPECT_GE(stopped, running);
  EXPECT_LE(stopped, MsSince(outerStart));
  platform::SleepMs(5);
  EXPECT_EQ(t.GetDuration(), stopped);
  // Starting again measures from the new start.
  t.Start();
  EXPECT_LT(t.GetDuration(), stopped);
}

TEST(PerfProfileTest, ReportsTheProfiledTimeInMilliseconds) {
  // Calibrate first so that the profiled stretch holds only the sleep.
  const int64_t cps = Nimb::GetCyclesPerSecond();
  ASSERT_GT(cps, 0);
  EXPECT_EQ(Nimb::GetCyclesPerSecond(), cps);  // later calls reuse the figure

  EXPECT_FALSE(Nimb::IsPerfRunning());
  const uint64_t outerStart = platform::NanoCounter();
  Nimb::BeginPerf(false);
  EXPECT_TRUE(Nimb::IsPerfRunning());
  platform::SleepMs(30);
  Nimb::EndPerf();
  const double outerNs = static_cast<double>(platform::NanoCounter() - outerStart);
  EXPECT_FALSE(Nimb::IsPerfRunning());
  EXPECT_EQ(Nimb::GetCyclesPerSecond(), cps);

  const std::string text = Nimb::GetPerfResults();
  double total = -1;
  char tail = 0;
  ASSERT_EQ(std::sscanf(text.c_str(), "Total Time: %lf%c", &total, &tail), 2) << text;
  EXPECT_EQ(tail, '\n');
  EXPECT_EQ(text.back(), '\n');
  // Cycles are converted with the calibrated figure: the sleep's nanoseconds at least,
  // the whole outer stretch at most.
  const double scale = 1e9 / static_cast<double>(cps);
  EXPECT_GE(total, 30.0 * scale - 0.01);
  EXPECT_LE(total, outerNs / 1e6 * scale + 0.01);
  // Two decimals.
  const size_t dot = text.find('.');
  ASSERT_NE(dot, std::string::npos);
  EXPECT_EQ(text.size() - dot, 4u);
}

}  // namespace
