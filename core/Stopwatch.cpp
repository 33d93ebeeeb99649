#include "core/Stopwatch.h"

#include "platform/Time.h"

namespace zorel {

Stopwatch::Stopwatch() : start_(now()) {}

uint64_t Stopwatch::frequency() {
  static const uint64_t f = platform::kNanoCounterFrequency;
  return f;
}

uint64_t Stopwatch::now() { return platform::NanoCounter(); }

uint64_t Stopwatch::elapsed_ms() const {
  // ticks * 1000 / frequency, split so that the product cannot overflow.
  uint64_t ticks = now() - start_, f = frequency();
  return ticks / f * 1000 + ticks % f * 1000 / f;
}

void Stopwatch::set_elapsed(uint64_t ticks) {
  uint64_t current = now();
  start_ = current > ticks ? current - ticks : 0;
}

}  // namespace zorel
