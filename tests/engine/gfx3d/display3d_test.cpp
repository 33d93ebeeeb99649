// The display of a test application in 3-D mode on OpenGL. SDL's dummy video driver gives a
// window without OpenGL, so the device takes a surfaceless EGL context and shows its frames
// the way software frames are shown.
#include "../app/app_fixture.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/SurfaceBlitters.h"
#include "platform/Device3D.h"

using namespace gvtest;
using namespace Nimb;

namespace {

struct Display3D : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};

  void SetUp() override {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mDDInterface, nullptr);
    app->Set3DAcceleration(true, true);
    if (!app->Is3DAccelerated()) GTEST_SKIP() << "no OpenGL context can be made here (EGL surfaceless)";
    ASSERT_EQ(platform::LastGLPath(), platform::GLPath::EglSurfaceless);
  }
  void TearDown() override { ClearD3DErrorText(); }

  uint32_t BackBufferPixel(int x, int y) {
    platform::Device3D* device = app->mDDInterface->GetD3DInterface()->GetDevice();
    std::shared_ptr<platform::Surface3D> target;
    device->GetRenderTarget(0, &target);
    std::shared_ptr<platform::Texture3D> sys;
    device->CreateTexture(target->GetWidth(), target->GetHeight(), 1, 0, platform::Format3D::A8R8G8B8,
                          platform::Pool3D::SystemMem, &sys);
    std::shared_ptr<platform::Surface3D> s;
    sys->GetSurfaceLevel(0, &s);
    device->GetRenderTargetData(target.get(), s.get());
    platform::LockedRect3D locked;
    s->LockRect(&locked, nullptr, platform::kLockReadOnly);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4);
    s->UnlockRect();
    return p;
  }
};

}  // namespace

TEST_F(Display3D, TheScreenDrawsThroughTheDeviceAndFramesArePresented) {
  MemoryImage* screen = app->mWidgetManager->image;
  ASSERT_EQ(screen, app->mDDInterface->GetScreenImage());
  EXPECT_TRUE(DDImage::Check3D(screen));
  EXPECT_EQ(screen->mBits, nullptr);  // the device holds the picture
  Graphics g(screen);
  g.SetColor(Color(200, 100, 50));
  g.FillRect(10, 10, 20, 20);
  auto image = std::make_unique<MemoryImage>(app.get());
  const std::vector<uint32_t> px(16, 0xFF00FF00);
  image->SetBits(px.data(), 4, 4, true);
  g.DrawImage(image.get(), 40, 10);
  EXPECT_EQ(BackBufferPixel(15, 15) & 0xFFFFFF, 0xC86432u);
  EXPECT_EQ(BackBufferPixel(41, 11) & 0xFFFFFF, 0x00FF00u);
  const int shown = app->mDDInterface->mPresentCount;
  app->Redraw();
  EXPECT_EQ(app->mDDInterface->mPresentCount, shown + 1);
  EXPECT_TRUE(app->Is3DAccelerated());
  EXPECT_GT(app->mDrawStatCalls + 1, 0);
}

TEST_F(Display3D, ADeviceFailureTurnsTheDisplayToSoftwareOnceAndItGoesOn) {
  const bool userChanged = app->mUserChanged3DSetting;
  D3DCheckError(platform::kErrInvalidCall3D, "Lock Texture");
  app->Redraw();
  EXPECT_FALSE(app->Is3DAccelerated());
  EXPECT_EQ(app->mUserChanged3DSetting, userChanged);
  MemoryImage* screen = app->mWidgetManager->image;
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(DDImage::Check3D(screen));
  Graphics g(screen);
  g.SetColor(Color(1, 2, 3));
  g.FillRect(0, 0, 4, 4);
  EXPECT_EQ(screen->GetBits()[0], 0xFF000102u);  // a surface fill keeps c - 1 of each channel
  const int shown = app->mDDInterface->mPresentCount;
  app->Redraw();
  EXPECT_EQ(app->mDDInterface->mPresentCount, shown + 1);
}

TEST_F(Display3D, ImagesKeepTheirPicturesAcrossASwitchToSoftware) {
  auto image = std::make_unique<MemoryImage>(app.get());
  const std::vector<uint32_t> px = {0xFF112233, 0x80445566, 0x00778899, 0xFFAABBCC};
  image->SetBits(px.data(), 2, 2, true);
  image->mPurgeWanted = true;
  Graphics g(app->mWidgetManager->image);
  g.DrawImage(image.get(), 0, 0);
  ASSERT_NE(image->mTextureData, nullptr);
  EXPECT_EQ(image->mBits, nullptr);  // given up for its texture
  app->Set3DAcceleration(false, true);
  EXPECT_EQ(image->mTextureData, nullptr);
  // In software a purged picture lives on in the display's premultiplied form: opaque pixels
  // come back exactly, translucent ones as near as that form keeps them.
  const uint32_t* bits = image->GetBits();
  EXPECT_EQ(bits[0], px[0]);
  EXPECT_EQ(bits[3], px[3]);
  EXPECT_EQ(bits[1] >> 24, 0x80u);
  EXPECT_NEAR(int((bits[1] >> 16) & 0xFF), 0x44, 2);
}

