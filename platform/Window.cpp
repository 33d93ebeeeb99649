#include "platform/Window.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/Cursor.h"
#include "platform/MessagePump.h"

namespace platform {

namespace {

struct WindowState {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  Uint32 textureFormat = 0;
  bool rendererFailed = false;
};

std::map<WindowHandle, WindowState>& Windows() {
  static std::map<WindowHandle, WindowState> windows;
  return windows;
}

std::map<WindowHandle, WindowProc>& WindowProcs() {
  static std::map<WindowHandle, WindowProc> procs;
  return procs;
}

SDL_Window* Find(WindowHandle window) {
  if (window == kNoWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return SDL_GetWindowFromID(window);
}

bool TryInit(const char* driver) {
  if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  std::fprintf(stderr, "[platform] video driver %s failed: %s\n", driver ? driver : "(default)", SDL_GetError());
  return false;
}

void ReleaseState(WindowState& s) {
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  s = WindowState();
}

}  // namespace

bool InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (TryInit(nullptr)) return true;
  if (asked && asked[0]) return false;
  return TryInit("offscreen") || TryInit("dummy");
}

void QuitVideo() {
  for (auto& entry : Windows()) ReleaseState(entry.second);
  Windows().clear();
  WindowProcs().clear();
  ForgetCursors();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

std::string VideoDriverName() {
  if (!VideoRunning()) return std::string();
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

bool HasVisibleDisplay() {
  std::string driver = VideoDriverName();
  if (driver.empty()) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && (std::string(asked) == "offscreen" || std::string(asked) == "dummy")) return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  }
  return driver != "offscreen" && driver != "dummy";
}

ScreenRect DesktopRect() {
  ScreenRect r;
  SDL_DisplayMode mode;
  if (VideoRunning() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    r.w = mode.w;
    r.h = mode.h;
  }
  return r;
}

ScreenRect WorkArea() {
  ScreenRect r = DesktopRect();
  SDL_Rect usable;
  if (VideoRunning() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    r.x = usable.x, r.y = usable.y, r.w = usable.w, r.h = usable.h;
  }
  return r;
}

bool HasDisplayMode(int width, int height) {
  if (!VideoRunning()) return false;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w == width && mode.h == height && SDL_BITSPERPIXEL(mode.format) >= 24) return true;
  }
  return false;
}

int DisplayRefreshRate(WindowHandle window) {
  if (!VideoRunning()) return 0;
  int index = 0;
  if (SDL_Window* w = Find(window)) index = SDL_GetWindowDisplayIndex(w);
  if (index < 0) index = 0;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
  return mode.refresh_rate;
}

WindowHandle CreateAppWindow(const std::string& titleUtf8, int x, int y, int width, int height,
                             const WindowOptions& options) {
  if (!VideoRunning()) return kNoWindow;
  if (x == INT_MIN) x = SDL_WINDOWPOS_UNDEFINED;
  if (y == INT_MIN) y = SDL_WINDOWPOS_UNDEFINED;
  // A window for OpenGL is asked for first; drivers without OpenGL get a plain one.
  auto create = [&](int cx, int cy, int cw, int ch, Uint32 flags) {
    SDL_Window* made = nullptr;
    if (options.opengl) made = SDL_CreateWindow(titleUtf8.c_str(), cx, cy, cw, ch, flags | SDL_WINDOW_OPENGL);
    if (!made) made = SDL_CreateWindow(titleUtf8.c_str(), cx, cy, cw, ch, flags);
    return made;
  };
  SDL_Window* w = nullptr;
  if (options.fullscreen) {
    // The window is made as large as the display and placed on it: SDL reports a full-screen
    // window at the display's size at once, but only a window manager makes it that size. With
    // none (a bare X server) the window would stay at the asked size while every presenter
    // fitted the picture to the reported one, and showed only a cut-out of it.
    SDL_Rect bounds{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
      bounds = SDL_Rect{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height};
    w = create(bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!w) std::fprintf(stderr, "[platform] full-screen window failed (%s); making a window\n", SDL_GetError());
  }
  if (!w) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.maximizeBox) flags |= SDL_WINDOW_RESIZABLE;
    w = create(x, y, width, height, flags);
    if (!w && options.maximizeBox) w = create(x, y, width, height, SDL_WINDOW_HIDDEN);
  }
  if (!w) {
    std::fprintf(stderr, "[platform] window creation failed: %s\n", SDL_GetError());
    return kNoWindow;
  }
  WindowHandle id = SDL_GetWindowID(w);
  Windows()[id] = WindowState();
  return id;
}

