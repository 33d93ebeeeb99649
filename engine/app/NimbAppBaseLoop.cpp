// The main loop: a fixed-step game clock. Messages are pumped, recorded input is fed, whole
// updates of one frame time are run as wall time accumulates, and the screen is drawn after a
// bounded number of updates; only frames that were drawn are presented.
#include <algorithm>
#include <cmath>

#include "engine/app/NimbAppBase.h"
#include "engine/audio/MusicInterface.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/MTRand.h"
#include "engine/base/ProfileScope.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Image.h"
#include "engine/swrender/DDInterface.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/Time.h"

namespace Nimb {

namespace {

// Update states of UpdateAppStep.
enum { UPDATESTATE_MESSAGES = 0, UPDATESTATE_PROCESS_1 = 1, UPDATESTATE_PROCESS_2 = 2, UPDATESTATE_PROCESS_DONE = 3 };

// Draw passes bracket themselves as a stretch without random numbers.
struct NoRandomScope {
  NoRandomScope() { DisallowRandom(false); }
  ~NoRandomScope() { DisallowRandom(true); }
};

}  // namespace

// Set while the system screen saver would be running; never set here (see CheckScreenSaverIdle).
bool gScreenSaverDue = false;

void NimbAppBase::DoMainLoop() {
  while (!mShutdown) {
    if (mExitToTop) mExitToTop = false;
    UpdateApp();
  }
}

bool NimbAppBase::UpdateApp() {
  bool updated = false;
  for (;;) {
    if (!UpdateAppStep(&updated)) return false;
    if (updated) return true;
  }
}

bool NimbAppBase::UpdateAppStep(bool* updated) {
  ProfileScope scope("NimbAppBase::UpdateAppStep");
  if (updated) *updated = false;
  if (mExitToTop) return false;
  if (mUpdateAppState == UPDATESTATE_PROCESS_DONE) mUpdateAppState = UPDATESTATE_MESSAGES;
  mUpdateAppDepth++;

  if (mUpdateAppState == UPDATESTATE_MESSAGES) {
    ProfileScope messages("NimbAppBase::UpdateAppStep.UPDATESTATE_MESSAGES");
    platform::MessageRecord msg;
    while (!mShutdown && platform::PeekMessage(msg)) platform::DispatchMessage(msg);
    ProcessDemo();
    if (!ProcessDeferredMessages(false)) mUpdateAppState = UPDATESTATE_PROCESS_1;
  } else if (mStepMode == 0) {
    ProfileScope process("NimbAppBase::UpdateAppStep.Process");
    int before = mUpdateCount;
    Process(mAllowSleep);
    if (updated) *updated = mUpdateCount != before;
  } else if (mStepMode == 2) {
    ProfileScope sleep("NimbAppBase::UpdateAppStep.Sleep");
    Sleep(static_cast<uint32_t>(mFrameTime));
    mUpdateAppState = UPDATESTATE_PROCESS_DONE;
  } else {
    ProfileScope step("NimbAppBase::UpdateAppStep.DoUpdateFrames");
    mStepMode = 2;
    DoUpdateFrames();
    UpdateFramesFraction(1.0f);
    DrawDirtyStuff();
  }

  mUpdateAppDepth--;
  return true;
}

namespace {
double MonotonicMs() { return double(platform::NanoCounter()) / 1e6; }
}  // namespace

void NimbAppBase::Sleep(uint32_t ms) {
  if (mRunning && mBusySinceMs >= 0) {
    const double busy = MonotonicMs() - mBusySinceMs;
    const double cpu = platform::ThreadCpuMs() - mBusyCpuSinceMs;
    if (IsLoading()) {
      mLoadingBusiestMs = std::max(mLoadingBusiestMs, busy);
      mLoadingBusiestCpuMs = std::max(mLoadingBusiestCpuMs, cpu);
    } else {
      mBusiestMs = std::max(mBusiestMs, busy);
      if (busy > mFrameTime) ++mBusyOverPeriod;
      mBusiestCpuMs = std::max(mBusiestCpuMs, cpu);
      if (cpu > mFrameTime) ++mBusyCpuOverPeriod;
      if (mSteadyPlayInStretch) NoteSteadyStretch(busy, cpu);
    }
  }
  mClock->Sleep(ms);
  mBusySinceMs = MonotonicMs();
  mBusyCpuSinceMs = platform::ThreadCpuMs();
  mSteadyPlayInStretch = false;
  mStretchCaughtUpBefore = mCaughtUpUpdates;
  mStretchDroppedBefore = mDroppedUpdateMs;
}

void NimbAppBase::NoteSteadyStretch(double busyMs, double cpuMs) {
  SteadyPlayFigures& f = mSteadyPlay;
  ++f.stretches;
  f.busiestMs = std::max(f.busiestMs, busyMs);
  if (busyMs > mFrameTime) ++f.overPeriod;
  f.busiestCpuMs = std::max(f.busiestCpuMs, cpuMs);
  if (cpuMs > mFrameTime) ++f.cpuOverPeriod;
  f.caughtUpUpdates += mCaughtUpUpdates - mStretchCaughtUpBefore;
  f.droppedUpdateMs += mDroppedUpdateMs - mStretchDroppedBefore;
}

void NimbAppBase::UpdateTimeAccumulator() {
  uint32_t now = TimeGetTime();
  if (mLastTimeCheck != 0) {
    uint32_t elapsed = now - mLastTimeCheck;
    // A wall-clock jump (suspend, a debugger, a long load) is caught up by at most 200 ms.
    const double owed = static_cast<double>(elapsed) + mUpdateFTimeAcc;
    if (owed > 200.0) (IsLoading() ? mLoadingDroppedUpdateMs : mDroppedUpdateMs) += owed - 200.0;
    mUpdateFTimeAcc = std::min(owed, 200.0);
  }
  mLastTimeCheck = now;
}

bool NimbAppBase::Process(bool allowSleep) {
  ProfileScope scope("NimbAppBase::Process");
  if (mVariableTimeStep) {
    ProcessUnfixed();
    return true;
  }
  if (mShutdownRequested) Shutdown();

  const bool vsync = !mPlayingDemoBuffer && mVSyncUpdates && !mVSyncHold && !mVSyncBroken &&
                     (!mIsPhysWindowed || (mWaitForVSync && !mSoftVSyncWait));
  // A player's dialog holds the run where it is, as a pause does, but keeps it drawn.
  const bool running = !mPaused && mUpdateMultiplier > 0 && !mPlayerDialog;
  // The period only means something while the clock runs (the multiplier divides it).
  const double period = !running ? 0.0
                        : mVSyncUpdates ? 1000.0 / mSyncRefreshRate / mUpdateMultiplier
                                        : mFrameTime / mUpdateMultiplier;
  const float perFrame = mVSyncUpdates ? static_cast<float>(1000.0 / (mFrameTime * mSyncRefreshRate)) : 1.0f;
  mUpdateAppStepTime = mFrameTime;

  if (FastForwardDemo(perFrame)) return true;

  if (!running) {
    // Nothing is updated or drawn, but the cycle ends so that messages (the key that
    // resumes) keep being taken.
    if (mUpdateAppState == UPDATESTATE_PROCESS_1) mUpdateAppState = UPDATESTATE_PROCESS_DONE;
    if (mPlayerDialog) DrawDirtyStuff();
    ProcessSafeDeleteList();
    return true;
  }

  const uint32_t start = TimeGetTime();
  int slept = 0;
  if (!vsync) UpdateTimeAccumulator();
  bool did = false;

  if (mUpdateAppState == UPDATESTATE_PROCESS_1) {
    ProfileScope first("NimbAppBase::Process.UPDATESTATE_PROCESS_1");
    ++mNonDrawCount;
    if ((mNonDrawCount < static_cast<int>(std::ceil(10 * mUpdateMultiplier)) || !mLoaded) &&
        FirstUpdateIsDue(vsync, period)) {
      if (!mPlayingDemoBuffer && mUpdateMultiplier == 1.0) CheckVSyncThrottles(start);
      if (mNonDrawCount > 1) ++(IsLoading() ? mLoadingCaughtUpUpdates : mCaughtUpUpdates);
      if (DoUpdateFrames()) mUpdateAppState = UPDATESTATE_PROCESS_2;
      mHasPendingDraw = true;
      did = true;
    }
  } else if (mUpdateAppState == UPDATESTATE_PROCESS_2) {
    ProfileScope rest("NimbAppBase::Process.UPDATESTATE_PROCESS_2");
    mUpdateAppState = UPDATESTATE_PROCESS_DONE;
    RunOwedUpdates(perFrame, true);
    if (vsync) {
      mUpdateFTimeAcc = std::max(mUpdateFTimeAcc - period - static_cast<double>(0.2f), 0.0);
    } else {
      mUpdateFTimeAcc -= period;
    }
    did = true;
  }

  if (!did && !DrawOrWait(period, allowSleep, &slept)) return false;
  if (!YieldToLoadingThread(start, slept, allowSleep)) return false;
  ProcessSafeDeleteList();
  return true;
}

bool NimbAppBase::FastForwardDemo(float perFrame) {
  if (!mPlayingDemoBuffer || mPlayerDialog || (mUpdateCount >= mFastForwardToUpdateNum && !mFastForwardToMarker))
    return false;
  if (!mDemoMute && !mFastForwardStep) {
    mDemoMute = true;
    Mute(true);
  }
  if (!mHaveFastForwardDrawTick) {
    mHaveFastForwardDrawTick = true;
    mLastFastForwardDrawTick = GetTickCount();
  }
  while (mUpdateCount < mFastForwardToUpdateNum || mFastForwardToMarker) {
    ClearUpdateBacklog();
    int before = mUpdateCount;
    if (DoUpdateFrames()) RunOwedUpdates(perFrame, false);
    if (mUpdateCount == before) {
      // The next update waits for recorded commands (or loading): end the cycle so that
      // the next pass takes them before fast-forwarding on.
      mUpdateAppState = UPDATESTATE_PROCESS_DONE;
      return true;
    }
    if (GetTickCount() - mLastFastForwardDrawTick >= 1000 || mFastForwardStep) {
      mFastForwardStep = false;
      mLastFastForwardDrawTick = GetTickCount();
      DrawDirtyStuff();
      return true;
    }
  }
  if (mDemoMute) {
    mDemoMute = false;
    if (mSoundManager) mSoundManager->StopAllSounds();
    Unmute(true);
  }
  return false;
}

void NimbAppBase::RunOwedUpdates(float perFrame, bool countsUndrawn) {
  mPendingUpdatesAcc += perFrame;
  mPendingUpdatesAcc -= 1.0;
  ProcessSafeDeleteList();
  while (mPendingUpdatesAcc >= 1.0) {
    ProcessDemo();
    if (countsUndrawn) ++mNonDrawCount;
    if (!DoUpdateFrames()) break;
    ProcessSafeDeleteList();
    mPendingUpdatesAcc -= 1.0;
  }
  UpdateFramesFraction(perFrame);
  ProcessSafeDeleteList();
}

bool NimbAppBase::FirstUpdateIsDue(bool vsync, double period) const {
  return vsync ? (!mHasPendingDraw || static_cast<double>(static_cast<int>(period * 0.75)) <= mUpdateFTimeAcc)
               : period <= mUpdateFTimeAcc;
}

void NimbAppBase::CheckVSyncThrottles(uint32_t now) {
  // Updates tied to the display refresh must not run faster than the clock: a second's
  // worth of updates done in under 800 ms three times running means the refresh does not
  // throttle.
  mVSyncBrokenTestUpdates++;
  if (mVSyncBrokenTestUpdates < static_cast<uint32_t>((mFrameTime + 999) / mFrameTime)) return;
  if (now - mVSyncBrokenTestStartTick > 800) {
    mVSyncBrokenCount = 0;
  } else if (++mVSyncBrokenCount >= 3) {
    mVSyncBroken = true;
  }
  mVSyncBrokenTestStartTick = now;
  mVSyncBrokenTestUpdates = 0;
}

bool NimbAppBase::DrawOrWait(double period, bool allowSleep, int* slept) {
  mUpdateAppState = UPDATESTATE_PROCESS_DONE;
  mNonDrawCount = 0;
  if (mHasPendingDraw) {
    DrawDirtyStuff();
    return true;
  }
  // A period of a fraction of a millisecond (the display's at 60 Hz is 16.67 ms) leaves a
  // remainder below one millisecond: it is slept as one millisecond, since not sleeping it
  // would spin the processor until the clock ticks on. The next update is at most that late.
  const double remaining = period - mUpdateFTimeAcc;
  int wait = static_cast<int>(remaining);
  if (wait == 0 && remaining > 0) wait = 1;
  if (wait <= 0) return true;
  if (!allowSleep) return false;
  mSleepCount++;
  ProfileScope sleep("NimbAppBase::Process.Sleep");
  Sleep(static_cast<uint32_t>(wait));
  *slept += wait;
  return true;
}

bool NimbAppBase::YieldToLoadingThread(uint32_t start, int slept, bool allowSleep) {
  if (!mLoadingThreadRunning) return true;
  int busy = static_cast<int>(TimeGetTime() - start - static_cast<uint32_t>(slept));
  int s = std::min(2 * busy - slept, 250);
  if (s < 0) return true;
  if (!allowSleep) return false;
  ProfileScope sleep("NimbAppBase::Process.Sleep");
  Sleep(static_cast<uint32_t>(s));
  return true;
}

bool NimbAppBase::ProcessUnfixed() {
  ProfileScope scope("NimbAppBase::ProcessUnfixed");
  if (mShutdownRequested) Shutdown();
  UpdateTimeAccumulator();
  mUpdateAppStepTime = static_cast<int>(mUpdateFTimeAcc);
  mUpdateFTimeAcc -= mUpdateAppStepTime;
  if (!mPaused && mUpdateAppStepTime > 0 && DoUpdateFrames()) DrawDirtyStuff();
  ProcessSafeDeleteList();
  mUpdateAppState = UPDATESTATE_PROCESS_DONE;
  return true;
}

bool NimbAppBase::DoUpdateFrames() {
  if (gScreenSaverDue) return false;
  if (mPlayingDemoBuffer) {
    if (mLoadingThreadCompleted && !mLoaded && mDemoLoadingComplete) {
      mLoaded = true;
      mLoadingThreadRunning = false;
      LoadingCompletedHook();
    }
    if (mLoaded != mDemoLoadingComplete) return false;
    // The next recorded command is due before this update (once the recording's last
    // command was taken there is none).
    if (mUpdateCount == mLastDemoUpdateCnt && !mDemoEnded) return false;
    UpdateFrames();
    return true;
  }
  if (mLoadingThreadCompleted && !mLoaded) {
    mLoaded = true;
    mLoadingThreadRunning = false;
    LoadingCompletedHook();
    if (mRecordingDemoBuffer) RecordDemoCommand(DEMO_LOADING_COMPLETE);
  }
  UpdateFrames();
  return true;
}

void NimbAppBase::UpdateFrames() {
  ProfileScope scope("UpdateFrames()");
  mUpdateCount++;
  if (!mMinimized) mWidgetManager->UpdateFrame();
  if (mMusicInterface) mMusicInterface->Update();
  if (mSoundManager) mSoundManager->Update();
  if (mCleanSharedImages) PurgeSharedImages();
}

void NimbAppBase::UpdateFramesFraction(float theFrac) {
  if (mVSyncUpdates && !mMinimized) mWidgetManager->UpdateFrameF(theFrac);
}

void NimbAppBase::KeepCursorOutOfFrame() {
  // The 3-D display keeps its frame between draws; one it lost is drawn whole.
  D3DInterface* d3d = mDDInterface ? mDDInterface->GetD3DInterface() : nullptr;
  if (d3d && d3d->TakeLostFrame()) mWidgetManager->MarkAllDirty();
  // The cursor drawn into the last frame is drawn over whenever anything is drawn or it moves,
  // so that it never stays behind nor is blended over itself.
  if (mCursorInFrame && (mCustomCursorDirty || !mWidgetManager->changedParts.IsEmpty())) {
    mWidgetManager->AddChangedArea(mCursorFrameArea);
    mCursorInFrame = false;
  }
}

void NimbAppBase::NoteCursorInFrame() {
  if (!mDDInterface || !Is3DAccelerated() || !mDDInterface->mCursorDrawer) return;
  mCursorFrameArea = mDDInterface->CursorArea(mDDInterface->mCursorX, mDDInterface->mCursorY);
  mCursorFrameArea.x += mWidgetManager->mouseDestRect.x;
  mCursorFrameArea.y += mWidgetManager->mouseDestRect.y;
  mCursorInFrame = true;
}

bool NimbAppBase::DrawDirtyStuff() {
  ProfileScope scope("NimbAppBase::DrawDirtyStuff");
  NoRandomScope noRandom;
  BuildDebugOverlays();
  uint32_t now = TimeGetTime();
  if (now - mLastIdleCheckTick > 1000) {
    mLastIdleCheckTick = now;
    CheckScreenSaverIdle(now);
  }
  if (gScreenSaverDue) {
    mHasPendingDraw = false;
    mVSyncHold = true;
    return false;
  }

  mIsDrawing = true;
  mDrawStatTriangles = mDrawStatCalls = 0;
  mDrawStatTexels = mDrawStatPixels = 0;
  if (--mDrawStatCountdown < 0) {
    mDrawStatCountdown = 100;
    mMaxDrawStatTriangles = mMaxDrawStatCalls = 0;
    mMaxDrawStatTexels = mMaxDrawStatPixels = 0;
  }
  if (Is3DAccelerated()) KeepCursorOutOfFrame();
  bool drawn = mWidgetManager->DrawScreen();
  if (drawn) mUnshownParts.Add(mWidgetManager->ScreenDrawParts());
  mMaxDrawStatTriangles = std::max(mMaxDrawStatTriangles, mDrawStatTriangles);
  mMaxDrawStatCalls = std::max(mMaxDrawStatCalls, mDrawStatCalls);
  mMaxDrawStatTexels = std::max(mMaxDrawStatTexels, mDrawStatTexels);
  mMaxDrawStatPixels = std::max(mMaxDrawStatPixels, mDrawStatPixels);
  mIsDrawing = false;

  if ((!drawn && now - mLastDrawTick < 1000 && !mCustomCursorDirty) ||
      static_cast<int32_t>(now - mNextDrawTick) < 0) {
    mHasPendingDraw = false;
    mVSyncHold = true;
    return false;
  }

  mVSyncHold = false;
  mDrawCount++;
  uint32_t t1 = TimeGetTime();
  mDrawTime += static_cast<int>(t1 - now);
  DrawDebugOverlays();

  if (mWaitForVSync && mIsPhysWindowed && mSoftVSyncWait && mDDInterface) {
    uint32_t since = TimeGetTime() - mLastDrawTick;
    if (since < mDDInterface->mMillisecondsPerFrame) Sleep(mDDInterface->mMillisecondsPerFrame - since);
  }

  mLastDrawTick = TimeGetTime();
  uint32_t t2 = mLastDrawTick;
  // Only a frame that was drawn (or whose software cursor moved) is presented: an unchanged
  // screen costs nothing to keep, and a 3-D back buffer not drawn this time holds no frame.
  if (drawn || mCustomCursorDirty) {
    const DirtyRects area = mUnshownParts;
    mUnshownParts.Clear();
    Redraw(&area);
    NoteCursorInFrame();
  }
  UpdateTimeAccumulator();
  uint32_t t3 = TimeGetTime();
  mScreenBltTime = static_cast<int>(t3 - t2);

  if (mLoadingThreadStarted && !mLoadingThreadCompleted) {
    // While loading, frames are paced to leave the loading thread most of the time.
    mNextDrawTick += std::max<uint32_t>(t3 - now, 15) + 35;
    if (static_cast<int32_t>(mNextDrawTick - t3) <= 0) mNextDrawTick = t3;
  } else {
    mNextDrawTick = t3;
  }

  mHasPendingDraw = false;
  mCustomCursorDirty = false;
  return true;
}

void NimbAppBase::Redraw(const DirtyRects* changed) {
  ProfileScope scope("NimbAppBase::Redraw");
  if (mIsDrawing || mShutdown || gScreenSaverDue || !mDDInterface) return;
  if (mDDInterface->Redraw(changed) || !mDDInterface->mSoftwareFallbackPending) return;
  // A 3-D device failure stopped the 3-D display: go on in software, once, without taking it
  // for the player's choice (the failure is kept in the registry on its own).
  mDDInterface->mSoftwareFallbackPending = false;
  mDDInterface->mIs3D = true;
  const bool userChanged = mUserChanged3DSetting;
  Set3DAcceleration(false, true);
  mUserChanged3DSetting = userChanged;
}

void NimbAppBase::SafeDeleteWidget(Widget* theWidget) { mSafeDeleteList.insert({mUpdateAppDepth, theWidget}); }

void NimbAppBase::ProcessSafeDeleteList() {
  ProfileScope scope("NimbAppBase::ProcessSafeDeleteList");
  NoRandomScope noRandom;
  for (auto it = mSafeDeleteList.begin(); it != mSafeDeleteList.end();) {
    if (mUpdateAppDepth > it->first) {
      ++it;
      continue;
    }
    Widget* widget = it->second;
    it = mSafeDeleteList.erase(it);
    delete widget;
  }
}

}  // namespace Nimb
