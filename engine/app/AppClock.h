#pragma once
// The clock the application's main loop runs on: the two millisecond tick counts the loop
// reads and the sleep it takes when ahead. The system clock serves the program; tests give
// the application a clock of their own so that the schedule can be checked step by step.
#include <cstdint>

namespace Nimb {

class AppClock {
 public:
  virtual ~AppClock() = default;
  // The multimedia-timer reading and the tick count; 32-bit milliseconds that wrap.
  virtual uint32_t TimeGetTime();
  virtual uint32_t GetTickCount();
  virtual void Sleep(uint32_t ms);
};

// The monotonic system clock.
AppClock& SystemAppClock();

}  // namespace Nimb
