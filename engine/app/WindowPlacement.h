#pragma once
// Where a window of the application starts on one axis of the desktop's work area.

namespace Nimb {

// The position nearest `wanted` that keeps a window of `size` pixels inside the work area
// running from `areaStart` for `areaSize` pixels, with a margin of 4 pixels where there is
// room for it and as much of one as there is otherwise. A window as large as the area or
// larger starts at the area's start, so that it shows its top left part whole.
int PlaceOnWorkArea(int wanted, int size, int areaStart, int areaSize);

}  // namespace Nimb
