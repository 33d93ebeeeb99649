// The developer keys and the statistics overlays (developers' builds only).
#include "app_fixture.h"
#include "engine/app/DebugOverlay.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"

using namespace gvtest;
using namespace platform;

namespace {

// Each test presses developer keys on a fully initialised app and checks the state, the overlay
// pixels or the message boxes that result. Key puts the modifiers into the widget manager's key
// table, calls DebugKeyDown and releases them again. Overlay tests must then call DrawDirtyStuff
// before they read the panel through GetDebugOverlays. Boxes go to a handler that stores them, so
// no dialog waits for an answer.
struct Debug : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};
  std::vector<MessageBoxRequest> boxes;

  void SetUp() override {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mHWnd, kNoWindow);
    // Installed after Init, so the list holds only boxes raised by the test itself.
    SetMessageBoxHandler([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return 1;
    });
  }
  // DebugKeyDown receives only the key, so the modifiers must be in the table before the call. Alt
  // is not covered here; a test that needs it sets it by hand.
  void Key(int key, bool shift = false, bool control = false) {
    app->mWidgetManager->keyDown[VK_SHIFT] = shift;
    app->mWidgetManager->keyDown[VK_CONTROL] = control;
    app->DebugKeyDown(key);
    app->mWidgetManager->keyDown[VK_SHIFT] = app->mWidgetManager->keyDown[VK_CONTROL] = false;
  }
};

}  // namespace

TEST(DebugOverlayText, FrameRateAndDemoClock) {
  EXPECT_EQ(Nimb::OverlayFrameRate(120, 1003), 120);  // 119.64 + 0.5, truncated
  // 59 + 0.5 truncates back to 59, so an exact rate is not rounded up.
  EXPECT_EQ(Nimb::OverlayFrameRate(59, 1000), 59);
  // The arguments are a count of updates and the milliseconds for each: 90000 * 10 ms is 900 s, or
  // 15 minutes. Below, 366100 * 10 ms is 3661 s, which is one hour, one minute and one second.
  EXPECT_EQ(Nimb::OverlayDemoTime(90000, 10), "00:15:00");
  EXPECT_EQ(Nimb::OverlayDemoTime(366100, 10), "01:01:01");
}

#ifndef NDEBUG
TEST_F(Debug, F3ShowsThePanelOverTheFrameBottomRight) {
  // A plain image stands for the screen so that its pixels can be read back.
  Nimb::MemoryImage canvas(app.get());
  canvas.Create(800, 600);
  Nimb::MemoryImage* screen = app->mWidgetManager->image;
  app->mWidgetManager->image = &canvas;
  Key(VK_F3);
  EXPECT_TRUE(app->mShowFPS);
  app->DrawDirtyStuff();
  app->DrawDebugOverlays();  // (an empty screen has no frame to draw, so the test draws it)
  // The canvas is a local, so the real screen goes back before an assertion can leave the test
  // early.
  app->mWidgetManager->image = screen;
  const Nimb::DebugOverlays& o = app->GetDebugOverlays();
  ASSERT_TRUE(o.overlay);
  EXPECT_EQ(o.overlay->GetWidth(), 150);
  EXPECT_EQ(o.framesPerSecond, 0);  // the first frame shows 0
  EXPECT_EQ(app->StatisticsLines()[0], "FPS: 0");
  {
    int white = 0;
    uint32_t* ob = o.overlay->GetBits();
    // The background is black, so a low byte above 128 marks a text pixel. The loose limit of 50
    // avoids depending on exact glyph shapes.
    for (int i = 0; i < o.overlay->GetWidth() * o.overlay->GetHeight(); ++i) white += (ob[i] & 0xFF) > 128;
    EXPECT_GT(white, 50) << "overlay text";
  }
  EXPECT_EQ(app->StatisticsLines()[6], "snds: 0/ 512");
  // The panel's black corner sits 10 pixels in from the bottom right.
  const uint32_t* bits = canvas.GetBits();
  // This is (789, 589), the last pixel inside the panel; x + 1 = 790 is the first one outside it.
  const int x = 800 - 10 - 1, y = 600 - 10 - 1;
  EXPECT_EQ(bits[y * 800 + x], 0xFF000000u);
  EXPECT_EQ(bits[y * 800 + x + 1], 0u);  // untouched
  // White text is written inside the panel, none to the right of it.
  const int top = 600 - 10 - o.overlay->GetHeight();
  int inside = 0, outside = 0;
  for (int py = top; py < 590; ++py) {
    // The panel is 150 wide and ends at 790, so it starts at 640.
    for (int px = 640; px < 790; ++px) inside += (bits[py * 800 + px] & 0xFF) > 128;
    for (int px = 790; px < 800; ++px) outside += (bits[py * 800 + px] & 0xFF) > 128;
  }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  Key(VK_F3);
  EXPECT_FALSE(app->mShowFPS);
}

