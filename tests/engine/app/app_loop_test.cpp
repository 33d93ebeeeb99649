// The fixed-step main loop against a clock the test moves: how many updates run, when the
// screen is drawn, how the accumulator is charged and capped, and when widgets are deleted.
#include <chrono>
#include <cmath>
#include <thread>

#include "app_fixture.h"
#include "platform/Time.h"

using namespace gvtest;

namespace {

struct Loop : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};

  // Starts the accumulator now with the given milliseconds in it.
  void Accumulate(double ms) {
    app->mLastTimeCheck = app->clock.now;
    app->mUpdateFTimeAcc = ms;
  }
};

struct StepRecord {
  int state;
  int updates;
  int draws;
};

}  // namespace

TEST_F(Loop, ThirtyFiveMillisecondsGiveThreeUpdatesThenADraw) {
  Accumulate(35);
  std::vector<StepRecord> steps;
  for (int i = 0; i < 11; ++i) {
    EXPECT_TRUE(app->UpdateAppStep());
    steps.push_back({app->mUpdateAppState, app->mUpdateCount, app->drawCalls});
  }
  // One update per cycle of the states 0 (messages), 1 (first update), 2 (the rest), 3.
  const StepRecord expected[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {1, 1, 0}, {2, 2, 0}, {3, 2, 0},
                                 {1, 2, 0}, {2, 3, 0}, {3, 3, 0}, {1, 3, 0}, {3, 3, 1}};
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].state, expected[i].state) << "step " << i;
    EXPECT_EQ(steps[i].updates, expected[i].updates) << "step " << i;
    EXPECT_EQ(steps[i].draws, expected[i].draws) << "step " << i;
  }
  EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, 5.0);
}

TEST_F(Loop, AccumulatorIsCappedAtTwoHundredMilliseconds) {
  struct Case {
    double before;
    uint32_t elapsed;
    double after;
  } cases[] = {{0, 5000, 200}, {50, 5000, 200}, {50, 30, 80}, {199, 2, 200}, {0, 0, 0}};
  for (const Case& c : cases) {
    Accumulate(c.before);
    app->clock.now += c.elapsed;
    app->UpdateTimeAccumulator();
    EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, c.after) << c.before << " + " << c.elapsed;
  }
  // The first reading only starts the clock.
  app->mLastTimeCheck = 0;
  app->mUpdateFTimeAcc = 0;
  app->clock.now += 5000;
  app->UpdateTimeAccumulator();
  EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, 0.0);
  EXPECT_EQ(app->mLastTimeCheck, app->clock.now);
}

TEST_F(Loop, TimePastTheCapIsCountedAsDroppedAndNothingBelowIt) {
  struct Case {
    double before;
    uint32_t elapsed;
    double dropped;
  } cases[] = {{0, 5000, 4800}, {50, 5000, 4850}, {199, 2, 1}, {199, 1, 0}, {198, 1, 0}, {50, 30, 0}};
  for (const Case& c : cases) {
    app->mDroppedUpdateMs = 0;
    Accumulate(c.before);
    app->clock.now += c.elapsed;
    app->UpdateTimeAccumulator();
    EXPECT_DOUBLE_EQ(app->mDroppedUpdateMs, c.dropped) << c.before << " + " << c.elapsed;
  }
}

TEST_F(Loop, UpdatesRunWithoutADrawBetweenThemAreCountedAsCaughtUp) {
  // 35 ms owed: three updates before the draw, the second and third catching up.
  Accumulate(35);
  for (int i = 0; i < 50 && app->drawCalls == 0; ++i) app->UpdateAppStep();
  EXPECT_EQ(app->mUpdateCount, 3);
  EXPECT_EQ(app->mCaughtUpUpdates, 2);
  // Keeping pace (one update a period, each drawn) catches nothing up.
  for (int period = 0; period < 5; ++period) {
    app->clock.now += 10;
    const int draws = app->drawCalls;
    for (int i = 0; i < 50 && app->drawCalls == draws; ++i) app->UpdateAppStep();
  }
  EXPECT_EQ(app->mUpdateCount, 8);
  EXPECT_EQ(app->mCaughtUpUpdates, 2);
}

