// The main window and its window procedure. Input is not handled inside the window procedure:
// it is queued and handled by ProcessDeferredMessages at a fixed point of the update cycle, so
// that a recorded demo stamps every input with the update at which it took effect.
#include <cctype>
#include <climits>
#include <cstdio>

#include "engine/app/NimbAppBase.h"
#include "engine/audio/SoundManager.h"
#include "engine/gfx/DDInterface.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Cursor.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace Nimb {

using namespace platform;

namespace {

bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP; }

int CenteredOffset(int size, int wide) { return (size - wide) / 2; }

}  // namespace

void NimbAppBase::MakeWindow() {
  if (mHWnd != kNoWindow) {
    // The display lets go of the window (and a 3-D context on it) before the window goes.
    if (mDDInterface) mDDInterface->Cleanup();
    SetWindowUserData(mHWnd, nullptr);
    KillTimer(mHWnd, 100);
    DestroyAppWindow(mHWnd);
    mHWnd = kNoWindow;
    mWidgetManager->image = nullptr;
  }
  if (mSavedWidth > 0) mWidth = mSavedWidth, mSavedWidth = 0;
  if (mSavedHeight > 0) mHeight = mSavedHeight, mSavedHeight = 0;
  mScreenOffset = {0, 0};

  if (mWideScreenWidth > 0 && mWideScreenHeight > 0) {
    bool centre = mForceWideScreenCentering;
    if (!centre && mWidth > 0 && mHeight > 0 && Ratio(mWidth, mHeight) != Ratio(4, 3)) {
      centre = true;
      bool wideDesktop = false;
      if (mDesktopWidth > 0 && mDesktopHeight > 0) {
        Ratio desktop(mDesktopWidth, mDesktopHeight);
        wideDesktop = desktop == Ratio(16, 10) || desktop == Ratio(15, 9);
      }
      if (wideDesktop) {
        if (mIsWindowed ? mWidth < mDesktopWidth : HasDisplayMode(mWidth, mHeight)) centre = false;
      } else if (mIsWindowed && mWidth < mDesktopWidth) {
        centre = false;
      }
    }
    if (centre) {
      mScreenOffset = {CenteredOffset(mWidth, mWideScreenWidth), CenteredOffset(mHeight, mWideScreenHeight)};
      mSavedWidth = mWidth;
      mSavedHeight = mHeight;
      mWidth = mWideScreenWidth;
      mHeight = mWideScreenHeight;
    }
  }

  std::string title = WideToUtf8(mTitle);
  WindowOptions options;
  options.maximizeBox = mEnableMaximizeButton;
  // The display may run in 3-D on this window at any time.
  options.opengl = true;
  if (mPlayingDemoBuffer || (mIsWindowed && !mFullScreenWindow)) {
    ScreenRect work = WorkArea();
    int x = 64, y = 64;
    if (mPreferredX != -1) x = mPreferredX, y = mPreferredY;
    if (work.w > 0 && work.h > 0) {
      // Stay 4 pixels inside the work area on every side.
      x = std::max(std::min(x, work.x + work.w - mWidth - 4), work.x + 4);
      y = std::max(std::min(y, work.y + work.h - mHeight - 4), work.y + 4);
    }
    mHWnd = CreateAppWindow(title, x, y, mWidth, mHeight, options);
    if (mPreferredX == -1 && work.w > 0 && work.h > 0) {
      MoveAppWindow(mHWnd, work.x + (work.w - mWidth) / 2, work.y + static_cast<int>((work.h - mHeight) * 0.382));
    }
    mIsPhysWindowed = true;
  } else {
    options.fullscreen = true;
    mHWnd = CreateAppWindow(title, 0, 0, mWidth, mHeight, options);
    mIsPhysWindowed = !IsWindowFullscreen(mHWnd);
  }

  SetWindowUserData(mHWnd, this);
  SetPrimaryWindow(mHWnd);

  if (!mDDInterface) {
    mDDInterface = new DDInterface(this);
    mDDInterface->mCursorWidth = mCursorWidth;
    mDDInterface->mCursorHeight = mCursorHeight;
    int is3D = 0;
    if (RegistryReadInteger("Is3D", &is3D)) mDDInterface->mIs3D = mIs3DPreferred;
  }

  int result = InitDDInterface();
  if (mIsWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
    if (mTriedFullScreenFallback) {
      Popup(GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
      DoExit(1);
    }
    mTriedColorDepthFallback = true;
    SwitchScreenMode(false);
    return;
  }
  if (!mIsWindowed && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
    mTriedFullScreenFallback = true;
    SwitchScreenMode(true);
  } else if (result == DDInterface::RESULT_3D_FAIL) {
    Set3DAcceleration(false, true);
    return;
  } else if (result != DDInterface::RESULT_OK) {
    if (Is3DAccelerated()) {
      Set3DAcceleration(false, true);
      return;
    }
    Popup(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
          Utf8ToWide(DDInterface::ResultToString(result)) + L" " + Utf8ToWide(mDDInterface->mErrorString));
    DoExit(1);
  }

  mActive = ActiveWindow() == mHWnd;
  mPhysMinimized = false;
  if (mMinimized) {
    if (mMuteOnLostFocus) Unmute(true);
    mMinimized = false;
    ApplyFocusChange();
  }

  ReInitImages();
  mWidgetManager->image = mDDInterface->GetScreenImage();
  mWidgetManager->MarkAllDirty();
  SetTimer(mHWnd, 100, static_cast<uint32_t>(mFrameTime));
}

int NimbAppBase::InitDDInterface() {
  PreDisplayInitHook();
  DeleteNativeImageData();
  int result = mDDInterface->Init(mHWnd, mIsPhysWindowed);
  SyncRefreshRate();
  if (result != DDInterface::RESULT_OK) return result;
  mScreenBoundsX = (mWidth - mDDInterface->mDisplayWidth) / 2;
  mScreenBoundsY = (mHeight - mDDInterface->mDisplayHeight) / 2;
  mScreenBoundsWidth = mDDInterface->mDisplayWidth;
  mScreenBoundsHeight = mDDInterface->mDisplayHeight;
  mWidgetManager->Resize(Rect(mScreenBoundsX, mScreenBoundsY, mScreenBoundsWidth, mScreenBoundsHeight),
                         Rect(mDDInterface->mPresentationX, mDDInterface->mPresentationY,
                              mDDInterface->mPresentationWidth, mDDInterface->mPresentationHeight));
  PostDisplayInitHook();
  return 0;
}

void NimbAppBase::SyncRefreshRate() {
  mSyncRefreshRate = static_cast<int>(mDDInterface->mRefreshRate);
  if (mRecordingDemoBuffer) {
    WriteDemoTimingBlock();
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(DEMO_VIDEO_DATA, 5);
    mDemoBuffer.WriteBoolean(mIsWindowed);
    mDemoBuffer.WriteByte(static_cast<uint8_t>(mSyncRefreshRate));
  }
}

bool NimbAppBase::Is3DAccelerated() { return mDDInterface && mDDInterface->mIs3D; }

void NimbAppBase::Set3DAcceleration(bool is3D, bool reinit) {
  if (!mDDInterface || is3D == mDDInterface->mIs3D) return;
  mUserChanged3DSetting = true;
  mDDInterface->mIs3D = is3D;
  mIs3DPreferred = is3D;
  if (!reinit) return;
  int result = InitDDInterface();
  if (is3D && result != DDInterface::RESULT_OK) {
    Set3DAcceleration(false, reinit);
    return;
  }
  if (result != DDInterface::RESULT_OK) {
    Popup(GetString("FAILED_INIT_DIRECTDRAW", L"Failed to initialize DirectDraw: ") +
          Utf8ToWide(DDInterface::ResultToString(result)) + L" " + Utf8ToWide(mDDInterface->mErrorString));
    DoExit(1);
  }
  ReInitImages();
  mWidgetManager->image = mDDInterface->GetScreenImage();
  mWidgetManager->MarkAllDirty();
}

void NimbAppBase::SwitchScreenMode(bool wantWindowed, bool is3d, bool force) {
  if (mTriedColorDepthFallback) wantWindowed = false;
  if (wantWindowed == mIsWindowed && !force) {
    Set3DAcceleration(is3d, true);
    return;
  }
  Set3DAcceleration(is3d, false);
  mIsWindowed = wantWindowed;
  MakeWindow();
  if (mIsOpeningURL) {
    ShowAppWindow(mHWnd, SW_SHOWNOACTIVATE);
  } else {
    ShowAppWindow(mHWnd, SW_SHOWNORMAL);
    RaiseAppWindow(mHWnd);
  }
  if (mSoundManager) mSoundManager->SetCooperativeWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(mHWnd)), mIsWindowed);
  mLastModeChangeTick = TimeGetTime();
}

