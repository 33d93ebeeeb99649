/*
 * Works out a window's outer rectangle in integer arithmetic, scaling only the client area because
 * the borders keep their size.
 */
#include "core/lumora/app/WindowFit.h"

namespace zorel {
namespace lumora {

WindowRect fit_window(const WorkArea& area, int outer_width, int outer_height, int client_width, int client_height) {
  const int area_width = area.right - area.left;
  const int area_height = area.bottom - area.top;
  const int border_width = outer_width - client_width;
  const int border_height = outer_height - client_height;
  int w = outer_width;
  int h = outer_height;
  if (w > area_width && client_width > 0) {
    w = area_width;
    h = (w - border_width) * client_height / client_width + border_height;
  }
  // Tests the height left by the width step: in a 1000x700 area, a 1200x900 client with borders
  // totalling 20 each way becomes 1000x755, then 926x700.
  if (h > area_height && client_height > 0) {
    h = area_height;
    w = (h - border_height) * client_width / client_height + border_width;
  }
  WindowRect rect;
  rect.width = w;
  rect.height = h;
  rect.x = (area_width - w) / 2 + area.left;
  rect.y = (area_height - h) / 2 + area.top;
  return rect;
}

}  // namespace lumora
}  // namespace zorel