// What the step owes from a note of loading until three more frames are drawn is loading's,
// counted apart from play: a 5 s jump with no frame or two frames drawn since is loading's
// (two: one short), with three drawn it is play's again.
TEST_F(Loop, TimeOwedWhileLoadingIsCountedApartFromPlay) {
  struct Case {
    int drawsSince;
    double play, loading;
  } cases[] = {{0, 0, 4800}, {2, 0, 4800}, {3, 4800, 0}, {4, 4800, 0}};
  for (const Case& c : cases) {
    app->mDroppedUpdateMs = app->mLoadingDroppedUpdateMs = 0;
    app->NoteLoading();
    app->mDrawCount += c.drawsSince;
    Accumulate(0);
    app->clock.now += 5000;
    app->UpdateTimeAccumulator();
    EXPECT_DOUBLE_EQ(app->mDroppedUpdateMs, c.play) << c.drawsSince;
    EXPECT_DOUBLE_EQ(app->mLoadingDroppedUpdateMs, c.loading) << c.drawsSince;
  }
  // Updates caught up: 35 ms owed right after the note are loading's two, then play's two.
  app->NoteLoading();
  Accumulate(35);
  const int draws = app->drawCalls;
  for (int i = 0; i < 50 && app->drawCalls == draws; ++i) app->UpdateAppStep();
  EXPECT_EQ(app->mLoadingCaughtUpUpdates, 2);
  EXPECT_EQ(app->mCaughtUpUpdates, 0);
  app->mDrawCount += Nimb::NimbAppBase::kLoadingSettleDraws;
  Accumulate(35);
  for (int i = 0; i < 50 && app->drawCalls == draws + 1; ++i) app->UpdateAppStep();
  EXPECT_EQ(app->mLoadingCaughtUpUpdates, 2);
  EXPECT_EQ(app->mCaughtUpUpdates, 2);
}

TEST_F(Loop, UpdatesBeforeADrawAreBoundedByTheMultiplier) {
  struct Case {
    double multiplier;
    int updatesBeforeDraw;
  } cases[] = {{1.0, 9}, {2.0, 19}, {0.5, 4}, {1.5, 14}};
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mLoaded = true;  // the limit holds once loading has been handed over
    app->mUpdateMultiplier = c.multiplier;
    Accumulate(200);
    app->mHasPendingDraw = false;
    int updates = 0;
    while (app->drawCalls == 0 && updates < 100) {
      app->UpdateAppStep();
      updates = app->mUpdateCount;
    }
    EXPECT_EQ(updates, c.updatesBeforeDraw) << c.multiplier;
  }
}

TEST_F(Loop, NoLimitWhileLoading) {
  app->mUpdateMultiplier = 1.0;
  Accumulate(200);
  for (int i = 0; i < 60; ++i) app->UpdateAppStep();
  EXPECT_EQ(app->drawCalls, 0);
  EXPECT_EQ(app->mUpdateCount, 20);
}

TEST_F(Loop, PausedOrStoppedClockRunsNothingButKeepsTakingMessages) {
  struct Case {
    bool paused;
    double multiplier;
  } cases[] = {{true, 1.0}, {false, 0.0}, {false, -2.0}};
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mPaused = c.paused;
    app->mUpdateMultiplier = c.multiplier;
    Accumulate(200);
    int messageCycles = 0;
    for (int i = 0; i < 12; ++i) {
      if (app->mUpdateAppState == 0 || app->mUpdateAppState == 3) messageCycles++;
      app->UpdateAppStep();
    }
    EXPECT_EQ(app->mUpdateCount, 0);
    EXPECT_EQ(app->drawCalls, 0) << "no draw is forced";
    EXPECT_GE(messageCycles, 5) << "the pause key must still be read";
  }
}

