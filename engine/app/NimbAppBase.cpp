/*
 * Builds and tears down the application object, and holds a few small services it offers: a string
 * table, the update backlog reset and crash reporting. Construction publishes the object to the
 * globals and host hooks, then creates the widget and resource managers; no window or display is
 * made here. The destructor undoes this in a fixed order, with dialogs and queued widgets going
 * before the widget manager, and the hooks let go near the end. The crash functions only read or
 * change state that the rest of the object maintains.
 */
#include "engine/app/NimbAppBase.h"

#include <cstdio>

#include "engine/app/AppDataPath.h"
#include "engine/audio/MusicInterface.h"
#include "engine/audio/SoundManager.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ResourceManager.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Cursor.h"
#include "platform/Device3D.h"
#include "platform/Folders.h"
#include "platform/MessagePump.h"
#include "platform/RegistryStore.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace Nimb {

NimbAppBase* gApplication = nullptr;
NimbAppBase* gNimbAppForCrash = nullptr;
const char* const kHKeyCurrentUser = "HKEY_CURRENT_USER";

NimbAppBase::NimbAppBase() {
  // Published before anything else, so code called from the rest of the constructor can already
  // reach the application.
  gApplication = this;
  SetWidgetHost(this);
  SetAppDataApplicationPresent(true);

  // The original loaded its display and sound libraries here; ours are linked in, so the
  // start-up check for them always passes.
  mPrimaryThreadId = std::this_thread::get_id();
  mOnlyAllowOneCopyToRun = true;
  std::string exe = platform::ExecutablePath();
  // Virtual dispatch stops at this class during construction, so an override of GetProductVersion
  // in a derived application is not used here.
  mProductVersion = GetProductVersion(exe);
  mChangeDirTo = platform::ExecutableFolder();

  mLoadTick = GetTickCount();
  platform::ScreenRect desktop = platform::DesktopRect();
  mDesktopWidth = desktop.w;
  mDesktopHeight = desktop.h;
  mLastDrawTick = TimeGetTime();
  mNextDrawTick = mLastDrawTick;

  // Clamps an index of 0 to 511 to a byte without a branch: entry 200 holds 200, entry 300 holds
  // 255.
  for (int i = 0; i < 512; ++i) mSaturationTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);

  SetString("DIALOG_BUTTON_OK", L"OK");
  SetString("DIALOG_BUTTON_CANCEL", L"CANCEL");
  SetString("UPDATE_CHECK_TITLE", L"Update Check");
  SetString("UPDATE_CHECK_BODY", L"Checking if there are any updates available for this product ...");
  SetString("UP_TO_DATE_TITLE", L"Up to Date");
  SetString("UP_TO_DATE_BODY", L"There are no updates available for this product at this time.");
  SetString("NEW_VERSION_TITLE", L"New Version");
  SetString("NEW_VERSION_BODY",
            L"There is an update available for this product.  Would you like to visit the web site to download it?");

  mDemoPrefix = "nimbapp";
  mDemoFileName = mDemoPrefix + ".dmo";

  mWidgetManager = new WidgetManager(this);
  mResourceManager = new ResourceManager(this);
  // No tablet PC test exists here: page flipping stays allowed.
  mRegistryStore = &platform::RegistryStore::User();
  SetImageHost(this);
  gNimbAppForCrash = this;
  HTTPTransfer::SetDemoChannel(this);
}

