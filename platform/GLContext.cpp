#include "platform/GLContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ChangedParts.h"
#include "platform/EglLibrary.h"
#include "platform/RasterizerThreads.h"
#include "platform/Window.h"

namespace platform {

namespace {

// The surfaceless display is opened once for the process and kept: drivers do not take kindly
// to a display torn down under contexts that other objects may still hold. The one exception is
// a display opened only to load the driver ahead (CloseDriverLoadDisplay).
EGLDisplay display = EGL_NO_DISPLAY;
bool tried = false;
int liveSurfacelessContexts = 0;

// Keeps every loaded driver module mapped for the rest of the process: a display's end would
// otherwise unload the driver, and with it the code and data that what it still holds points into.
int PinDriverModule(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && IsGLDriverModule(info->dlpi_name))
    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

// At process exit the display is let go once no context is left on it, so that the driver's
// screen and its rasteriser threads end before the process does, while the driver itself stays
// loaded: a thread still running while the last exit work stops every thread to walk its stack
// (the sanitizers' leak check) can make that work fail.
struct DisplayAtExit {
  // A child forked from the process holds none of the driver's threads, which the display's end
  // would wait for: only the process that opened the display ends it.
  pid_t opener = getpid();
  ~DisplayAtExit() {
    if (display == EGL_NO_DISPLAY || liveSurfacelessContexts > 0 || getpid() != opener) return;
    dl_iterate_phdr(PinDriverModule, nullptr);
    Egl()->Terminate(display);
    display = EGL_NO_DISPLAY;
  }
};

EGLDisplay SurfacelessDisplay(std::string* error) {
  static std::string failure;
  // Made before the display is opened, so that it ends after every static object made later,
  // which may still hold a context.
  static DisplayAtExit atExit;
  if (!tried) {
    tried = true;
    const EglFunctions* egl = Egl();
    auto getPlatformDisplay = egl ? reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                                        egl->GetProcAddress("eglGetPlatformDisplayEXT"))
                                  : nullptr;
    if (!egl) {
      failure = "libEGL is not installed";
    } else if (!getPlatformDisplay) {
      failure = "EGL has no eglGetPlatformDisplayEXT";
    } else {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      EGLint major = 0, minor = 0;
      if (d == EGL_NO_DISPLAY) {
        failure = "no surfaceless EGL display";
      } else if (!egl->Initialize(d, &major, &minor)) {
        failure = "eglInitialize failed";
      } else {
        display = d;
      }
    }
  }
  if (display == EGL_NO_DISPLAY && error) *error = failure;
  return display;
}

// Called only with a display open, so with the library loaded.
void* EglLoader(const char* name) { return reinterpret_cast<void*>(Egl()->GetProcAddress(name)); }
void* SdlLoader(const char* name) { return SDL_GL_GetProcAddress(name); }

SDL_Window* FindWindow(uint32_t windowId) {
  if (windowId == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return SDL_GetWindowFromID(windowId);
}

// The driver's loading thread; joined before any context is made and at exit at the latest.
struct DriverLoad {
  std::mutex lock;
  std::thread thread;
  bool displayOpened = false;  // by the loading thread, joined since
  ~DriverLoad() {
    if (thread.joinable()) thread.join();
  }
};

DriverLoad& TheDriverLoad() {
  static DriverLoad load;
  return load;
}

}  // namespace

void StartGLDriverLoad() {
  SettleSoftwareRasterizerThreads();
  DriverLoad& load = TheDriverLoad();
  std::lock_guard<std::mutex> hold(load.lock);
  if (load.thread.joinable()) return;
  load.thread = std::thread([] {
    // Made current on this thread only, and let go here: the surfaceless display stays open (until
    // a context on the window holds the driver), and with it the driver.
    std::string error;
    GLContext::CreateSurfaceless(&error).reset();
  });
}

void WaitForGLDriverLoad() {
  DriverLoad& load = TheDriverLoad();
  std::lock_guard<std::mutex> hold(load.lock);
  if (load.thread.joinable()) {
    load.thread.join();
    load.displayOpened = true;
  }
}

void CloseDriverLoadDisplay() {
  DriverLoad& load = TheDriverLoad();
  std::lock_guard<std::mutex> hold(load.lock);
  if (!load.displayOpened || load.thread.joinable()) return;
  load.displayOpened = false;
  // A context without a window made since keeps the display; else its driver screen and
  // rasteriser threads go, while the library stays loaded for the window's context.
  if (liveSurfacelessContexts > 0 || display == EGL_NO_DISPLAY) return;
  Egl()->Terminate(display);
  display = EGL_NO_DISPLAY;
  tried = false;
}

bool GLContext::WindowTakesContext(uint32_t windowId) { return MakeOpenGLWindow(windowId); }

std::shared_ptr<GLContext> GLContext::CreateForWindow(uint32_t windowId, std::string* error) {
  SDL_Window* w = FindWindow(windowId);
  if (!w) {
    if (error) *error = "the window does not exist";
    return nullptr;
  }
  if (!MakeOpenGLWindow(windowId)) {
    if (error) *error = "the window was not made for OpenGL";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext sdlContext = SDL_GL_CreateContext(w);
  if (!sdlContext) {
    if (error) *error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return nullptr;
  }
  std::shared_ptr<GLContext> c(new GLContext);
  c->mPath = GLPath::SdlWindow;
  c->mWindowId = windowId;
  c->mSdlContext = sdlContext;
  if (!c->LoadFunctions(error)) return nullptr;
  c->mDescription = std::string("SDL window (") + SDL_GetCurrentVideoDriver() + "): " + c->mDescription;
  return c;
}

std::shared_ptr<GLContext> GLContext::CreateSurfaceless(std::string* error) {
  SettleSoftwareRasterizerThreads();
  EGLDisplay display = SurfacelessDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  const EglFunctions* egl = Egl();  // loaded: the display is open
  if (!egl->BindAPI(EGL_OPENGL_API)) {
    if (error) *error = "EGL cannot bind OpenGL";
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = egl->CreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    if (error) *error = "eglCreateContext failed";
    return nullptr;
  }
  std::shared_ptr<GLContext> c(new GLContext);
  c->mPath = GLPath::EglSurfaceless;
  c->mEglContext = context;
  ++liveSurfacelessContexts;
  if (!c->MakeCurrent()) {
    if (error) *error = "eglMakeCurrent failed";
    return nullptr;
  }
  if (!c->LoadFunctions(error)) return nullptr;
  c->mDescription = "EGL surfaceless: " + c->mDescription;
  return c;
}

bool GLContext::LoadFunctions(std::string* error) {
  const char* missing = nullptr;
  if (!mGL.Load(mPath == GLPath::SdlWindow ? SdlLoader : EglLoader, &missing)) {
    if (error) *error = std::string("missing OpenGL entry point ") + missing;
    return false;
  }
  const GLubyte* renderer = mGL.GetString(GL_RENDERER);
  const GLubyte* version = mGL.GetString(GL_VERSION);
  mDescription = std::string(renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", " +
                 (version ? reinterpret_cast<const char*>(version) : "?");
  return true;
}

GLContext::~GLContext() {
  if (mSdlContext) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mSdlContext));
  }
  if (mEglContext) {
    EGLDisplay display = SurfacelessDisplay(nullptr);
    const EglFunctions* egl = Egl();
    if (egl->GetCurrentContext() == mEglContext) egl->MakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    egl->DestroyContext(display, static_cast<EGLContext>(mEglContext));
    --liveSurfacelessContexts;
  }
}

