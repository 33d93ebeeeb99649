// The application object's own services: defaults, texts, crash information, volumes and
// muting, the clipboard, dialogs kept by id, message boxes, URL opening and loading progress.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "engine/audio/MusicInterface.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/Dialog.h"
#include "platform/Clipboard.h"
#include "platform/Time.h"
#include "platform/Window.h"

using namespace gvtest;
using namespace platform;

namespace {

// Builds the application object these tests work on and gives each test a new one over its own
// folder. A test drives the object directly, often by setting public fields or the hand-moved
// clock instead of running the program, and calls SetCommandLine and Init itself where it needs a
// window, a screen or sound. env is declared before app, so it is constructed first and destroyed
// last: the folder that holds the registry outlives the application that was given its path. Tests
// reset app early when they check what its destructor leaves behind.
struct Base : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};
};

}  // namespace

TEST_F(Base, FreshObject) {
  EXPECT_EQ(Nimb::gApplication, app.get());
  EXPECT_EQ(Nimb::gNimbAppForCrash, app.get());
  EXPECT_FALSE(app->IsScreenSaver());
  EXPECT_FALSE(app->IsMuted());
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.85);
  EXPECT_EQ(app->GetCursor(), 0);
  EXPECT_EQ(app->GetString("DIALOG_BUTTON_OK", L"x"), L"OK");
  EXPECT_EQ(app->GetString("NEVER_SET", L"fallback"), L"fallback");
  // Setting an id that already has a text replaces it, and the default passed to GetString no
  // longer matters once the id is known.
  app->SetString("DIALOG_BUTTON_OK", L"Fine");
  app->SetString("NEW_ID", L"New");
  EXPECT_EQ(app->GetString("DIALOG_BUTTON_OK", L"x"), L"Fine");
  EXPECT_EQ(app->GetString("NEW_ID", L"x"), L"New");
  // The table clamps an index to 255: 200 stays 200, while 256 and 511 both give 255. A sum of two
  // 8-bit channels, at most 510, can therefore be looked up without a test for overflow.
  EXPECT_EQ(app->mSaturationTable[0], 0);
  EXPECT_EQ(app->mSaturationTable[200], 200);
  EXPECT_EQ(app->mSaturationTable[255], 255);
  EXPECT_EQ(app->mSaturationTable[256], 255);
  EXPECT_EQ(app->mSaturationTable[511], 255);
  EXPECT_EQ(app->mProductVersion, GV_PRODUCT_VERSION);
  // Destroying the application must clear both globals, or code that tests them for null would go
  // on to use a deleted object.
  app.reset();
  EXPECT_EQ(Nimb::gApplication, nullptr);
  EXPECT_EQ(Nimb::gNimbAppForCrash, nullptr);
}

// The folders below the shell see the application only through its hosts: the display's
// request and counters are the application's own fields, and the widgets' host is
// published for exactly the application's lifetime.
TEST_F(Base, TheApplicationServesTheDisplayAndTheWidgets) {
  EXPECT_EQ(Nimb::GetWidgetHost(), app.get());
  EXPECT_EQ(app->GetDefaultDialogListener(), app.get());
  app->mWidth = 800;
  app->mHeight = 600;
  app->mFullScreenBits = 16;
  app->mAspect = Nimb::Ratio(16, 9);
  app->mAspectCorrect = true;
  // The calls go through the base type, as the display makes them, so they check the overrides and
  // not just the application's own members.
  Nimb::DisplayHost& display = *app;
  const Nimb::DisplayRequest request = display.GetDisplayRequest();
  EXPECT_EQ(request.width, 800);
  EXPECT_EQ(request.height, 600);
  EXPECT_EQ(request.fullScreenBits, 16);
  EXPECT_EQ(request.aspect.mNumerator, 16);
  EXPECT_EQ(request.aspect.mDenominator, 9);
  EXPECT_TRUE(request.aspectCorrect);
  // Never set above, so the request must carry the field's default and not copy mAspectCorrect.
  EXPECT_FALSE(request.stretchToAspect);
  // The counter is compared with its value before the call, because the call adds to it and need
  // not start from zero.
  const int triangles = app->mDrawStatTriangles;
  display.AddDisplayTriangles(5);
  EXPECT_EQ(app->mDrawStatTriangles, triangles + 5);
  EXPECT_FALSE(app->mVSyncBroken);
  display.SetVSyncBroken();
  EXPECT_TRUE(app->mVSyncBroken);
  EXPECT_EQ(&display.GetDisplayLock(), &app->mDisplayLock);
  // The cast gives the address of the ImageHost base, which with several bases need not equal the
  // address of the application itself.
  EXPECT_EQ(display.GetDisplayImageHost(), static_cast<Nimb::ImageHost*>(app.get()));
  app.reset();
  EXPECT_EQ(Nimb::GetWidgetHost(), nullptr);
}

