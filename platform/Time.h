#pragma once
// Monotonic time for the engine: the 32-bit millisecond tick that wraps like the
// original system's tick count, and a nanosecond counter for timers and profiles.
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, truncated to 32 bits; differences of two
// ticks taken as uint32_t stay right across the wrap.
uint32_t TickCountMs();

// Nanoseconds from a monotonic clock; also serves where a cycle counter was read.
uint64_t NanoCounter();

// Counter ticks per second for NanoCounter (always 1e9).
constexpr uint64_t kNanoCounterFrequency = 1000000000ull;

void SleepMs(uint32_t ms);

// Milliseconds of processor time the calling thread has used: what its work cost, without the
// time it waited (for a core, a lock or a sleep).
double ThreadCpuMs();

// What the calling thread met so far: minor page faults (pages mapped on first touch) and
// waits it went into itself (voluntary context switches: a sleep, a lock, a reply awaited).
struct ThreadEvents {
  long minorFaults = 0;
  long waits = 0;
};
ThreadEvents ThreadEventCounts();

}  // namespace platform
