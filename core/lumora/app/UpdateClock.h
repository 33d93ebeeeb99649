#pragma once
// The application's own update clock: real time, as the update stopwatch measures it, is
// cut into steps of the configured length. With fixed steps a tick makes at most three
// steps (time beyond that is dropped) and keeps the remainder for the next tick; without
// them a tick makes one step of all the time gathered once that reaches a step.
#include <cstdint>
#include <functional>

namespace zorel {
namespace lumora {

// The longest step a setting can give (the clock counts milliseconds in 32 bits' range).
constexpr int64_t longest_step_ms = INT32_MAX;
// The step in milliseconds for "app/@dt" seconds: the integer part of dt * 1000 + 0.5,
// never below 1 (a value that is not a number counts as below), never above longest_step_ms.
int64_t step_ms_from_seconds(double dt);

class UpdateClock {
 public:
  static constexpr int max_fixed_steps = 3;

  void configure(int64_t step_ms, bool fixed);

  // One tick at the stopwatch's reading now_ms; `step` runs once per step made, with
  // frame_time_ms() set to that step's length. Answers the number of steps.
  int tick(int64_t now_ms, const std::function<void()>& step);
  // One step of the given length, as the engine's variable-step mode asks.
  void variable_step(int64_t length_ms, const std::function<void()>& step);

  int64_t frame_time_ms() const { return frame_time_ms_; }
  int64_t update_step_ms() const { return update_step_ms_; }
  int64_t accumulated_ms() const { return accumulated_ms_; }
  int64_t last_clock_ms() const { return last_clock_ms_; }
  bool fixed_step() const { return fixed_step_; }

 private:
  int64_t frame_time_ms_ = 10;
  int64_t update_step_ms_ = 10;
  int64_t accumulated_ms_ = 0;
  int64_t last_clock_ms_ = 0;
  bool fixed_step_ = true;
};

}  // namespace lumora
}  // namespace zorel
