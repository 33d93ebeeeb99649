// The 3-D device on a window's own context: SDL's offscreen video driver (EGL underneath, no
// display server) with a window made for OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// A window made for OpenGL (offscreen or X11, as the video driver is) with the device on its own
// context; `error` says why
// not when device is null. All of it, and the video, goes at the end of the test.
struct MadeWindowDevice {
  WindowHandle window = kNoWindow;
  std::shared_ptr<GLContext> context;
  std::unique_ptr<GLDevice3D> device;
  std::string error;
  MadeWindowDevice(int width, int height) {
    WindowOptions options;
    options.opengl = true;
    window = CreateAppWindow("3-D", 0, 0, width, height, options);
    if (window == kNoWindow) return;
    PresentParameters3D p;
    p.backBufferWidth = uint32_t(width);
    p.backBufferHeight = uint32_t(height);
    p.window = window;
    context = GLContext::CreateForWindow(window, &error);
    if (context) device = std::make_unique<GLDevice3D>(context, p);
    if (device && !device->Realize(&error)) device.reset();
  }
  ~MadeWindowDevice() {
    device.reset();
    context.reset();
    if (window != kNoWindow) DestroyAppWindow(window);
    QuitVideo();
  }
};

// A driver that queues frames behind an off-screen surface (the software rasterizer's own
// threads) keeps every queued frame's commands in memory while the program runs ahead of it.
// When Present returns, every frame before the one just shown has finished drawing.
TEST(WindowDevice, PresentLetsOnlyTheFrameJustShownRunBehind) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo() || VideoDriverName() != "offscreen") GTEST_SKIP() << "SDL's offscreen video driver is not here";
  MadeWindowDevice made(800, 600);
  ASSERT_NE(made.window, kNoWindow);
  if (!made.device) GTEST_SKIP() << "no OpenGL context on an offscreen window here: " << made.error;
  GLDevice3D* device = made.device.get();
  const GLFunctions& gl = made.context->gl();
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
}

// The window's own pixels, rows from the top, as 0xAARRGGBB.
std::vector<uint32_t> WindowPixels(const GLFunctions& gl, int w, int h) {
  std::vector<uint32_t> rows(size_t(w) * h), picture(rows.size());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  for (int y = 0; y < h; ++y)
    std::memcpy(&picture[size_t(y) * w], &rows[size_t(h - 1 - y) * w], size_t(w) * 4);
  return picture;
}

// A frame changed in two parts far apart sends the window those parts alone, not the box around
// both, where the window keeps its pixels between frames, and the window shows the whole frame
// all the same; a frame with nothing drawn is a repaint and sends the whole frame again.
void ExpectPartsSentAlone(MadeWindowDevice& made, int kW, int kH) {
  GLDevice3D* device = made.device.get();
  const GLFunctions& gl = made.context->gl();
  constexpr uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kMarker = 0xFF808080;
  // Ten pixels apart both ways: too far to be sent as one box.
  const Rect3D parts[2] = {{10, 5, 30, 20}, {40, 30, 60, 44}};
  auto inside = [&](int x, int y) {
    for (const Rect3D& p : parts)
      if (x >= p.left && x < p.right && y >= p.top && y < p.bottom) return true;
    return false;
  };
  auto count = [&](const std::vector<uint32_t>& px, auto expected) {
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) wrong += px[size_t(y) * kW + x] != expected(x, y);
    return wrong;
  };

  // The first frame goes whole.
  ASSERT_EQ(device->Clear(kClearTarget, kBlue, 1, 0), kOk3D);
  ASSERT_EQ(device->Present(), kOk3D);
  EXPECT_EQ(count(WindowPixels(gl, kW, kH), [&](int, int) { return kBlue; }), 0);

  // Marked behind the device's back: what the next frame leaves alone keeps the mark.
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ClearColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  // A whole-screen quad cut to each part, as the widgets redraw what changed.
  device->SetRenderState(kRsScissorTestEnable, 1);
  device->SetRenderState(kRsLighting, 0);
  device->SetRenderState(kRsCullMode, kCullNone);
  device->SetFVF(device3d_test::kTL);
  using device3d_test::TLVertex;
  const float r = kW - 0.5f, b = kH - 0.5f;
  const TLVertex quad[4] = {{-0.5f, -0.5f, 0, 1, kRed, 0, 0, 0, 0, 0},
                            {r, -0.5f, 0, 1, kRed, 0, 0, 0, 0, 0},
                            {-0.5f, b, 0, 1, kRed, 0, 0, 0, 0, 0},
                            {r, b, 0, 1, kRed, 0, 0, 0, 0, 0}};
  for (const Rect3D& part : parts) {
    device->SetScissorRect(part);
    ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleStrip, 2, quad, sizeof(TLVertex)), kOk3D);
  }
  ASSERT_EQ(device->Present(), kOk3D);
  EXPECT_EQ(count(WindowPixels(gl, kW, kH), [&](int x, int y) { return inside(x, y) ? kRed : kMarker; }), 0);

  // Nothing drawn: the window is given the whole frame again, mark and all covered.
  ASSERT_EQ(device->Present(), kOk3D);
  EXPECT_EQ(count(WindowPixels(gl, kW, kH), [&](int x, int y) { return inside(x, y) ? kRed : kBlue; }), 0);
  device->SetRenderState(kRsScissorTestEnable, 0);
  ASSERT_EQ(device->Clear(kClearTarget, kGreen, 1, 0), kOk3D);
  ASSERT_EQ(device->Present(), kOk3D);
  EXPECT_EQ(count(WindowPixels(gl, kW, kH), [&](int, int) { return kGreen; }), 0);
}

TEST(WindowDevice, AFrameChangedInPartSendsThatPartAlone) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo() || VideoDriverName() != "offscreen") GTEST_SKIP() << "SDL's offscreen video driver is not here";
  MadeWindowDevice made(64, 48);
  ASSERT_NE(made.window, kNoWindow);
  if (!made.device || !made.context->WindowKeepsItsPixels())
    GTEST_SKIP() << "no offscreen window keeping its pixels here: " << made.error;
  ExpectPartsSentAlone(made, 64, 48);
}

// Under X the window is never swapped (its parts go through shared memory, or Mesa's GLX copy
// where the server shares no memory): its back buffer keeps the frame, and a frame changed in
// part sends that part alone as on an offscreen window. A local server sharing memory (Xvfb
// does) is sent the parts through it.
TEST(WindowDevice, AnX11WindowIsSentTheChangedPartAlone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string missing = "SDL's X11 video driver does not start here";
  if (InitVideo() && VideoDriverName() == "x11") {
    MadeWindowDevice made(64, 48);
    missing.clear();
    if (made.window == kNoWindow || !made.device || !made.context->WindowKeepsItsPixels())
      missing = "no GLX window copying parts here " + made.error;
    else {
      const char* display = std::getenv("DISPLAY");
      if (display && display[0] == ':') {
        EXPECT_TRUE(made.context->SendsPartsThroughSharedMemory());
      }
      ExpectPartsSentAlone(made, 64, 48);
    }
  }
  QuitVideo();
  if (driver) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  if (!missing.empty()) GTEST_SKIP() << missing;
}

}  // namespace