NimbAppBase::~NimbAppBase() {
  // A player's dialog still up goes while the widget tree stands.
  if (mPlayerDialog) ClosePlayerDialog();
  for (auto& cursor : mCursorImages) cursor.reset();
  // The derived part is already destroyed, so this runs NimbAppBase's own Shutdown; a derived
  // application that overrides it must do its own work earlier.
  Shutdown();

  if (mUserChanged3DSetting) {
    // The read only keeps a recording in step with the original's sequence of accesses.
    int unused = 0;
    RegistryReadInteger("Is3D", &unused);
    RegistryWriteBoolean("Is3D", Is3DAccelerated());
  }

  // Each dialog leaves the widget tree before it is deleted, so the tree never holds a dangling
  // pointer. This needs mWidgetManager, which is deleted further down.
  for (auto& entry : mDialogMap) {
    mWidgetManager->RemoveWidget(entry.second);
    delete entry.second;
  }
  mDialogMap.clear();
  mDialogList.clear();
  // Widgets queued for deletion go with the tree they belonged to.
  for (auto& entry : mSafeDeleteList) delete entry.second;
  mSafeDeleteList.clear();

  delete mWidgetManager;
  mWidgetManager = nullptr;
  delete mResourceManager;
  mResourceManager = nullptr;

  {
    // The lock guards the shared image map, which the loading thread may also use.
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (auto& entry : mSharedImageMap) delete entry.second.mImage;
    mSharedImageMap.clear();
  }

  // Forgotten before it goes, so that its own images do not call back into it.
  DDInterface* display = mDDInterface;
  mDDInterface = nullptr;
  delete display;
  delete mMusicInterface;
  mMusicInterface = nullptr;
  delete mSoundManager;
  mSoundManager = nullptr;

  if (mHWnd != platform::kNoWindow) {
    // The window procedure finds the application through this user data, so it is cleared before
    // destruction sends its last messages.
    platform::SetWindowUserData(mHWnd, nullptr);
    platform::DestroyAppWindow(mHWnd);
    mHWnd = platform::kNoWindow;
  }
  WaitForLoadingThread();
  platform::DestroyCursor(mHandCursor);
  platform::DestroyCursor(mDraggingCursor);
  mHandCursor = mDraggingCursor = nullptr;

  gApplication = nullptr;
  // The hooks are cleared only if they still point here, so a host installed later by someone else
  // stays in place.
  if (GetWidgetHost() == this) SetWidgetHost(nullptr);
  if (gNimbAppForCrash == this) gNimbAppForCrash = nullptr;
  HTTPTransfer::ClearDemoChannel(this);
  if (GetImageHost() == this) SetImageHost(nullptr);
  SetAppDataApplicationPresent(false);
  WriteDemoBuffer();
  mMutex.reset();
  // A driver still loading for a display that never ran in 3-D finishes before the video goes.
  platform::WaitForGLDriverLoad();
  if (platform::VideoRunning()) platform::QuitVideo();
}

// A missing id gives the default and adds no entry; an id stored with an empty text gives that
// empty text.
std::wstring NimbAppBase::GetString(const std::string& theId, const std::wstring& theDefault) {
  auto it = mStringTable.find(theId);
  return it != mStringTable.end() ? it->second : theDefault;
}

void NimbAppBase::SetString(const std::string& theId, const std::wstring& theValue) { mStringTable[theId] = theValue; }

void NimbAppBase::ClearUpdateBacklog(bool /*relaxForASecond*/) {
  // Both values change together: the accumulator drops the time owed, and the new tick keeps the
  // time since the last check from being added again.
  mLastTimeCheck = TimeGetTime();
  mUpdateFTimeAcc = 0.0;
}

void NimbAppBase::CrashOccurred() {
  SetMusicVolume(0.0);
  if (mHWnd != platform::kNoWindow) platform::ShowAppWindow(mHWnd, platform::SW_HIDE);
  mCrashed = true;
  EnforceCursor();
}

std::string NimbAppBase::GetCrashInfo() {
  // Unsigned subtraction stays right when the tick counter wraps once. For example, 3725000 ms
  // gives 3725 seconds, printed as 01:02:05.
  uint32_t seconds = (GetTickCount() - mLoadTick) / 1000;
  char time[64];
  std::snprintf(time, sizeof(time), "%02u:%02u:%02u", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  char thread[32];
  // A std::thread::id has no portable number, so its hash is printed; it need not match the id a
  // debugger shows.
  std::snprintf(thread, sizeof(thread), "%zX", std::hash<std::thread::id>()(mPrimaryThreadId));
  std::string info;
  info += "Product: " + mProductName + "\r\n";
  info += "Version: " + mProductVersion + "\r\n";
  info += std::string("Time Loaded: ") + time + "\r\nFullscreen: " + (mIsWindowed ? "No" : "Yes") +
          "\r\nPrimary ThreadId: " + thread + "\r\n";
  return info;
}

std::string NimbAppBase::Narrow(const std::wstring& theText) { return platform::WideToCodePage(theText); }

}  // namespace Nimb
