// The calling thread's processor time: it grows with the work this thread does, and not while
// it sleeps or while another thread works.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Time.h"

namespace {

// Spins until `ms` of wall time have passed.
void SpinFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile uint64_t sink = 0;
  while (std::chrono::steady_clock::now() < until) sink = sink + 1;
}

TEST(ThreadCpuTime, GrowsWithThisThreadsWorkOnly) {
  const double start = platform::ThreadCpuMs();
  platform::SleepMs(50);
  const double afterSleep = platform::ThreadCpuMs();
  EXPECT_LT(afterSleep - start, 10.0) << "sleeping is not work";

  std::thread other([] { SpinFor(50); });
  other.join();
  const double afterOther = platform::ThreadCpuMs();
  EXPECT_LT(afterOther - afterSleep, 10.0) << "another thread's work is not this one's";

  // Spinning for 30 ms of wall time costs at most that much of this thread's processor time,
  // and some of it (on a machine so busy that it got none, the test says so).
  const auto wallStart = std::chrono::steady_clock::now();
  SpinFor(30);
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  const double spun = platform::ThreadCpuMs() - afterOther;
  EXPECT_GT(spun, 0.0);
  EXPECT_LE(spun, wall + 1.0);
}

TEST(ThreadEvents, CountThisThreadsFirstTouchesAndWaits) {
  const platform::ThreadEvents start = platform::ThreadEventCounts();
  // Fresh pages, well past what the allocator keeps at hand, fault in on first touch: one per
  // 4 KiB page written (fewer only where the system maps larger pages at once).
  {
    std::vector<char> pages(64 * 4096 + (8 << 20));
    for (size_t i = 0; i < pages.size(); i += 4096) pages[i] = 1;
  }
  const platform::ThreadEvents touched = platform::ThreadEventCounts();
  EXPECT_GE(touched.minorFaults - start.minorFaults, 1);

  platform::SleepMs(2);
  platform::SleepMs(2);
  const platform::ThreadEvents slept = platform::ThreadEventCounts();
  EXPECT_GE(slept.waits - touched.waits, 2) << "each sleep is a wait of this thread";

  long otherWaits = 0;
  std::thread other([&otherWaits] {
    const long before = platform::ThreadEventCounts().waits;
    for (int i = 0; i < 3; ++i) platform::SleepMs(1);
    otherWaits = platform::ThreadEventCounts().waits - before;
  });
  const platform::ThreadEvents beforeJoin = platform::ThreadEventCounts();
  other.join();
  EXPECT_GE(otherWaits, 3);
  // The join itself may wait once or twice; the other thread's three sleeps are not counted here.
  EXPECT_LT(platform::ThreadEventCounts().waits - beforeJoin.waits, 3);
}

}  // namespace