TEST_F(Loop, WithoutSleepPermissionProcessReturnsFalseInsteadOfSleeping) {
  Accumulate(3);
  app->mUpdateAppState = 1;
  app->mHasPendingDraw = false;
  app->mAllowSleep = false;
  EXPECT_TRUE(app->UpdateAppStep());
  EXPECT_TRUE(app->clock.sleeps.empty());

  Accumulate(3);
  app->mUpdateAppState = 1;
  EXPECT_FALSE(app->Process(false));
  EXPECT_TRUE(app->clock.sleeps.empty());

  Accumulate(3);
  app->mUpdateAppState = 1;
  EXPECT_TRUE(app->Process(true));
  ASSERT_EQ(app->clock.sleeps.size(), 1u);
  EXPECT_EQ(app->clock.sleeps[0], 7u);
  EXPECT_EQ(app->mSleepCount, 1);
}

TEST_F(Loop, ARemainderBelowAMillisecondIsSleptNotSpun) {
  // At 60 Hz the period is 16.67 ms: with 16 ms accumulated no update is due, and the remaining
  // two thirds of a millisecond are slept as one; whole remainders sleep as they are (one short
  // of the period, exactly at it nothing sleeps since an update runs).
  struct Case {
    double acc;
    std::vector<uint32_t> sleeps;
    int updates;
  } cases[] = {{16.0, {1}, 0}, {15.0, {1}, 0}, {14.0, {2}, 0}, {0.0, {16}, 0}, {17.0, {}, 1}};
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mVSyncUpdates = true;
    app->mSyncRefreshRate = 60;  // in a window: the clock paces it, P = 1000 / 60
    Accumulate(c.acc);
    app->mUpdateAppState = 1;
    app->mHasPendingDraw = false;
    EXPECT_TRUE(app->Process(true));
    EXPECT_EQ(app->clock.sleeps, c.sleeps) << c.acc;
    EXPECT_EQ(app->mUpdateCount, c.updates) << c.acc;
  }
  // Without leave to sleep the pass says so rather than spinning.
  app.reset(new TestApp(env.root.path + "/registry"));
  app->mVSyncUpdates = true;
  app->mSyncRefreshRate = 60;
  Accumulate(16.5);
  app->mUpdateAppState = 1;
  app->mHasPendingDraw = false;
  EXPECT_FALSE(app->Process(false));
}

TEST_F(Loop, IdleScreenIsRedrawnOnceASecond) {
  app->mLastDrawTick = app->clock.now;
  app->mNextDrawTick = app->clock.now;
  app->mWidgetManager->dirty = false;
  app->clock.now += 999;
  EXPECT_FALSE(app->DrawDirtyStuff());
  EXPECT_TRUE(app->mVSyncHold);
  app->clock.now += 1;
  EXPECT_TRUE(app->DrawDirtyStuff());
  EXPECT_EQ(app->mDrawCount, 1);
  EXPECT_FALSE(app->mVSyncHold);
  // Something dirty is drawn at once.
  app->AddLogWidget();
  app->mWidgetManager->MarkAllDirty();
  EXPECT_TRUE(app->DrawDirtyStuff());
  EXPECT_EQ(app->mDrawCount, 2);
}

TEST_F(Loop, DrawingWhileLoadingIsPaced) {
  app->mLoadingThreadStarted = true;  // started, not done
  app->AddLogWidget();  // something to draw
  app->mWidgetManager->MarkAllDirty();
  uint32_t start = app->clock.now;
  app->mNextDrawTick = start;
  EXPECT_TRUE(app->DrawDirtyStuff());
  // At least 15 + 35 ms to the next frame.
  EXPECT_EQ(app->mNextDrawTick, start + 50);
  app->mWidgetManager->MarkAllDirty();
  app->clock.now += 20;
  EXPECT_FALSE(app->DrawDirtyStuff());
  app->clock.now += 30;
  app->mWidgetManager->MarkAllDirty();
  EXPECT_TRUE(app->DrawDirtyStuff());
  app->mLoadingThreadStarted = false;  // no thread was really started
}

