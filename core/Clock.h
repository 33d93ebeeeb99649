#pragma once
// The profiling clock. The platform's monotonic counter serves it directly, so there is no
// cycle counter to calibrate: the calibration record says so and the frequency is the
// counter's own.
#include <cstdint>

namespace zorel {

struct ClockCalibration {
  uint64_t frequency = 0;                // cycle-counter ticks per second, as measured
  bool uses_time_stamp_counter = false;  // never here
};

uint64_t profile_ticks();
uint64_t profile_tick_frequency();
// profile_tick_frequency() taken once and kept.
uint64_t cached_profile_tick_frequency();
const ClockCalibration& clock_calibration();

// Replaces the profiling clock (tests); a null source restores the real one.
void set_profile_clock(uint64_t (*ticks)(), uint64_t frequency);

}  // namespace zorel
