/*
 * Measures ticks by reading a clock in update and comparing it with the start of the last tick and
 * of two independent windows. The getters return the results last stored, so they change only
 * through update; restart moves the starts but keeps those results.
 */
#include "core/lumora/app/FrameRateCounter.h"

#include <algorithm>

#include "core/Stopwatch.h"

namespace zorel {
namespace lumora {

FrameRateCounter::FrameRateCounter()
    : FrameRateCounter([] { return static_cast<int64_t>(Stopwatch::now()); },
                       static_cast<int64_t>(Stopwatch::frequency())) {}

// A frequency of zero or less counts as 1000 per second, which also keeps the later divisions from
// dividing by zero.
FrameRateCounter::FrameRateCounter(TickClock clock, int64_t frequency)
    : clock_(std::move(clock)), frequency_(frequency > 0 ? frequency : 1000) {
  restart();
}

void FrameRateCounter::restart() {
  const int64_t now = clock_();
  tick_start_ = rate_window_start_ = extremes_window_start_ = now;
  frame_count_ = 0;
}

void FrameRateCounter::update() {
  const int64_t now = clock_();
  const int64_t tick = now - tick_start_;
  if (now - extremes_window_start_ > frequency_ * 2) {
    shortest_ = longest_ = tick;
    extremes_window_start_ = now;
  } else {
    shortest_ = std::min(shortest_, tick);
    longest_ = std::max(longest_, tick);
  }
  ++frame_count_;
  const int64_t window = now - rate_window_start_;
  if (window > frequency_ / 2) {
    // At a frequency of 1000, 31 ticks in 510 give 31000 / 510, about 60.8 per second.
    const int64_t window_ms = window * 1000 / frequency_;
    frames_per_second_ = window_ms > 0 ? static_cast<float>(frame_count_ * 1000) / static_cast<float>(window_ms) : 0;
    frame_count_ = 0;
    rate_window_start_ = now;
  }
  tick_start_ = now;
}

float FrameRateCounter::lowest_frame_rate() const {
  if (longest_ <= 0) return 0;
  return static_cast<float>(frequency_) / static_cast<float>(longest_);
}

}  // namespace lumora
}  // namespace zorel
