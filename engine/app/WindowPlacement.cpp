/*
 * Clamps a window's start coordinate on one axis into the work area.
 */
#include "engine/app/WindowPlacement.h"

#include <algorithm>

namespace Nimb {

int PlaceOnWorkArea(int wanted, int size, int areaStart, int areaSize) {
  const int room = areaSize - size;
  if (room <= 0) return areaStart;
  // With a room of 6 the margin is 3, and both limits meet at areaStart + 3.
  const int margin = std::min(4, room / 2);
  return std::max(std::min(wanted, areaStart + room - margin), areaStart + margin);
}

}  // namespace Nimb
