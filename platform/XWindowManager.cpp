/*
 * Tests for a window manager in two ways on a connection opened only for the question: first
 * whether anyone owns the screen's manager selection, then, if nobody does, whether the root
 * window names a check window. Either is enough.
 */
#include "platform/XWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace platform {

namespace {

bool RootNamesCheckWindow(Display* display, Window root) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;  // no client ever named the atom: no such window manager
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  // A missing property also returns Success, with type None and no items, so type, format and
  // count must be checked besides the status.
  const int status = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                        &after, &value);
  const bool named = status == Success && type == XA_WINDOW && format == 32 && count == 1;
  if (value) XFree(value);
  return named;
}

}  // namespace

bool XWindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;
  const int screen = DefaultScreen(display);
  const std::string selection = "WM_S" + std::to_string(screen);
  const Atom managerSelection = XInternAtom(display, selection.c_str(), False);
  const bool runs = XGetSelectionOwner(display, managerSelection) != None ||
                    RootNamesCheckWindow(display, RootWindow(display, screen));
  XCloseDisplay(display);
  return runs;
}

}  // namespace platform