void NimbAppBase::SwitchScreenMode(bool wantWindowed) { SwitchScreenMode(wantWindowed, Is3DAccelerated(), false); }

void NimbAppBase::SwitchScreenMode() { SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true); }

void NimbAppBase::SetAlphaDisabled(bool isDisabled) {
  if (mAlphaDisabled == isDisabled) return;
  mAlphaDisabled = isDisabled;
  if (mDDInterface) {
    mDDInterface->SetVideoOnlyDraw(isDisabled);
    mWidgetManager->image = mDDInterface->GetScreenImage();
  }
  mWidgetManager->MarkAllDirty();
}

bool NimbAppBase::QueueDeferredMessage(WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam) {
  if (!mDeferredMessages.empty()) {
    uint32_t last = mDeferredMessages.back().message;
    // After a close nothing more is taken; timers and colour or display changes collapse.
    if (last == WM_CLOSE) return false;
    if (theMsg == WM_TIMER && last == WM_TIMER) return false;
    if (theMsg == WM_SYSCOLORCHANGE || theMsg == WM_DISPLAYCHANGE) {
      for (const MessageRecord& m : mDeferredMessages) {
        if (m.message == WM_SYSCOLORCHANGE || m.message == WM_DISPLAYCHANGE) return false;
      }
    }
  }
  mDeferredMessages.push_back(MessageRecord{theWindow, theMsg, wParam, lParam});
  return true;
}

