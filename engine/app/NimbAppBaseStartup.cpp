// Start-up and shut-down: Init (everything before the main loop), Start (the loop and what
// surrounds it), Shutdown, the single-instance check and the loading thread.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/NimbAppBase.h"

#include "engine/app/CrashReport.h"
#include "engine/app/SystemInfo.h"
#include "engine/audio/DSoundManager.h"
#include "engine/audio/MusicInterface.h"
#include "engine/audio/MusicInterfaceFactory.h"
#include "engine/base/DebugOutput.h"
#include "engine/base/MTRand.h"
#include "engine/base/Random15.h"
#include "engine/base/StringUtil.h"
#include "engine/swrender/DDInterface.h"
#include "engine/res/PakInterface.h"
#include "engine/widget/WidgetManager.h"
#include "platform/AudioOutput.h"
#include "platform/Device3D.h"
#include "platform/Folders.h"
#include "platform/MessagePump.h"
#include "platform/FileWrite.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace Nimb {

namespace {

// The demo file name is taken as it is when it names its own place: a path from the root, a
// drive, or a name whose third character is a backslash (such as "..\x.dmo").
bool IsAbsoluteDemoName(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  return name.size() > 1 && (name[1] == ':' || (name.size() > 2 && name[2] == '\\'));
}

// The application-data folder of demos and screenshots, made: one per-user data folder,
// "<data home>/<company>/<product>/" (no company step without a name); empty without a home.
std::string MakeAppDataFolder(const std::string& company, const std::string& product) {
  std::string base = platform::DataHome();
  if (base.empty()) return std::string();
  std::string folder = base + "/";
  if (!company.empty()) folder += company + "/";
  folder += product + "/";
  platform::MakeFolders(folder.substr(0, folder.size() - 1));
  return folder;
}

// Makes the folder the working folder; false, said on the error stream, when it cannot be.
bool EnterWorkingFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (!error) return true;
  std::fprintf(stderr, "[app] error: cannot make %s the working folder: %s\n", folder.c_str(), error.message().c_str());
  return false;
}

// Only while no other copy writes into the player's folder: a temporary file there was left by a
// write that was killed half-way (the file it was to replace is whole).
void RemoveWritesLeftHalfWay(const std::string& folder) {
  if (folder.empty()) return;
  const int removed = platform::RemoveLeftTemporaries(folder);
  if (removed > 0)
    std::fprintf(stderr, "[app] removed %d temporary file(s) left by interrupted writes in %s\n", removed,
                 folder.c_str());
}

}  // namespace

std::string NimbAppBase::MakeDemoPathAbsolute(const std::string& theName) {
  if (IsAbsoluteDemoName(theName)) return theName;
  return mAppDataFolder + theName;
}

