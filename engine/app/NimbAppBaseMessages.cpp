// The window procedure and the handling of queued input. Input is not handled inside the
// window procedure: it is queued and handled by ProcessDeferredMessages at a fixed point of
// the update cycle, so that a recorded demo stamps every input with the update at which it
// took effect. A demo being played hands its input to the same handlers (see
// NimbAppBaseDemoCommands.cpp). One function per message kind, on both sides of the queue.
#include <cstdio>

#include "engine/app/NimbAppBase.h"
#include "engine/base/DebugOutput.h"
#include "engine/base/StringUtil.h"
#include "engine/swrender/DDInterface.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

namespace Nimb {

using namespace platform;

namespace {

bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP; }

bool IsKeyMessage(uint32_t msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP;
}

}  // namespace

bool MouseButtonOfMessage(uint32_t theMsg, bool& down, int& button) {
  switch (theMsg) {
    case WM_LBUTTONDOWN: down = true, button = 1; return true;
    case WM_LBUTTONUP: down = false, button = 1; return true;
    case WM_LBUTTONDBLCLK: down = true, button = 2; return true;
    case WM_RBUTTONDOWN: down = true, button = -1; return true;
    case WM_RBUTTONUP: down = false, button = -1; return true;
    case WM_RBUTTONDBLCLK: down = true, button = -2; return true;
    case WM_MBUTTONDOWN: down = true, button = 3; return true;
    case WM_MBUTTONUP: down = false, button = 3; return true;
    default: return false;
  }
}

// ---- The window procedure ----

intptr_t NimbAppBase::WndProc(WindowHandle theWindow, uint32_t theMsg, uintptr_t wParam, intptr_t lParam) {
  const MessageRecord m{theWindow, theMsg, wParam, lParam};
  if (gApplication && gApplication->mIsScreenSaver) {
    intptr_t result = 0;
    if (gApplication->ScreenSaverFilter(theWindow, theMsg, wParam, lParam, result)) return result;
  }
  // The application is the window's own pointer; a window without one gets the defaults.
  NimbAppBase* app = static_cast<NimbAppBase*>(GetWindowUserData(theWindow));
  if (!app) {
    if (theMsg == WM_ERASEBKGND || theMsg == WM_SETCURSOR) return 1;
    return DefWindowProc(m);
  }
  return app->WindowMessage(m);
}

intptr_t NimbAppBase::WindowMessage(const MessageRecord& m) {
  // The display draws the image cursor into each frame: a move is a reason to draw one.
  if (m.message == WM_MOUSEMOVE && mDDInterface &&
      mDDInterface->SetCursorPos(LowWordSigned(m.lParam), HighWordSigned(m.lParam)) && !mSysCursor)
    mCustomCursorDirty = true;
  switch (m.message) {
    case WM_DESTROY:
      OutputDebugText(StrFormat("DESTROYED HWND: %u\r\n", m.window));
      return DefaultWindowMessage(m);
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
      return QueueInputMessage(m);
    case WM_SIZE:
      return OnSizeMessage(m);
    case WM_ACTIVATEAPP:
      return OnActivateAppMessage(m);
    case WM_ENABLE:
      mForbidRestore = m.wParam == 0;
      return DefaultWindowMessage(m);
    case WM_QUERYOPEN:
      return CanRestoreWindow() ? DefaultWindowMessage(m) : 0;
    case WM_PAINT:
      return OnPaintMessage(m);
    case WM_ERASEBKGND:
      return 1;
    case WM_ENDSESSION:
      Shutdown();
      return DefaultWindowMessage(m);
    case WM_SETCURSOR:
      if (!mCrashed) EnforceCursor();
      return 1;
    case WM_NCLBUTTONDOWN: {
      intptr_t result = DefWindowProc(m);
      ClearUpdateBacklog();  // moving the window held the loop
      return result;
    }
    case WM_SYSCHAR:
      return IsAltKeyUsed(m.wParam) ? 0 : DefaultWindowMessage(m);
    case WM_SYSCOMMAND:
      return OnSysCommandMessage(m);
    default:
      return IsMouseMessage(m.message) ? QueueInputMessage(m) : DefaultWindowMessage(m);
  }
}

