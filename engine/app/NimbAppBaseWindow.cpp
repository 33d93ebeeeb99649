// The main window, the display on it, screen modes, focus and the cursor. Its messages are
// handled in NimbAppBaseMessages.cpp.
#include <cctype>
#include <climits>
#include <cstdio>

#include "engine/app/NimbAppBase.h"
#include "engine/app/WindowPlacement.h"
#include "engine/audio/SoundManager.h"
#include "engine/swrender/DDInterface.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Cursor.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace Nimb {

using namespace platform;

namespace {

// Half of what size has over wide, negative when wide is the larger: 800 in 1280 gives -240.
int CenteredOffset(int size, int wide) { return (size - wide) / 2; }

}  // namespace

// Kept whole: the old window goes, the size is settled for wide screens, the window is made
// and the display started on it, in this order, each step reading what the one before set on
// the application; a display that fails to start switches the mode and leaves from the middle.
void NimbAppBase::MakeWindow() {
  if (mHWnd != kNoWindow) {
    // The display lets go of the window (and a 3-D context on it) before the window goes.
    if (mDDInterface) mDDInterface->Cleanup();
    // The user data is this object's pointer, set again below for the new window; pointer and
    // timer are both taken off while the handle is still valid.
    SetWindowUserData(mHWnd, nullptr);
    KillTimer(mHWnd, 100);
    DestroyAppWindow(mHWnd);
    mHWnd = kNoWindow;
    // The screen image came from the display just cleaned up. The widget manager gets a new one
    // once a display has started again.
    mWidgetManager->image = nullptr;
  }
  // Undoes the centring of the call before, which had put the wide-screen size into mWidth and
  // mHeight. Without it a second call would take the wide size for the application's own and lose
  // the real one. Zero means nothing is saved.
  if (mSavedWidth > 0) mWidth = mSavedWidth, mSavedWidth = 0;
  if (mSavedHeight > 0) mHeight = mSavedHeight, mSavedHeight = 0;
  mScreenOffset = {0, 0};

  if (mWideScreenWidth > 0 && mWideScreenHeight > 0) {
    bool centre = mForceWideScreenCentering;
    // Without the forcing flag a 4:3 size is left alone. Any other shape starts out as centred,
    // and the tests below take that back where the size can be shown as it is.
    if (!centre && mWidth > 0 && mHeight > 0 && Ratio(mWidth, mHeight) != Ratio(4, 3)) {
      centre = true;
      bool wideDesktop = false;
      if (mDesktopWidth > 0 && mDesktopHeight > 0) {
        Ratio desktop(mDesktopWidth, mDesktopHeight);
        // Only these two shapes count as wide: 1920x1200 is 16:10, while 1920x1080 is 16:9 and
        // goes to the other branch.
        wideDesktop = desktop == Ratio(16, 10) || desktop == Ratio(15, 9);
      }
      if (wideDesktop) {
        // On a wide desktop a window narrower than the desktop keeps its own size, and so does a
        // full screen whose size is a display mode. On other desktops only the narrower window
        // does. With an unknown desktop width of 0 no window is narrower, so centring stays.
        if (mIsWindowed ? mWidth < mDesktopWidth : HasDisplayMode(mWidth, mHeight)) centre = false;
      } else if (mIsWindowed && mWidth < mDesktopWidth) {
        centre = false;
      }
    }
    if (centre) {
      // The offset needs the application's own size, so it is worked out before mWidth and mHeight
      // are overwritten. For 1024x640 on 1280x720 it is (-128, -40), and 1024x640 is saved for the
      // next call.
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
  // The display may run in 3-D on this window at any time; one that starts in 3-D (or whose
  // driver is loading for it) takes OpenGL with the window.
  options.opengl = true;
  // Later calls know the mode from the display object, which outlives the window; the first has
  // none yet and must guess.
  options.openglAtOnce = mDDInterface ? mDDInterface->mIs3D : LikelyStartsIn3D();
  // A demo plays in a window even when mIsWindowed is false.
  if (mPlayingDemoBuffer || (mIsWindowed && !mFullScreenWindow)) {
    ScreenRect work = WorkArea();
    int x = 64, y = 64;
    // A preferred X of -1 stands for no preference at all; the preferred Y is not looked at then.
    if (mPreferredX != -1) x = mPreferredX, y = mPreferredY;
    if (work.w > 0 && work.h > 0) {
      x = PlaceOnWorkArea(x, mWidth, work.x, work.w);
      y = PlaceOnWorkArea(y, mHeight, work.y, work.h);
    }
    mHWnd = CreateAppWindow(title, x, y, mWidth, mHeight, options);
    // With no preference the window is centred across and set a little above the middle: a work
    // area 1040 high and a window 600 high leave 440, of which 168 go above it.
    if (mPreferredX == -1 && work.w > 0 && work.h > 0) {
      MoveAppWindow(mHWnd, work.x + (work.w - mWidth) / 2, work.y + static_cast<int>((work.h - mHeight) * 0.382));
    }
    mIsPhysWindowed = true;
  } else {
    options.fullscreen = true;
    mHWnd = CreateAppWindow(title, 0, 0, mWidth, mHeight, options);
    // Asked of the window itself, since the request for full screen may not have been met. From
    // here on mIsPhysWindowed can be true while mIsWindowed is false.
    mIsPhysWindowed = !IsWindowFullscreen(mHWnd);
  }

  SetWindowUserData(mHWnd, this);
  // Messages reach the application through the window's procedure, which a layer above may
  // replace with its own and chain to this one.
  SetWindowProc(mHWnd, &NimbAppBase::WndProc);
  SetPrimaryWindow(mHWnd);

  // Made once and kept through later calls, so a change of screen mode does not come through here
  // and read the setting again.
  if (!mDDInterface) {
    mDDInterface = new DDInterface(this);
    mDDInterface->mCursorWidth = mCursorWidth;
    mDDInterface->mCursorHeight = mCursorHeight;
    int is3D = 0;
    // The value read is not used, only whether there is one. The read is made in a demo too,
    // because a replay answers the run's reads in their order.
    const bool saved = RegistryReadInteger("Is3D", &is3D);
    // A first run (nothing saved) also starts in the mode the application prefers, so its
    // display is made once, not in software and then again in 3-D. A demo keeps the recorded
    // rule (3-D only after a saved value), as its replay must make the displays its recording did.
    const bool demo = mRecordingDemoBuffer || mPlayingDemoBuffer;
    if (saved || !demo) mDDInterface->mIs3D = mIs3DPreferred;
  }

  int result = InitDDInterface();
  if (mIsWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
    if (mTriedFullScreenFallback) {
      Popup(GetString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
      DoExit(1);
    }
    // This flag makes SwitchScreenMode turn every later wish for a window into full screen, so the
    // two fallbacks cannot send each other back and forth. If full screen was the one that failed
    // first, the message above ends the run instead.
    mTriedColorDepthFallback = true;
    SwitchScreenMode(false);
    return;
  }
  if (!mIsWindowed && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
    mTriedFullScreenFallback = true;
    SwitchScreenMode(true);
  } else if (result == DDInterface::RESULT_3D_FAIL) {
    // Tries again in software on the window just made. Set3DAcceleration starts the display and
    // refreshes the images itself, and it also drops the preference for 3-D.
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
    // Cleared before ApplyFocusChange, which works out the focus from mActive and mMinimized.
    mMinimized = false;
    ApplyFocusChange();
  }

  // Images are rebuilt only now, as InitDDInterface threw away their native data and they need the
  // display that has started.
  ReInitImages();
  mWidgetManager->image = mDDInterface->GetScreenImage();
  mWidgetManager->MarkAllDirty();
  // The same timer number that is killed before the window is destroyed; its period is the frame
  // time in milliseconds.
  SetTimer(mHWnd, 100, static_cast<uint32_t>(mFrameTime));
}

// Starts the display on the present window, for MakeWindow and Set3DAcceleration. On failure it
// returns before the bounds, the widget manager's size and the closing hook are touched. Native
// image data goes first, so each caller must run ReInitImages after a success.
int NimbAppBase::InitDDInterface() {
  PreDisplayInitHook();
  DeleteNativeImageData();
  int result = mDDInterface->Init(mHWnd, mIsPhysWindowed);
  // Done before the result is looked at, so a recording gets its video data for a failed start as
  // well.
  SyncRefreshRate();
  if (result != DDInterface::RESULT_OK) return result;
  // Centres the display's area on the application's: a width of 1280 with a display of 800 starts
  // at 240, and a display wider than the application starts at a negative position.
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
  if (mRecordingDemoBuffer) RecordVideoData();
}

bool NimbAppBase::Is3DAccelerated() { return mDDInterface && mDDInterface->mIs3D; }

// Does nothing before there is a display or when the mode is already the wanted one. With reinit
// false it only stores the choice, for a caller that is about to start the display itself.
void NimbAppBase::Set3DAcceleration(bool is3D, bool reinit) {
  if (!mDDInterface || is3D == mDDInterface->mIs3D) return;
  mUserChanged3DSetting = true;
  mDDInterface->mIs3D = is3D;
  mIs3DPreferred = is3D;
  if (!reinit) return;
  int result = InitDDInterface();
  if (is3D && result != DDInterface::RESULT_OK) {
    // Goes one level deep at most: the inner call has is3D false, so a failure there ends in the
    // message and the exit below.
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
    // The window can stay; only the display is started again, and only if the 3-D choice differs.
    Set3DAcceleration(is3d, true);
    return;
  }
  // Stored without a restart, because MakeWindow starts the display with the new choice; a restart
  // here would be on a window about to be destroyed.
  Set3DAcceleration(is3d, false);
  mIsWindowed = wantWindowed;
  MakeWindow();
  if (mIsOpeningURL) {
    // While a web address is being opened the window is shown without being activated, so it does
    // not come in front of what was opened.
    ShowAppWindow(mHWnd, SW_SHOWNOACTIVATE);
  } else {
    ShowAppWindow(mHWnd, SW_SHOWNORMAL);
    RaiseAppWindow(mHWnd);
  }
  // The sound manager must be told of the new handle, as the old window is gone. During the first
  // MakeWindow in Init there is no sound manager yet.
  if (mSoundManager) mSoundManager->SetCooperativeWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(mHWnd)), mIsWindowed);
  mLastModeChangeTick = TimeGetTime();
}

void NimbAppBase::SwitchScreenMode(bool wantWindowed) { SwitchScreenMode(wantWindowed, Is3DAccelerated(), false); }

// Keeps both modes but forces the window and its display to be made anew.
void NimbAppBase::SwitchScreenMode() { SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true); }

