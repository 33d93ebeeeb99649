#include "platform/XWindowLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr int kBadWindow = 3;
constexpr int kBadDrawable = 9;

XErrorHandler handlerBeforeWatch = nullptr;
bool watching = false;
std::vector<uint64_t> goneWindows;

bool Contains(const std::vector<uint64_t>& list, uint64_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The X windows behind the program's SDL windows, with their SDL ids.
struct OurWindow {
  uint64_t xid;
  Uint32 id;
};

std::vector<OurWindow> OurWindows() {
  std::vector<OurWindow> ours;
  // SDL's window ids count up from 1; a program has a handful.
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
      ours.push_back(OurWindow{uint64_t(info.info.x11.window), id});
  }
  return ours;
}

int OnXError(Display* display, XErrorEvent* error) {
  const std::vector<OurWindow> windows = OurWindows();
  std::vector<uint64_t> ours;
  for (const OurWindow& w : windows) ours.push_back(w.xid);
  const uint64_t resource = uint64_t(error->resourceid);
  switch (ClassifyXError(error->error_code, resource, ours, goneWindows)) {
    case XErrorAction::Forward:
      return handlerBeforeWatch ? handlerBeforeWatch(display, error) : 0;
    case XErrorAction::Ignore:
      return 0;
    case XErrorAction::CloseWindow:
      break;
  }
  goneWindows.push_back(resource);
  for (const OurWindow& w : windows) {
    if (w.xid != resource) continue;
    std::fprintf(stderr, "[platform] the window was destroyed from outside; closing\n");
    // The same request as the window's close button: the program saves and ends as usual.
    SDL_Event close;
    std::memset(&close, 0, sizeof close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = w.id;
    SDL_PushEvent(&close);
  }
  return 0;
}

}  // namespace

XErrorAction ClassifyXError(int errorCode, uint64_t resource, const std::vector<uint64_t>& ours,
                            const std::vector<uint64_t>& gone) {
  if (Contains(gone, resource)) return XErrorAction::Ignore;
  const bool badWindow = errorCode == kBadWindow || errorCode == kBadDrawable;
  if (badWindow && Contains(ours, resource)) return XErrorAction::CloseWindow;
  // Once a window of ours was destroyed, the toolkit's requests already on their way for it
  // (coordinate look-ups as its last events are handled) fail on ids no longer ours: the
  // default handler would end the program in the middle of its own closing, unsaved.
  if (badWindow && !gone.empty()) return XErrorAction::Ignore;
  return XErrorAction::Forward;
}

void DestroyWatchedWindow(SDL_Window* window) {
  Display* display = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (watching && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    display = info.info.x11.display;
  SDL_DestroyWindow(window);
  if (display) XSync(display, False);
}

void WatchForLostWindows() {
  if (watching) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  watching = true;
  handlerBeforeWatch = XSetErrorHandler(OnXError);
}

}  // namespace platform
