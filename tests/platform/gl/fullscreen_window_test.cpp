// A full-screen window on an X server with no window manager (as under Xvfb): nothing but the
// program sizes the window there, so the window the server shows must already be as large as
// the size the window reports, or every presenter, which fits its picture to the reported size,
// shows only a cut-out of the picture. What the server shows is read from OpenGL: a context's
// first viewport is the size of the drawable it is bound to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/GLContext.h"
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