TEST_F(Base, CrashInformation) {
  struct Case {
    uint32_t seconds;
    const char* shown;
  } cases[] = {{3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}};
  for (const Case& c : cases) {
    // Ticks are milliseconds, and the time loaded is counted from mLoadTick, so moving the clock
    // sets it exactly.
    app->clock.now = app->mLoadTick + c.seconds * 1000;
    std::string info = app->GetCrashInfo();
    EXPECT_NE(info.find(std::string("Time Loaded: ") + c.shown + "\r\n"), std::string::npos) << info;
  }
  std::string info = app->GetCrashInfo();
  // rfind with position 0 can match only at the very start, so this fixes the order of the first
  // lines and that nothing precedes them.
  EXPECT_EQ(info.rfind("Product: ShellTest\r\nVersion: " GV_PRODUCT_VERSION "\r\nTime Loaded: ", 0), 0u);
  EXPECT_NE(info.find("\r\nFullscreen: No\r\nPrimary ThreadId: "), std::string::npos);
  app->mIsWindowed = false;
  EXPECT_NE(app->GetCrashInfo().find("Fullscreen: Yes"), std::string::npos);
}

TEST_F(Base, DestroyingWithoutInitWritesNothing) {
  // A volume changed from its default would be worth storing, so a missing file shows that the
  // destructor skips the writing when Init never ran.
  app->mMusicVolume = 0.3;
  app.reset();
  std::ifstream store(env.root.path + "/registry");
  EXPECT_FALSE(store.good());
}

TEST_F(Base, MuteCountingKeepsTheVolumes) {
  // Keeps the last volume it was given. It starts at -1, which no call here asks for, so an
  // untouched value can be told from a real 0.
  struct Music : Nimb::MusicInterface {
    double volume = -1;
    void SetVolume(double v) override { volume = v; }
  };
  auto* music = new Music();
  app->mMusicInterface = music;
  app->SetMusicVolume(0.6);
  // One plain and one automatic mute are held together. Each must be undone by its own kind of
  // Unmute, and sound returns only after the second, when no mute is left.
  app->Mute();
  app->Mute(true);
  EXPECT_TRUE(app->IsMuted());
  EXPECT_DOUBLE_EQ(music->volume, 0.0);
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.6) << "the stored volume stays";
  app->Unmute();
  EXPECT_TRUE(app->IsMuted());
  app->Unmute(true);
  EXPECT_FALSE(app->IsMuted());
  EXPECT_DOUBLE_EQ(music->volume, 0.6);
  EXPECT_EQ(app->mAutoMuteCount, 0);
  // At 0 an unmute only applies the volumes again.
  music->volume = -1;
  app->Unmute();
  // The count must not go below 0: at -1 the next Mute would only bring it back to 0 and silence
  // nothing.
  EXPECT_EQ(app->mMuteCount, 0);
  EXPECT_DOUBLE_EQ(music->volume, 0.6);
}

TEST_F(Base, MasterVolumeIsTheSoundVolume) {
  app->SetCommandLine("greenvale");
  app->Init();
  app->SetMasterVolume(0.5);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.5);
  // A 16-bit level moves in steps of about 0.000015, so 0.5 need not come back exactly; the
  // tolerance is far wider than one step.
  EXPECT_NEAR(app->GetMasterVolume(), 0.5, 0.001);  // the output keeps it in 16 bits
  app->PlaySample(3);  // nothing to play yet, and no harm
  app->PlaySample(3, 100);
}

TEST_F(Base, ClipboardAndPlayback) {
  app->SetCommandLine("greenvale");
  app->Init();
  // Byte 0xFC is U+044C in windows-1251, which UTF-8 writes as D1 8C. Reading the clipboard
  // through the application turns it back into the single byte.
  app->SetClipboard("Gr\xFCn");  // windows-1251 bytes in, UTF-8 on the desktop
  EXPECT_EQ(GetClipboardText(), "Gr\xD1\x8Cn");
  EXPECT_EQ(app->GetClipboard(), "Gr\xFCn");
  app->mPlayingDemoBuffer = true;
  app->mManualShutdown = true;  // no recording to answer from
  app->SetClipboard("changed");
  EXPECT_EQ(GetClipboardText(), "Gr\xD1\x8Cn") << "a playback leaves the clipboard alone";
  // Cleared before the fixture destroys the application, so that it is not torn down in the middle
  // of a pretended playback.
  app->mPlayingDemoBuffer = false;
}

