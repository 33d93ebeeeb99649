// The 3-D device on a window's own context: SDL's offscreen video driver (EGL underneath, no
// display server) with a window made for OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/Device3D.h"
#include "platform/Window.h"

namespace {

using namespace platform;

TEST(WindowDevice, DrawsAndPresentsOnTheWindowsContext) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo() || VideoDriverName() != "offscreen") GTEST_SKIP() << "SDL's offscreen video driver is not here";
  WindowOptions options;
  options.opengl = true;
  const WindowHandle window = CreateAppWindow("3-D", 0, 0, 64, 48, options);
  ASSERT_NE(window, kNoWindow);
  auto d3d = CreateDirect3D(GLPath::SdlWindow);
  PresentParameters3D p;
  p.backBufferWidth = 64;
  p.backBufferHeight = 48;
  p.window = window;
  std::unique_ptr<Device3D> device;
  if (Failed3D(d3d->CreateDevice(p, &device))) {
    DestroyAppWindow(window);
    QuitVideo();
    GTEST_SKIP() << "no OpenGL context on an offscreen window here";
  }
  EXPECT_EQ(LastGLPath(), GLPath::SdlWindow);
  RecordProperty("gl_path", LastGLDescription());
  EXPECT_EQ(device->Clear(kClearTarget, 0xFF204060, 1, 0), kOk3D);
  EXPECT_EQ(device->Present(), kOk3D);
  // The frame stays in the back buffer after it is shown.
  std::shared_ptr<Surface3D> target;
  device->GetRenderTarget(0, &target);
  std::shared_ptr<Texture3D> sys;
  ASSERT_EQ(device->CreateTexture(64, 48, 1, 0, Format3D::A8R8G8B8, Pool3D::SystemMem, &sys), kOk3D);
  std::shared_ptr<Surface3D> s;
  sys->GetSurfaceLevel(0, &s);
  ASSERT_EQ(device->GetRenderTargetData(target.get(), s.get()), kOk3D);
  LockedRect3D locked;
  ASSERT_EQ(s->LockRect(&locked, nullptr, kLockReadOnly), kOk3D);
  uint32_t first;
  std::memcpy(&first, locked.bits, 4);
  s->UnlockRect();
  EXPECT_EQ(first, 0xFF204060u);
  device.reset();
  DestroyAppWindow(window);
  QuitVideo();
}

}  // namespace
