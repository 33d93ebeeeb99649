/*
 * Compares the two coordinates separately to pick a direction code, so distance plays no part.
 */
#include "game/pests/Directions.h"

namespace zorel {
namespace green_vale {

int direction_code(int x1, int y1, int x2, int y2) {
  if (x1 == x2) return y1 < y2 ? 3 : (y2 < y1 ? 2 : 8);
  if (y1 == y2) return x1 < x2 ? 1 : 0;
  // An offset on both axes is diagonal however flat: (0, 0) to (100, 1) gives 7.
  if (y1 < y2) return x1 < x2 ? 7 : 6;
  return x1 < x2 ? 5 : 4;
}

const char* direction_name(int code) {
  static const char* const names[] = {"left", "right", "up", "down", "left_up", "right_up", "left_down", "right_down"};
  return code >= 0 && code < 8 ? names[code] : "";
}

}  // namespace green_vale
}  // namespace zorel
