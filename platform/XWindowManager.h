#pragma once
// Whether a window manager runs on the X display the program would open (DISPLAY). A full-screen
// window is a request to the window manager: SDL sends it and then waits up to a tenth of a
// second for the window to change, which with no window manager (a bare X server, as Xvfb)
// never happens. There the platform makes a borderless window as large as the display instead,
// which is all a window manager would have made of the request.

namespace platform {

// True when a window manager holds the screen's manager selection (WM_S<screen>) or names its
// check window on the root (_NET_SUPPORTING_WM_CHECK); true as well when the display cannot be
// opened, so that the window is asked for full screen as it always was. Asks the server on a
// connection of its own, which it closes.
bool XWindowManagerRuns();

}  // namespace platform