intptr_t NimbAppBase::WndProc(WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam) {
  if (mIsScreenSaver) {
    intptr_t result = 0;
    if (ScreenSaverFilter(theWindow, theMsg, wParam, lParam, result)) return result;
  }
  NimbAppBase* app = static_cast<NimbAppBase*>(GetWindowUserData(theWindow));
  bool queue = false;
  // The display draws the image cursor into each frame: a move is a reason to draw one.
  if (theMsg == WM_MOUSEMOVE && app && mDDInterface &&
      mDDInterface->SetCursorPos(LowWordSigned(lParam), HighWordSigned(lParam)) && !mSysCursor)
    mCustomCursorDirty = true;
  switch (theMsg) {
    case WM_DESTROY:
      std::fprintf(stderr, "DESTROYED HWND: %u\r\n", theWindow);
      break;
    case WM_MOVE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
      queue = true;
      break;
    case WM_SIZE:
      if (app) {
        int cw = 0, ch = 0;
        if (GetClientSize(mHWnd, cw, ch) && cw > 0 && ch > 0) {
          mWidgetManager->mouseSourceRect = Rect(0, 0, cw, ch);
        }
      }
      queue = true;
      break;
    case WM_ACTIVATEAPP:
      if (app && !mPlayingDemoBuffer && theWindow == mHWnd) mActive = wParam != 0;
      queue = true;
      break;
    case WM_ENABLE:
      if (app) mForbidRestore = wParam == 0;
      break;
    case WM_QUERYOPEN:
      if (app && !CanRestoreWindow()) return 0;
      break;
    case WM_PAINT:
      if (app && mInitialized && !mCrashed) {
        if (mRunning) Redraw();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENDSESSION:
      if (app) Shutdown();
      break;
    case WM_SETCURSOR:
      if (app && !mCrashed) EnforceCursor();
      return 1;
    case WM_NCLBUTTONDOWN:
      if (app) {
        intptr_t result = DefWindowProc(MessageRecord{theWindow, theMsg, wParam, lParam});
        ClearUpdateBacklog();
        return result;
      }
      break;
    case WM_SYSCHAR:
      if (app && IsAltKeyUsed(wParam)) return 0;
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MONITORPOWER) {
        NoteMonitorPowerCommand(GetTickCount());
        if (!mAllowMonitorPowersave || !mLoaded) return 0;
      } else if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
        if (!mLoaded || !mIsPhysWindowed) return 0;
      }
      break;
    default:
      if (IsMouseMessage(theMsg)) queue = true;
      break;
  }

  if (queue && app && !mNoDefer) {
    if (theMsg == WM_KEYDOWN || theMsg == WM_SYSKEYDOWN || theMsg == WM_KEYUP || theMsg == WM_SYSKEYUP) {
      bool down = theMsg == WM_KEYDOWN || theMsg == WM_SYSKEYDOWN;
      if (wParam == static_cast<uintptr_t>(VK_CONTROL)) mCtrlDown = down;
      if (wParam == static_cast<uintptr_t>(VK_MENU)) mAltDown = down;
      if (down && DebugKeyDownEx(static_cast<int>(wParam), mCtrlDown, mAltDown)) return 0;
    }
    if (mPlayingDemoBuffer) {
      if (theMsg == WM_CHAR) DemoPlayerKey(static_cast<wchar_t>(wParam));
#ifndef NDEBUG
      if (theMsg == WM_KEYDOWN) DebugKeyDown(static_cast<int>(wParam));
#endif
    }
    QueueDeferredMessage(theWindow, theMsg, wParam, lParam);
    if (theMsg == WM_SIZE) {
      mPhysMinimized = wParam == SIZE_MINIMIZED;
    } else if (theMsg == WM_SYSKEYDOWN) {
      // Alt+F4 goes on to close the window; other system keys stop here.
      if (wParam != static_cast<uintptr_t>(VK_F4)) return 0;
    } else if (theMsg == WM_CLOSE) {
      CloseRequestHook();
      return 0;
    }
  }

  if (app && theMsg == mNotifyGameMessage && theMsg != 0 && theWindow == mHWnd) {
    HandleNotifyMessage(wParam, lParam);
    return 0;
  }
  return DefWindowProc(MessageRecord{theWindow, theMsg, wParam, lParam});
}

