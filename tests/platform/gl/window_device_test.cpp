// The 3-D device on a window's own context: SDL's offscreen video driver (EGL underneath, no
// display server) with a window made for OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Device3D.h"
#include "platform/GLContext.h"
#include "platform/GLDevice3D.h"
#include "tests/platform/gl/Device3DFixture.h"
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


// A driver that queues frames behind an off-screen surface (the software rasterizer's own
// threads) keeps every queued frame's commands in memory while the program runs ahead of it.
// When Present returns, every frame before the one just shown has finished drawing.
TEST(WindowDevice, PresentLetsOnlyTheFrameJustShownRunBehind) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo() || VideoDriverName() != "offscreen") GTEST_SKIP() << "SDL's offscreen video driver is not here";
  WindowOptions options;
  options.opengl = true;
  const WindowHandle window = CreateAppWindow("3-D", 0, 0, 800, 600, options);
  ASSERT_NE(window, kNoWindow);
  PresentParameters3D p;
  p.backBufferWidth = 800;
  p.backBufferHeight = 600;
  p.window = window;
  std::string error;
  std::shared_ptr<GLContext> context = GLContext::CreateForWindow(window, &error);
  auto device = context ? std::make_unique<GLDevice3D>(context, p) : nullptr;
  if (!device || !device->Realize(&error)) {
    device.reset();
    context.reset();
    DestroyAppWindow(window);
    QuitVideo();
    GTEST_SKIP() << "no OpenGL context on an offscreen window here: " << error;
  }
  const GLFunctions& gl = context->gl();
  device->SetRenderState(kRsLighting, 0);
  device->SetRenderState(kRsCullMode, kCullNone);
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  device->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  device->SetFVF(device3d_test::kTL);
  using device3d_test::TLVertex;
  const TLVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0x80FF8040, 0, 0, 0, 0, 0},
                            {799.5f, -0.5f, 0, 1, 0x80FF8040, 0, 0, 0, 0, 0},
                            {-0.5f, 599.5f, 0, 1, 0x80FF8040, 0, 0, 0, 0, 0},
                            {799.5f, 599.5f, 0, 1, 0x80FF8040, 0, 0, 0, 0, 0}};
  for (int frame = 0; frame < 3; ++frame) {
    // A heavy frame: many blended window-sized layers.
    ASSERT_EQ(device->BeginScene(), kOk3D);
    for (int layer = 0; layer < 150; ++layer)
      ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleStrip, 2, quad, sizeof(TLVertex)), kOk3D);
    ASSERT_EQ(device->EndScene(), kOk3D);
    const GLsync heavy_done = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ASSERT_NE(heavy_done, nullptr);
    ASSERT_EQ(device->Present(), kOk3D);
    // The next frame, light, shown at once.
    ASSERT_EQ(device->Clear(kClearTarget, 0xFF000000, 1, 0), kOk3D);
    ASSERT_EQ(device->Present(), kOk3D);
    const GLenum state = gl.ClientWaitSync(heavy_done, 0, 0);
    EXPECT_TRUE(state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED) << "frame " << frame << ": " << state;
    gl.DeleteSync(heavy_done);
  }
  device.reset();
  context.reset();
  DestroyAppWindow(window);
  QuitVideo();
}

}  // namespace
