#pragma once
// An OpenGL 3.3 core context, either on an SDL window made for OpenGL or surfaceless through
// EGL (no window and no display server at all), with its entry points loaded. Every object the
// 3-D device makes holds the context, so the context outlives them all.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Device3D.h"
#include "platform/GLFunctions.h"
#include "platform/GlxPartCopy.h"
#include "platform/Window.h"
#include "platform/XShmWindowPut.h"

namespace platform {

// Once a context on the window holds the driver, the display the loading thread opened
// (StartGLDriverLoad) is closed, unless a context without a window uses it meanwhile.
void CloseDriverLoadDisplay();

// True for a loaded module of the OpenGL driver itself (by its path).
bool IsGLDriverModule(const char* path);

class GLContext {
 public:
  // A context on the window with the given id; null (and the reason in error) when the window
  // does not exist, was not made for OpenGL, or refuses a context.
  static std::shared_ptr<GLContext> CreateForWindow(uint32_t windowId, std::string* error);
  // A context with no window; null when EGL or its surfaceless platform is missing.
  static std::shared_ptr<GLContext> CreateSurfaceless(std::string* error);
  // True when the window exists and takes OpenGL (made so now when it was asked for OpenGL).
  static bool WindowTakesContext(uint32_t windowId);

  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  // Makes the context current on the calling thread (cheap when it already is).
  bool MakeCurrent();
  bool HasWindow() const { return mWindowId != 0; }
  uint32_t WindowId() const { return mWindowId; }
  // Size of the window's drawable in pixels; false without a window.
  bool DrawableSize(int* width, int* height) const;
  void SwapWindow();
  // Shows the window what was drawn into its back buffer: only the parts given (window pixels,
  // rows counted upwards) where they go through shared memory, or the box around them where the
  // window's parts are copied without a swap, else all by a swap.
  void ShowWindow(const ScreenRect* parts, int count);
  // Whether the window's surface, with this context current, still holds what was drawn into
  // it after it was shown: a single-buffered surface, one whose swap preserves the back buffer,
  // or one shown by copying parts, never swapped. False where it cannot be told.
  bool WindowKeepsItsPixels() const;
  // Also settles, with the context current, whether frames are shown by sending parts: under X
  // through shared memory where the server offers it, else under GLX by its copy where offered;
  // only without the wait for the vertical retrace, which neither keeps.
  void SetSwapInterval(bool waitForVSync);
  bool SendsPartsThroughSharedMemory() const { return mSharedMemoryPut != nullptr; }
  // What must happen before a texture's pixels are written or read back, or an object is made
  // (the device draws what it holds back); objects of the context call it.
  void SetBeforeObjectChange(std::function<void()> hook) { mBeforeObjectChange = std::move(hook); }
  void BeforeObjectChange() const {
    if (mBeforeObjectChange) mBeforeObjectChange();
  }
  GLPath Path() const { return mPath; }
  const std::string& Description() const { return mDescription; }
  const GLFunctions& gl() const { return mGL; }

 private:
  GLContext() = default;
  bool LoadFunctions(std::string* error);

  GLPath mPath = GLPath::EglSurfaceless;
  uint32_t mWindowId = 0;
  void* mSdlContext = nullptr;  // SDL_GLContext
  void* mEglContext = nullptr;  // EGLContext
  GLFunctions mGL;
  GlxPartCopy mPartCopy;
  bool mCopiesParts = false;
  std::unique_ptr<XShmWindowPut> mSharedMemoryPut;
  std::string mDescription;
  std::function<void()> mBeforeObjectChange;
};

}  // namespace platform