void NimbAppBase::Init() {
  mPrimaryThreadId = std::this_thread::get_id();
  if (mShutdown) return;
  // The original checked for its display and sound libraries here; ours are linked in.
  PreInitHook();
  ReadFromRegistry();

  const std::string appDataFolder = MakeAppDataFolder(mCompanyName, mProductName);
  if (!appDataFolder.empty()) mAppDataFolder = appDataFolder;
  SetCommonAppDataFolder(mAppDataFolder);
  // The report lies with the player's other files of this product, not in the program's folder.
  InstallCrashReporting(platform::ExecutableFolder(), mAppDataFolder, mProductName, mProductVersion);
  mDemoFileName = MakeDemoPathAbsolute(mDemoFileName);

  if (!mCmdLineParsed) ParseCmdLine();
  if (mIsScreenSaver) mOnlyAllowOneCopyToRun = false;
  // A display that will run in 3-D has its driver loaded meanwhile; a software one never loads it.
  // The guess needs the command line (a demo) and nothing of what follows.
  mGLDriverLoadedAhead = LikelyStartsIn3D();
  if (mGLDriverLoadedAhead) platform::StartGLDriverLoad();

  // Every data path is relative to the working folder: without it nothing the program reads is found.
  if (!ChangeDirHook(mChangeDirTo) && !mChangeDirTo.empty() && !EnterWorkingFolder(mChangeDirTo)) DoExit(1);

  if (auto* pak = dynamic_cast<PakInterface*>(GetPakPtr())) pak->AddPakFile("main.pak");

  mNotifyGameMessage = platform::RegisterWindowMessage("Notify" + mProductName);
  mMutex.reset(new platform::SingleInstanceLock(mProductName + "Mutex"));
  if (mMutex->AlreadyRunning()) HandleGameAlreadyRunning();
  if (!mMutex->AlreadyRunning()) RemoveWritesLeftHalfWay(mAppDataFolder);
  mRandSeed = GetTickCount();
  SeedRandom(mRandSeed);

  if (mPlayingDemoBuffer) {
    std::string error;
    if (!ReadDemoBuffer(error)) {
      mPlayingDemoBuffer = false;
      Popup(error);
      DoExit(1);
    }
  }

  // The runtime generator follows the run's seed (the recorded one when a demo plays), so a
  // replay draws the same numbers as the recording did.
  SeedRand15(mRandSeed);

  if (!platform::InitVideo()) {
    Popup(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") + L"no video driver");
    DoExit(1);
  }
  // The sound device opens while the window and its display are made (a thread's work only
  // after the video is up: SDL starts its subsystems safely one at a time).
  if (!mSoundManager && !mNoSoundNeeded) platform::AudioOutput::StartOpening();
  CreateCursors();

  PreDisplayHook();
  mWidgetManager->Resize(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));

  // Changing the desktop's resolution is not offered here: full screen covers the desktop
  // and scales the picture instead.
  mFullScreenWindow = false;

  MakeWindow();

  if (mPlayingDemoBuffer && ReadDemoCommandOfKind(DEMO_VIDEO_DATA)) {
    mDemoNeedsCommand = true;
    mIsWindowed = mDemoBuffer.ReadBoolean();
    mSyncRefreshRate = mDemoBuffer.ReadByte();
  }

  MakeSoundManagerAndMusic();

  if (mIsScreenSaver) SetCursor(11);

  InitHook();
  mInitialized = true;
}

void NimbAppBase::MakeSoundManagerAndMusic() {
  if (!mSoundManager) {
    void* window = mNoSoundNeeded ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(mHWnd));
    mSoundManager = new DSoundManager(window, mUseSecondMusicLibrary, *this);
  }
  SetSfxVolume(mSfxVolume);
  mMusicInterface = CreateMusicInterface(mInvisHWnd);
  SetMusicVolume(mMusicVolume);
}

bool NimbAppBase::LikelyStartsIn3D() {
  // Only a hint, so it reads no setting while a demo records or plays: a demo answers the
  // reads the run itself makes, in their order (its window takes OpenGL when the device asks).
  if (mRecordingDemoBuffer || mPlayingDemoBuffer) return false;
  // Outside a demo MakeWindow makes the first display with the wish, whatever value "Is3D"
  // holds: the saved value only tells that a run was made before.
  return Is3DWishedAtStart();
}

MusicInterface* NimbAppBase::CreateMusicInterface(platform::WindowHandle theWindow) {
  AudioWindow window = reinterpret_cast<AudioWindow>(static_cast<uintptr_t>(theWindow));
  return ::Nimb::CreateMusicInterface(window, mNoSoundNeeded, mUseSecondMusicLibrary, *this).release();
}

uint32_t NimbAppBase::TickCount() const { return platform::TickCountMs(); }

void NimbAppBase::LogProblem(const std::string& theMessage) {
  std::fprintf(stderr, "[sound] warning: %s\n", theMessage.c_str());
}