bool GLContext::MakeCurrent() {
  // Asked of the libraries rather than remembered: another context (the 2-D renderer's, or a
  // second device's) may have been made current in between.
  if (mSdlContext) {
    if (SDL_GL_GetCurrentContext() == mSdlContext) return true;
    SDL_Window* w = FindWindow(mWindowId);
    return w && SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(mSdlContext)) == 0;
  }
  if (mEglContext) {
    const EglFunctions* egl = Egl();
    if (egl->GetCurrentContext() == mEglContext) return true;
    // Let SDL know its context is no longer current, or it would skip making it current again.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(nullptr, nullptr);
    return egl->MakeCurrent(SurfacelessDisplay(nullptr), EGL_NO_SURFACE, EGL_NO_SURFACE,
                            static_cast<EGLContext>(mEglContext)) == EGL_TRUE;
  }
  return false;
}

bool GLContext::DrawableSize(int* width, int* height) const {
  SDL_Window* w = mSdlContext ? FindWindow(mWindowId) : nullptr;
  if (!w) return false;
  SDL_GL_GetDrawableSize(w, width, height);
  return true;
}

void GLContext::SwapWindow() {
  if (SDL_Window* w = mSdlContext ? FindWindow(mWindowId) : nullptr) SDL_GL_SwapWindow(w);
}

