/*
 * Counts the cores in the affinity mask and passes the matching thread setting to Mesa through the
 * environment.
 */
#include "platform/RasterizerThreads.h"

#include <sched.h>

#include <cstdlib>
#include <mutex>

namespace platform {

// A count below 1 also gives null.
const char* SoftwareRasterizerThreadsFor(int cores) { return cores >= 1 && cores <= 2 ? "0" : nullptr; }

void SetRasterizerThreadsForAllowedCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Without a known mask, the environment stays untouched.
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  if (const char* threads = SoftwareRasterizerThreadsFor(CPU_COUNT(&allowed)))
    setenv("LP_NUM_THREADS", threads, 0);  // a value already there is kept
}

void SettleSoftwareRasterizerThreads() {
  static std::once_flag once;
  std::call_once(once, SetRasterizerThreadsForAllowedCores);
}

}  // namespace platform