TEST_F(Debug, ShiftF3FromOffShowsTheMouseFirstAndKeepsItsSize) {
  Key(VK_F3, true);
  EXPECT_TRUE(app->mShowFPS);
  EXPECT_EQ(app->mShowFPSMode, 1);
  app->DrawDirtyStuff();
  ASSERT_TRUE(app->GetDebugOverlays().overlay);
  EXPECT_EQ(app->GetDebugOverlays().overlay->GetWidth(), 50);
  Key(VK_F3, true);
  EXPECT_EQ(app->mShowFPSMode, 0);
  // The overlay image from the mouse mode is reused, not recreated at the panel's usual width of
  // 150.
  app->DrawDirtyStuff();
  EXPECT_EQ(app->GetDebugOverlays().overlay->GetWidth(), 50);  // the panel is cut to it
}

TEST_F(Debug, SlowMotionAndStepping) {
  Key(VK_F10, false, true);
  EXPECT_EQ(app->mUpdateMultiplier, 0.25);
  Key(VK_F10, false, true);
  EXPECT_EQ(app->mUpdateMultiplier, 1.0);
  // From any speed tested other than 0.25, the key goes to slow motion, so 2.0 is not restored
  // later: the next press would give 1.0.
  app->mUpdateMultiplier = 2.0;
  Key(VK_F10, false, true);
  EXPECT_EQ(app->mUpdateMultiplier, 0.25);
  Key(VK_F10);
  EXPECT_EQ(app->mStepMode, 1);
  Key(VK_F10, true);
  EXPECT_EQ(app->mStepMode, 0);
  Key(VK_F5);
  EXPECT_TRUE(app->mWireframe);
}

TEST_F(Debug, VideoStatsCountTexturesByFormat) {
  Nimb::MemoryImage a(app.get()), b(app.get()), c(app.get());
  Nimb::TextureData ta, tb, tc;
  ta.mPixelFormat = tb.mPixelFormat = tc.mPixelFormat = 1;
  // 786432 bytes are 768 KB, so three textures of this format add up to the 2,304 KB expected
  // below.
  ta.mTexMemSize = tb.mTexMemSize = 786432;
  tc.mTexMemSize = 786432;
  a.mTextureData = &ta;
  b.mTextureData = &tb;
  c.mTextureData = &tc;
  // The image set is changed under the display lock, which is released before the key handler
  // runs.
  app->mDisplayLock.lock();
  app->mMemoryImageSet.insert({&a, &b, &c});
  app->mDisplayLock.unlock();
  Key(VK_F8);
  // The textures are locals declared after the images and so are destroyed first. Detaching them
  // here, before the assertion can return, leaves no image pointing at a dead texture.
  a.mTextureData = b.mTextureData = c.mTextureData = nullptr;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Video Stats");
  EXPECT_NE(boxes[0].text.find("A8R8G8B8: 3 - 2,304 KB\r\n"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("R5G6B5: 0 - 0 KB\r\n"), std::string::npos);
}

TEST_F(Debug, AltRWithNoSiteWarnsAndForgetsTheKeys) {
  app->mWidgetManager->keyDown[VK_MENU] = true;
  // X plays no part in the shortcut; it is held down to show that the warning clears other keys
  // too.
  app->mWidgetManager->keyDown['X'] = true;
  app->DebugKeyDown('R');
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "MODVAL WARNING!");
  EXPECT_FALSE(app->mWidgetManager->keyDown['X']);
}
#endif