TEST_F(Loop, VerticalSyncTestBreaksAfterThreeFastBatches) {
  app->mVSyncBrokenTestStartTick = app->clock.now;
  auto batch = [&](uint32_t msPerUpdate) {
    for (int i = 0; i < 100; ++i) {
      app->clock.now += msPerUpdate;
      app->mUpdateAppState = 1;
      app->mNonDrawCount = 0;
      Accumulate(200);
      app->Process(false);
    }
  };
  batch(5);  // 500 ms
  batch(5);
  EXPECT_FALSE(app->mVSyncBroken);
  batch(9);  // 900 ms: resets the strikes
  batch(5);
  batch(5);
  EXPECT_FALSE(app->mVSyncBroken);
  batch(8);  // exactly 800 ms still counts as fast
  EXPECT_TRUE(app->mVSyncBroken);
}

TEST_F(Loop, SafeDeletionWaitsForTheLoopThatQueuedIt) {
  struct Probe : Nimb::Widget {
    bool* gone;
    explicit Probe(bool* g) : gone(g) {}
    ~Probe() override { *gone = true; }
  };
  bool outerGone = false, innerGone = false;
  app->mUpdateAppDepth = 1;
  app->SafeDeleteWidget(new Probe(&outerGone));
  app->mUpdateAppDepth = 2;  // inside a modal loop
  app->SafeDeleteWidget(new Probe(&innerGone));
  app->ProcessSafeDeleteList();
  EXPECT_TRUE(innerGone);
  EXPECT_FALSE(outerGone) << "queued at depth 1, survives every pass at depth 2";
  app->ProcessSafeDeleteList();
  EXPECT_FALSE(outerGone);
  app->mUpdateAppDepth = 1;
  app->ProcessSafeDeleteList();
  EXPECT_TRUE(outerGone);
}

TEST_F(Loop, StepModeRunsOneUpdateAndDrawThenHolds) {
  app->mStepMode = 1;
  app->mUpdateAppState = 1;
  app->UpdateAppStep();
  EXPECT_EQ(app->mUpdateCount, 1);
  EXPECT_EQ(app->drawCalls, 1);
  EXPECT_EQ(app->mStepMode, 2);
  app->UpdateAppStep();
  EXPECT_EQ(app->mUpdateCount, 1);
  ASSERT_EQ(app->clock.sleeps.size(), 1u);
  EXPECT_EQ(app->clock.sleeps[0], 10u);
  EXPECT_EQ(app->mUpdateAppState, 3);
}

TEST_F(Loop, VariableStepUpdatesByTheElapsedTime) {
  app->mVariableTimeStep = true;
  Accumulate(0);
  app->clock.now += 37;
  app->mUpdateAppState = 1;
  app->UpdateAppStep();
  EXPECT_EQ(app->mUpdateAppStepTime, 37);
  EXPECT_EQ(app->mUpdateCount, 1);
  EXPECT_EQ(app->drawCalls, 1);
  EXPECT_EQ(app->mUpdateAppState, 3);
}

TEST_F(Loop, ShutdownLeavesNestedLoops) {
  app->Shutdown();
  EXPECT_FALSE(app->UpdateAppStep());
  EXPECT_FALSE(app->UpdateApp());
  app->DoMainLoop();  // returns at once
  EXPECT_TRUE(app->mShutdown);
}

TEST_F(Loop, ShutdownFromAnotherThreadIsDoneByTheLoop) {
  std::thread other([&] { app->Shutdown(); });
  other.join();
  EXPECT_FALSE(app->mShutdown);
  EXPECT_TRUE(app->mShutdownRequested);
  app->mUpdateAppState = 1;
  app->Process(false);
  EXPECT_TRUE(app->mShutdown);
}

