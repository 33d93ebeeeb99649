// The display interface of a test application on SDL's dummy video driver: the software screen,
// its pixel format and timing, the software cursor, aspect correction, and the fall back to
// software when no 3-D device can be had.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app_fixture.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/DirtyRects.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/Graphics.h"
#include "platform/Window.h"
#include "engine/swrender/DDImage.h"
#include "../gfx/FakeDevice3D.h"

using namespace gvtest;
using namespace Nimb;

namespace {

struct Display : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};

  void Start() {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mDDInterface, nullptr);
  }
  DDInterface* dd() { return app->mDDInterface; }
  std::unique_ptr<MemoryImage> Solid(int w, int h, uint32_t word) {
    auto image = std::make_unique<MemoryImage>(app.get());
    const std::vector<uint32_t> px(size_t(w) * h, word);
    image->SetBits(px.data(), w, h, true);
    return image;
  }
};

}  // namespace

TEST_F(Display, SoftwareScreenAndPixelFormat) {
  Start();
  EXPECT_FALSE(app->Is3DAccelerated());
  MemoryImage* screen = app->mWidgetManager->image;
  ASSERT_EQ(screen, dd()->GetScreenImage());
  EXPECT_NE(dynamic_cast<DDImage*>(screen), nullptr);
  EXPECT_FALSE(DDImage::Check3D(screen));
  EXPECT_FALSE(screen->mHasAlpha);
  EXPECT_FALSE(screen->mHasTrans);
  EXPECT_EQ(dd()->mRGBBits, 32);
  EXPECT_EQ(dd()->mRedShift, 16);
  EXPECT_EQ(dd()->mGreenShift, 8);
  EXPECT_EQ(dd()->mBlueBits, 8);
  EXPECT_EQ(dd()->mRedAddTable.size(), 511u);
  EXPECT_EQ(dd()->mRedAddTable[300], 255);
  EXPECT_EQ(dd()->mPresentationWidth, 800);
  EXPECT_EQ(dd()->mPresentationX, 0);
  EXPECT_TRUE(dd()->mInitialized);
  // The dummy display reports no refresh rate: 60 Hz is taken and vertical sync is not trusted.
  EXPECT_EQ(dd()->mRefreshRate, 60u);
  EXPECT_EQ(dd()->mMillisecondsPerFrame, 16u);
  EXPECT_TRUE(app->mVSyncBroken);
  EXPECT_EQ(dd()->mDDImageSet.count(dd()->GetDDScreenImage()), 1u);
}

// The display's rate is kept within 60..100 Hz for the frame pacing; a rate outside (or none)
// also tells the application that vertical sync cannot be trusted. Each limit exactly, one
// short of it and one past it.
TEST_F(Display, TheRefreshRateIsKeptWithin60And100AndARateOutsideIsNotTrusted) {
  struct Case {
    int display;
    uint32_t rate, frameMs;
    bool broken;
  };
  const Case cases[] = {
      {0, 60, 16, true},     // unknown
      {59, 60, 16, true},    {60, 60, 16, false}, {61, 61, 16, false},
      {99, 99, 10, false},   {100, 100, 10, false}, {101, 100, 10, true},
      {144, 100, 10, true},
  };
  for (const Case& c : cases) {
    app.reset();
    app.reset(new TestApp(env.root.path + "/registry"));
    platform::SetDisplayRefreshRateOverride(c.display);
    Start();
    platform::SetDisplayRefreshRateOverride(-1);
    EXPECT_EQ(dd()->mRefreshRate, c.rate) << c.display;
    EXPECT_EQ(dd()->mMillisecondsPerFrame, c.frameMs) << c.display;
    EXPECT_EQ(app->mVSyncBroken, c.broken) << c.display;
  }
}

TEST_F(Display, DrawingOnTheScreenIsSoftwareAndRedrawShowsIt) {
  Start();
  Graphics g(app->mWidgetManager->image);
  g.SetColor(Color(10, 20, 30));
  g.FillRect(5, 5, 10, 10);
  // The screen is a 32-bit display surface, whose opaque fills keep c - 1 of each channel.
  EXPECT_EQ(app->mWidgetManager->image->GetBits()[6 * 800 + 6], 0xFF09131Du);
  const int shown = dd()->mPresentCount;
  EXPECT_TRUE(dd()->Redraw());
  EXPECT_EQ(dd()->mPresentCount, shown + 1);
}

TEST_F(Display, CursorDrawerChanges) {
  Start();
  auto cursor = Solid(8, 8, 0xFFFF0000);
  dd()->SetCursorImage(nullptr);
  EXPECT_FALSE(dd()->SetCursorImage(nullptr));
  EXPECT_TRUE(dd()->SetCursorImage(cursor.get()));
  EXPECT_TRUE(dd()->SetCursorImage(cursor.get()));  // a new drawer each time
  EXPECT_TRUE(dd()->SetCursorImage(nullptr));
}

