#pragma once
// Elapsed time on the platform's monotonic counter. A stopwatch runs from construction; it can
// be stopped (its count frozen), started again from the frozen count, and reset to zero.
#include <cstdint>

namespace zorel {

class Stopwatch {
 public:
  // Where ticks come from; tests put a clock of their own in.
  using TickSource = int64_t (*)();

  Stopwatch();
  // Runs from now as if offset_ticks had already elapsed.
  explicit Stopwatch(int64_t offset_ticks);

  // Counter ticks per second, taken once and kept.
  static int64_t frequency();
  static int64_t now();
  // Null puts the platform's counter back.
  static void set_tick_source(TickSource source);

  // Ticks counted so far: the frozen count while stopped.
  int64_t elapsed_ticks() const;
  // The same in whole milliseconds.
  int64_t elapsed_ms() const;

  // Freezes the count; nothing when already stopped.
  void stop();
  // Counts on from the frozen count; nothing when running.
  void start();
  // Back to zero, stopped or running as before.
  void reset();
  // Runs from now as if ticks had already elapsed; 0 restarts the count from now. Ticks beyond
  // what the counter has run since its origin count from that origin, as the counter's whole
  // value. A stopped watch starts running.
  void set_elapsed(int64_t ticks);
  bool stopped() const { return stopped_; }

 private:
  int64_t start_;
  int64_t frozen_ = 0;
  bool stopped_ = false;
};

}  // namespace zorel