TEST_F(Loop, VerticalSyncPacedUpdates) {
  // Paced by the display: P = 1000 / refresh rate. With a draw pending, an update is due once
  // (int)(P x 0.75) milliseconds have accumulated (7 at 100 Hz, 12 at 60 Hz); with nothing
  // drawn since the last update it is due at once.
  struct Case {
    int refresh;
    double acc;
    bool pendingDraw;
    bool due;
  } cases[] = {
      {100, 7.0, true, true},  {100, 6.99, true, false}, {100, 0.0, false, true},
      {60, 12.0, true, true},  {60, 11.99, true, false},
  };
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mVSyncUpdates = true;
    app->mIsPhysWindowed = false;  // full screen: the refresh paces the loop
    app->mSyncRefreshRate = c.refresh;
    app->mLastDrawTick = app->clock.now;
    app->mWidgetManager->dirty = false;
    Accumulate(c.acc);
    app->clock.now += 40;  // wall time is not read while paced by the display
    app->mUpdateAppState = 1;
    app->mHasPendingDraw = c.pendingDraw;
    app->Process(true);
    EXPECT_EQ(app->mUpdateCount, c.due ? 1 : 0) << c.refresh << " Hz, " << c.acc;
    EXPECT_EQ(app->mUpdateAppState, c.due ? 2 : 3) << c.refresh << " Hz, " << c.acc;
    EXPECT_EQ(app->mUpdateFTimeAcc, c.acc) << c.refresh << " Hz, " << c.acc;
    EXPECT_EQ(app->drawCalls, c.due ? 0 : 1) << "a pass without an update draws";
  }

  // The rest of the pass charges P and the single-precision 0.2, never below 0.
  struct Charge {
    int refresh;
    double before;
    double after;
  } charges[] = {
      {100, 20.0, 20.0 - 10.0 - double(0.2f)},
      {100, 10.25, 10.25 - 10.0 - double(0.2f)},
      {100, 10.2, 0.0},  // 10.2 - 10 - 0.20000000298 is below 0
      {60, 20.0, 20.0 - 1000.0 / 60 - double(0.2f)},
  };
  for (const Charge& c : charges) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mVSyncUpdates = true;
    app->mIsPhysWindowed = false;
    app->mSyncRefreshRate = c.refresh;
    Accumulate(c.before);
    app->mUpdateAppState = 2;
    app->Process(true);
    EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, c.after) << c.refresh << " Hz, " << c.before;
  }

  // In a window without waiting for the refresh the clock paces it: the same period, charged
  // without the extra 0.2 and after reading the wall time.
  app.reset(new TestApp(env.root.path + "/registry"));
  app->mVSyncUpdates = true;
  app->mSyncRefreshRate = 100;
  Accumulate(20.0);
  app->mUpdateAppState = 2;
  app->Process(true);
  EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, 10.0);
}

TEST_F(Loop, PendingUpdatesLandingOnAWholeUpdateRunIt) {
  // Paced by the display, a pass is worth F = (float)(1000 / (frame time x refresh)) updates:
  // the first was run, the rest F - 1 wait in the accumulator, and each whole one runs now.
  // 10 ms at 50 Hz gives F = 2 and lands exactly on 1.0: one more update, back to 0. At 51 Hz
  // F = 1.96 leaves 0.96 and runs none; at 49 Hz F = 2.04 runs one and keeps 0.04.
  struct Case {
    int refresh;
    int updates;
    double left;
  } cases[] = {
      {50, 1, 0.0},
      {51, 0, double(float(1000.0 / 510)) - 1.0},
      {49, 1, double(float(1000.0 / 490)) - 2.0},
  };
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mVSyncUpdates = true;
    app->mIsPhysWindowed = false;
    app->mSyncRefreshRate = c.refresh;
    ASSERT_EQ(app->mFrameTime, 10);
    Accumulate(40);
    app->mUpdateAppState = 2;
    app->Process(true);
    EXPECT_EQ(app->mUpdateCount, c.updates) << c.refresh << " Hz";
    EXPECT_EQ(app->mPendingUpdatesAcc, c.left) << c.refresh << " Hz";

    // Fast-forwarding a demo charges the same: a second's update draws after its step.
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mVSyncUpdates = true;
    app->mSyncRefreshRate = c.refresh;
    app->mPlayingDemoBuffer = true;
    app->mLoaded = app->mDemoLoadingComplete = true;
    app->mDemoEnded = true;
    app->mFastForwardToUpdateNum = 100000;
    app->onUpdate = [&](int) { app->clock.now += 1000; };
    app->mUpdateAppState = 1;
    EXPECT_TRUE(app->Process(true));
    EXPECT_EQ(app->mUpdateCount, 1 + c.updates) << c.refresh << " Hz, fast-forward";
    EXPECT_EQ(app->drawCalls, 1) << c.refresh << " Hz, fast-forward";
    EXPECT_EQ(app->mPendingUpdatesAcc, c.left) << c.refresh << " Hz, fast-forward";
    app->onUpdate = nullptr;
    app->mPlayingDemoBuffer = false;
  }
}

