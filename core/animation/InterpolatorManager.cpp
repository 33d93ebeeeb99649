/*
 * Builds a three-key flight curve and samples it; after a setter, rebuild must run before
 * position_at shows the change.
 */
#include "core/animation/InterpolatorManager.h"

namespace zorel {
namespace green_vale {

InterpolatorManager::InterpolatorManager() : curve_(new g::CubicInterpolator) {
  curve_->set_start_tangent(Vector2F(0, 0), true);
  curve_->set_end_tangent(Vector2F(0, 0), true);
}

void InterpolatorManager::rebuild() {
  curve_->clear_keys();
  curve_->add_key(start_, 0);
  // With the default settings this is (530, 370) at time 5, from the midpoint (500, 400).
  curve_->add_key(Vector2F((start_.x() + end_.x()) / 2 + height_, (start_.y() + end_.y()) / 2 - height_), duration_ * 0.5f);
  curve_->add_key(end_, duration_);
}

Vector2F InterpolatorManager::position_at(float time) const {
  g::CubicInterpolator copy = *curve_;
  return copy.value_at(time);
}

}  // namespace green_vale
}  // namespace zorel
