// The 3-D display keeps its frame in the device's back buffer between presents, so a frame
// draws only the area that changed, cut to it by the device; the cursor it draws into the
// frame is drawn over before it moves, a frame the display lost is drawn whole, and a
// screenshot is the kept frame. A marker colour painted over the kept frame between draws
// shows every pixel a draw did not touch.
#include <cstdlib>
#include <memory>
#include <vector>

#include "../app/app_fixture.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/swrender/DDInterface.h"
#include "platform/Device3D.h"

using namespace gvtest;
using namespace Nimb;

namespace {

constexpr uint32_t kGrey = 0xC8C8C8, kPlain = 0x287828, kLit = 0x50C850, kMarker = 0xFF00FF;

// Fills its rectangle with one colour.
struct Paint : Widget {
  uint32_t rgb;
  int draws = 0;
  explicit Paint(uint32_t plain) : rgb(plain) {}
  void Draw(Graphics* g) override {
    ++draws;
    g->SetColor(Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
    g->FillRect(0, 0, width, height);
  }
};

// Lit while the mouse is over it, marking itself when that changes.
struct HoverPaint : Paint {
  uint32_t plainRgb, litRgb;
  HoverPaint(uint32_t plain, uint32_t lit) : Paint(plain), plainRgb(plain), litRgb(lit) {}
  void MouseEnter() override {
    rgb = litRgb;
    MarkDirty();
  }
  void MouseLeave() override {
    rgb = plainRgb;
    MarkDirty();
  }
};

struct KeptFrame3D : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};
  Paint ground{kGrey};
  HoverPaint button{kPlain, kLit};

  void SetUp() override {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mDDInterface, nullptr);
    app->Set3DAcceleration(true, true);
    if (!app->Is3DAccelerated()) GTEST_SKIP() << "no OpenGL context can be made here (EGL surfaceless)";
    ground.Resize(0, 0, 800, 600);
    button.Resize(100, 50, 40, 20);  // 100..139 x 50..69
    app->mWidgetManager->AddWidget(&ground);
    app->mWidgetManager->AddWidget(&button);
    // Frames are drawn when asked, on the test's clock, which stands still.
    app->mLastDrawTick = app->mNextDrawTick = app->clock.now;
    // The first frames are drawn whole (the device's first presents are followed by clears).
    for (int i = 0; i < 8 && app->DrawDirtyStuff(); ++i) {
    }
    ASSERT_FALSE(app->DrawDirtyStuff());
  }
  void TearDown() override {
    if (app && app->mWidgetManager) {
      app->mWidgetManager->RemoveWidget(&button);
      app->mWidgetManager->RemoveWidget(&ground);
    }
    app.reset();
    ClearD3DErrorText();
  }

  D3DInterface* D3D() { return app->mDDInterface->GetD3DInterface(); }
  // The kept frame's colours, top row first.
  std::vector<uint32_t> Frame() {
    MemoryImage image;
    EXPECT_TRUE(D3D()->ReadBackFrame(&image));
    std::vector<uint32_t> out(image.GetBits(), image.GetBits() + 800 * 600);
    for (uint32_t& p : out) p &= 0xFFFFFF;
    return out;
  }
  // Paints the whole kept frame over.
  void Mark() {
    ASSERT_EQ(D3D()->GetDevice()->Clear(platform::kClearTarget, 0xFF000000u | kMarker, 0, 0), platform::kOk3D);
  }
  void Hover(int x, int y) { app->mWidgetManager->MouseMove(x, y); }
  static bool InButton(int x, int y) { return x >= 100 && x < 140 && y >= 50 && y < 70; }
  // The button's pixels are `inside`, every other one `outside`.
  static ::testing::AssertionResult OnlyButton(const std::vector<uint32_t>& frame, uint32_t inside, uint32_t outside) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint32_t want = InButton(x, y) ? inside : outside;
        if (frame[size_t(y) * 800 + x] != want)
          return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex
                                               << frame[size_t(y) * 800 + x] << " instead of " << want;
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(KeptFrame3D, AHoverDrawsOnlyTheButtonIntoTheKeptFrame) {
  EXPECT_TRUE(OnlyButton(Frame(), kPlain, kGrey));
  Mark();
  Hover(100, 50);  // the button's top-left pixel
  EXPECT_TRUE(app->DrawDirtyStuff());
  EXPECT_TRUE(OnlyButton(Frame(), kLit, kMarker));
  EXPECT_FALSE(app->DrawDirtyStuff());  // nothing else changed
  Hover(140, 70);  // one past the bottom-right corner: off the button
  EXPECT_TRUE(app->DrawDirtyStuff());
  EXPECT_TRUE(OnlyButton(Frame(), kPlain, kMarker));
}