intptr_t NimbAppBase::OnSizeMessage(const MessageRecord& m) {
  int cw = 0, ch = 0;
  if (GetClientSize(mHWnd, cw, ch) && cw > 0 && ch > 0) mWidgetManager->mouseSourceRect = Rect(0, 0, cw, ch);
  return QueueInputMessage(m);
}

intptr_t NimbAppBase::OnActivateAppMessage(const MessageRecord& m) {
  // During playback the recording says when the application was active.
  if (!mPlayingDemoBuffer && m.window == mHWnd) mActive = m.wParam != 0;
  return QueueInputMessage(m);
}

intptr_t NimbAppBase::OnPaintMessage(const MessageRecord& m) {
  if (!mInitialized || mCrashed) return DefaultWindowMessage(m);
  if (mRunning) Redraw();
  return 0;
}

intptr_t NimbAppBase::OnSysCommandMessage(const MessageRecord& m) {
  if ((m.wParam & 0xFFF0) == SC_MONITORPOWER) {
    NoteMonitorPowerCommand(GetTickCount());
    if (!mAllowMonitorPowersave || !mLoaded) return 0;
  } else if ((m.wParam & 0xFFF0) == SC_SCREENSAVE) {
    if (!mLoaded || !mIsPhysWindowed) return 0;
  }
  return DefaultWindowMessage(m);
}

intptr_t NimbAppBase::QueueInputMessage(const MessageRecord& m) {
  if (mNoDefer) return DefaultWindowMessage(m);
  if (IsKeyMessage(m.message)) {
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (m.wParam == static_cast<uintptr_t>(VK_CONTROL)) mCtrlDown = down;
    if (m.wParam == static_cast<uintptr_t>(VK_MENU)) mAltDown = down;
    if (down && DebugKeyDownEx(static_cast<int>(m.wParam), mCtrlDown, mAltDown)) return 0;
  }
  if (mPlayingDemoBuffer && !mPlayerDialog) {
    // The keyboard drives the player; the recording drives the widgets.
    if (m.message == WM_CHAR) DemoPlayerKey(static_cast<wchar_t>(m.wParam));
#ifndef NDEBUG
    if (m.message == WM_KEYDOWN) DebugKeyDown(static_cast<int>(m.wParam));
#endif
    // The key that opened one of the player's dialogs is the player's, not the dialog's.
    if (mPlayerDialog) return 0;
  }
  QueueDeferredMessage(m.window, m.message, m.wParam, m.lParam);
  switch (m.message) {
    case WM_SIZE:
      mPhysMinimized = m.wParam == SIZE_MINIMIZED;
      break;
    case WM_SYSKEYDOWN:
      // Alt+F4 goes on to close the window; other system keys stop here.
      if (m.wParam != static_cast<uintptr_t>(VK_F4)) return 0;
      break;
    case WM_CLOSE:
      // The window stays; the queued close shuts the application down.
      CloseRequestHook();
      return 0;
    default:
      break;
  }
  return DefaultWindowMessage(m);
}