void NimbAppBase::RecordDeferredMessage(const MessageRecord& theMsg) {
  const uint32_t msg = theMsg.message;
  if (IsMouseMessage(msg)) {
    int x = LowWordSigned(theMsg.lParam), y = HighWordSigned(theMsg.lParam);
    mWidgetManager->RemapMouse(x, y);
    int dx = x - mLastDemoMouseX, dy = y - mLastDemoMouseY;
    if (dx > 31 || dx < -31 || dy > 31 || dy < -31) {
      WriteDemoTimingBlock();
      mDemoBuffer.WriteNumBits(0, 1);
      mDemoBuffer.WriteNumBits(DEMO_MOUSE_POSITION, 5);
      mDemoBuffer.WriteNumBits(x, 12);
      mDemoBuffer.WriteNumBits(y, 12);
    } else {
      // Every mouse message moves the widgets' mouse when it is handled, even to where it
      // already was; a move of no distance is recorded too, so a replay makes the same calls.
      WriteDemoTimingBlock();
      mDemoBuffer.WriteNumBits(1, 1);
      mDemoBuffer.WriteNumBits(DEMO_MOUSE_SMALL_MOVE, 1);
      mDemoBuffer.WriteNumBits(dx, 6);
      mDemoBuffer.WriteNumBits(dy, 6);
    }
    mLastDemoMouseX = x;
    mLastDemoMouseY = y;
    int down = -1, button = 0;
    switch (msg) {
      case WM_LBUTTONDOWN: down = 1, button = 1; break;
      case WM_LBUTTONUP: down = 0, button = 1; break;
      case WM_LBUTTONDBLCLK: down = 1, button = 2; break;
      case WM_RBUTTONDOWN: down = 1, button = -1; break;
      case WM_RBUTTONUP: down = 0, button = -1; break;
      case WM_RBUTTONDBLCLK: down = 1, button = -2; break;
      case WM_MBUTTONDOWN: down = 1, button = 3; break;
      case WM_MBUTTONUP: down = 0, button = 3; break;
      default: break;
    }
    if (down >= 0) {
      WriteDemoTimingBlock();
      mDemoBuffer.WriteNumBits(1, 1);
      mDemoBuffer.WriteNumBits(DEMO_MOUSE_BUTTON, 1);
      mDemoBuffer.WriteNumBits(down, 1);
      mDemoBuffer.WriteNumBits(button, 3);
    }
    return;
  }
  auto longCommand = [this](int kind) {
    WriteDemoTimingBlock();
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(kind, 5);
  };
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      longCommand(DEMO_KEY_DOWN);
      mDemoBuffer.WriteNumBits(static_cast<int32_t>(theMsg.wParam), 8);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      longCommand(DEMO_KEY_UP);
      mDemoBuffer.WriteNumBits(static_cast<int32_t>(theMsg.wParam), 8);
      break;
    case WM_CHAR:
      longCommand(DEMO_KEY_CHAR);
      mDemoBuffer.WriteNumBits(1, 1);
      mDemoBuffer.WriteNumBits(static_cast<int32_t>(theMsg.wParam), 16);
      break;
    case WM_MOUSEWHEEL:
      longCommand(DEMO_MOUSE_WHEEL);
      mDemoBuffer.WriteNumBits(HighWordSigned(static_cast<intptr_t>(theMsg.wParam)) / WHEEL_DELTA, 8);
      break;
    case WM_SIZE:
      longCommand(DEMO_SIZE);
      mDemoBuffer.WriteBoolean(theMsg.wParam == SIZE_MINIMIZED);
      break;
    case WM_CLOSE:
      if (theMsg.window == mHWnd || (theMsg.window == mInvisHWnd && mInvisHWnd != kNoWindow)) longCommand(DEMO_CLOSE);
      break;
    case WM_ACTIVATEAPP:
      if (theMsg.window == mHWnd) {
        longCommand(DEMO_ACTIVATE_APP);
        mDemoBuffer.WriteNumBits(theMsg.wParam != 0 ? 1 : 0, 1);
      }
      break;
    default:
      break;
  }
}

