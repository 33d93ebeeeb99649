#pragma once
// Where a tutorial or hint balloon goes beside a point of the 800 x 600 window: above and to
// the left of it, its tail at the bottom right, x_offset pixels past the point. Running off
// the right or bottom edge, it is pushed back inside; running off the left or top edge, it
// is mirrored to the other side of the point (and stays mirrored on later calls).
#include <vector>

#include "core/math/Rectangle2.h"

namespace zorel {
namespace lumora {
class Tooltip;
}

namespace green_vale {

// A balloon pointing at (x, y) with its tail x_offset past the point: above and left of it,
// mirrored to the other side where it would leave the window by the left or the top, pushed
// back where it would leave it by the right or the bottom. Whatever the mirroring, the
// balloon then stands wholly inside the window: one mirrored towards an edge it crosses turns
// to the other side of the point where it fits there, else it is pushed in (a balloon larger
// than the window keeps its top left corner in it).
void place_balloon(lumora::Tooltip& balloon, int x, int y, int x_offset);

// The x offset of the game's balloons placed by code (the tutorial's own read theirs).
constexpr int kBalloonXOffset = 20;

// The same balloon pointing at a target a person must still see, kept off other things to
// read: its tail at the middle of the target's top, else beside its left or right edge at the
// top, then halfway down (the balloon standing off it), else at the middle of its bottom; at
// each, the first of the four ways round the point (above left, above right, below left,
// below right) that lies inside the window and covers neither the target nor any of the
// rectangles. Where none does, as place_balloon puts it at the top.
void place_balloon_beside(lumora::Tooltip& balloon, const math::Rectangle2I& target, int x_offset,
                          const std::vector<math::Rectangle2I>& keep_clear);

}  // namespace green_vale
}  // namespace zorel
