#pragma once
// The arc a flying product, water drop or prize follows: from a start point to an end
// point over a duration, bulging `height` to the right of and above the midpoint.
#include "core/RefsPtr.h"
#include "core/animation/CubicInterpolator.h"

namespace zorel {
namespace green_vale {

using math::Vector2F;

class InterpolatorManager {
 public:
  // A curve whose end tangents are fixed at zero, so the flight eases in and out.
  InterpolatorManager();

  void set_start(const Vector2F& start) { start_ = start; }
  void set_end(const Vector2F& end) { end_ = end; }
  void set_duration(float duration) { duration_ = duration; }
  void set_height(float height) { height_ = height; }
  // Makes the three keys of the arc.
  void rebuild();
  // Evaluates a copy of the curve, leaving the held one unprepared.
  Vector2F position_at(float time) const;

  const RefsPtr<g::CubicInterpolator>& curve() const { return curve_; }

 private:
  RefsPtr<g::CubicInterpolator> curve_;
  Vector2F start_{200, 200};
  Vector2F end_{800, 600};
  float duration_ = 10;
  float height_ = 30;
};

}  // namespace green_vale
}  // namespace zorel