void DestroyAppWindow(WindowHandle window) {
  WindowProcs().erase(window);
  auto it = Windows().find(window);
  if (it != Windows().end()) {
    ReleaseState(it->second);
    Windows().erase(it);
  }
  if (SDL_Window* w = Find(window)) SDL_DestroyWindow(w);
  if (PrimaryWindow() == window) SetPrimaryWindow(kNoWindow);
}

bool WindowExists(WindowHandle window) { return Find(window) != nullptr; }

bool ShowAppWindow(WindowHandle window, int showCommand) {
  SDL_Window* w = Find(window);
  if (!w) return false;
  bool wasVisible = (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0;
  switch (showCommand) {
    case SW_HIDE: SDL_HideWindow(w); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: SDL_ShowWindow(w); SDL_MinimizeWindow(w); break;
    case SW_SHOWMAXIMIZED: SDL_ShowWindow(w); SDL_MaximizeWindow(w); break;
    case SW_RESTORE: SDL_ShowWindow(w); SDL_RestoreWindow(w); break;
    case SW_SHOWNORMAL: SDL_ShowWindow(w); SDL_RestoreWindow(w); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    default: SDL_ShowWindow(w); break;
  }
  return wasVisible;
}

bool IsWindowMinimized(WindowHandle window) {
  SDL_Window* w = Find(window);
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0;
}

bool IsWindowMaximized(WindowHandle window) {
  SDL_Window* w = Find(window);
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool IsWindowVisible(WindowHandle window) {
  SDL_Window* w = Find(window);
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0;
}

bool IsWindowFullscreen(WindowHandle window) {
  SDL_Window* w = Find(window);
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RaiseAppWindow(WindowHandle window) {
  if (SDL_Window* w = Find(window)) SDL_RaiseWindow(w);
}

WindowHandle ActiveWindow() {
  if (!VideoRunning()) return kNoWindow;
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w ? SDL_GetWindowID(w) : kNoWindow;
}

bool GetWindowPosition(WindowHandle window, int& x, int& y) {
  SDL_Window* w = Find(window);
  if (!w) return false;
  SDL_GetWindowPosition(w, &x, &y);
  return true;
}

void MoveAppWindow(WindowHandle window, int x, int y) {
  if (SDL_Window* w = Find(window)) SDL_SetWindowPosition(w, x, y);
}

bool GetClientSize(WindowHandle window, int& width, int& height) {
  SDL_Window* w = Find(window);
  if (!w) return false;
  SDL_GetWindowSize(w, &width, &height);
  return true;
}

void GetFrameSizes(WindowHandle window, int& left, int& top, int& right, int& bottom) {
  left = top = right = bottom = 0;
  if (SDL_Window* w = Find(window)) {
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) left = top = right = bottom = 0;
  }
}

void SetWindowTitle(WindowHandle window, const std::string& titleUtf8) {
  if (SDL_Window* w = Find(window)) SDL_SetWindowTitle(w, titleUtf8.c_str());
}

bool SetWindowIconPixels(WindowHandle window, const uint32_t* argb, int width, int height) {
  SDL_Window* w = Find(window);
  if (w == nullptr || argb == nullptr || width <= 0 || height <= 0) return false;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return false;
  SDL_SetWindowIcon(w, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
  return true;
}

void SetClientSize(WindowHandle window, int width, int height) {
  if (SDL_Window* w = Find(window)) SDL_SetWindowSize(w, width, height);
}

WindowProc SetWindowProc(WindowHandle window, WindowProc proc) {
  if (!Find(window)) return nullptr;
  WindowProc& slot = WindowProcs()[window];
  WindowProc previous = slot;
  slot = proc;
  return previous;
}

WindowProc GetWindowProc(WindowHandle window) {
  auto it = WindowProcs().find(window);
  return it == WindowProcs().end() ? nullptr : it->second;
}

void SetWindowUserData(WindowHandle window, void* data) {
  if (SDL_Window* w = Find(window)) SDL_SetWindowData(w, "gv.user", data);
}

void* GetWindowUserData(WindowHandle window) {
  SDL_Window* w = Find(window);
  return w ? SDL_GetWindowData(w, "gv.user") : nullptr;
}

bool GetPointerPosition(WindowHandle window, int& x, int& y, bool& over) {
  SDL_Window* w = Find(window);
  if (!w) return false;
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(w, &wx, &wy);
  x = gx - wx;
  y = gy - wy;
  over = SDL_GetMouseFocus() == w;
  return true;
}

void CaptureMouse(bool capture) {
  if (VideoRunning()) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

namespace {

// An OpenGL renderer gains nothing when Mesa rasterises on the processor: its threads then do
// the work of one memory copy many times over, so such a renderer gives way to SDL's software
// one, which copies the frame straight to the window. The renderer's context is current here.
bool RasterisesOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(text, soft)) return true;
  return false;
}

}  // namespace

bool PresentFrame(WindowHandle window, const uint32_t* pixels, int width, int height, int pitch) {
  return PresentSurfaceFrame(window, pixels, width, height, pitch * 4, SurfaceFormat::ARGB8888);
}

bool PresentSurfaceFrame(WindowHandle window, const void* pixels, int width, int height, int pitchBytes,
                         SurfaceFormat format) {
  Uint32 sdlFormat = SDL_PIXELFORMAT_ARGB8888;
  switch (format) {
    case SurfaceFormat::RGB565: sdlFormat = SDL_PIXELFORMAT_RGB565; break;
    case SurfaceFormat::RGB555: sdlFormat = SDL_PIXELFORMAT_RGB555; break;
    case SurfaceFormat::XRGB8888: sdlFormat = SDL_PIXELFORMAT_RGB888; break;
    case SurfaceFormat::ARGB8888: sdlFormat = SDL_PIXELFORMAT_ARGB8888; break;
    case SurfaceFormat::RGB888: sdlFormat = SDL_PIXELFORMAT_RGB24; break;
  }
  SDL_Window* w = Find(window);
  if (!w || !pixels || width <= 0 || height <= 0) return false;
  WindowState& s = Windows()[window];
  if (!s.renderer && !s.rendererFailed) {
    s.renderer = SDL_CreateRenderer(w, -1, 0);
    if (s.renderer && RasterisesOnProcessor(s.renderer)) {
      SDL_DestroyRenderer(s.renderer);
      s.renderer = nullptr;
    }
    if (!s.renderer) s.renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
      std::fprintf(stderr, "[platform] no renderer for the window: %s\n", SDL_GetError());
      s.rendererFailed = true;
    }
  }
  if (!s.renderer) return false;
  if (!s.texture || s.textureW != width || s.textureH != height || s.textureFormat != sdlFormat) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = SDL_CreateTexture(s.renderer, sdlFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    s.textureW = width, s.textureH = height, s.textureFormat = sdlFormat;
    if (!s.texture) return false;
  }
  if (SDL_UpdateTexture(s.texture, nullptr, pixels, pitchBytes) != 0) return false;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
  SDL_Rect dest{0, 0, outW, outH};
  // Keep the picture's aspect on a client area of another shape (full screen, maximized).
  if (outW * height > outH * width) {
    dest.w = outH * width / height;
    dest.x = (outW - dest.w) / 2;
  } else if (outW * height < outH * width) {
    dest.h = outW * height / width;
    dest.y = (outH - dest.h) / 2;
  }
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dest);
  SDL_RenderPresent(s.renderer);
  return true;
}

}  // namespace platform
