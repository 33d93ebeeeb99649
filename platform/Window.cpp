#include "platform/Window.h"
#include "platform/XWindowLoss.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/Cursor.h"
#include "platform/MessagePump.h"
#include "platform/RasterizerThreads.h"
#include "platform/XWindowManager.h"

namespace platform {

namespace {

struct WindowState {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  Uint32 textureFormat = 0;
  // The window surface that was last given a whole frame: while SDL keeps it, it holds the
  // frame shown, and a changed part alone brings it up to date.
  SDL_Surface* wholeFrameSurface = nullptr;
  std::vector<SDL_Rect> presentedParts;  // kept to spare an allocation a frame
  bool openglAsked = false;  // made plain, to become an OpenGL window when a context is wanted
  bool coversDisplay = false;  // full screen as a borderless window the display's size (no window manager)
  bool windowSurfaceFailed = false;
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
  // A window made for OpenGL loads the driver.
  SettleSoftwareRasterizerThreads();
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
  // Software frames go to the window's own surface, which the video driver copies to the
  // screen itself (shared memory on X11). Left to SDL, that surface would be an OpenGL texture,
  // loading the GL driver into every process and, on Mesa, costing three times the frame it
  // shows. A driver without a surface of its own falls back to a renderer (PresentSurfaceFrame).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (TryInit(nullptr)) {
    WatchForLostWindows();
    return true;
  }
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

namespace {
std::atomic<int> refreshRateOverride{-1};
}  // namespace

void SetDisplayRefreshRateOverride(int rate) { refreshRateOverride = rate; }

int DisplayRefreshRate(WindowHandle window) {
  if (const int fixed = refreshRateOverride; fixed >= 0) return fixed;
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
  // A window for OpenGL is made plain: an OpenGL window loads the GL driver (tens of megabytes,
  // a context made at once) into a process that may draw in software all its life. It becomes
  // an OpenGL window when a context is first wanted (MakeOpenGLWindow).
  const Uint32 glFlag = options.opengl && options.openglAtOnce ? SDL_WINDOW_OPENGL : 0;
  auto create = [&](int cx, int cy, int cw, int ch, Uint32 flags) {
    SDL_Window* made = glFlag ? SDL_CreateWindow(titleUtf8.c_str(), cx, cy, cw, ch, flags | glFlag) : nullptr;
    return made ? made : SDL_CreateWindow(titleUtf8.c_str(), cx, cy, cw, ch, flags);
  };
  SDL_Window* w = nullptr;
  bool coversDisplay = false;
  if (options.fullscreen) {
    // The window is made as large as the display and placed on it: SDL reports a full-screen
    // window at the display's size at once, but only a window manager makes it that size. With
    // none (a bare X server) the window would stay at the asked size while every presenter
    // fitted the picture to the reported one, and showed only a cut-out of it.
    SDL_Rect bounds{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
      bounds = SDL_Rect{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height};
    // With no window manager to answer SDL's full-screen request (which SDL waits a tenth of a
    // second for as the window is shown), a borderless window as large as the display is what
    // the request would have made.
    coversDisplay = VideoDriverName() == "x11" && !XWindowManagerRuns();
    const Uint32 fullScreen = coversDisplay ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Hidden, as a window is made: it is shown once there is something to draw in it, not as
    // an empty black screen while the program still reads its data.
    w = create(bounds.x, bounds.y, bounds.w, bounds.h, fullScreen | SDL_WINDOW_HIDDEN);
    if (!w) std::fprintf(stderr, "[platform] full-screen window failed (%s); making a window\n", SDL_GetError());
    if (!w) coversDisplay = false;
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
  Windows()[id].openglAsked = options.opengl;
  Windows()[id].coversDisplay = coversDisplay;
  return id;
}

bool MakeOpenGLWindow(WindowHandle window) {
  SDL_Window* w = Find(window);
  if (!w) return false;
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL) return true;
  auto it = Windows().find(window);
  if (it == Windows().end() || !it->second.openglAsked) return false;
  WindowState& s = it->second;
  s.openglAsked = false;  // one try: a driver without OpenGL keeps the window plain
  // SDL turns a window into an OpenGL one (same window, same id; its surface let go) when its
  // OpenGL renderer is made on it; the renderer itself is not needed and goes at once.
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0) continue;
    if (s.texture) SDL_DestroyTexture(s.texture), s.texture = nullptr;
    if (s.renderer) SDL_DestroyRenderer(s.renderer), s.renderer = nullptr;
    if (SDL_Renderer* r = SDL_CreateRenderer(w, i, 0)) SDL_DestroyRenderer(r);
    break;
  }
  return (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL) != 0;
}

void DestroyAppWindow(WindowHandle window) {
  WindowProcs().erase(window);
  auto it = Windows().find(window);
  if (it != Windows().end()) {
    ReleaseState(it->second);
    Windows().erase(it);
  }
  if (SDL_Window* w = Find(window)) DestroyWatchedWindow(w);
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
  if (!w) return false;
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) return true;
  auto it = Windows().find(window);
  return it != Windows().end() && it->second.coversDisplay;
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
  if (!Find(window)) return false;
  PointerPosition(window, x, y, over);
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

Uint32 SdlFormatOf(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::RGB565: return SDL_PIXELFORMAT_RGB565;
    case SurfaceFormat::RGB555: return SDL_PIXELFORMAT_RGB555;
    case SurfaceFormat::XRGB8888: return SDL_PIXELFORMAT_RGB888;
    case SurfaceFormat::ARGB8888: return SDL_PIXELFORMAT_ARGB8888;
    case SurfaceFormat::RGB888: return SDL_PIXELFORMAT_RGB24;
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

SDL_Rect SdlRectOf(const ScreenRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// 32-bit frames whose colour channels sit where the window's do (0xAARRGGBB or 0x00RRGGBB into
// 0x00RRGGBB) go over row by row: the window ignores the top byte.
bool SameColourLayout(Uint32 from, Uint32 to) {
  const bool from32 = from == SDL_PIXELFORMAT_ARGB8888 || from == SDL_PIXELFORMAT_RGB888;
  const bool to32 = to == SDL_PIXELFORMAT_ARGB8888 || to == SDL_PIXELFORMAT_RGB888;
  return from32 && to32 && (from == to || to == SDL_PIXELFORMAT_RGB888);
}

// The changed parts of a frame, where they are known (changed is null when they are not).
struct FrameChange {
  const ScreenRect* parts;
  int count;
};

// The parts of the frame to send: the changed parts clipped to the frame (empty ones left
// out), or the whole frame when they are not known or the surface does not hold the frame
// before.
void PresentedParts(const FrameChange* changed, bool surfaceHoldsFrame, int width, int height,
                    std::vector<SDL_Rect>& parts) {
  parts.clear();
  if (!changed || !surfaceHoldsFrame) {
    parts.push_back(SDL_Rect{0, 0, width, height});
    return;
  }
  for (int i = 0; i < changed->count; ++i) {
    const ScreenRect& c = changed->parts[i];
    const int left = std::max(c.x, 0), top = std::max(c.y, 0);
    const int right = int(std::min<int64_t>(int64_t(c.x) + c.w, width));
    const int bottom = int(std::min<int64_t>(int64_t(c.y) + c.h, height));
    if (c.w > 0 && c.h > 0 && right > left && bottom > top) parts.push_back(SDL_Rect{left, top, right - left, bottom - top});
  }
}

// The frame is copied (converted where the formats differ, scaled by nearest pixel where the
// sizes do) into the window's surface, which is then shown. False when the driver has no such
// surface.
bool PresentThroughWindowSurface(SDL_Window* w, WindowState& state, const void* pixels, int width, int height,
                                 int pitchBytes, Uint32 sdlFormat, const FrameChange* changed) {
  SDL_Surface* target = SDL_GetWindowSurface(w);
  if (!target) return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  const Uint32 targetFormat = target->format->format;
  bool copied = true;
  if (target->w == width && target->h == height) {
    std::vector<SDL_Rect>& parts = state.presentedParts;
    PresentedParts(changed, target == state.wholeFrameSurface, width, height, parts);
    for (const SDL_Rect& part : parts) {
      const auto* from = static_cast<const uint8_t*>(pixels) + size_t(part.y) * pitchBytes +
                         size_t(part.x) * SDL_BYTESPERPIXEL(sdlFormat);
      auto* to = static_cast<uint8_t*>(target->pixels) + size_t(part.y) * target->pitch +
                 size_t(part.x) * target->format->BytesPerPixel;
      if (SameColourLayout(sdlFormat, targetFormat)) {
        for (int y = 0; y < part.h; ++y)
          std::memcpy(to + size_t(y) * target->pitch, from + size_t(y) * pitchBytes, size_t(part.w) * 4);
      } else if (SDL_ConvertPixels(part.w, part.h, sdlFormat, from, pitchBytes, targetFormat, to, target->pitch) != 0) {
        copied = false;
      }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    state.wholeFrameSurface = copied ? target : nullptr;
    if (parts.empty()) return copied;
    return copied && SDL_UpdateWindowSurfaceRects(w, parts.data(), int(parts.size())) == 0;
  }
  // Another size: scaled into the middle, the bars black, all of it sent.
  state.wholeFrameSurface = nullptr;
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), width, height,
                                                          SDL_BITSPERPIXEL(sdlFormat), pitchBytes, sdlFormat);
  if (frame) {
    SDL_Rect dest = SdlRectOf(FitWithAspect(width, height, target->w, target->h));
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    copied = SDL_BlitScaled(frame, nullptr, target, &dest) == 0;
    SDL_FreeSurface(frame);
  }
  return copied && SDL_UpdateWindowSurface(w) == 0;
}

bool PresentFrameParts(WindowHandle window, const void* pixels, int width, int height, int pitchBytes,
                       SurfaceFormat format, const FrameChange* changed) {
  const Uint32 sdlFormat = SdlFormatOf(format);
  SDL_Window* w = Find(window);
  if (!w || !pixels || width <= 0 || height <= 0) return false;
  WindowState& s = Windows()[window];
  if (!s.renderer && !s.windowSurfaceFailed) {
    if (PresentThroughWindowSurface(w, s, pixels, width, height, pitchBytes, sdlFormat, changed)) return true;
    // A driver with no surface of its own (or a failing one) takes the renderer from now on.
    std::fprintf(stderr, "[platform] window surface unusable (%s); presenting through a renderer\n", SDL_GetError());
    s.windowSurfaceFailed = true;
  }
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
  const SDL_Rect dest = SdlRectOf(FitWithAspect(width, height, outW, outH));
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dest);
  SDL_RenderPresent(s.renderer);
  return true;
}

}  // namespace

