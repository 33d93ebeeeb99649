/*
 * Serves ticks and their frequency from the same source, either the platform counter or an
 * installed override, so that dividing one by the other gives seconds.
 */
#include "core/Clock.h"

#include <atomic>

#include "platform/Time.h"

namespace zorel {

namespace {

std::atomic<uint64_t (*)()> clock_override{nullptr};
std::atomic<uint64_t> frequency_override{0};

}  // namespace

uint64_t profile_ticks() {
  if (auto ticks = clock_override.load(std::memory_order_relaxed)) return ticks();
  return platform::NanoCounter();
}

uint64_t profile_tick_frequency() {
  if (clock_override.load(std::memory_order_relaxed)) return frequency_override.load(std::memory_order_relaxed);
  return platform::kNanoCounterFrequency;
}

uint64_t cached_profile_tick_frequency() {
  // Checked ahead of the static, so an override's frequency is not answered from the kept one.
  if (clock_override.load(std::memory_order_relaxed)) return frequency_override.load(std::memory_order_relaxed);
  static const uint64_t frequency = profile_tick_frequency();
  return frequency;
}

const ClockCalibration& clock_calibration() {
  // No cycle counter is read here, so the measurement takes its fallback value.
  static const ClockCalibration calibration{100000000, false};
  return calibration;
}

void set_profile_clock(uint64_t (*ticks)(), uint64_t frequency) {
  // A null source also resets the stored frequency to 0, whatever was passed.
  frequency_override.store(ticks ? frequency : 0);
  clock_override.store(ticks);
}

}  // namespace zorel