void GLContext::ShowWindow(const ScreenRect* parts, int count) {
  int width = 0, height = 0;
  if (mSharedMemoryPut && DrawableSize(&width, &height)) {
    if (mSharedMemoryPut->Show(mGL, parts, count, width, height)) return;
    // An X error on our connection: the window is shown as it would be without shared memory,
    // all of it this once (parts owed may be lost).
    mSharedMemoryPut.reset();
    if (!mCopiesParts) return SwapWindow();
    return mPartCopy.Copy(0, 0, width, height);
  }
  if (!mCopiesParts) return SwapWindow();
  // Each copy waits for the X server's answer, while the server's copy of the pixels between
  // the parts costs little: the parts go as one box around them.
  const ScreenRect box = BoxAround(parts, count);
  mPartCopy.Copy(box.x, box.y, box.w, box.h);
}

bool GLContext::WindowKeepsItsPixels() const {
  if (!mSdlContext) return false;
  if (mCopiesParts || mSharedMemoryPut) return true;
  // SDL's EGL-backed windows (the offscreen driver, Wayland) answer here; under GLX EGL has no
  // current surface on this thread (nor need it be loaded).
  const EglFunctions* egl = EglIfOpen();
  if (!egl) return false;
  EGLDisplay d = egl->GetCurrentDisplay();
  EGLSurface s = egl->GetCurrentSurface(EGL_DRAW);
  if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE) return false;
  EGLint buffer = 0, behaviour = 0;
  if (egl->QuerySurface(d, s, EGL_RENDER_BUFFER, &buffer) && buffer == EGL_SINGLE_BUFFER) return true;
  if (egl->QuerySurface(d, s, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED) return true;
  // A surface of a configuration that cannot make windows is an off-screen buffer, which a
  // swap leaves as it is (SDL's offscreen windows are such buffers).
  EGLint id = 0, found = 0, types = 0;
  EGLConfig config = nullptr;
  if (!egl->QuerySurface(d, s, EGL_CONFIG_ID, &id)) return false;
  const EGLint query[] = {EGL_CONFIG_ID, id, EGL_NONE};
  return egl->ChooseConfig(d, query, &config, 1, &found) && found == 1 &&
         egl->GetConfigAttrib(d, config, EGL_SURFACE_TYPE, &types) && !(types & EGL_WINDOW_BIT);
}

void GLContext::SetSwapInterval(bool waitForVSync) {
  if (!mSdlContext || !MakeCurrent()) return;
  SDL_GL_SetSwapInterval(waitForVSync ? 1 : 0);
  // SDL on X11 makes its contexts through GLX unless asked for EGL; GLX's names are looked up
  // only then, since EGL's lookup may answer any name with a stub.
  const char* driver = SDL_GetCurrentVideoDriver();
  const EglFunctions* egl = EglIfOpen();
  const bool glx = driver && std::strcmp(driver, "x11") == 0 && (!egl || egl->GetCurrentContext() == EGL_NO_CONTEXT);
  mCopiesParts = !waitForVSync && glx && mPartCopy.Find(SdlLoader);
  mSharedMemoryPut.reset();
  int width = 0, height = 0;
  if (!waitForVSync && driver && std::strcmp(driver, "x11") == 0 && DrawableSize(&width, &height))
    mSharedMemoryPut = XShmWindowPut::Start(FindWindow(mWindowId), width, height);
}

}  // namespace platform
