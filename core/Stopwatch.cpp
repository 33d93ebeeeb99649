/*
 * Measures elapsed time as the distance between a replaceable tick source and a start tick.
 * Stopping saves that distance, and starting again moves the start tick so that the count goes on
 * from it.
 */
#include "core/Stopwatch.h"

#include <atomic>

#include "platform/Time.h"

namespace zorel {

namespace {

int64_t platform_ticks() { return static_cast<int64_t>(platform::NanoCounter()); }

std::atomic<Stopwatch::TickSource> tick_source{&platform_ticks};

}  // namespace

Stopwatch::Stopwatch() : start_(now()) {}

Stopwatch::Stopwatch(int64_t offset_ticks) : start_(now() - offset_ticks) {}

int64_t Stopwatch::frequency() {
  static const int64_t f = static_cast<int64_t>(platform::kNanoCounterFrequency);
  return f;
}

int64_t Stopwatch::now() { return tick_source.load()(); }

void Stopwatch::set_tick_source(TickSource source) { tick_source = source ? source : &platform_ticks; }

int64_t Stopwatch::elapsed_ticks() const { return stopped_ ? frozen_ : now() - start_; }

int64_t Stopwatch::elapsed_ms() const {
  // ticks * 1000 / frequency, split so that the product cannot overflow.
  int64_t ticks = elapsed_ticks(), f = frequency();
  return ticks / f * 1000 + ticks % f * 1000 / f;
}

void Stopwatch::stop() {
  if (stopped_) return;
  frozen_ = now() - start_;
  stopped_ = true;
}

void Stopwatch::start() {
  if (!stopped_) return;
  start_ = now() - frozen_;
  stopped_ = false;
}

void Stopwatch::reset() {
  start_ = now();
  frozen_ = 0;
}

void Stopwatch::set_elapsed(int64_t ticks) {
  const int64_t t = now();
  // With the counter at 500, 200 elapsed ticks put the start at 300; 800 would put it before the
  // origin, so it becomes 0 and the watch shows 500. A negative count is taken as 0.
  start_ = ticks < 0 ? t : (t < ticks ? 0 : t - ticks);
  frozen_ = 0;
  stopped_ = false;
}

}  // namespace zorel