TEST_F(Loop, DemoFastForwardDrawsOnceASecondExactly) {
  // Fast-forwarding a demo runs updates back to back and draws when a full second has passed
  // since the last fast-forward draw: with 1 ms an update that is after 1000 updates, with 3 ms
  // after 334 (999 ms after 333 is not enough).
  struct Case {
    uint32_t msPerUpdate;
    int updatesBeforeDraw;
  } cases[] = {{1, 1000}, {3, 334}, {1000, 1}};
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mPlayingDemoBuffer = true;
    app->mLoaded = app->mDemoLoadingComplete = true;
    app->mDemoEnded = true;  // no recorded command to wait for
    app->mFastForwardToUpdateNum = 100000;
    // The first fast-forward pass takes the tick it counts the second from.
    app->onUpdate = [&, ms = c.msPerUpdate](int) { app->clock.now += ms; };
    app->mUpdateAppState = 1;
    EXPECT_TRUE(app->Process(true));
    EXPECT_EQ(app->mUpdateCount, c.updatesBeforeDraw) << c.msPerUpdate;
    EXPECT_EQ(app->drawCalls, 1) << c.msPerUpdate;
    EXPECT_TRUE(app->Process(true));
    EXPECT_EQ(app->mUpdateCount, 2 * c.updatesBeforeDraw) << c.msPerUpdate;
    EXPECT_EQ(app->drawCalls, 2) << c.msPerUpdate;
    app->onUpdate = nullptr;
    app->mPlayingDemoBuffer = false;
  }
}

TEST_F(Loop, MainThreadYieldsToTheLoadingThread) {
  // While the loading thread runs, a pass sleeps twice the time it worked, at most 250 ms; a
  // pass that worked no time at all still yields (a sleep of 0).
  struct Case {
    uint32_t work;
    uint32_t sleep;
  } cases[] = {{0, 0}, {1, 2}, {124, 248}, {125, 250}, {126, 250}};
  for (const Case& c : cases) {
    app.reset(new TestApp(env.root.path + "/registry"));
    app->mLoadingThreadRunning = true;  // no real thread: only the flag is read
    app->onUpdate = [&, ms = c.work](int) { app->clock.now += ms; };
    Accumulate(10);
    app->mUpdateAppState = 1;
    EXPECT_TRUE(app->Process(true));
    EXPECT_EQ(app->mUpdateCount, 1);
    EXPECT_EQ(app->clock.sleeps, std::vector<uint32_t>{c.sleep}) << c.work;
    app->onUpdate = nullptr;
    app->mLoadingThreadRunning = false;
  }

  // Without permission to sleep the pass returns false instead, even for a sleep of 0.
  app.reset(new TestApp(env.root.path + "/registry"));
  app->mLoadingThreadRunning = true;
  Accumulate(10);
  app->mUpdateAppState = 1;
  EXPECT_FALSE(app->Process(false));
  EXPECT_TRUE(app->clock.sleeps.empty());
  app->mLoadingThreadRunning = false;

  // Time slept waiting for the next update counts against the yield: 7 ms slept, no work
  // done, 2 x 0 - 7 is below 0 and no second sleep follows.
  app.reset(new TestApp(env.root.path + "/registry"));
  app->mLoadingThreadRunning = true;
  Accumulate(3);
  app->mUpdateAppState = 1;
  app->mHasPendingDraw = false;
  EXPECT_TRUE(app->Process(true));
  EXPECT_EQ(app->clock.sleeps, std::vector<uint32_t>{7});
  app->mLoadingThreadRunning = false;
}