void NimbAppBase::SetAlphaDisabled(bool isDisabled) {
  if (mAlphaDisabled == isDisabled) return;
  mAlphaDisabled = isDisabled;
  if (mDDInterface) {
    mDDInterface->SetVideoOnlyDraw(isDisabled);
    // Fetched again after the drawing mode has changed, so the widgets draw to the display's
    // current screen image.
    mWidgetManager->image = mDDInterface->GetScreenImage();
  }
  mWidgetManager->MarkAllDirty();
}

// Acts only when the combined state changes, so a repeated activation message neither mutes twice
// nor tells the widgets twice.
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
    // Ends any press still held, since the button's release may happen over another window and
    // never arrive here.
    mWidgetManager->DoMouseUps();
  }
}

// Only forgets the held keys; no widget is told of a key going up.
void NimbAppBase::ClearKeyState() {
  for (bool& down : mWidgetManager->keyDown) down = false;
  mCtrlDown = mAltDown = false;
}

// Settles on one of two pointers: a picture drawn by the display, or a system cursor with that
// picture removed. Whenever SetCursorImage reports a change, the custom cursor is marked dirty.
void NimbAppBase::EnforceCursor() {
  if (!mDDInterface) return;
  if (mCrashed || !mMouseIn) {
    platform::SetCursor(LoadSystemCursor(IDC_ARROW));
    if (mDDInterface->SetCursorImage(nullptr)) mCustomCursorDirty = true;
    mSysCursor = true;
    return;
  }
  Image* image = (mCursorNum >= 0 && mCursorNum < kNumCursors) ? mCursorImages[mCursorNum].get() : nullptr;
  // Picture 12 is used even while custom cursors are switched off.
  if (image && (mPlayingDemoBuffer || mCustomCursorsEnabled || mCursorNum == 12)) {
    if (mDDInterface->SetCursorImage(image)) mCustomCursorDirty = true;
    // During playback the pointer shows that input is locked.
    platform::SetCursor(mPlayingDemoBuffer ? LoadSystemCursor(IDC_NO) : nullptr);
    mSysCursor = false;
    return;
  }
  // The override wins over the cursor number, but not over a custom picture, which has returned
  // above.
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
      // No system pointer at all; Init picks 11 for a screen saver. Number 12 gets here only when
      // it has no picture.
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

// The position is in the widgets' coordinates after RemapMouse, not in the window's.
void NimbAppBase::ClientMousePosition(int& x, int& y, bool& over) {
  x = y = 0;
  over = false;
  GetPointerPosition(mHWnd, x, y, over);
  mWidgetManager->RemapMouse(x, y);
}

bool NimbAppBase::IsAltKeyUsed(uintptr_t wParam) {
  // Only the low byte counts, and lower-casing lets the key code of R, 0x52, match 'r'.
  int key = std::tolower(static_cast<int>(wParam & 0xFF));
  return key == '\r' || key == 'r';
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
  // Packs each row of 32 characters into four bytes, leftmost pixel in the highest bit. A dot sets
  // the AND bit and leaves the screen as it is, X sets neither and is black, o sets the XOR bit
  // and is white. "..XXXooo" becomes 0xC0 and 0x07. Every row must have its full 32 characters, as
  // the loops do not look for an end.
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
  // A cursor that is already set is kept. The hot spot is column, then row, both counted from 0.
  if (!mHandCursor) mHandCursor = build(kHand, 11, 4);
  if (!mDraggingCursor) mDraggingCursor = build(kGrab, 15, 10);
}

}  // namespace Nimb
