// The loading screens' worker record and bar: the worker's exit code and failure text seen
// from the main thread, stopping, the bar's speed limit and its end at 0.9999, the
// percentage and the bug's road.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "game/frontend/LoadingJob.h"

using zorel::green_vale::LoadingBar;
using zorel::green_vale::LoadingJob;
using zorel::green_vale::loaded_fraction;

namespace {

void wait_until_ended(const LoadingJob& job) {
  for (int i = 0; i < 5000 && !job.has_ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(job.has_ended());
}

// Updates of a bar following a worker that is already done, until the screen may leave.
int updates_until_complete(float step, float fill) {
  LoadingBar bar(step, fill);
  int updates = 0;
  while (!bar.is_complete(true) && updates < 100000) {
    bar.follow(1.0f);
    ++updates;
  }
  return updates;
}

}  // namespace

TEST(LoadingJob, RunsItsWorkToTheEndWithExitCodeZero) {
  LoadingJob job(0.0f, [](LoadingJob& j) {
    for (int i = 1; i <= 4; ++i) j.set_progress(i / 4.0f);
  });
  wait_until_ended(job);
  EXPECT_EQ(job.exit_code(), 0);
  EXPECT_FALSE(job.failed());
  EXPECT_FLOAT_EQ(job.progress(), 1.0f);
  EXPECT_EQ(job.error_text(), "");
}

TEST(LoadingJob, IsStillActiveWhileItsWorkRunsAndStartsAtItsFirstProgress) {
  std::atomic<bool> release{false};
  LoadingJob job(0.33f, [&release](LoadingJob&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  EXPECT_EQ(job.exit_code(), LoadingJob::still_active);
  EXPECT_FALSE(job.has_ended());
  EXPECT_FLOAT_EQ(job.progress(), 0.33f);
  release = true;
  wait_until_ended(job);
  EXPECT_EQ(job.exit_code(), 0);
}

// A failure is never a success: the flag, exit code -1 and a text that is never empty.
TEST(LoadingJob, AFailingWorkEndsFailedWithItsText) {
  struct Case {
    const char* thrown;            // null: something that is not an exception
    const char* source;            // the error source's answer; null: no source
    const char* expected;
  };
  const Case cases[] = {
      {"Can't load resources: data/x", nullptr, "Can't load resources: data/x"},
      {"Can't load resources", "the engine's text", "the engine's text"},
      {"thrown text", "", "thrown text"},
      {"", nullptr, "Loading failed."},
      {nullptr, nullptr, "Loading failed."},
  };
  for (const Case& c : cases) {
    LoadingJob::ErrorSource source;
    if (c.source) source = [text = std::string(c.source)] { return text; };
    LoadingJob job(
        0.0f,
        [&c](LoadingJob& j) {
          j.set_progress(0.5f);
          if (c.thrown) throw std::runtime_error(c.thrown);
          throw 7;
        },
        source);
    wait_until_ended(job);
    EXPECT_EQ(job.exit_code(), -1) << c.expected;
    EXPECT_TRUE(job.failed()) << c.expected;
    EXPECT_EQ(job.error_text(), c.expected);
  }
}

TEST(LoadingJob, TheDestructorStopsAWorkThatWaitsForTheStopFlag) {
  std::atomic<bool> saw_stop{false};
  {
    LoadingJob job(0.0f, [&saw_stop](LoadingJob& j) {
      while (!j.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      saw_stop = true;
    });
    EXPECT_FALSE(job.stop_requested());
  }
  EXPECT_TRUE(saw_stop);
}

TEST(LoadingJob, StopAndWaitEndsTheWorkerWithExitCodeZero) {
  LoadingJob job(0.0f, [](LoadingJob& j) {
    while (!j.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  job.stop_and_wait();
  EXPECT_TRUE(job.stop_requested());
  EXPECT_EQ(job.exit_code(), 0);
  job.stop_and_wait();  // a second wait finds the worker joined
}

TEST(LoadedFraction, CountsOverTheGroupAndTakesAnEmptyGroupAsLoaded) {
  struct Case {
    int loaded, total;
    float expected;
  };
  const Case cases[] = {{0, 0, 1.0f}, {0, 4, 0.0f}, {1, 4, 0.25f}, {3, 4, 0.75f},
                        {4, 4, 1.0f}, {5, 4, 1.0f}, {0, -1, 1.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(loaded_fraction(c.loaded, c.total), c.expected) << c.loaded << "/" << c.total;
}

// 0.032 s steps: 8 s of bar is 250 updates (0.004 each), 5 s is the 157th update
// (0.0064 each: 156 updates give 0.9984).
TEST(LoadingBar, AWorkerDoneAtOnceStillTakesTheFillTime) {
  EXPECT_EQ(updates_until_complete(0.032f, 8.0f), 250);
  EXPECT_EQ(updates_until_complete(0.032f, 5.0f), 157);
  EXPECT_EQ(updates_until_complete(0.01f, 0.1f), 10);
}

TEST(LoadingBar, GrowsByOneStepPerUpdateAndNeverPassesTheWorker) {
  LoadingBar bar(0.032f, 8.0f);
  bar.follow(1.0f);
  EXPECT_FLOAT_EQ(bar.shown(), 0.004f);
  bar.follow(0.002f);  // the worker is behind the bar: the bar waits at the worker
  EXPECT_FLOAT_EQ(bar.shown(), 0.002f);
  LoadingBar near(0.032f, 8.0f);
  near.jump_to(0.499f);
  near.follow(0.5f);  // one step would pass the worker: it stops at it
  EXPECT_FLOAT_EQ(near.shown(), 0.5f);
  near.follow(0.5f);
  EXPECT_FLOAT_EQ(near.shown(), 0.5f);
}

TEST(LoadingBar, EndsOnlyWithTheWorkerEndedAndTheBarPast09999) {
  struct Case {
    float shown;
    bool ended;
    bool complete;
  };
  const Case cases[] = {{1.0f, true, true},    {0.99995f, true, true}, {0.9999f, true, false},
                        {0.9998f, true, false}, {1.0f, false, false},   {0.0f, true, false}};
  for (const Case& c : cases) {
    LoadingBar bar(0.032f, 8.0f);
    bar.jump_to(c.shown);
    EXPECT_EQ(bar.is_complete(c.ended), c.complete) << c.shown << " " << c.ended;
  }
}

TEST(LoadingBar, AClickJumpsToTheWorkerSoADoneWorkerEndsTheScreenAtOnce) {
  LoadingBar bar(0.032f, 8.0f);
  bar.follow(1.0f);
  EXPECT_FALSE(bar.is_complete(true));
  bar.jump_to(1.0f);
  EXPECT_TRUE(bar.is_complete(true));
}

// The bug (56 pixels a frame), its text (100 pixels) and its second picture walk together:
// the front picture's right end starts at the road's right edge (x + 56 = 800) and the second
// picture's left end ends at 0 (x - 100 - 56 = 0), so nothing is cut at either end. The way
// left between is 800 - 156 - 56 = 588 pixels.
TEST(LoadingBar, TheBugsProcessionStaysOnTheRoadFromStartToEnd) {
  struct Case {
    float shown;
    int behind, ahead, bug_x;
  };
  const Case cases[] = {
      {0.0f, 156, 56, 744},  {0.5f, 156, 56, 450},   {1.0f, 156, 56, 156},  {0.25f, 156, 56, 597},
      {0.0f, 0, 0, 800},     {1.0f, 0, 0, 0},        // nothing around the x: the plain walk
      {0.0f, 500, 300, 500}, {1.0f, 500, 300, 500},  // exactly as wide as the road: it stands
      {0.0f, 501, 300, 501}, {0.0f, 499, 300, 500},  // one wider stands at its left end; one narrower moves
  };
  for (const Case& c : cases) {
    LoadingBar bar(0.032f, 8.0f);
    bar.jump_to(c.shown);
    EXPECT_EQ(bar.bug_x(c.behind, c.ahead), c.bug_x) << c.shown << " " << c.behind << " " << c.ahead;
  }
}

TEST(LoadingBar, ThePercentageRoundsToTheNearestAndTheBugWalksRightToLeft) {
  struct Case {
    float shown;
    int percent, bug_x;
  };
  const Case cases[] = {{0.0f, 0, 800},      {0.004f, 0, 797},  {0.125f, 13, 700}, {0.25f, 25, 600},
                        {0.375f, 38, 500},   {0.5f, 50, 400},   {0.996f, 100, 3}, {1.0f, 100, 0}};
  for (const Case& c : cases) {
    LoadingBar bar(0.032f, 8.0f);
    bar.jump_to(c.shown);
    EXPECT_EQ(bar.percent(), c.percent) << c.shown;
    EXPECT_EQ(bar.bug_x(), c.bug_x) << c.shown;
  }
}