TEST_F(Base, DialogsById) {
  app->mWidth = 640;
  app->mHeight = 480;
  Nimb::Dialog* first = app->DoDialog(7, false, L"Head", L"Lines", L"Foot", Nimb::Dialog::BUTTONS_OK_CANCEL);
  // At 640 x 480 the dialog is 320 wide and centred, (640 - 320) / 2 = 160, and its top lies a
  // fifth of the way down, 480 / 5 = 96.
  EXPECT_EQ(first->x, 160);
  EXPECT_EQ(first->y, 96);
  EXPECT_EQ(first->width, 320);
  EXPECT_EQ(app->GetDialog(7), first);
  EXPECT_EQ(app->GetDialogCount(), 1);
  EXPECT_TRUE(app->mWidgetManager->HasWidget(first));

  first->ButtonPress(Nimb::Dialog::ID_YES);
  // The answer and the dialog's id reach the application as one number: 2000 + id for yes and 3000
  // + id for no, so id 7 gives 2007 and 3007.
  EXPECT_EQ(app->buttonPressed, 2007);
  first->ButtonPress(Nimb::Dialog::ID_NO);
  EXPECT_EQ(app->buttonPressed, 3007);
  app->DialogButtonDepress(7, 1000);
  EXPECT_EQ(app->buttonDepressed, 2007);
  // Zeroed first so that a report would show: 1002 is neither the yes nor the no button, and the
  // application must hear nothing of it.
  app->buttonPressed = 0;
  app->DialogButtonPress(7, 1002);
  EXPECT_EQ(app->buttonPressed, 0);

  // The same id again replaces the dialog; the old one leaves the tree and is deleted later.
  Nimb::Dialog* second = app->DoDialog(7, true, L"Again", L"", L"", Nimb::Dialog::BUTTONS_NONE);
  EXPECT_FALSE(app->mWidgetManager->HasWidget(first));
  // The replaced dialog is only queued here. A dialog may be replaced from within its own button
  // handler, where deleting it at once would pull the object from under the running call.
  EXPECT_EQ(app->mSafeDeleteList.size(), 1u);
  EXPECT_EQ(app->GetDialog(7), second);
  // Only the second dialog was opened as modal, so the stack holds one layer and not two.
  EXPECT_EQ(app->mWidgetManager->modalStack.size(), 1u);
  app->ProcessSafeDeleteList();
  EXPECT_TRUE(app->mSafeDeleteList.empty());

  // Forgotten but left in the tree; its modal layer goes.
  EXPECT_TRUE(app->KillDialog(7, false, false));
  EXPECT_TRUE(app->mWidgetManager->HasWidget(second));
  EXPECT_TRUE(app->mWidgetManager->modalStack.empty());
  EXPECT_EQ(app->GetDialog(7), nullptr);
  EXPECT_FALSE(app->KillDialog(7));
  // KillDialog was told neither to remove nor to delete the widget, so both fall to the test, in
  // this order: the tree must not keep a pointer to a deleted widget.
  app->mWidgetManager->RemoveWidget(second);
  delete second;
}

TEST_F(Base, MessageBoxesShowTheirTextAndSayTheAnswer) {
  std::vector<MessageBoxRequest> seen;
  // Keeps each request and answers IDNO whatever the buttons, so the MB_OK box below shows that
  // MsgBox hands the answer back unchanged.
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    seen.push_back(r);
    return IDNO;
  });
  EXPECT_EQ(app->MsgBox(std::wstring(L"Keep \u0416?"), std::wstring(L"Question"), MB_YESNO), IDNO);
  EXPECT_EQ(app->MsgBox(std::string("Narrow \xC6"), std::string("T"), MB_OK), IDNO);
  app->Popup(std::string("Broken"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "Keep \xD0\x96?");
  EXPECT_EQ(seen[0].flags, MB_YESNO);
  // The narrow overload reads its text as windows-1251: byte 0xC6 is U+0416, the same letter as in
  // the wide text above, and both arrive as the UTF-8 bytes D0 96.
  EXPECT_EQ(seen[1].text, "Narrow \xD0\x96");
  EXPECT_EQ(seen[2].title, "FATAL ERROR");
  EXPECT_EQ(seen[2].flags, MB_ICONERROR);
  // A fatal error ends the run, as a failure; nothing is shown once the run is ending.
  EXPECT_TRUE(app->mShutdown);
  EXPECT_EQ(app->mExitStatus, 1);
  app->Popup(std::wstring(L"Late"));
  EXPECT_EQ(seen.size(), 3u);
  // The ending state belongs to each application object, so a second one can still show its box
  // although the first is shutting down. Its own FATAL_ERROR text replaces the built-in title.
  TestApp other(env.root.path + "/registry2");
  other.SetString("FATAL_ERROR", L"Oops");
  other.Popup(std::wstring(L"Again"));
  EXPECT_EQ(seen.back().title, "Oops");
  EXPECT_EQ(app->mExitStatus, 1);
}

