#include "game/app/StartupClock.h"

#include <atomic>
#include <chrono>

namespace zorel {
namespace green_vale {

namespace {
std::atomic<bool> marked{false};
std::chrono::steady_clock::time_point opened;
}  // namespace

void mark_window_opened() {
  opened = std::chrono::steady_clock::now();
  marked = true;
}

double ms_since_window_opened() {
  if (!marked) return -1.0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened).count();
}

}  // namespace green_vale
}  // namespace zorel
