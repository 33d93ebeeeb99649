#include "game/app/StartupClock.h"

#include <atomic>
#include <chrono>
#include <iostream>

#include "core/Log.h"

namespace zorel {
namespace green_vale {

namespace {
std::atomic<bool> marked{false};
std::chrono::steady_clock::time_point opened;
std::atomic<bool> printed{false};
}  // namespace

void mark_window_opened() {
  opened = std::chrono::steady_clock::now();
  marked = true;
}

double ms_since_window_opened() {
  if (!marked) return -1.0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened).count();
}

void set_startup_clock_printed(bool on) { printed = on; }
bool is_startup_clock_printed() { return printed; }

void report_main_menu_shown() {
  const double ms = ms_since_window_opened();
  if (ms < 0) return;
  const long whole = static_cast<long>(ms);
  log_write(default_info_log(), "Main menu: ") << "shown " << whole << " ms after the window opened" << std::endl;
  // Flushed at once: whoever measures may end the program as soon as the line arrives.
  if (printed) std::cout << "Main menu: shown " << whole << " ms after the window opened" << std::endl;
}

}  // namespace green_vale
}  // namespace zorel
