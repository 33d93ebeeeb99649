/*
 * Stores a spot's rectangle and runs the matching change hook after each update, so a hook reads
 * the new values.
 */
#include "core/lumora/gui/BasicSpot.h"

namespace zorel {
namespace lumora {

void BasicSpot::set_position(const math::Point2I& position) {
  rect_.x = position.x();
  rect_.y = position.y();
  on_position_changed();
}

void BasicSpot::set_dimensions(const math::Dimensions2I& dimensions) {
  if (dimensions == this->dimensions()) return;
  rect_.width = dimensions.width();
  rect_.height = dimensions.height();
  on_dimensions_changed();
}

// Both parts are stored before either hook runs, so on_position_changed already sees the new size.
void BasicSpot::set_rect(const Nimb::Rect& rect) {
  const bool moved = rect.x != rect_.x || rect.y != rect_.y;
  const bool resized = rect.width != rect_.width || rect.height != rect_.height;
  if (!moved && !resized) return;
  rect_ = rect;
  if (moved) on_position_changed();
  if (resized) on_dimensions_changed();
}

}  // namespace lumora
}  // namespace zorel