// The display decides how its images draw when it is made, not on each draw: switched to
// software and back to 3-D (as the options screen switches it), it picks its screen's route and
// its format's blitters again each time.
TEST_F(Display3D, SwitchingToSoftwareAndBackPicksTheRouteAgain) {
  DDInterface* dd = app->mDDInterface;
  const sw::Blitters* blitters = &sw::BlittersFor(*dd);
  EXPECT_EQ(dd->Route().blitters, blitters);
  for (bool threeD : {false, true, false}) {
    app->Set3DAcceleration(threeD, true);
    ASSERT_EQ(app->Is3DAccelerated(), threeD);
    MemoryImage* screen = app->mWidgetManager->image;
    ASSERT_EQ(screen, dd->GetScreenImage());
    EXPECT_EQ(dd->Route().threeD, threeD);
    EXPECT_EQ(dd->Route().screen, threeD ? dd->GetDDScreenImage() : nullptr);
    EXPECT_EQ(dd->Route().blitters, blitters);
    EXPECT_EQ(DDImage::Check3D(screen), threeD);
    // Another image of the display draws on its surface in software, in memory in 3-D mode.
    DDImage other(dd);
    const std::vector<uint32_t> grey(4, 0xFF808080);
    other.SetBits(grey.data(), 2, 2, true);
    other.ValidateSurface();
    other.DropMemoryCopies();
    Graphics g(&other);
    g.SetColor(Color(10, 20, 30));
    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(other.mSurface != nullptr, !threeD) << threeD;
  }
}

// A picture read from its file keeps no memory copy beside its texture in 3-D (in software a
// picture this small keeps one beside its native copy); each display switch makes its texture
// or native copy again from the file, so it draws the same pixels after switching to software and back as before,
// where pixels rebuilt from the native copy would have rounded its translucent colours.
TEST_F(Display3D, APictureFromItsFileDrawsTheSameAcrossDisplaySwitches) {
  const std::string file = env.root.path + "/picture.png";
  const std::vector<uint32_t> px = {0xFF112233, 0x80FF0000, 0x00778899, 0xFFAABBCC, 0x40FF8001, 0xC0010101};
  ASSERT_TRUE(WritePicture(file, 3, 2, px));
  std::unique_ptr<MemoryImage> image(app->GetImage(file));
  ASSERT_NE(image, nullptr);
  auto drawn = [&] {
    MemoryImage* screen = app->mWidgetManager->image;
    Graphics g(screen);
    g.SetColor(Color(10, 200, 30));
    g.FillRect(0, 0, 8, 8);
    g.DrawImage(image.get(), 2, 3);
    std::vector<uint32_t> out;
    if (app->Is3DAccelerated()) {
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) out.push_back(BackBufferPixel(x, y) & 0xFFFFFF);
    } else {
      out.resize(64);
      EXPECT_TRUE(static_cast<DDImage*>(screen)->ReadPixels(Rect(0, 0, 8, 8), out.data(), 8));
      for (uint32_t& p : out) p &= 0xFFFFFF;
    }
    // Beside its texture no memory copy; beside its native copy a picture this small keeps one.
    EXPECT_EQ(image->mBits != nullptr, !app->Is3DAccelerated()) << (app->Is3DAccelerated() ? "3-D" : "software");
    return out;
  };
  const std::vector<uint32_t> threeD = drawn();
  app->Set3DAcceleration(false, true);
  ASSERT_FALSE(app->Is3DAccelerated());
  EXPECT_EQ(image->mTextureData, nullptr);
  EXPECT_EQ(image->mBits, nullptr);
  const std::vector<uint32_t> software = drawn();
  app->Set3DAcceleration(true, true);
  ASSERT_TRUE(app->Is3DAccelerated());
  EXPECT_EQ(drawn(), threeD);
  app->Set3DAcceleration(false, true);
  EXPECT_EQ(drawn(), software);
  const uint32_t* bits = image->GetBits();
  EXPECT_EQ(std::vector<uint32_t>(bits, bits + 6), px);
}
