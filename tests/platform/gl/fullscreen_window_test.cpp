// A full-screen window on an X server with no window manager (as under Xvfb): nothing but the
// program sizes the window there, so the window the server shows must already be as large as
// the size the window reports, or every presenter, which fits its picture to the reported size,
// shows only a cut-out of the picture. What the server shows is read from OpenGL: a context's
// first viewport is the size of the drawable it is bound to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Device3D.h"
#include "platform/GLContext.h"
#include "platform/MessagePump.h"
#include "tests/platform/gl/Device3DFixture.h"
#include "platform/Window.h"
#include "platform/XWindowManager.h"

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

// Stands in for a window manager on the test's display, on a connection of its own, in one of
// the two ways a window manager makes itself known; gone with the object.
class StandInWindowManager {
 public:
  enum class Sign { ManagerSelection, CheckWindowOnRoot };
  explicit StandInWindowManager(Sign sign) : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    const int screen = DefaultScreen(display_);
    root_ = RootWindow(display_, screen);
    window_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    if (sign == Sign::ManagerSelection) {
      const std::string name = "WM_S" + std::to_string(screen);
      XSetSelectionOwner(display_, XInternAtom(display_, name.c_str(), False), window_, CurrentTime);
    } else {
      check_ = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
      XChangeProperty(display_, root_, check_, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&window_), 1);
    }
    XSync(display_, False);
  }
  ~StandInWindowManager() {
    if (!display_) return;
    if (check_ != None) XDeleteProperty(display_, root_, check_);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  StandInWindowManager(const StandInWindowManager&) = delete;
  StandInWindowManager& operator=(const StandInWindowManager&) = delete;
  bool Runs() const { return display_ != nullptr; }

 private:
  Display* display_;
  Window root_ = None, window_ = None;
  Atom check_ = None;
};

// Full screen is the window manager's to give: with one running the window asks it, with none
// (where SDL would wait a tenth of a second for an answer as the window shows) the window is
// made borderless and as large as the display, which is what the request would have made. The
// program sees a full-screen window of the display's size either way.
TEST_F(X11Video, FullScreenIsAskedOfAWindowManagerOnlyWhenOneRuns) {
  if (XWindowManagerRuns()) GTEST_SKIP() << "a window manager runs on this display";
  const ScreenRect display = DesktopRect();
  ASSERT_GT(display.w, 2);
  enum class Manager { Absent, HoldsSelection, NamesCheckWindow };
  for (Manager manager : {Manager::Absent, Manager::HoldsSelection, Manager::NamesCheckWindow}) {
    SCOPED_TRACE(int(manager));
    std::unique_ptr<StandInWindowManager> standIn;
    if (manager == Manager::HoldsSelection)
      standIn = std::make_unique<StandInWindowManager>(StandInWindowManager::Sign::ManagerSelection);
    if (manager == Manager::NamesCheckWindow)
      standIn = std::make_unique<StandInWindowManager>(StandInWindowManager::Sign::CheckWindowOnRoot);
    if (standIn) {
      ASSERT_TRUE(standIn->Runs());
    }
    const bool managed = manager != Manager::Absent;
    EXPECT_EQ(XWindowManagerRuns(), managed);

    WindowOptions options;
    options.fullscreen = true;
    const WindowHandle window = CreateAppWindow("full screen", 0, 0, display.w / 2, display.h / 2, options);
    ASSERT_NE(window, kNoWindow);
    EXPECT_TRUE(IsWindowFullscreen(window));
    int width = 0, height = 0;
    ASSERT_TRUE(GetClientSize(window, width, height));
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);
    const Uint32 flags = SDL_GetWindowFlags(SDL_GetWindowFromID(window));
    EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN) != 0, managed);
    EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, !managed);
    DestroyAppWindow(window);
  }
  // With the stand-in gone, no manager is found again.
  EXPECT_FALSE(XWindowManagerRuns());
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