void NimbAppBase::HandleDeferredMessage(const MessageRecord& theMsg) {
  const uint32_t msg = theMsg.message;
  const uintptr_t wParam = theMsg.wParam;
  WidgetManager* wm = mWidgetManager;
  switch (msg) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
      mLastInputTick = mLastTimerTime;
      wm->KeyUp(static_cast<int>(wParam));
      return;
    case WM_CHAR:
      mLastInputTick = mLastTimerTime;
      wm->KeyChar(static_cast<wchar_t>(static_cast<uint16_t>(wParam)));
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      mLastInputTick = mLastTimerTime;
      int key = static_cast<int>(wParam);
      if (key == VK_RETURN && msg == WM_SYSKEYDOWN && !mTriedColorDepthFallback && !mTriedFullScreenFallback) {
        SwitchScreenMode(!mIsWindowed);
        ClearKeyState();
        return;
      }
      if (wm->keyDown[VK_CONTROL] && wm->keyDown[VK_MENU]) {
        if (key == VK_RETURN) {
          mForceWideScreenCentering = !mForceWideScreenCentering;
          SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true);
        }
#ifndef NDEBUG
        // The developer keys exist only in developers' builds.
        if (key == 'D') mDebugKeysEnabled = !mDebugKeysEnabled;
#endif
      }
      if (!(mDebugKeysEnabled && DebugKeyDown(key))) wm->KeyDown(key);
      return;
    }
    case WM_TIMER: {
      if (mCrashed || !mRunning) return;
      uint32_t now = GetTickCount();
      if (now - mLastTimerTime > 500) mTimerRunStart = now;
      mLastTimerTime = now;
      if (mIsOpeningURL && now - mTimerRunStart > 5000) {
        uint32_t d = now - mOpeningURLTime;
        if (d > 8000 && !mActive) {
          URLOpenSucceeded(mOpeningURL);
        } else if (d > 12000 && mActive) {
          URLOpenFailed(mOpeningURL);
        }
      }
      int x = 0, y = 0;
      bool over = false;
      bool inside = false;
      if (GetPointerPosition(mHWnd, x, y, over) && mDDInterface) {
        inside = over && x >= 0 && y >= 0 && x < mDDInterface->mDisplayWidth && y < mDDInterface->mDisplayHeight;
      }
      if (inside != mMouseIn) {
        if (mRecordingDemoBuffer) {
          WriteDemoTimingBlock();
          mDemoBuffer.WriteNumBits(0, 1);
          mDemoBuffer.WriteNumBits(inside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_EXIT, 5);
        }
        if (!inside) {
          wm->RemapMouse(x, y);
          wm->MouseExit(x, y);
        }
        mMouseIn = inside;
        EnforceCursor();
      }
      return;
    }
    case WM_MOUSEWHEEL:
      wm->MouseWheel(HighWordSigned(static_cast<intptr_t>(wParam)) / WHEEL_DELTA);
      return;
    case WM_MOVE:
      if (theMsg.window == mHWnd && mIsWindowed && !IsWindowMinimized(mHWnd) && !IsWindowMaximized(mHWnd)) {
        int x = 0, y = 0;
        if (GetWindowPosition(mHWnd, x, y)) mPreferredX = x, mPreferredY = y;
      }
      return;
    case WM_SIZE:
      if (theMsg.window == mHWnd && !mShutdown) {
        bool minimized = wParam == SIZE_MINIMIZED;
        if (minimized != mMinimized) {
          mMinimized = minimized;
          if (!minimized) {
            if (mMuteOnLostFocus) Unmute(true);
            wm->MarkAllDirty();
          } else if (mMuteOnLostFocus) {
            Mute(true);
          }
        }
        ApplyFocusChange();
        if (wParam == SIZE_MAXIMIZED) SwitchScreenMode(false);
      }
      return;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
      wm->SysColorChangedAll();
      wm->MarkAllDirty();
      return;
    case WM_ACTIVATEAPP:
      if (theMsg.window == mHWnd && !mCrashed && !mShutdown) {
        ApplyFocusChange();
        if (mActive && !mIsWindowed) wm->MarkAllDirty();
        if (mIsOpeningURL && !mActive) URLOpenSucceeded(mOpeningURL);
      }
      return;
    case WM_CLOSE:
      if (theMsg.window == mHWnd || (theMsg.window == mInvisHWnd && mInvisHWnd != kNoWindow)) {
        mManualShutdown = true;
        Shutdown();
      }
      return;
    default:
      break;
  }
  if (IsMouseMessage(msg) && !mCrashed) {
    int x = LowWordSigned(theMsg.lParam), y = HighWordSigned(theMsg.lParam);
    wm->RemapMouse(x, y);
    mLastInputTick = mLastTimerTime;
    wm->MouseMove(x, y);
    if (!mMouseIn) {
      if (mRecordingDemoBuffer) {
        WriteDemoTimingBlock();
        mDemoBuffer.WriteNumBits(0, 1);
        mDemoBuffer.WriteNumBits(DEMO_MOUSE_ENTER, 5);
      }
      mMouseIn = true;
      EnforceCursor();
    }
    switch (msg) {
      case WM_LBUTTONDOWN: CaptureMouse(true); wm->MouseDown(x, y, 1); break;
      case WM_LBUTTONUP:
        if (wm->downButtons < 2) CaptureMouse(false);
        wm->MouseUp(x, y, 1);
        break;
      case WM_RBUTTONDOWN: CaptureMouse(true); wm->MouseDown(x, y, -1); break;
      case WM_RBUTTONUP:
        if ((wm->downButtons & ~2) == 0) CaptureMouse(false);
        wm->MouseUp(x, y, -1);
        break;
      case WM_LBUTTONDBLCLK: CaptureMouse(true); wm->MouseDown(x, y, 2); break;
      case WM_RBUTTONDBLCLK: CaptureMouse(true); wm->MouseDown(x, y, -2); break;
      case WM_MBUTTONDOWN: CaptureMouse(true); wm->MouseDown(x, y, 3); break;
      case WM_MBUTTONUP:
        if ((wm->downButtons & ~4) == 0) CaptureMouse(false);
        wm->MouseUp(x, y, 3);
        break;
      default: break;
    }
  }
}

