// The main window and its window procedure on SDL's dummy video driver: what is queued, what
// the queued messages do at the fixed point of the loop, placement and mode switches.
#include <algorithm>

#include "app_fixture.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

using namespace gvtest;
using namespace platform;

namespace {

struct Window : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};

  void Start() {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mHWnd, kNoWindow);
  }
  std::vector<uint32_t> Queued() {
    std::vector<uint32_t> out;
    for (const MessageRecord& m : app->mDeferredMessages) out.push_back(m.message);
    return out;
  }
  // One pass of messages: pump, then the queued ones at the fixed point.
  void Pump() {
    app->mUpdateAppState = 0;
    app->UpdateAppStep();
  }
};

}  // namespace

TEST_F(Window, QueueRules) {
  Start();
  app->mDeferredMessages.clear();
  app->Send(WM_TIMER, 100);
  app->Send(WM_TIMER, 100);
  app->Send(WM_SYSCOLORCHANGE);
  app->Send(WM_KEYDOWN, 'A');
  app->Send(WM_DISPLAYCHANGE);
  app->Send(WM_TIMER, 100);
  app->Send(WM_CLOSE);
  app->Send(WM_KEYDOWN, 'B');
  app->Send(WM_CLOSE);
  EXPECT_EQ(Queued(), (std::vector<uint32_t>{WM_TIMER, WM_SYSCOLORCHANGE, WM_KEYDOWN, WM_TIMER, WM_CLOSE}));
  // Messages the procedure handles itself are not queued.
  app->Send(WM_PAINT);
  app->Send(WM_SETCURSOR);
  EXPECT_EQ(app->mDeferredMessages.size(), 5u);
}

TEST_F(Window, AltF4ClosesThroughTheQueueWithoutDestroyingTheWindow) {
  Start();
  app->mDeferredMessages.clear();
  app->Send(WM_SYSKEYDOWN, VK_F4, 0);
  EXPECT_FALSE(app->mShutdown);
  Pump();
  EXPECT_TRUE(app->mShutdown);
  EXPECT_TRUE(app->mManualShutdown);
  EXPECT_TRUE(WindowExists(app->mHWnd));
  // Other system keys stop in the procedure.
  EXPECT_EQ(app->Send(WM_SYSKEYDOWN, VK_F5, 0), 0);
}

TEST_F(Window, PlacementStaysInsideTheWorkArea) {
  app->mPreferredX = -5000;
  app->mPreferredY = 10;
  Start();
  ScreenRect work = WorkArea();
  int x = 0, y = 0;
  ASSERT_TRUE(GetWindowPosition(app->mHWnd, x, y));
  EXPECT_EQ(x, work.x + 4);
  EXPECT_EQ(y, work.y + 10);
}

TEST_F(Window, CentredWithoutAPreferredPosition) {
  Start();
  ScreenRect work = WorkArea();
  int x = 0, y = 0;
  ASSERT_TRUE(GetWindowPosition(app->mHWnd, x, y));
  EXPECT_EQ(x, work.x + (work.w - 800) / 2);
  EXPECT_EQ(y, work.y + static_cast<int>((work.h - 600) * 0.382));
}

TEST_F(Window, WideScreenCentringAndBack) {
  app->mForceWideScreenCentering = true;
  app->mWideScreenWidth = 1024;
  app->mWideScreenHeight = 600;
  Start();
  EXPECT_EQ(app->mWidth, 1024);
  EXPECT_EQ(app->mHeight, 600);
  EXPECT_EQ(app->GetScreenOffset(), std::make_pair(-112, 0));
  app->MakeWindow();
  EXPECT_EQ(app->mWidth, 1024);
  EXPECT_EQ(app->mSavedWidth, 800);
  app->mForceWideScreenCentering = false;  // 800 x 600 is 4:3: no centring
  app->MakeWindow();
  EXPECT_EQ(app->mWidth, 800);
  EXPECT_EQ(app->GetScreenOffset(), std::make_pair(0, 0));
}