// Two things changing far apart make two parts: the device is cut to both at once, so the
// widgets under them are drawn once in the frame (not once a part), and only the parts' pixels
// are drawn.
TEST_F(KeptFrame3D, TwoPartsFarApartAreDrawnInOnePass) {
  Paint far(kPlain);
  far.Resize(600, 400, 30, 10);  // 600..629 x 400..409
  app->mWidgetManager->AddWidget(&far);
  while (app->DrawDirtyStuff()) {
  }
  Mark();
  ground.draws = button.draws = far.draws = 0;
  button.rgb = far.rgb = kLit;
  button.MarkDirty();
  far.MarkDirty();
  EXPECT_TRUE(app->DrawDirtyStuff());
  EXPECT_EQ(ground.draws, 1);
  EXPECT_EQ(button.draws, 1);
  EXPECT_EQ(far.draws, 1);
  const auto frame = Frame();
  app->mWidgetManager->RemoveWidget(&far);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool inFar = x >= 600 && x < 630 && y >= 400 && y < 410;
      const uint32_t want = InButton(x, y) || inFar ? kLit : kMarker;
      ASSERT_EQ(frame[size_t(y) * 800 + x], want) << x << "," << y;
    }
}

TEST_F(KeptFrame3D, AScreenshotIsTheKeptFrame) {
  Mark();
  Hover(120, 60);
  ASSERT_TRUE(app->DrawDirtyStuff());
  app->TakeScreenshot();
  std::unique_ptr<ImageLib::Image> shot(ImageLib::GetImage(app->mAppDataFolder + "_screenshots/image1.png", false));
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->GetWidth(), 800);
  ASSERT_EQ(shot->GetHeight(), 600);
  std::vector<uint32_t> colours(shot->GetBits(), shot->GetBits() + 800 * 600);
  EXPECT_EQ(colours[0] >> 24, 0xFFu);  // opaque, whatever the target's alpha holds
  for (uint32_t& p : colours) p &= 0xFFFFFF;
  // A fresh drawing of the widgets would show the ground where the marker is.
  EXPECT_TRUE(OnlyButton(colours, kLit, kMarker));
}

// A device that clears its back buffer after a present (as after a reset) loses the kept
// frame: the next frame is drawn whole, not only over what changed.
TEST_F(KeptFrame3D, AFrameTheDeviceLostIsDrawnWhole) {
  D3D()->mClearFrames = 1;
  Hover(120, 60);
  ASSERT_TRUE(app->DrawDirtyStuff());  // presented, then cleared black
  EXPECT_TRUE(OnlyButton(Frame(), 0x000000, 0x000000));
  EXPECT_TRUE(app->DrawDirtyStuff());
  EXPECT_TRUE(OnlyButton(Frame(), kLit, kGrey));
  EXPECT_FALSE(app->DrawDirtyStuff());
}

// The display draws the image cursor into the kept frame; where it was is drawn again before
// it moves, and a frame drawn under a still cursor draws its area too, so a translucent cursor
// is never blended over itself.
TEST_F(KeptFrame3D, TheImageCursorLeavesNoTrailAndIsNotDrawnTwiceOverItself) {
  // Half-transparent blue, 8 x 8, drawn centred: 296..303 x 296..303 at 300,300.
  const std::vector<uint32_t> px(64, 0x800000FFu);
  MemoryImage cursor(app.get());
  cursor.SetBits(px.data(), 8, 8, true);
  app->mDDInterface->SetCursorImage(&cursor);
  const auto moveCursor = [&](int x, int y) {
    app->mDDInterface->mCursorX = x;
    app->mDDInterface->mCursorY = y;
    app->mCustomCursorDirty = true;
  };
  // Blue at alpha 128/255 over grey 200: 200 * 127 / 255 = 99.6 for red and green, 128 + 99.6
  // for blue.
  const auto blended = [](uint32_t p) {
    return std::abs(int(p >> 16) - 100) <= 1 && std::abs(int((p >> 8) & 0xFF) - 100) <= 1 &&
           std::abs(int(p & 0xFF) - 228) <= 1;
  };
  moveCursor(300, 300);
  app->DrawDirtyStuff();
  auto f = Frame();
  EXPECT_TRUE(blended(f[300 * 800 + 300])) << std::hex << f[300 * 800 + 300];
  EXPECT_TRUE(blended(f[296 * 800 + 296])) << std::hex << f[296 * 800 + 296];
  EXPECT_EQ(f[295 * 800 + 296], kGrey);
  EXPECT_EQ(f[304 * 800 + 304], kGrey);

  Hover(120, 60);  // a change elsewhere under the still cursor
  ASSERT_TRUE(app->DrawDirtyStuff());
  f = Frame();
  EXPECT_TRUE(blended(f[300 * 800 + 300])) << std::hex << f[300 * 800 + 300];
  EXPECT_EQ(f[60 * 800 + 120], kLit);

  moveCursor(400, 300);
  app->DrawDirtyStuff();
  f = Frame();
  for (int y = 296; y < 304; ++y)
    for (int x = 296; x < 304; ++x) ASSERT_EQ(f[size_t(y) * 800 + x], kGrey) << x << "," << y;
  EXPECT_TRUE(blended(f[300 * 800 + 400])) << std::hex << f[300 * 800 + 400];
  app->mDDInterface->SetCursorImage(nullptr);
}

}  // namespace
