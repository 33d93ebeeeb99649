// A program that draws in software maps no GL library: not EGL nor the GL dispatch library as
// libraries it needs at start, nor the driver while its window (one that may later run in 3-D)
// is made and shown frames. Read from the process's own list of mapped files. The platform's
// tests that make contexts run in a program of their own (gl/), so none is loaded here before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace {

using namespace platform;

// The mapped files of this process that belong to OpenGL: the libraries and the driver.
std::vector<std::string> GLMappings() {
  static const char* const kinds[] = {"/libEGL", "/libGL", "/libGLX", "/libGLdispatch", "/libOpenGL", "_dri.so",
                                      "/libgallium", "/libLLVM"};
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    for (const char* kind : kinds)
      if (line.find(kind) != std::string::npos) {
        found.push_back(line.substr(line.find('/')));
        break;
      }
  return found;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

TEST(SoftwareMode, MapsNoGLLibrary) {
  EXPECT_TRUE(GLMappings().empty()) << "mapped at start:" << Listed(GLMappings());
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string before = asked ? asked : "";
  // The offscreen driver where it runs (it can make GL windows, as a display server can), else
  // the dummy one.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!InitVideo()) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(InitVideo());
  }
  WindowOptions options;
  options.opengl = true;  // may run in 3-D later, as the program's window
  const WindowHandle window = CreateAppWindow("software", 0, 0, 80, 60, options);
  ASSERT_NE(window, kNoWindow);
  ShowAppWindow(window, SW_SHOW);
  std::vector<uint32_t> frame(80 * 60, 0xFF336699u);
  EXPECT_TRUE(PresentFrame(window, frame.data(), 80, 60, 80));
  const ScreenRect part{8, 8, 16, 16};
  EXPECT_TRUE(PresentSurfaceFrameParts(window, frame.data(), 80, 60, 80 * 4, SurfaceFormat::XRGB8888, &part, 1));
  EXPECT_TRUE(GLMappings().empty()) << "mapped by a software window and its frames:" << Listed(GLMappings());
  DestroyAppWindow(window);
  QuitVideo();
  if (asked) setenv("SDL_VIDEODRIVER", before.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