bool NimbAppBase::ProcessDeferredMessages(bool singleMessage) {
  while (!mDeferredMessages.empty()) {
    MessageRecord m = mDeferredMessages.front();
    mDeferredMessages.pop_front();
    if (mRecordingDemoBuffer && !mShutdown) RecordDeferredMessage(m);
    // During playback the demo supplies the input; only a close of the window still acts.
    if (!mPlayingDemoBuffer || m.message == WM_CLOSE) HandleDeferredMessage(m);
    if (singleMessage) break;
  }
  return !mDeferredMessages.empty();
}

void NimbAppBase::HandleNotifyMessage(uintptr_t wParam, intptr_t /*lParam*/) {
  if (wParam != 0) return;
  if (IsWindowMinimized(mHWnd)) ShowAppWindow(mHWnd, SW_RESTORE);
  RaiseAppWindow(mHWnd);
}

void NimbAppBase::ApplyFocusChange() {
  bool focus = mActive && !mMinimized;
  if (focus == mHasFocus) return;
  mHasFocus = focus;
  if (focus) {
    if (mMuteOnLostFocus) Unmute(true);
    mWidgetManager->GotFocus();
    GotFocus();
  } else {
    if (mMuteOnLostFocus) Mute(true);
    mWidgetManager->LostFocus();
    LostFocus();
    CaptureMouse(false);
    mWidgetManager->DoMouseUps();
  }
}

