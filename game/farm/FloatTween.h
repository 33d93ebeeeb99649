#pragma once
// A float value moved toward a target over a time (the sliding and fading values of the shop
// items and power-ups).
#include <cmath>

namespace zorel {
namespace green_vale {

class FloatTween {
 public:
  explicit FloatTween(float value = 0) : value_(value), from_(value), to_(value) {}

  // A duration of 0 or less changes nothing.
  void start(float target, float duration) {
    if (duration <= 0) return;
    active_ = true;
    from_ = value_;
    to_ = target;
    duration_ = duration;
    elapsed_ = 0;
  }
  void finish() {
    if (!active_) return;
    active_ = false;
    value_ = to_;
  }
  // False when no move runs; true for every step of a move, the one that ends it too.
  bool update(float dt) {
    if (!active_) return false;
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
      value_ = to_;
      active_ = false;
    } else {
      value_ = from_ + (elapsed_ / duration_) * (to_ - from_);
    }
    return true;
  }
  // Stops where the value stands and moves it to target, taking seconds_per_unit for each unit
  // of the way (a hover's fade that turns back halfway takes half the time).
  void retarget(float target, float seconds_per_unit) {
    const float from = value_;
    *this = FloatTween(from);
    start(target, std::abs(target - from) * seconds_per_unit);
  }
  void set_value(float value) { value_ = value; }
  float get_value() const { return value_; }
  bool is_active() const { return active_; }

 private:
  float value_;
  bool active_ = false;
  float from_, to_;
  float duration_ = 0;
  float elapsed_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
