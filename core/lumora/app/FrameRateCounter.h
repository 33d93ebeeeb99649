#pragma once
// Frame-rate statistics of the application's ticks: ticks per second over half-second
// windows, and the shortest and longest tick over two-second windows.
#include <cstdint>
#include <functional>

namespace zorel {
namespace lumora {

class FrameRateCounter {
 public:
  // Counter ticks and their frequency (per second); tests give a clock of their own.
  using TickClock = std::function<int64_t()>;
  FrameRateCounter();
  FrameRateCounter(TickClock clock, int64_t frequency);

  // Starts every window again from now.
  void restart();
  // Once per tick: the time since the previous one enters the statistics.
  void update();

  float frames_per_second() const { return frames_per_second_; }
  int64_t shortest_tick() const { return shortest_; }
  int64_t longest_tick() const { return longest_; }
  // 1 / the longest tick in seconds; 0 before any tick was measured.
  float lowest_frame_rate() const;

 private:
  TickClock clock_;
  int64_t frequency_;
  int64_t tick_start_ = 0;
  float frames_per_second_ = 0;
  int64_t frame_count_ = 0;
  int64_t shortest_ = 10000000000000;
  int64_t longest_ = 0;
  int64_t rate_window_start_ = 0;
  int64_t extremes_window_start_ = 0;
};

}  // namespace lumora
}  // namespace zorel