TEST_F(Display, CursorIsDrawnIntoTheFrameAndTakenOutAgain) {
  Start();
  auto cursor = Solid(8, 8, 0xFFFF0000);
  MemoryImage* screen = app->mWidgetManager->image;
  Graphics g(screen);
  g.SetColor(Color(0, 0, 255));
  g.FillRect(0, 0, 800, 600);
  dd()->SetCursorImage(cursor.get());
  // At (0, 0) the cursor's 64 x 64 area is cut to its lower-right quarter: the save area's part
  // from (32, 32).
  dd()->mCursorDrawnX = dd()->mCursorDrawnY = 0;
  dd()->DrawCursor(screen);
  EXPECT_TRUE(dd()->mCursorSaved);
  EXPECT_EQ(screen->GetBits()[0], 0xFFFF0000u);                    // the cursor's lower-right part
  EXPECT_EQ(screen->GetBits()[4 * 800 + 4], 0xFF0000FEu);
  EXPECT_EQ(dd()->mOldCursorAreaImage->GetBits()[32 * 64 + 32], 0xFF0000FEu);
  dd()->RestoreOldCursorArea(screen);
  EXPECT_EQ(screen->GetBits()[0], 0xFF0000FEu);
  EXPECT_FALSE(dd()->mCursorSaved);
  // A whole frame: the pointer moves, the frame shows the cursor, the screen keeps the picture.
  EXPECT_TRUE(dd()->SetCursorPos(100, 50));
  EXPECT_FALSE(dd()->SetCursorPos(100, 50));
  EXPECT_TRUE(dd()->Redraw());
  EXPECT_EQ(dd()->mCursorDrawnX, 100);
  EXPECT_EQ(screen->GetBits()[50 * 800 + 100], 0xFF0000FEu);
}

// A software frame sent in parts also sends the cursor's place in the frame shown before (the
// screen holds the widgets' picture there again) and its place now; the rest of the window keeps
// the frame before, whatever the screen image holds there.
TEST_F(Display, AFrameSentInPartsTakesTheCursorFromItsOldPlaceToItsNewOne) {
  Start();
  auto cursor = Solid(8, 8, 0xFFFF0000);
  MemoryImage* screen = app->mWidgetManager->image;
  SDL_Window* window = SDL_GetWindowFromID(app->GetMainWindow());
  ASSERT_NE(window, nullptr);
  auto shown = [&](int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    return pixel & 0xFFFFFFu;
  };
  Graphics g(screen);
  g.SetColor(Color(0, 0, 255));
  g.FillRect(0, 0, 800, 600);
  dd()->SetCursorImage(cursor.get());
  dd()->SetCursorPos(100, 50);
  ASSERT_TRUE(dd()->Redraw());  // whole: blue, the red cursor at 96..103 x 46..53
  const uint32_t blue = shown(10, 10), red = shown(100, 50);
  ASSERT_NE(blue, red);

  // The screen image turns green everywhere, but only 300..309 x 300..309 is said to have
  // changed; the cursor moves to (200, 100). Its 64 x 64 places: 68..131 x 18..81 before,
  // 168..231 x 68..131 now.
  g.SetColor(Color(0, 255, 0));
  g.FillRect(0, 0, 800, 600);
  const uint32_t green = screen->GetBits()[0] & 0xFFFFFFu;
  dd()->SetCursorPos(200, 100);
  DirtyRects changed;
  changed.Add(Rect(300, 300, 10, 10));
  ASSERT_TRUE(dd()->Redraw(&changed));
  const struct {
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {300, 300, green}, {309, 309, green}, {310, 309, blue}, {299, 300, blue},  // the changed part
      {100, 50, green},  {68, 18, green},   {131, 81, green}, {132, 50, blue},   {67, 50, blue},
      {100, 17, blue},   {100, 82, blue},                                         // the old place
      {200, 100, red},   {196, 96, red},    {168, 68, green}, {231, 131, green}, {232, 100, blue},
      {200, 132, blue},                                                            // the new place
      {150, 50, blue},   {10, 10, blue},    {799, 599, blue},                      // elsewhere
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.x, c.y), c.rgb) << c.x << "," << c.y;
  EXPECT_EQ(screen->GetBits()[100 * 800 + 200] & 0xFFFFFFu, green);  // the cursor is taken out again
}