TEST_F(Base, AfterABoxHeldKeysAndButtonsAreLetGo) {
  app->AddLogWidget();
  app->mWidgetManager->keyDown['A'] = true;
  app->mCtrlDown = true;
  app->mWidgetManager->MouseDown(5, 5, 1);
  // Drops the press just logged, so that the log checked below holds only what the box caused.
  app->log.clear();
  app->mUpdateFTimeAcc = 120;
  app->BeginPopup();
  app->EndPopup();
  EXPECT_FALSE(app->mWidgetManager->keyDown['A']);
  EXPECT_FALSE(app->mCtrlDown);
  EXPECT_EQ(app->mWidgetManager->downButtons, 0);
  // The widget is told of the release at the last mouse position, 5,5, and for the button that was
  // down, so it is not left believing that it is still pressed.
  EXPECT_EQ(app->log, (std::vector<std::string>{"0 release 5,5 1"}));
  EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, 0.0) << "the time in the box is not caught up";
}

TEST_F(Base, OpeningWebAddresses) {
  std::string log = env.root.path + "/opened";
  // A script under the desktop opener's name, put first on PATH, notes down the address it is
  // given instead of starting a browser.
  std::string opener = env.root.path + "/bin/xdg-open";
  ASSERT_EQ(std::system(("mkdir -p '" + env.root.path + "/bin'").c_str()), 0);
  {
    // The inner block closes the stream, so the whole script is written out before anything runs
    // it.
    std::ofstream f(opener);
    f << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
  }
  chmod(opener.c_str(), 0755);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The usual folders stay on PATH after the test's own because the script still needs them.
  setenv("PATH", (env.root.path + "/bin:/usr/bin:/bin").c_str(), 1);

  EXPECT_TRUE(app->OpenURL("https://example.org/a", true));
  EXPECT_TRUE(app->mIsOpeningURL);
  EXPECT_TRUE(app->OpenURL("https://example.org/a"));  // already pending: not started again
  EXPECT_TRUE(app->OpenURL("http://example.org/b"));   // another address replaces it
  EXPECT_EQ(app->mOpeningURL, "http://example.org/b");
  // Only web addresses are passed on. A file address or a bare program name is refused before an
  // opener starts, and the refusal also ends the pending request for the earlier address.
  EXPECT_FALSE(app->OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(app->mIsOpeningURL) << "a refused address fails at once";
  EXPECT_FALSE(app->OpenURL("calc.exe"));

  std::string text;
  // The openers run as separate processes, so the log is polled for up to 200 * 10 ms = 2 s. Its
  // length is compared and not its text, since the length is the same in either order.
  for (int i = 0; i < 200; ++i) {
    std::ifstream f(log);
    std::stringstream ss;
    ss << f.rdbuf();
    text = ss.str();
    if (text.size() == std::string("https://example.org/a\nhttp://example.org/b\n").size()) break;
    SleepMs(10);
  }
  // Two openers, started one after the other, may finish in either order.
  EXPECT_TRUE(text == "https://example.org/a\nhttp://example.org/b\n" ||
              text == "http://example.org/b\nhttps://example.org/a\n")
      << text;
  setenv("PATH", oldPath.c_str(), 1);

  // The outcome: losing activation counts as success, and with shut-down asked for ends the run.
  app->mIsOpeningURL = true;
  app->mShutdownOnURLOpen = true;
  app->URLOpenSucceeded(app->mOpeningURL);
  EXPECT_FALSE(app->mIsOpeningURL);
  EXPECT_TRUE(app->mShutdown);
}

TEST_F(Base, UrlOutcomeFromTheTimer) {
  app->SetCommandLine("greenvale");
  app->Init();
  app->mRunning = true;
  app->mIsOpeningURL = true;
  app->mOpeningURL = "https://example.org";
  app->mOpeningURLTime = app->clock.now;
  // The application is kept active because losing activation would count as success and end the
  // wait early.
  app->mActive = true;
  // Timer ticks every 10 ms for 12.5 s while the game stays active: the open failed.
  for (int i = 0; i < 1250 && app->mIsOpeningURL; ++i) {
    app->clock.now += 10;
    app->HandleDeferredMessage(MessageRecord{app->mHWnd, WM_TIMER, 100, 0});
  }
  EXPECT_FALSE(app->mIsOpeningURL);
  // The loop ends at 12,500 ms at the latest, so together with the check above this puts the
  // failure between 12 and 12.5 seconds after the start.
  EXPECT_GE(app->clock.now - app->mOpeningURLTime, 12000u);
  app->mRunning = false;
}

TEST_F(Base, LoadingProgress) {
  EXPECT_DOUBLE_EQ(app->GetLoadingThreadProgress(), 0.0);
  app->mLoadingThreadStarted = true;
  app->mLoadingThreadCompleted = true;
  // With no tasks announced the division would be 0 / 0, so progress stays at 0 even though the
  // thread is marked completed.
  EXPECT_DOUBLE_EQ(app->GetLoadingThreadProgress(), 0.0) << "no task count";
  app->mNumLoadingThreadTasks = 12;
  app->mCompletedLoadingThreadTasks = 3;
  EXPECT_DOUBLE_EQ(app->GetLoadingThreadProgress(), 0.25);
  // One task more than announced would give 13 / 12, so the result is capped at 1.
  app->mCompletedLoadingThreadTasks = 13;
  EXPECT_DOUBLE_EQ(app->GetLoadingThreadProgress(), 1.0);
  app->mLoaded = true;
  // Once mLoaded is set the task counts are ignored: 0 of 12 still reads as complete.
  app->mCompletedLoadingThreadTasks = 0;
  EXPECT_DOUBLE_EQ(app->GetLoadingThreadProgress(), 1.0);
}

TEST_F(Base, LoadingThreadIsHandedOverOnTheMainThread) {
  struct Loader : TestApp {
    using TestApp::TestApp;
    // Atomic because the loading thread increments it. The hook's counter can be a plain int,
    // since that hook runs from DoUpdateFrames on the main thread.
    std::atomic<int> ran{0};
    int hooks = 0;
    void LoadingThreadProc() override { ran++; }
    void LoadingCompletedHook() override { hooks++; }
  };
  Loader loader(env.root.path + "/registry");
  loader.StartLoadingThread();
  loader.StartLoadingThread();  // once only
  loader.WaitForLoadingThread();
  EXPECT_EQ(loader.ran, 1);
  EXPECT_TRUE(loader.mLoadingThreadRunning) << "until the main thread takes it over";
  // The first update after the thread's end does the handover: it sets mLoaded, clears the running
  // flag and calls the hook. The second finds nothing left to do, so the hook count stays at 1.
  loader.DoUpdateFrames();
  EXPECT_TRUE(loader.mLoaded);
  EXPECT_FALSE(loader.mLoadingThreadRunning);
  EXPECT_EQ(loader.hooks, 1);
  loader.DoUpdateFrames();
  EXPECT_EQ(loader.hooks, 1);
}

TEST_F(Base, ShutdownActsOnce) {
  app->SetCommandLine("greenvale");
  app->Init();
  app->Shutdown();
  EXPECT_TRUE(app->mShutdown);
  EXPECT_TRUE(app->mExitToTop);
  EXPECT_FALSE(IsWindowVisible(app->mHWnd));
  // Lowered by hand, since a second Shutdown that did its work again would raise it.
  app->mExitToTop = false;
  app->Shutdown();
  EXPECT_FALSE(app->mExitToTop) << "the second call does nothing";
}

TEST_F(Base, MemoryImagesRegisterWithTheApplication) {
  {
    // Made without naming an application, the image takes the current global one and enters itself
    // in its set. Its destructor must take it out again, or the passes over all images would reach
    // a dead object.
    Nimb::MemoryImage image;
    EXPECT_EQ(image.mApp, app.get());
    EXPECT_EQ(app->mMemoryImageSet.count(&image), 1u);
    image.Create(4, 4);
    app->ReInitImages();
    app->DeleteNativeImageData();
    app->DeleteExtraImageData();
  }
  EXPECT_TRUE(app->mMemoryImageSet.empty());
}

TEST_F(Base, SharedImagesByNameAndVariant) {
  bool created = false;
  {
    Nimb::SharedImageRef a = app->GetSharedImage("!Img", "", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(a.GetDDImage(), nullptr) << "a '!' name gives an empty image to fill";
    // Names are compared without regard to case, so this is the same record. The variant is part
    // of the key, which is why "small" below makes a new one.
    Nimb::SharedImageRef b = app->GetSharedImage("!IMG", "", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(a.GetDDImage(), b.GetDDImage());
    Nimb::SharedImageRef c = app->GetSharedImage("!img", "small", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(c.GetDDImage(), a.GetDDImage());
    // A file that cannot be loaded keeps a record with no image.
    Nimb::SharedImageRef d = app->GetSharedImage("missing.png", "", &created);
    EXPECT_EQ(d.GetImage(), nullptr);
    // Three records for four requests: the plain image, its "small" variant, and the failed file,
    // whose record stays although it holds no image.
    EXPECT_EQ(app->mSharedImageMap.size(), 3u);
    app->PurgeSharedImages();
    EXPECT_EQ(app->mSharedImageMap.size(), 3u) << "still referenced";
  }
  // Releasing the last references only raises this flag; the records themselves go in the next
  // update.
  EXPECT_TRUE(app->mCleanSharedImages);
  app->UpdateFrames();  // the next update purges what nobody holds
  EXPECT_TRUE(app->mSharedImageMap.empty());
  EXPECT_FALSE(app->mCleanSharedImages);
}

TEST_F(Base, ASharedImageLoadedByOneThreadIsWholeForTheOthers) {
  const std::string file = env.root.path + "/shared.png";
  {
    // Large enough that its load takes a while, so the other threads ask meanwhile.
    Nimb::ImageLib::Image picture(1024, 512);
    // The product wraps at 32 bits and the shift leaves at most 24 of them, so the scattered
    // colours cannot disturb the alpha of 0xFF.
    for (int i = 0; i < 1024 * 512; ++i) picture.mBits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    ASSERT_TRUE(Nimb::ImageLib::WritePNGImage(file, &picture));
  }
  std::vector<Nimb::SharedImageRef> refs(8);
  // -1 stands for a thread that never reported and 0 for one that was given no image, so a failure
  // shows which of the two happened.
  std::vector<int> widthSeen(refs.size(), -1);
  std::vector<std::thread> threads;
  std::atomic<bool> go{false};
  for (size_t i = 0; i < refs.size(); ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Thread 0 gets a head start of 2 ms and begins the load; the others then ask for the file
      // while it is likely still being read.
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // Each thread writes only its own element of vectors sized beforehand, so these writes need
      // no lock.
      refs[i] = app->GetSharedImage(file, "", nullptr);
      Nimb::Image* image = refs[i].GetImage();  // as the caller finds it on return
      widthSeen[i] = image ? image->mWidth : 0;
    });
  go = true;
  for (std::thread& t : threads) t.join();
  for (int width : widthSeen) EXPECT_EQ(width, 1024) << "every caller finds the picture loaded";
  for (Nimb::SharedImageRef& ref : refs) {
    ASSERT_NE(ref.GetImage(), nullptr);
    EXPECT_EQ(ref.GetImage()->mWidth, 1024);
    EXPECT_EQ(ref.GetImage()->mHeight, 512);
  }
  EXPECT_EQ(app->mSharedImageMap.size(), 1u);
}

// A picture read from a file can be read again: it carries its file as the source of its pixels,
// which makes them exactly as first read, translucent ones too. Not when the load was asked a
// colour for a picture made of an alpha companion alone (another load may ask another one).
TEST_F(Base, APictureFromAFileCanBeReadAgain) {
  const std::string file = env.root.path + "/again.png";
  Nimb::ImageLib::Image picture(3, 1);
  const uint32_t px[] = {0xFF102030, 0x80FF0000, 0x01020304};
  std::copy(px, px + 3, picture.mBits);
  ASSERT_TRUE(Nimb::ImageLib::WritePNGImage(file, &picture));
  std::unique_ptr<Nimb::MemoryImage> image(app->GetImage(file));
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->HasPixelSource());
  // Filled with zeros, which match none of the three pixels, so equality shows that the source
  // really wrote them.
  std::vector<uint32_t> again(3, 0);
  ASSERT_TRUE(image->mPixelSource(again.data(), 3, 1));
  EXPECT_EQ(again, std::vector<uint32_t>(px, px + 3));
  // Another size than the file's: the source refuses.
  EXPECT_FALSE(image->mPixelSource(again.data(), 1, 3));
  Nimb::ImageLib::SetAlphaColor(0x00FF00);
  std::unique_ptr<Nimb::MemoryImage> coloured(app->GetImage(file));
  // The alpha colour is shared by all loads, so it is put back at once, before another load can
  // pick it up.
  Nimb::ImageLib::SetAlphaColor(0xFFFFFF);
  ASSERT_NE(coloured, nullptr);
  EXPECT_FALSE(coloured->HasPixelSource());
  // The file gone, the source fails.
  ASSERT_EQ(std::remove(file.c_str()), 0);
  // The source reads the file anew on each call and keeps no copy, so it has to report failure
  // once the file is gone.
  EXPECT_FALSE(image->mPixelSource(again.data(), 3, 1));
}

// A pass of the display over every picture (a display switch) waits for a picture that a loading
// thread is still making under the display lock, where it used to give the half-made picture
// pixels of its own that the loader's then freed under it.
TEST_F(Base, ADisplayPassWaitsForAPictureBeingMade) {
  std::atomic<bool> holding{false};
  Nimb::MemoryImage* made = nullptr;
  std::thread loader([&] {
    std::lock_guard<std::recursive_mutex> lock(app->mDisplayLock);  // as a picture's loader holds it
    made = new Nimb::MemoryImage(app.get());
    // Raised only after made is assigned and while the lock is held, so the main thread sees a
    // valid pointer and starts its pass when the lock is certainly taken.
    holding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint32_t px[] = {0xFF010203, 0x80FF0000, 0x00000000};
    made->SetBits(px, 3, 1, true);
  });
  while (!holding) std::this_thread::yield();
  // Has to block on the display lock for the loader's 100 ms. If it did not, the width checked
  // next would still be that of an image without pixels.
  app->DeleteNativeImageData();
  EXPECT_EQ(made->mWidth, 3) << "the pass went over a picture not yet made";
  app->ReInitImages();
  loader.join();
  // Ownership is taken only after the join, when the loader can no longer touch the picture.
  std::unique_ptr<Nimb::MemoryImage> owned(made);
  EXPECT_EQ(owned->GetBits()[1], 0x80FF0000u);
}

TEST_F(Base, TheScreenStartsOpaqueBlack) {
  app->SetCommandLine("greenvale");
  app->Init();
  Nimb::MemoryImage* screen = app->mWidgetManager->image;
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mWidth, 800);
  EXPECT_EQ(screen->mHeight, 600);
  EXPECT_EQ(screen->GetBits()[0], 0xFF000000u);
  EXPECT_EQ(screen->GetBits()[800 * 600 - 1], 0xFF000000u);
  EXPECT_EQ(app->GetNativeDisplay().mRGBBits, 32);
}

TEST_F(Base, ScreenshotsAreNumberedPngs) {
  std::string folder = env.root.path + "/shots/";
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  for (const char* name : {"image3.png", "image12.png", "photo.png", "image99.jpg"}) std::ofstream(folder + name) << "x";
  // The number after the highest one in use: 12 gives 13. Numbers are compared as numbers, since
  // as text "3" would come after "12", and photo.png and image99.jpg do not fit the
  // image<number>.png pattern.
  EXPECT_EQ(Nimb::NimbAppBase::NextScreenshotPath(folder), folder + "image13.png");
  EXPECT_EQ(Nimb::NimbAppBase::NextScreenshotPath(env.root.path + "/none/"), env.root.path + "/none/image1.png");

  app->SetCommandLine("greenvale");
  app->Init();
  app->mUpdateFTimeAcc = 50;
  app->TakeScreenshot();
  app->TakeScreenshot();
  std::string shots = app->mAppDataFolder + "_screenshots/";
  std::unique_ptr<Nimb::ImageLib::Image> first(Nimb::ImageLib::GetImage(shots + "image1.png", false));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 800);
  EXPECT_EQ(first->GetHeight(), 600);
  EXPECT_EQ(first->GetBits()[0], 0xFF000000u);
  EXPECT_EQ(first->GetBits()[800 * 600 - 1], 0xFF000000u);
  std::unique_ptr<Nimb::ImageLib::Image> second(Nimb::ImageLib::GetImage(shots + "image2.png", false));
  EXPECT_NE(second, nullptr);
  EXPECT_DOUBLE_EQ(app->mUpdateFTimeAcc, 0.0) << "the time it took is not caught up";
}

