#pragma once
// Elapsed milliseconds on the platform's monotonic counter.
#include <cstdint>

namespace zorel {

class Stopwatch {
 public:
  Stopwatch();

  // Counter ticks per second, taken once and kept.
  static uint64_t frequency();
  static uint64_t now();

  uint64_t elapsed_ms() const;
  // Makes the stopwatch report that many ticks as already elapsed; 0 restarts it.
  void set_elapsed(uint64_t ticks);
  uint64_t start() const { return start_; }

 private:
  uint64_t start_;
};

}  // namespace zorel