intptr_t NimbAppBase::DefaultWindowMessage(const MessageRecord& m) {
  if (m.message == mNotifyGameMessage && m.message != 0 && m.window == mHWnd) {
    HandleNotifyMessage(m.wParam, m.lParam);
    return 0;
  }
  return DefWindowProc(m);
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

// ---- The queue, handled at the update cycle's fixed point ----

bool NimbAppBase::ProcessDeferredMessages(bool singleMessage) {
  while (!mDeferredMessages.empty()) {
    MessageRecord m = mDeferredMessages.front();
    mDeferredMessages.pop_front();
    // The widgets, and so the recording, see the pointer in drawing-area coordinates.
    if (IsMouseMessage(m.message)) {
      int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
      mWidgetManager->RemapMouse(x, y);
      m.lParam = MakeLParam(x, y);
    }
    if (mRecordingDemoBuffer && !mShutdown) RecordDeferredMessage(m);
    if (!mPlayingDemoBuffer || mPlayerDialog) {
      // Live input; during playback only while the player works one of its dialogs.
      if (m.message == WM_CLOSE && IsAppWindow(m.window)) mManualShutdown = true;
      HandleDeferredMessage(m);
    } else if (m.message == WM_CLOSE) {
      // During playback the recording supplies the input; only closing the window still
      // acts, and then the recording is read no further.
      if (IsAppWindow(m.window)) mManualShutdown = true;
      HandleDeferredMessage(m);
    }
    ClosePlayerDialogWhenAnswered();
    if (singleMessage) break;
  }
  return !mDeferredMessages.empty();
}

bool NimbAppBase::IsAppWindow(WindowHandle theWindow) const {
  return theWindow == mHWnd || (theWindow == mInvisHWnd && mInvisHWnd != kNoWindow);
}

void NimbAppBase::HandleDeferredMessage(const MessageRecord& m) {
  DispatchToWidgets(m);
  InputMessageHook(m);
}

void NimbAppBase::DispatchToWidgets(const MessageRecord& m) {
  switch (m.message) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
      HandleKeyUp(m);
      return;
    case WM_CHAR:
      HandleChar(m);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      HandleKeyDown(m);
      return;
    case WM_TIMER:
      HandleTimer(m);
      return;
    case WM_MOUSEWHEEL:
      HandleMouseWheel(m);
      return;
    case WM_MOVE:
      HandleMove(m);
      return;
    case WM_SIZE:
      HandleSize(m);
      return;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
      HandleColorChange(m);
      return;
    case WM_ACTIVATEAPP:
      HandleActivateApp(m);
      return;
    case WM_CLOSE:
      HandleClose(m);
      return;
    default:
      if (IsMouseMessage(m.message)) HandleMouse(m);
      return;
  }
}

void NimbAppBase::HandleKeyUp(const MessageRecord& m) {
  mLastInputTick = mLastTimerTime;
  mWidgetManager->KeyUp(static_cast<int>(m.wParam));
}

void NimbAppBase::HandleChar(const MessageRecord& m) {
  mLastInputTick = mLastTimerTime;
  mWidgetManager->KeyChar(static_cast<wchar_t>(static_cast<uint16_t>(m.wParam)));
}

void NimbAppBase::HandleKeyDown(const MessageRecord& m) {
  mLastInputTick = mLastTimerTime;
  const int key = static_cast<int>(m.wParam);
  // The shortcuts belong to the person at the keyboard; a recording only presses keys.
  if (!mPlayingDemoBuffer && HandleShortcutKey(key, m.message == WM_SYSKEYDOWN)) return;
  mWidgetManager->KeyDown(key);
}

bool NimbAppBase::HandleShortcutKey(int theKey, bool isSystemKey) {
  WidgetManager* wm = mWidgetManager;
  if (theKey == VK_RETURN && isSystemKey && !mTriedColorDepthFallback && !mTriedFullScreenFallback) {
    SwitchScreenMode(!mIsWindowed);
    ClearKeyState();
    return true;
  }
  if (wm->keyDown[VK_CONTROL] && wm->keyDown[VK_MENU]) {
    if (theKey == VK_RETURN) {
      mForceWideScreenCentering = !mForceWideScreenCentering;
      SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true);
    }
#ifndef NDEBUG
    // The developer keys exist only in developers' builds.
    if (theKey == 'D') mDebugKeysEnabled = !mDebugKeysEnabled;
#endif
  }
  return mDebugKeysEnabled && DebugKeyDown(theKey);
}

void NimbAppBase::HandleTimer(const MessageRecord& /*m*/) {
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
  if (inside == mMouseIn) return;
  if (inside) {
    MouseEnteredWindow();
  } else {
    mWidgetManager->RemapMouse(x, y);
    MouseLeftWindow(x, y);
  }
}

