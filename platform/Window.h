#pragma once
// Video start-up, the program's windows and presenting finished frames into them.
#include <cstdint>
#include <string>

#include "platform/DDSurface.h"

#include "platform/WinMessages.h"

namespace platform {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Starts SDL's video. When the default driver cannot start and no driver was asked for by
// name, the offscreen and then the dummy driver are tried, so a machine without a display
// still runs (and shows nothing). True when some driver runs.
bool InitVideo();
void QuitVideo();
bool VideoRunning();
// The driver in use ("x11", "offscreen", ...); empty when video is not running.
std::string VideoDriverName();
// True when windows appear on a screen someone can see (not the offscreen or dummy driver).
bool HasVisibleDisplay();

// The desktop's size; 0 x 0 when unknown.
ScreenRect DesktopRect();
// The desktop less panels and docks; the desktop rectangle when the system does not say.
ScreenRect WorkArea();
// The display offers a full-screen mode of exactly this size with 32-bit colour.
bool HasDisplayMode(int width, int height);
// The refresh rate of the display the window is on (of the first display for no window);
// 0 when unknown.
int DisplayRefreshRate(WindowHandle window);
// Makes DisplayRefreshRate answer this rate whatever the display says, for checking what the
// engine does with rates no display at hand has; a negative rate asks the display again.
void SetDisplayRefreshRateOverride(int rate);

struct WindowOptions {
  bool fullscreen = false;   // covers the desktop; frames are scaled to fit
  bool maximizeBox = false;  // the window may be maximized (and so resized)
  bool opengl = false;       // the window can take an OpenGL context (made plain, and made an
                             // OpenGL window by MakeOpenGLWindow when a context is wanted; stays
                             // plain when the video driver has no OpenGL)
  bool openglAtOnce = false;  // with opengl: made an OpenGL window now, for a display that will
                              // run in 3-D (turning a plain window into one later costs a
                              // throw-away renderer with its shaders); plain when that fails
};

// Creates a window whose client area is width x height at (x, y) (SDL's "undefined" position
// when x is INT_MIN). Windowed windows start hidden and full-screen ones shown, as the
// original's styles do. A full-screen window covers the display whatever size is asked. When a
// full-screen window cannot be made, a window is made instead.
WindowHandle CreateAppWindow(const std::string& titleUtf8, int x, int y, int width, int height,
                             const WindowOptions& options);
// Makes a window asked for with WindowOptions::opengl able to take an OpenGL context (the GL
// driver is loaded then, not before). True when the window takes one now; false for a window
// not asked for OpenGL or a driver without it.
bool MakeOpenGLWindow(WindowHandle window);
void DestroyAppWindow(WindowHandle window);
bool WindowExists(WindowHandle window);

// SW_* commands. Answers whether the window was visible before.
bool ShowAppWindow(WindowHandle window, int showCommand);
bool IsWindowMinimized(WindowHandle window);
bool IsWindowMaximized(WindowHandle window);
bool IsWindowVisible(WindowHandle window);
bool IsWindowFullscreen(WindowHandle window);
// Brings the window to the front and gives it the keyboard.
void RaiseAppWindow(WindowHandle window);
// The window holding the keyboard focus, or kNoWindow.
WindowHandle ActiveWindow();

// Position of the client area's top-left corner on the desktop.
bool GetWindowPosition(WindowHandle window, int& x, int& y);
void MoveAppWindow(WindowHandle window, int x, int y);
bool GetClientSize(WindowHandle window, int& width, int& height);
// Frame thickness around the client area (0 where the system does not tell).
void GetFrameSizes(WindowHandle window, int& left, int& top, int& right, int& bottom);
void SetWindowTitle(WindowHandle window, const std::string& titleUtf8);
// The window's icon from 32-bit ARGB pixels, rows of width words; false when the window or
// the pixels are missing.
bool SetWindowIconPixels(WindowHandle window, const uint32_t* argb, int width, int height);
// Gives the client area a new size, keeping the window where it is.
void SetClientSize(WindowHandle window, int width, int height);

// A window procedure: the window, the message and its two parameters; answers the result.
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Gives the window the procedure that DispatchMessage hands its messages to, and answers the
// one it had, so that a replacing procedure can chain to it. Null (and nothing set) for a
// window that does not exist.
WindowProc SetWindowProc(WindowHandle window, WindowProc proc);
// The window's procedure; null for none.
WindowProc GetWindowProc(WindowHandle window);

// The engine keeps one pointer of its own with each window.
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

// Pointer position in the window's client coordinates as of the last message pump; over is
// true when the pointer is over this window (not another window on top of it), or captured
// by it while a button is held (the position may then lie outside the client area).
bool GetPointerPosition(WindowHandle window, int& x, int& y, bool& over);
void CaptureMouse(bool capture);

// Where a width x height picture lands in an area of areaW x areaH (full screen, maximized)
// when shown as large as fits with its aspect kept, centred; a size of zero or less gives the
// picture's own rectangle at the origin.
ScreenRect FitWithAspect(int width, int height, int areaW, int areaH);

// Shows a frame of 32-bit 0xAARRGGBB pixels (pitch in pixels) in the window, scaled to fit
// the client area with its aspect kept. False when nothing could be shown.
bool PresentFrame(WindowHandle window, const uint32_t* pixels, int width, int height, int pitch);
// The same for a display surface's rows in its own format (pitch in bytes), shown through a
// streaming texture of that format.
bool PresentSurfaceFrame(WindowHandle window, const void* pixels, int width, int height, int pitchBytes,
                         SurfaceFormat format);
// The same when only the given parts (frame coordinates) differ from the frame shown before:
// where the window still holds that frame at its own size, only those parts are copied and sent
// to the display (none: nothing is); otherwise the whole frame is shown.
bool PresentSurfaceFrameParts(WindowHandle window, const void* pixels, int width, int height, int pitchBytes,
                              SurfaceFormat format, const ScreenRect* parts, int count);

}  // namespace platform