TEST_F(Window, InputReachesTheWidgetsAtTheFixedPoint) {
  Start();
  app->AddLogWidget();
  app->log.clear();
  app->Send(WM_MOUSEMOVE, 0, MakeLParam(100, 200));
  app->Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(100, 200));
  app->Send(WM_LBUTTONUP, 0, MakeLParam(101, 200));
  app->Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(101, 200));
  app->Send(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(5, 6));
  app->Send(WM_RBUTTONUP, 0, MakeLParam(5, 6));
  app->Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(-240) << 16, 0);
  app->Send(WM_KEYDOWN, 'Q');
  app->Send(WM_CHAR, 0x0416);
  app->Send(WM_KEYUP, 'Q');
  EXPECT_TRUE(app->log.empty()) << "nothing is handled inside the window procedure";
  app->ProcessDeferredMessages(false);
  // Each button message is preceded by a move to its point: no call when the mouse is
  // already there, a drag while a button is held.
  std::vector<std::string> want = {
      "0 move 100,200", "0 press 100,200 1", "0 drag 101,200",   "0 release 101,200 1",
      "0 press 101,200 2", "0 drag 5,6",     "0 press 5,6 -1",    "0 drag 5,6",
      "0 release 5,6 -1",  "0 wheel -2",     "0 down 81",         "0 char 1046", "0 up 81"};
  EXPECT_EQ(app->log, want);
  EXPECT_TRUE(app->mMouseIn);
  EXPECT_FALSE(app->mWidgetManager->keyDown['Q']);
}

TEST_F(Window, DuringPlaybackInputIsQueuedButNotHandled) {
  Start();
  app->AddLogWidget();
  app->log.clear();
  app->mPlayingDemoBuffer = true;
  app->mDemoEnded = true;
  app->Send(WM_KEYDOWN, 'Q');
  app->Send(WM_MOUSEMOVE, 0, MakeLParam(3, 4));
  EXPECT_EQ(app->mDeferredMessages.size(), 2u);
  app->ProcessDeferredMessages(false);
  EXPECT_TRUE(app->log.empty());
  EXPECT_EQ(app->mDemoBuffer.GetDataLen(), 0);
  app->mPlayingDemoBuffer = false;
}

TEST_F(Window, FocusAndMinimizeMuteAndUnmute) {
  Start();
  app->Send(WM_ACTIVATEAPP, 1);
  app->ProcessDeferredMessages(false);
  EXPECT_TRUE(app->mHasFocus);
  EXPECT_FALSE(app->IsMuted());
  app->Send(WM_ACTIVATEAPP, 0);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->mHasFocus);
  EXPECT_TRUE(app->IsMuted());
  app->Send(WM_ACTIVATEAPP, 1);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->IsMuted());

  app->Send(WM_SIZE, SIZE_MINIMIZED);
  EXPECT_TRUE(app->mPhysMinimized);
  app->ProcessDeferredMessages(false);
  EXPECT_TRUE(app->mMinimized);
  EXPECT_FALSE(app->mHasFocus);
  EXPECT_EQ(app->mMuteCount, 2) << "minimized and unfocused both mute";
  app->Send(WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->mMinimized);
  EXPECT_TRUE(app->mHasFocus);
  EXPECT_FALSE(app->IsMuted());
}

TEST_F(Window, AltEnterAndMaximizeSwitchToFullScreen) {
  Start();
  app->Send(WM_SYSKEYDOWN, VK_RETURN);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->mIsWindowed);
  EXPECT_FALSE(app->mIsPhysWindowed);
  app->Send(WM_SYSKEYDOWN, VK_RETURN);
  app->ProcessDeferredMessages(false);
  EXPECT_TRUE(app->mIsWindowed);
  EXPECT_TRUE(app->mIsPhysWindowed);
  app->Send(WM_SIZE, SIZE_MAXIMIZED);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->mIsWindowed);
}