void NimbAppBase::MouseEnteredWindow() {
  if (mRecordingDemoBuffer) RecordDemoCommand(DEMO_MOUSE_ENTER);
  mMouseIn = true;
  EnforceCursor();
}

void NimbAppBase::MouseLeftWindow(int x, int y) {
  if (mRecordingDemoBuffer) RecordDemoCommand(DEMO_MOUSE_EXIT);
  mWidgetManager->MouseExit(x, y);
  mMouseIn = false;
  EnforceCursor();
}

void NimbAppBase::HandleMouseWheel(const MessageRecord& m) {
  mWidgetManager->MouseWheel(HighWordSigned(static_cast<intptr_t>(m.wParam)) / WHEEL_DELTA);
}

void NimbAppBase::HandleMove(const MessageRecord& m) {
  if (m.window != mHWnd || !mIsWindowed || IsWindowMinimized(mHWnd) || IsWindowMaximized(mHWnd)) return;
  int x = 0, y = 0;
  if (GetWindowPosition(mHWnd, x, y)) mPreferredX = x, mPreferredY = y;
}

void NimbAppBase::HandleSize(const MessageRecord& m) {
  if (m.window != mHWnd || mShutdown) return;
  bool minimized = m.wParam == SIZE_MINIMIZED;
  if (minimized != mMinimized) {
    mMinimized = minimized;
    if (!minimized) {
      if (mMuteOnLostFocus) Unmute(true);
      mWidgetManager->MarkAllDirty();
    } else if (mMuteOnLostFocus) {
      Mute(true);
    }
  }
  ApplyFocusChange();
  // Maximizing (possible only with the maximize box) means full screen.
  if (m.wParam == SIZE_MAXIMIZED) SwitchScreenMode(false);
}

void NimbAppBase::HandleColorChange(const MessageRecord& /*m*/) {
  mWidgetManager->SysColorChangedAll();
  mWidgetManager->MarkAllDirty();
}

void NimbAppBase::HandleActivateApp(const MessageRecord& m) {
  if (m.window != mHWnd) return;
  // A recorded activation is what counts during playback (the window procedure left the
  // flag alone).
  if (mPlayingDemoBuffer) mActive = m.wParam != 0;
  if (mCrashed || mShutdown) return;
  ApplyFocusChange();
  if (mActive && !mIsWindowed) mWidgetManager->MarkAllDirty();
  if (mIsOpeningURL && !mActive) URLOpenSucceeded(mOpeningURL);
}

void NimbAppBase::HandleClose(const MessageRecord& m) {
  if (IsAppWindow(m.window)) Shutdown();
}

void NimbAppBase::HandleMouse(const MessageRecord& m) {
  if (mCrashed) return;
  WidgetManager* wm = mWidgetManager;
  const int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
  mLastInputTick = mLastTimerTime;
  wm->MouseMove(x, y);
  if (!mMouseIn) MouseEnteredWindow();
  bool down = false;
  int button = 0;
  if (!MouseButtonOfMessage(m.message, down, button)) return;
  // The pointer is captured for the person holding a button, not for a recording; it is let
  // go when no other button is held.
  const bool live = !mPlayingDemoBuffer;
  if (down) {
    if (live) CaptureMouse(true);
    wm->MouseDown(x, y, button);
  } else {
    if (live && (wm->downButtons & ~WidgetManager::GetButtonBit(button)) == 0) CaptureMouse(false);
    wm->MouseUp(x, y, button);
  }
}

void NimbAppBase::HandleNotifyMessage(uintptr_t wParam, intptr_t /*lParam*/) {
  if (wParam != 0) return;
  if (IsWindowMinimized(mHWnd)) ShowAppWindow(mHWnd, SW_RESTORE);
  RaiseAppWindow(mHWnd);
}

}  // namespace Nimb
