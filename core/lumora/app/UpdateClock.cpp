#include "core/lumora/app/UpdateClock.h"

#include <cfenv>
#include <cmath>

namespace zorel {
namespace lumora {

int64_t step_ms_from_seconds(double dt) {
  const double ms = std::floor(dt * 1000.0 + 0.5);
  // Zero, negative and tiny steps (and a value that is not a number) give the shortest step.
  if (!(ms >= 1.0)) return 1;
  // A step too long to count in milliseconds is held at the longest one that can be.
  if (ms > static_cast<double>(longest_step_ms)) return longest_step_ms;
  return static_cast<int64_t>(ms);
}

void UpdateClock::configure(int64_t step_ms, bool fixed) {
  if (step_ms < 1) step_ms = 1;
  frame_time_ms_ = step_ms;
  update_step_ms_ = step_ms;
  fixed_step_ = fixed;
}

int UpdateClock::tick(int64_t now_ms, const std::function<void()>& step) {
  accumulated_ms_ += now_ms - last_clock_ms_;
  last_clock_ms_ = now_ms;
  int steps = 0;
  if (fixed_step_) {
    frame_time_ms_ = update_step_ms_;
    if (accumulated_ms_ > max_fixed_steps * update_step_ms_) accumulated_ms_ = max_fixed_steps * update_step_ms_;
    while (accumulated_ms_ >= update_step_ms_) {
      accumulated_ms_ -= update_step_ms_;
      // Every step starts from the default floating-point state, whatever a library left.
      std::fesetenv(FE_DFL_ENV);
      step();
      ++steps;
    }
  } else if (accumulated_ms_ >= update_step_ms_) {
    frame_time_ms_ = accumulated_ms_;
    accumulated_ms_ = 0;
    step();
    ++steps;
  }
  return steps;
}

void UpdateClock::variable_step(int64_t length_ms, const std::function<void()>& step) {
  frame_time_ms_ = length_ms;
  step();
}

}  // namespace lumora
}  // namespace zorel
