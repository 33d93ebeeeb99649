// A window that may run in 3-D is made plain: software frames reach it through its own surface,
// and the GL driver comes into the process only when a context is wanted on it. Whether the
// driver is in the process is read from the process's own list of mapped files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/GLContext.h"
#include "platform/Window.h"

namespace {

using namespace platform;

// True when a Mesa driver (or the compiler library it brings) is mapped into this process.
bool GLDriverMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("_dri.so") != std::string::npos || line.find("libLLVM") != std::string::npos ||
        line.find("libgallium") != std::string::npos)
      return true;
  return false;
}

TEST(OpenGLWindowOnDemand, SoftwareFramesLeaveTheDriverOutUntilAContextIsWanted) {
  if (GLDriverMapped()) GTEST_SKIP() << "a GL driver is already in this process (tests run in one process)";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo() || VideoDriverName() != "offscreen") GTEST_SKIP() << "SDL's offscreen video driver is not here";
  WindowOptions options;
  options.opengl = true;
  const WindowHandle window = CreateAppWindow("software", 0, 0, 64, 48, options);
  ASSERT_NE(window, kNoWindow);
  std::vector<uint32_t> frame(64 * 48, 0xFF204060u);
  EXPECT_TRUE(PresentFrame(window, frame.data(), 64, 48, 64));
  // A 16-bit frame and one of another size (scaled into the window) go the same way.
  std::vector<uint16_t> frame565(32 * 24, 0x1234);
  EXPECT_TRUE(PresentSurfaceFrame(window, frame565.data(), 32, 24, 32 * 2, SurfaceFormat::RGB565));
  EXPECT_FALSE(GLDriverMapped()) << "software frames loaded the GL driver";

  // A context is still made on the window itself (the driver comes in then), and frames go on
  // after it is gone.
  std::string error;
  std::shared_ptr<GLContext> context = GLContext::CreateForWindow(window, &error);
  if (!context) {
    DestroyAppWindow(window);
    QuitVideo();
    GTEST_SKIP() << "no OpenGL context on an offscreen window here: " << error;
  }
  EXPECT_EQ(context->Path(), GLPath::SdlWindow);
  EXPECT_TRUE(GLDriverMapped());
  context.reset();
  EXPECT_TRUE(PresentFrame(window, frame.data(), 64, 48, 64));
  DestroyAppWindow(window);
  QuitVideo();
}

TEST(OpenGLWindowOnDemand, OnlyAWindowAskedForOpenGLBecomesOne) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo() || VideoDriverName() != "offscreen") GTEST_SKIP() << "SDL's offscreen video driver is not here";
  const WindowHandle plain = CreateAppWindow("plain", 0, 0, 32, 32, WindowOptions());
  ASSERT_NE(plain, kNoWindow);
  EXPECT_FALSE(MakeOpenGLWindow(plain));
  EXPECT_FALSE(MakeOpenGLWindow(kNoWindow));
  DestroyAppWindow(plain);
  QuitVideo();
}

}  // namespace
