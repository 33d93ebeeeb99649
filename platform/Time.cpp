/*
 * Reads one steady clock for both the nanosecond counter and the millisecond tick, and asks the
 * kernel for the calling thread's processor time and events, giving zeros when such a query fails.
 */
#include "platform/Time.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <thread>

namespace platform {

uint64_t NanoCounter() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// The cast drops the high bits, so the tick wraps after 2^32 ms, about 49.7 days.
uint32_t TickCountMs() { return static_cast<uint32_t>(NanoCounter() / 1000000ull); }

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double ThreadCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

ThreadEvents ThreadEventCounts() {
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return {};
  return {usage.ru_minflt, usage.ru_nvcsw};
}

}  // namespace platform
