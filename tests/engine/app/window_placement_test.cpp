// Where a window starts on one axis of the work area: 4 pixels in where there is room, the
// area's start for a window as large as the area or larger.
#include <gtest/gtest.h>

#include "engine/app/WindowPlacement.h"

namespace {

struct Case {
  int wanted, size, areaStart, areaSize, expected;
};

TEST(WindowPlacement, KeepsInsideTheWorkArea) {
  const Case cases[] = {
      {64, 400, 0, 800, 64},     // room enough: where it was wanted
      {-50, 400, 0, 800, 4},     // off the left: 4 pixels in
      {700, 400, 0, 800, 396},   // off the right: 4 pixels in from the right
      {64, 792, 0, 800, 4},      // exactly room for both margins
      {64, 794, 0, 800, 3},      // margins shrink to the room left
      {64, 799, 0, 800, 1},      // one less than the area: right edge on the area's
      {-10, 799, 0, 800, 0},     // ... or its left edge on the area's
      {64, 800, 0, 800, 0},      // as large as the area: at its start
      {64, 801, 0, 800, 0},      // one larger: at its start
      {64, 1024, 30, 600, 30},   // much larger, on an area that does not start at 0
      {-3, 600, 30, 600, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Nimb::PlaceOnWorkArea(c.wanted, c.size, c.areaStart, c.areaSize), c.expected)
        << "wanted " << c.wanted << " size " << c.size << " area " << c.areaStart << "+" << c.areaSize;
}

}  // namespace
