#pragma once
// A window destroyed under the program by someone else (a window manager's "destroy") makes
// every later X request on it fail with BadWindow or BadDrawable, which Xlib's default error
// handler answers by ending the process at once: the play since the last save would be lost.
// Under X the platform notes such errors on its own windows, ignores them, and asks the
// program to close that window once, as its close button does, so the game ends cleanly.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

// What an X error on a window means to us.
enum class XErrorAction {
  Forward,       // not ours: for the handler we replaced
  Ignore,        // a window of ours already known gone
  CloseWindow,   // a window of ours just found gone: ignore, and ask to close it
};

// The decision for an error (Xlib's error code, the resource it names), given the X windows of
// ours and those already found gone. BadWindow (3) and BadDrawable (9) on a window of ours
// mean it is gone; any error on a window already gone is ignored, and so is a BadWindow or
// BadDrawable on any id once one of ours is gone.
XErrorAction ClassifyXError(int errorCode, uint64_t resource, const std::vector<uint64_t>& ours,
                            const std::vector<uint64_t>& gone);

// Puts the handler in place when the video driver is X11 (once; nothing elsewhere).
void WatchForLostWindows();

// Destroys the window and has the X server answer at once: destroying a window someone else
// destroyed fails, and that answer must meet the handler above, not the one the video
// shut-down puts back afterwards (Xlib's default, which ends the process).
void DestroyWatchedWindow(SDL_Window* window);

}  // namespace platform