namespace {

// Spins in this thread until it has used `ms` of processor time.
void Work(double ms) {
  const double until = platform::ThreadCpuMs() + ms;
  volatile uint64_t sink = 0;
  while (platform::ThreadCpuMs() < until) sink = sink + 1;
}

}  // namespace

// A stretch between two waits counts in wall time and in the main thread's processor time: one
// that works 20 ms is over the 10 ms period in both; one that only waits 40 ms (as for a busy
// machine's core) is over it in wall time alone; while loading both go to loading's figures.
TEST_F(Loop, BusiestStretchIsCountedInWallAndProcessorTime) {
  app->mRunning = true;
  app->Sleep(0);  // the first stretch begins
  Work(20);
  app->Sleep(0);
  EXPECT_GE(app->mBusiestMs, 20.0);
  EXPECT_GE(app->mBusiestCpuMs, 20.0);
  EXPECT_LT(app->mBusiestCpuMs, 40.0);
  EXPECT_EQ(app->mBusyOverPeriod, 1);
  EXPECT_EQ(app->mBusyCpuOverPeriod, 1);

  const double cpuBefore = app->mBusiestCpuMs;
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  app->Sleep(0);
  EXPECT_GE(app->mBusiestMs, 40.0);
  EXPECT_EQ(app->mBusiestCpuMs, cpuBefore);
  EXPECT_EQ(app->mBusyOverPeriod, 2);
  EXPECT_EQ(app->mBusyCpuOverPeriod, 1);

  app->NoteLoading();
  Work(30);
  app->Sleep(0);
  EXPECT_GE(app->mLoadingBusiestCpuMs, 30.0);
  EXPECT_EQ(app->mBusiestCpuMs, cpuBefore);
  EXPECT_EQ(app->mBusyCpuOverPeriod, 1);
  app->mRunning = false;
}

// The steady-play figures take only the stretches in which the game noted its steady play,
// outside loading; a note lasts for its own stretch; the updates caught up and the time
// dropped in a steady stretch are its own, not those of the stretches before it.
TEST_F(Loop, SteadyPlayFiguresTakeOnlyTheStretchesThatNotedIt) {
  app->mRunning = true;
  app->Sleep(0);  // the first stretch begins
  Accumulate(0);
  app->clock.now += 300;  // 100 ms dropped outside steady play
  app->UpdateTimeAccumulator();
  ++app->mCaughtUpUpdates;
  Work(25);
  app->Sleep(0);
  EXPECT_EQ(app->mSteadyPlay.stretches, 0);
  EXPECT_EQ(app->mSteadyPlay.busiestCpuMs, 0.0);

  app->NoteSteadyPlay();
  Accumulate(0);
  app->clock.now += 5000;  // 4,800 ms dropped in it
  app->UpdateTimeAccumulator();
  app->mCaughtUpUpdates += 2;
  Work(12);
  app->Sleep(0);
  EXPECT_EQ(app->mSteadyPlay.stretches, 1);
  EXPECT_GE(app->mSteadyPlay.busiestCpuMs, 12.0);
  EXPECT_LT(app->mSteadyPlay.busiestCpuMs, 25.0) << "the 25 ms stretch without a note";
  EXPECT_GE(app->mSteadyPlay.busiestMs, 12.0);
  EXPECT_EQ(app->mSteadyPlay.cpuOverPeriod, 1);
  EXPECT_EQ(app->mSteadyPlay.caughtUpUpdates, 2);
  EXPECT_DOUBLE_EQ(app->mSteadyPlay.droppedUpdateMs, 4800.0);
  EXPECT_DOUBLE_EQ(app->mDroppedUpdateMs, 4900.0);

  Work(15);  // no note in this stretch
  app->Sleep(0);
  app->NoteLoading();
  app->NoteSteadyPlay();
  Work(1);
  app->Sleep(0);
  EXPECT_EQ(app->mSteadyPlay.stretches, 1);
  EXPECT_LT(app->mSteadyPlay.busiestCpuMs, 15.0);
  app->mRunning = false;
}