TEST_F(Display, MovingThePointerAsksForAFrameOnlyWithAnImageCursor) {
  Start();
  auto cursor = Solid(8, 8, 0xFFFF0000);
  app->mCustomCursorDirty = false;
  app->Send(platform::WM_MOUSEMOVE, 0, (20 << 16) | 10);
  EXPECT_FALSE(app->mCustomCursorDirty);
  dd()->SetCursorImage(cursor.get());
  app->mSysCursor = false;
  app->Send(platform::WM_MOUSEMOVE, 0, (21 << 16) | 10);
  EXPECT_TRUE(app->mCustomCursorDirty);
  EXPECT_EQ(dd()->mCursorX.load(), 10);
  EXPECT_EQ(dd()->mCursorY.load(), 21);
}

TEST_F(Display, AspectCorrectionWidensTheWindow) {
  app->mAspectCorrect = true;
  app->mAspect = Ratio(16, 9);
  Start();
  EXPECT_TRUE(dd()->mIsWidescreen);
  EXPECT_EQ(dd()->mDisplayWidth, 1066);
  EXPECT_EQ(dd()->mDisplayHeight, 600);
  EXPECT_EQ(dd()->mPresentationX, 133);
  EXPECT_EQ(dd()->mPresentationWidth, 800);
  EXPECT_EQ(dd()->mWidth, 800);
  // The pointer's client position maps back into the drawing area.
  dd()->SetCursorPos(133 + 40, 7);
  EXPECT_EQ(dd()->mCursorX.load(), 40);
}

TEST_F(Display, AspectCorrectionLeavesAWideEnoughWindowAlone) {
  app->mAspectCorrect = true;
  app->mWidth = 1024;
  app->mHeight = 600;
  Start();
  EXPECT_FALSE(dd()->mIsWidescreen);
  EXPECT_EQ(dd()->mDisplayWidth, 1024);
  EXPECT_EQ(dd()->mPresentationX, 0);
}

TEST_F(Display, WithoutA3DDeviceTheProgramRunsInSoftware) {
  auto factory = std::make_unique<gfxtest::FakeDirect3D>();
  factory->fail = true;
  app->mDDInterface = new DDInterface(app.get(), std::make_unique<D3DInterface>(std::move(factory)));
  Start();
  app->Set3DAcceleration(true, true);
  EXPECT_FALSE(app->Is3DAccelerated());
  ASSERT_NE(app->mWidgetManager->image, nullptr);
  EXPECT_EQ(app->mWidgetManager->image, dd()->GetScreenImage());
  EXPECT_FALSE(DDImage::Check3D(app->mWidgetManager->image));
  EXPECT_TRUE(dd()->Redraw());
  ClearD3DErrorText();
}

// A large picture read from its file and drawn in software keeps only the form the display draws
// from: drawn again it gives the same pixels, and its own pixels come back as the file holds
// them. A small one keeps its pixels too, so that a rotated draw or a pixel read never waits for
// its file: they are there with the file gone.
TEST_F(Display, OnlyALargePictureDrawnFromItsFileKeepsNoMemoryCopy) {
  Start();
  const std::vector<uint32_t> six = {0xFF112233, 0x80445566, 0x00778899, 0xFFAABBCC, 0x40FFFFFF, 0xC0000000};
  const struct {
    int width, height;
    bool kept;
  } cases[] = {{3, 2, true}, {129, 128, false}};  // past 128 x 128 pixels: given up
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::string file = env.root.path + "/picture.png";
    std::vector<uint32_t> px(size_t(c.width) * size_t(c.height));
    for (size_t i = 0; i < px.size(); ++i) px[i] = six[i % six.size()];
    ASSERT_TRUE(WritePicture(file, c.width, c.height, px));
    std::unique_ptr<MemoryImage> image(app->GetImage(file));
    ASSERT_NE(image, nullptr);
    auto* screen = dynamic_cast<DDImage*>(app->mWidgetManager->image);
    ASSERT_NE(screen, nullptr);
    auto drawn = [&] {
      Graphics g(screen);
      g.SetColor(Color(10, 200, 30));
      g.FillRect(0, 0, 8, 8);
      g.DrawImage(image.get(), 2, 3);
      std::vector<uint32_t> out(64);
      EXPECT_TRUE(screen->ReadPixels(Rect(0, 0, 8, 8), out.data(), 8));
      return out;
    };
    const std::vector<uint32_t> first = drawn();
    EXPECT_EQ(image->mBits != nullptr, c.kept);
    EXPECT_NE(first[3 * 8 + 2], first[0]);  // the picture is there
    EXPECT_EQ(drawn(), first);
    EXPECT_EQ(image->mBits != nullptr, c.kept);
    if (c.kept) {
      ASSERT_EQ(std::remove(file.c_str()), 0);
    }
    const uint32_t* bits = image->GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + px.size()), px);
    std::remove(file.c_str());
  }
}
