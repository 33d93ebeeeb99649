#pragma once
// Developer timing tools. PerfTimer is a stopwatch on the high-resolution counter (the
// frame-rate readout). The profile functions time one stretch between BeginPerf and
// EndPerf in counter cycles and report it as text (the F2 developer key). The cycle
// counter here is the monotonic nanosecond counter; its rate is still calibrated once,
// as the report's conversion expects.
#include <cstdint>
#include <string>

namespace Nimb {

class PerfTimer {
 public:
  PerfTimer() = default;

  void Start();
  // Fixes the duration measured so far; a stopped timer keeps reporting it.
  void Stop();
  // Milliseconds; measured up to now while running; 0 for a timer never started.
  double GetDuration();

 private:
  void CalcDuration();

  int64_t mStart = 0;
  double mDuration = 0.0;
  bool mRunning = false;
};

// Starts the profile. Callers pass false; the flag changes nothing.
void BeginPerf(bool unused = false);
// Ends it and converts the cycles, less the cost of reading the counter, to milliseconds.
void EndPerf();
bool IsPerfRunning();
// "Total Time: %.2f\n" with the last profile's milliseconds.
std::string GetPerfResults();
// The calibrated cycles per second, calibrated on first use; never below 1.
int64_t GetCyclesPerSecond();

}  // namespace Nimb