void NimbAppBase::ClearKeyState() {
  for (bool& down : mWidgetManager->keyDown) down = false;
  mCtrlDown = mAltDown = false;
}

void NimbAppBase::EnforceCursor() {
  if (!mDDInterface) return;
  if (mCrashed || !mMouseIn) {
    platform::SetCursor(LoadSystemCursor(IDC_ARROW));
    if (mDDInterface->SetCursorImage(nullptr)) mCustomCursorDirty = true;
    mSysCursor = true;
    return;
  }
  Image* image = (mCursorNum >= 0 && mCursorNum < kNumCursors) ? mCursorImages[mCursorNum].get() : nullptr;
  if (image && (mPlayingDemoBuffer || mCustomCursorsEnabled || mCursorNum == 12)) {
    if (mDDInterface->SetCursorImage(image)) mCustomCursorDirty = true;
    // During playback the pointer shows that input is locked.
    platform::SetCursor(mPlayingDemoBuffer ? LoadSystemCursor(IDC_NO) : nullptr);
    mSysCursor = false;
    return;
  }
  CursorHandle cursor = mOverrideCursor;
  if (!cursor) {
    switch (mCursorNum) {
      case 1: cursor = mHandCursor; break;
      case 2: cursor = mDraggingCursor; break;
      case 3: cursor = LoadSystemCursor(IDC_IBEAM); break;
      case 4: cursor = LoadSystemCursor(IDC_NO); break;
      case 5: cursor = LoadSystemCursor(IDC_SIZEALL); break;
      case 6: cursor = LoadSystemCursor(IDC_SIZENESW); break;
      case 7: cursor = LoadSystemCursor(IDC_SIZENS); break;
      case 8: cursor = LoadSystemCursor(IDC_SIZENWSE); break;
      case 9: cursor = LoadSystemCursor(IDC_SIZEWE); break;
      case 10: cursor = LoadSystemCursor(IDC_WAIT); break;
      case 11:
      case 12: cursor = nullptr; break;
      default: cursor = LoadSystemCursor(IDC_ARROW); break;
    }
  }
  platform::SetCursor(cursor);
  if (mDDInterface->SetCursorImage(nullptr)) mCustomCursorDirty = true;
  mSysCursor = true;
}

void NimbAppBase::SetCursor(int theCursorNum) {
  mCursorNum = theCursorNum;
  EnforceCursor();
}

