// The fixed-step main loop against a clock the test moves: how many updates run, when the
// screen is drawn, how the accumulator is charged and capped, and when widgets are deleted.
#include <cmath>

#include "app_fixture.h"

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
