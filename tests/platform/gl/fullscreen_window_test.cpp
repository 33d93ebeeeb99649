// A full-screen window on an X server with no window manager (as under Xvfb): nothing but the
// program sizes the window there, so the window the server shows must already be as large as
// the size the window reports, or every presenter, which fits its picture to the reported size,
// shows only a cut-out of the picture. What the server shows is read from OpenGL: a context's
// first viewport is the size of the drawable it is bound to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "platform/Device3D.h"
#include "platform/GLContext.h"
#include "platform/MessagePump.h"
#include "tests/platform/gl/Device3DFixture.h"
#include "platform/Window.h"

namespace {

using namespace platform;

class X11Video : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    saved_ = driver ? driver : "";
    hadDriver_ = driver != nullptr;
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!InitVideo() || VideoDriverName() != "x11") GTEST_SKIP() << "SDL's X11 video driver does not start here";
  }
  void TearDown() override {
    QuitVideo();
    if (hadDriver_) setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }

 private:
  std::string saved_;
  bool hadDriver_ = false;
};

TEST_F(X11Video, FullScreenWindowIsTheDisplaysSizeOnTheServer) {
  const ScreenRect display = DesktopRect();
  ASSERT_GT(display.w, 2);
  ASSERT_GT(display.h, 2);
  // A game area inside the display (the letterboxed case), one pixel short of it, the
  // display's own size, and one past it.
  const struct {
    int w, h;
  } asked[] = {{display.w * 25 / 32, display.h * 25 / 32},
               {display.w - 1, display.h - 1},
               {display.w, display.h},
               {display.w + 1, display.h + 1}};
  for (const auto& size : asked) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h) + " asked");
    WindowOptions options;
    options.fullscreen = true;
    options.opengl = true;
    const WindowHandle window = CreateAppWindow("full screen", 0, 0, size.w, size.h, options);
    ASSERT_NE(window, kNoWindow);
    // Made hidden as every window: the program shows it once it has something to draw.
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowFullscreen(window));
    int reportedW = 0, reportedH = 0;
    ASSERT_TRUE(GetClientSize(window, reportedW, reportedH));
    EXPECT_EQ(reportedW, display.w);
    EXPECT_EQ(reportedH, display.h);

    std::string error;
    std::shared_ptr<GLContext> context = GLContext::CreateForWindow(window, &error);
    if (!context) {
      DestroyAppWindow(window);
      GTEST_SKIP() << "no OpenGL context on an X window here: " << error;
    }
    ASSERT_TRUE(context->MakeCurrent());
    ShowAppWindow(window, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowFullscreen(window));
    GLint viewport[4] = {-1, -1, -1, -1};
    context->gl().GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], display.w);
    EXPECT_EQ(viewport[3], display.h);
    context.reset();
    DestroyAppWindow(window);
  }
}

}  // namespace

namespace {

using namespace platform;

// The colour of the pixel at (x, y) of the window as the X server holds it.
uint32_t ServerPixel(WindowHandle window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* w = SDL_GetWindowFromID(window);
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return 0xDEADBEEF;
  Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!display) return 0xDEADBEEF;
  XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  const uint32_t pixel = image ? uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFFu : 0xDEADBEEF;
  if (image) XDestroyImage(image);
  XCloseDisplay(display);
  return pixel;
}

// A program that starts full screen in software and switches 3-D on while it runs: its shown
// window, which software frames reached through the window's own surface, becomes an OpenGL
// window only then, and the device's frame, smaller than the display, is fitted to it. The
// window's far corner shows the frame: the device copied its frame to the window unscaled, into
// the top-left corner, the rest black.
TEST_F(X11Video, ThreeDSwitchedOnInAShownFullScreenWindowFillsIt) {
  const ScreenRect desktop = DesktopRect();
  ASSERT_GT(desktop.w, 2);
  const int w = desktop.w * 25 / 32, h = desktop.h * 25 / 32;
  WindowOptions options;
  options.fullscreen = true;
  options.opengl = true;
  const WindowHandle window = CreateAppWindow("full screen", 0, 0, w, h, options);
  ASSERT_NE(window, kNoWindow);
  ShowAppWindow(window, SW_SHOW);
  std::vector<uint32_t> frame(size_t(w) * h, 0xFF102030u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(PresentFrame(window, frame.data(), w, h, w));
    for (MessageRecord m; PeekMessage(m);) {
    }
    SDL_Delay(50);
  }
  auto d3d = CreateDirect3D(GLPath::SdlWindow);
  PresentParameters3D p;
  p.backBufferWidth = uint32_t(w);
  p.backBufferHeight = uint32_t(h);
  p.window = window;
  std::unique_ptr<Device3D> device;
  if (Failed3D(d3d->CreateDevice(p, &device))) {
    DestroyAppWindow(window);
    GTEST_SKIP() << "no OpenGL context on an X window here";
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(device->Clear(kClearTarget, 0xFF30A050u, 1, 0), kOk3D);
    ASSERT_EQ(device->Present(), kOk3D);
    for (MessageRecord m; PeekMessage(m);) {
    }
    SDL_Delay(50);
  }
  EXPECT_EQ(ServerPixel(window, 1, 1), 0x30A050u);
  EXPECT_EQ(ServerPixel(window, desktop.w - 2, desktop.h - 2), 0x30A050u) << "the frame does not fill the display";
  device.reset();
  DestroyAppWindow(window);
}

}  // namespace
