// The object 3-D devices are made from: it finds an OpenGL context for the window the device
// is to show its frames in, or one with no window at all.
#include <SDL.h>

#include <cstdio>

#include "platform/Device3D.h"
#include "platform/GLContext.h"
#include "platform/GLDevice3D.h"

namespace platform {

namespace {

// These two describe the last device that started successfully, whichever GLDirect3D made it. A
// failed CreateDevice leaves the earlier values standing.
GLPath gLastPath = GLPath::Auto;
std::string gLastDescription;

class GLDirect3D : public Direct3D {
 public:
  explicit GLDirect3D(GLPath path) : mPath(path) {}

  Result3D GetAdapterDisplayMode(DisplayMode3D* mode) override {
    if (!mode) return kErrInvalidCall3D;
    *mode = DisplayMode3D();
    // The format is fixed, while the sizes come from SDL. If video is not initialised or the query
    // fails, they keep the DisplayMode3D defaults and the call still succeeds.
    mode->format = Format3D::X8R8G8B8;
    SDL_DisplayMode desktop;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      mode->width = uint32_t(desktop.w);
      mode->height = uint32_t(desktop.h);
      mode->refreshRate = uint32_t(desktop.refresh_rate);
    }
    return kOk3D;
  }

  Result3D CreateDevice(const PresentParameters3D& params, std::unique_ptr<Device3D>* out) override {
    if (!out) return kErrInvalidCall3D;
    // Clearing first means each later failure return leaves the caller with null, and an old
    // device is gone before a new context is looked for.
    out->reset();
    std::string error;
    std::shared_ptr<GLContext> context;
    WaitForGLDriverLoad();
    const bool windowPath = mPath == GLPath::SdlWindow ||
                            (mPath == GLPath::Auto && GLContext::WindowTakesContext(params.window));
    if (windowPath) context = GLContext::CreateForWindow(params.window, &error);
    if (context) CloseDriverLoadDisplay();
    // SdlWindow is strict and never falls back. Under Auto, a window that was tried and failed is
    // logged and then the surfaceless path is tried; other paths arrive here directly.
    if (!context && mPath != GLPath::SdlWindow) {
      if (windowPath) std::fprintf(stderr, "[3d] no context on the window (%s); drawing without one\n", error.c_str());
      context = GLContext::CreateSurfaceless(&error);
    }
    if (!context) {
      std::fprintf(stderr, "[3d] no OpenGL context: %s\n", error.c_str());
      return kErrNotAvailable3D;
    }
    auto device = std::make_unique<GLDevice3D>(context, params);
    if (!device->Realize(&error)) {
      std::fprintf(stderr, "[3d] the device cannot start: %s\n", error.c_str());
      return kErrNotAvailable3D;
    }
    // Recorded after Realize has succeeded, so a device that could not start is not reported.
    gLastPath = context->Path();
    gLastDescription = context->Description();
    *out = std::move(device);
    return kOk3D;
  }

 private:
  GLPath mPath;
};

}  // namespace

std::unique_ptr<Direct3D> CreateDirect3D(GLPath path) { return std::make_unique<GLDirect3D>(path); }

GLPath LastGLPath() { return gLastPath; }
std::string LastGLDescription() { return gLastDescription; }

}  // namespace platform
