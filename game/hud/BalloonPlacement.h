#pragma once
// Where a tutorial or hint balloon goes beside a point of the 800 x 600 window: above and to
// the left of it, its tail at the bottom right, x_offset pixels past the point. Running off
// the right or bottom edge, it is pushed back inside; running off the left or top edge, it
// is mirrored to the other side of the point (and stays mirrored on later calls).
namespace zorel {
namespace lumora {
class Tooltip;
}

namespace green_vale {

void place_balloon(lumora::Tooltip& balloon, int x, int y, int x_offset);

}  // namespace green_vale
}  // namespace zorel