ScreenRect FitWithAspect(int width, int height, int areaW, int areaH) {
  if (width <= 0 || height <= 0 || areaW <= 0 || areaH <= 0) return ScreenRect{0, 0, width, height};
  ScreenRect r{0, 0, areaW, areaH};
  if (int64_t(areaW) * height > int64_t(areaH) * width) {
    r.w = int(int64_t(areaH) * width / height);
    r.x = (areaW - r.w) / 2;
  } else if (int64_t(areaW) * height < int64_t(areaH) * width) {
    r.h = int(int64_t(areaW) * height / width);
    r.y = (areaH - r.h) / 2;
  }
  return r;
}

bool PresentFrame(WindowHandle window, const uint32_t* pixels, int width, int height, int pitch) {
  return PresentSurfaceFrame(window, pixels, width, height, pitch * 4, SurfaceFormat::ARGB8888);
}

bool PresentSurfaceFrame(WindowHandle window, const void* pixels, int width, int height, int pitchBytes,
                         SurfaceFormat format) {
  return PresentFrameParts(window, pixels, width, height, pitchBytes, format, nullptr);
}

bool PresentSurfaceFrameParts(WindowHandle window, const void* pixels, int width, int height, int pitchBytes,
                              SurfaceFormat format, const ScreenRect* parts, int count) {
  const FrameChange changed{parts, parts ? count : 0};
  return PresentFrameParts(window, pixels, width, height, pitchBytes, format, &changed);
}

}  // namespace platform