TEST_F(Window, DeveloperKeysOnlyInDevelopersBuilds) {
  Start();
  app->Send(WM_KEYDOWN, VK_CONTROL);
  app->Send(WM_KEYDOWN, VK_MENU);
  app->Send(WM_KEYDOWN, 'D');
  app->ProcessDeferredMessages(false);
#ifdef NDEBUG
  EXPECT_FALSE(app->mDebugKeysEnabled);
  EXPECT_FALSE(app->DebugKeyDown(VK_F10));
#else
  EXPECT_TRUE(app->mDebugKeysEnabled);
  // F10 then goes to the developer keys (one update and draw) instead of the widgets.
  app->Send(WM_KEYUP, VK_CONTROL);
  app->Send(WM_KEYUP, VK_MENU);
  app->Send(WM_KEYDOWN, VK_F10);
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(app->mStepMode, 1);
  EXPECT_FALSE(app->mWidgetManager->keyDown[VK_F10]);
#endif
}

TEST_F(Window, CursorsByNumber) {
  Start();
  app->Send(WM_MOUSEMOVE, 0, MakeLParam(1, 1));
  app->ProcessDeferredMessages(false);
  for (int n = 0; n <= 13; ++n) {
    app->SetCursor(n);
    EXPECT_EQ(app->GetCursor(), n);
    EXPECT_TRUE(app->mSysCursor);
  }
}

TEST_F(Window, NotifyMessageRaisesTheWindow) {
  Start();
  EXPECT_EQ(app->Send(app->mNotifyGameMessage, 0, 0), 0);
  EXPECT_EQ(app->notified, 1);
  EXPECT_TRUE(app->mDeferredMessages.empty());
}

TEST_F(Window, SecondCopyTellsTheFirstAndLeaves) {
  Start();
  // The second copy must be a fork of this process, so that the copy it tells is this one: a
  // child started afresh would start a first copy of its own. No driver thread runs here.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        TestApp second(env.root.path + "/registry2");
        second.SetCommandLine("greenvale");
        second.Init();
        std::exit(3);  // not reached: the second copy leaves with 0 from Init
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first copy hears the notice as its own registered message.
  for (int i = 0; i < 200 && app->notified == 0; ++i) {
    Pump();
    if (app->notified == 0) usleep(5000);
  }
  EXPECT_EQ(app->notified, 1);
}

TEST_F(Window, ScreenSaverModeDoesNotCheckForASecondCopy) {
  app->SetCommandLine("greenvale -screensaver");
  app->Init();
  EXPECT_TRUE(app->IsScreenSaver());
  EXPECT_FALSE(app->mOnlyAllowOneCopyToRun);
  TestApp second(env.root.path + "/registry2");
  second.SetCommandLine("greenvale -screensaver");
  second.Init();  // does not leave
  EXPECT_TRUE(second.mInitialized);
}

namespace {

// A layer above the engine replaces the main window's procedure with its own, as the maker's
// application does after each MakeWindow, and chains to the engine's.
std::vector<uint32_t> subclassSeen;
WindowProc engineProc = nullptr;
bool refuseClose = false;

intptr_t SubclassProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  subclassSeen.push_back(message);
  if (message == WM_CLOSE && wParam == 0 && refuseClose) return 0;
  return engineProc(window, message, wParam, lParam);
}

struct SubclassingApp : TestApp {
  using TestApp::TestApp;
  int subclassed = 0;
  void MakeWindow() override {
    TestApp::MakeWindow();
    WindowProc previous = SetWindowProc(mHWnd, &SubclassProc);
    // A new window comes with the engine's procedure; never chain to ourselves.
    if (previous != &SubclassProc) engineProc = previous;
    ++subclassed;
  }
};

}  // namespace