void NimbAppBase::EnableCustomCursors(bool enabled) {
  mCustomCursorsEnabled = enabled;
  EnforceCursor();
}

void NimbAppBase::ClientMousePosition(int& x, int& y, bool& over) {
  x = y = 0;
  over = false;
  GetPointerPosition(mHWnd, x, y, over);
  mWidgetManager->RemapMouse(x, y);
}

bool NimbAppBase::IsAltKeyUsed(uintptr_t wParam) {
  int key = std::tolower(static_cast<int>(wParam & 0xFF));
  return key == '\r' || key == 'r';
}

bool NimbAppBase::DebugKeyDown(int theKey) {
#ifdef NDEBUG
  (void)theKey;
  return false;
#else
  WidgetManager* wm = mWidgetManager;
  bool shift = wm->keyDown[VK_SHIFT], control = wm->keyDown[VK_CONTROL];
  switch (theKey) {
    case VK_F5:
      mWireframe = !mWireframe;
      return false;
    case VK_F8:
      if (shift) {
        Set3DAcceleration(!Is3DAccelerated(), true);
        MsgBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"), std::string("Mode Switch"), 0);
        mLastModeChangeTick = TimeGetTime();
      }
      return true;
    case VK_F10:
      if (control) {
        mUpdateMultiplier = mUpdateMultiplier == 0.25 ? 1.0 : 0.25;
      } else if (shift) {
        mStepMode = 0;
        ClearUpdateBacklog();
      } else {
        mStepMode = 1;
      }
      return true;
    case VK_F11:
      if (shift) DumpImages();
      else TakeScreenshot();
      return true;
    default:
      return false;
  }
#endif
}

void NimbAppBase::CreateCursors() {
  // A pointing hand (hot spot at the finger tip) and a closed, grabbing hand.
  static const char* const kHand[32] = {
      "................................", "................................", "................................",
      "................................", "..........XX....................", ".........XooX...................",
      ".........XooX...................", ".........XooX...................", ".........XooX...................",
      ".........XooXXX.................", ".........XooXooXXX..............", ".........XooXooXooXX............",
      "......XX.XooXooXooXoX...........", ".....XooXXooooooooXooX..........", ".....XoooXoooooooooooX..........",
      "......XooXoooooooooooX..........", ".......XoXoooooooooooX..........", ".......XooooooooooooX...........",
      "........XoooooooooooX...........", "........XooooooooooX............", ".........XoooooooooX............",
      ".........XoooooooooX............", "..........XXXXXXXXX.............", "................................",
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "................................", "................................"
  };
  static const char* const kGrab[32] = {
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "..........XX.XX.XX..............", ".........XooXooXooXX............", ".........XooooooooXoX...........",
      "........XXooooooooooX...........", ".......XooXoooooooooX...........", ".......XoooooooooooooX..........",
      "........XooooooooooooX..........", "........XoooooooooooX...........", ".........XooooooooooX...........",
      ".........XoooooooooX............", "..........XoooooooX.............", "..........XXXXXXXXX.............",
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "................................", "................................"};
  auto build = [](const char* const* rows, int hotX, int hotY) {
    uint8_t andMask[128], xorMask[128];
    for (int row = 0; row < 32; ++row) {
      for (int byte = 0; byte < 4; ++byte) {
        uint8_t a = 0, x = 0;
        for (int bit = 0; bit < 8; ++bit) {
          char c = rows[row][byte * 8 + bit];
          a = static_cast<uint8_t>(a << 1 | (c == '.' ? 1 : 0));
          x = static_cast<uint8_t>(x << 1 | (c == 'o' ? 1 : 0));
        }
        andMask[row * 4 + byte] = a;
        xorMask[row * 4 + byte] = x;
      }
    }
    return CreateMaskCursor(hotX, hotY, 32, 32, andMask, xorMask);
  };
  if (!mHandCursor) mHandCursor = build(kHand, 11, 4);
  if (!mDraggingCursor) mDraggingCursor = build(kGrab, 15, 10);
}

}  // namespace Nimb
