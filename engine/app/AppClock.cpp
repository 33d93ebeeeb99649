/*
 * Forwards the clock's calls to the platform layer; both tick readings come from the same counter
 * there.
 */
#include "engine/app/AppClock.h"

#include "platform/Time.h"

namespace Nimb {

uint32_t AppClock::TimeGetTime() { return platform::TickCountMs(); }

uint32_t AppClock::GetTickCount() { return platform::TickCountMs(); }

void AppClock::Sleep(uint32_t ms) { platform::SleepMs(ms); }

AppClock& SystemAppClock() {
  static AppClock clock;
  return clock;
}

}  // namespace Nimb
