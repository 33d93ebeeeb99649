#pragma once
// Fitting the window into the desktop's work area: a window wider or taller than the work
// area is shrunk to it keeping its client area's proportions, then centred.
namespace zorel {
namespace lumora {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WorkArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The outer rectangle for a window of that outer and client size. A client size of 0 keeps
// the window's own size on that axis (nothing to keep the proportions of).
WindowRect fit_window(const WorkArea& area, int outer_width, int outer_height, int client_width, int client_height);

}  // namespace lumora
}  // namespace zorel