TEST_F(Base, AScreenshotGoesWhereAsked) {
  app->SetCommandLine("greenvale");
  app->Init();
  // A pixel drawn into the screen's picture comes back at its place in the file.
  app->mWidgetManager->image->GetBits()[801] = 0xFF123456u;
  const std::string path = env.root.path + "/stuck.png";
  ASSERT_TRUE(app->SaveScreenshot(path));
  std::unique_ptr<Nimb::ImageLib::Image> shot(Nimb::ImageLib::GetImage(path, false));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetWidth(), 800);
  EXPECT_EQ(shot->GetBits()[801], 0xFF123456u);
  EXPECT_EQ(shot->GetBits()[800], 0xFF000000u);
  EXPECT_FALSE(app->SaveScreenshot(env.root.path + "/no/such/folder/stuck.png"));
}

TEST_F(Base, ImageDumpPageAndThumbnails) {
  // A 200 x 20 thumbnail takes columns 1, 4, 7, ... and repeats rows.
  std::vector<uint32_t> pixels(200 * 20);
  // Each pixel holds row * 1000 + column, so a value in the thumbnail tells where it was taken
  // from.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x) pixels[static_cast<size_t>(y * 200 + x)] = static_cast<uint32_t>(y * 1000 + x);
  auto thumb = Nimb::NimbAppBase::DumpThumbnail(pixels.data(), 200, 20);
  EXPECT_EQ(thumb[0], 1u);
  EXPECT_EQ(thumb[1], 4u);
  EXPECT_EQ(thumb[2], 7u);
  // The samples lie under the centres of the 64 columns: column 63 reads 63.5 * 200 / 64 = 198.4,
  // so 198, and column 0 reads 1.
  EXPECT_EQ(thumb[63], 198u);
  EXPECT_EQ(thumb[64 * 1], 1u);  // row 0 again
  // The last thumbnail row reads row 63.5 * 20 / 64 = 19.8, so 19, and its column 1 reads column
  // 4: 19 * 1000 + 4 = 19004.
  EXPECT_EQ(thumb[64 * 63 + 1], 19004u);

  app->mAppDataFolder = env.root.path + "/data/";
  ASSERT_EQ(std::system(("mkdir -p '" + app->mAppDataFolder + "'").c_str()), 0);
  Nimb::MemoryImage image(app.get());
  image.Create(100, 50);
  image.GetBits();  // an image with 32-bit pixels only
  image.mFilePath = "images/field.png";
  // A picture kept only as its texture shows the texture's bytes (32 x 32 texels of 4 bytes).
  Nimb::MemoryImage textured(app.get());
  textured.Create(30, 20);
  Nimb::TextureData record;
  record.mTexMemSize = 32 * 32 * 4;
  textured.mTextureData = &record;
  app->DumpImages();
  // record is declared after textured and so is destroyed before it. The pointer is taken back
  // here so that the image's destructor does not find a dead record.
  textured.mTextureData = nullptr;
  std::ifstream page(app->mAppDataFolder + "_dump/imagelist.html");
  std::stringstream ss;
  ss << page.rdbuf();
  std::string html = ss.str();
  EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
  // 100 * 50 pixels of 4 bytes make 20,000 bytes, printed with a thousands separator.
  EXPECT_NE(html.find("<TD ALIGN=RIGHT>100 x 50<BR>20,000 bytes</TD>\n"), std::string::npos) << html;
  EXPECT_NE(html.find("<TD>mBits<BR>20,000</TD><TD>&nbsp;</TD>"), std::string::npos);
  EXPECT_NE(html.find("<TD>images/field.png</TD>"), std::string::npos);
  // The size shown is that of the texture, 32 * 32 * 4 = 4,096, and not the 30 * 20 * 4 = 2,400
  // bytes the picture's own pixels would take.
  EXPECT_NE(html.find("<TD ALIGN=RIGHT>30 x 20<BR>4,096 bytes</TD>\n<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>"
                      "<TD>Texture<BR><BR>4,096</TD>"),
            std::string::npos);
  EXPECT_NE(html.find("<TR>\n<TD>Totals</TD>\n"), std::string::npos);
  EXPECT_NE(html.find("</TABLE></CENTER></BODY></HTML>\n"), std::string::npos);
  std::unique_ptr<Nimb::ImageLib::Image> copy(Nimb::ImageLib::GetImage(app->mAppDataFolder + "_dump/img0000.png", false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetWidth(), 100);
  struct stat st;
  EXPECT_EQ(stat((app->mAppDataFolder + "_dump/thumb0000.jpg").c_str(), &st), 0);
}