TEST_F(Window, TheWindowProcedureCanBeReplacedAndChainsToTheEngines) {
  subclassSeen.clear();
  refuseClose = false;
  auto sub = std::make_unique<SubclassingApp>(env.root.path + "/registry2");
  sub->SetCommandLine("greenvale");
  sub->Init();
  ASSERT_EQ(sub->subclassed, 1);
  EXPECT_EQ(engineProc, &Nimb::NimbAppBase::WndProc);
  EXPECT_EQ(GetWindowProc(sub->mHWnd), &SubclassProc);
  sub->AddLogWidget();
  sub->log.clear();

  // Pumped messages pass the replacing procedure first, then reach the engine's queue.
  ResetMessageQueue();
  PostMessage(sub->mHWnd, WM_KEYDOWN, 'K', 0);
  sub->mUpdateAppState = 0;
  sub->UpdateAppStep();
  EXPECT_EQ(subclassSeen, std::vector<uint32_t>{WM_KEYDOWN});
  EXPECT_EQ(sub->log, std::vector<std::string>{"0 down 75"});

  // A close refused above never reaches the engine; one let through shuts down.
  refuseClose = true;
  PostMessage(sub->mHWnd, WM_CLOSE, 0, 0);
  sub->mUpdateAppState = 0;
  sub->UpdateAppStep();
  EXPECT_FALSE(sub->mShutdown);
  EXPECT_TRUE(sub->mDeferredMessages.empty());

  // A screen-mode switch makes a new window: subclassed again, chained to the engine once.
  sub->SwitchScreenMode(false);
  ASSERT_EQ(sub->subclassed, 2);
  EXPECT_EQ(engineProc, &Nimb::NimbAppBase::WndProc);
  subclassSeen.clear();
  sub->log.clear();
  ResetMessageQueue();
  PostMessage(sub->mHWnd, WM_CHAR, 'k', 0);
  sub->mUpdateAppState = 0;
  sub->UpdateAppStep();
  // (The new window also reports its size.) The character passed the chain once.
  EXPECT_EQ(std::count(subclassSeen.begin(), subclassSeen.end(), WM_CHAR), 1);
  EXPECT_EQ(sub->log, std::vector<std::string>{"0 char 107"});

  refuseClose = false;
  PostMessage(sub->mHWnd, WM_CLOSE, 0, 0);
  sub->mUpdateAppState = 0;
  sub->UpdateAppStep();
  EXPECT_TRUE(sub->mShutdown);
}

TEST_F(Window, PlaybackInputTakesTheLiveHandlersPath) {
  Start();
  app->AddLogWidget();
  app->log.clear();
  // A recording: the application turns inactive, a key is pressed, a button message (a move
  // then its button) arrives and a button number no message makes.
  Nimb::Buffer stream;
  auto header = [&stream](bool isShort, int kind) {
    stream.WriteNumBits(0, 4);
    stream.WriteNumBits(isShort ? 1 : 0, 1);
    stream.WriteNumBits(kind, isShort ? 1 : 5);
  };
  header(false, Nimb::DEMO_ACTIVATE_APP);
  stream.WriteNumBits(0, 1);
  header(false, Nimb::DEMO_KEY_DOWN);
  stream.WriteNumBits('Z', 8);
  header(false, Nimb::DEMO_MOUSE_POSITION);
  stream.WriteNumBits(40, 12), stream.WriteNumBits(50, 12);
  header(true, Nimb::DEMO_MOUSE_BUTTON);
  stream.WriteNumBits(1, 1), stream.WriteNumBits(-1, 3);
  header(true, Nimb::DEMO_MOUSE_BUTTON);
  stream.WriteNumBits(0, 1), stream.WriteNumBits(2, 3);  // a double click is never released
  app->mPlayingDemoBuffer = true;
  app->mDemoBuffer.WriteBytes(stream.GetDataPtr(), static_cast<size_t>(stream.GetDataLen()));
  app->mDemoBuffer.SeekFront();
  app->mLastTimerTime = 4242;
  app->mActive = true;
  app->ApplyFocusChange();
  ASSERT_TRUE(app->mHasFocus);
  app->ProcessDemo();
  // The activation went through the focus handling, the key and the press through the input
  // handlers (which note the input's time) in one move-and-press, as live.
  EXPECT_FALSE(app->mActive);
  EXPECT_FALSE(app->mHasFocus);
  EXPECT_EQ(app->mLastInputTick, 4242u);
  EXPECT_EQ(app->log, (std::vector<std::string>{"0 down 90", "0 move 40,50", "0 press 40,50 -1"}));
  EXPECT_TRUE(app->mMouseIn);
  app->mPlayingDemoBuffer = false;
}