void NimbAppBase::Start() {
  if (mShutdown) return;
  if (mAutoStartLoadingThread) StartLoadingThread();
  if (mLoadingThreadEndsBeforeLoop) WaitForLoadingThread();

  if (mHWnd != platform::kNoWindow) {
    platform::ShowAppWindow(mHWnd, platform::SW_SHOW);
    platform::RaiseAppWindow(mHWnd);
  }

  uint32_t t0 = TimeGetTime();
  mRunning = true;
  mLastModeChangeTick = mLastInputTick = mLastTimerTime = t0;

  DoMainLoop();
  ProcessSafeDeleteList();
  mRunning = false;

  WaitForLoadingThread();

  // The run's statistics are the developers' (the debug output).
  OutputDebugText(StrFormat("Seconds       = %g\r\n", (TimeGetTime() - t0) / 1000.0));
  OutputDebugText(StrFormat("Sleep Count   = %d\r\n", mSleepCount));
  OutputDebugText(StrFormat("Update Count  = %d\r\n", mUpdateCount));
  OutputDebugText(StrFormat("Caught Up     = %d (loading %d)\r\n", mCaughtUpUpdates, mLoadingCaughtUpUpdates));
  OutputDebugText(StrFormat("Dropped ms    = %g (loading %g)\r\n", mDroppedUpdateMs, mLoadingDroppedUpdateMs));
  OutputDebugText(StrFormat("Busiest ms    = %.2f (loading %.2f), %d over %d ms\r\n", mBusiestMs, mLoadingBusiestMs,
                            mBusyOverPeriod, mFrameTime));
  OutputDebugText(StrFormat("Busiest CPU ms= %.2f (loading %.2f), %d over %d ms\r\n", mBusiestCpuMs,
                            mLoadingBusiestCpuMs, mBusyCpuOverPeriod, mFrameTime));
  OutputDebugText(StrFormat("Steady play   = %d stretches, busiest %.2f ms (CPU %.2f), %d over %d ms (CPU %d)\r\n",
                            mSteadyPlay.stretches, mSteadyPlay.busiestMs, mSteadyPlay.busiestCpuMs,
                            mSteadyPlay.overPeriod, mFrameTime, mSteadyPlay.cpuOverPeriod));
  OutputDebugText(StrFormat("Steady behind = caught up %d, dropped %g ms\r\n", mSteadyPlay.caughtUpUpdates,
                            mSteadyPlay.droppedUpdateMs));
  OutputDebugText(StrFormat("Draw Count    = %d\r\n", mDrawCount));
  OutputDebugText(StrFormat("Draw Time     = %d\r\n", mDrawTime));
  OutputDebugText(StrFormat("Screen Blt    = %d\r\n", mScreenBltTime));
  if (mDrawTime + mScreenBltTime > 0) {
    OutputDebugText(StrFormat("Avg FPS       = %d\r\n", mDrawCount * 1000 / (mDrawTime + mScreenBltTime)));
  }

  PreTerminateHook();
  WriteToRegistry();
}

void NimbAppBase::Shutdown() {
  if (std::this_thread::get_id() != mPrimaryThreadId) {
    // The main loop performs the shut-down on its own thread.
    mShutdownRequested = true;
    return;
  }
  if (mShutdown) return;

  mExitToTop = true;
  mShutdown = true;
  ShutdownHook();

  if (mPlayingDemoBuffer) {
    // Only what the playback's volume toggle silenced is put back.
    if (mDemoMusicMuted) SetMusicVolume(mDemoMusicVolume);
    if (mDemoSfxMuted) SetSfxVolume(mDemoSfxVolume);
    mDemoMusicMuted = mDemoSfxMuted = false;
  }

  if (mMusicInterface) mMusicInterface->StopAllMusic();
  if (!mIsPhysWindowed && mDDInterface) mDDInterface->RestoreDisplayMode();
  if (mHWnd != platform::kNoWindow) platform::ShowAppWindow(mHWnd, platform::SW_HIDE);
  RestoreDisplaySettings();
  if (mReadFromRegistry) WriteToRegistry();
}

void NimbAppBase::DoExit(int theCode) {
  RestoreDisplaySettings();
  std::exit(theCode);
}

void NimbAppBase::HandleGameAlreadyRunning() {
  if (!mOnlyAllowOneCopyToRun) return;
  if (mNotifyGameMessage != 0) platform::PostMessage(platform::HWND_BROADCAST, mNotifyGameMessage, 0, 0);
  DoExit(0);
}

void NimbAppBase::StartLoadingThread() {
  if (mLoadingThreadStarted) return;
  mLoadingThreadRunning = true;
  mLoadingThreadStarted = true;
  mLoadingThread = std::thread([this] {
    LoadingThreadProc();
    OutputDebugText(StrFormat("Resource Loading Time: %d\r\n", static_cast<int>(platform::TickCountMs() - mLoadTick)));
    mLoadingThreadCompleted = true;
  });
}

void NimbAppBase::WaitForLoadingThread() {
  while (mLoadingThreadStarted && !mLoadingThreadCompleted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (mLoadingThread.joinable()) mLoadingThread.join();
}

}  // namespace Nimb
