/*
 * Times the start-up on a steady clock from two origins: the making of the program's globals for
 * the noted steps, and the opening of the window for the main menu figure. Steps gather in a
 * shared list under a lock until the report prints them; without the window mark the report writes
 * nothing.
 */
#include "game/app/StartupClock.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <vector>

#include "core/Log.h"

namespace zorel {
namespace green_vale {

namespace {
using StartupSteadyClock = std::chrono::steady_clock;
// Taken as the program's globals are made, before its main function runs.
const StartupSteadyClock::time_point program_started = StartupSteadyClock::now();
std::atomic<bool> marked{false};
StartupSteadyClock::time_point opened;
std::atomic<bool> printed{false};

struct Step {
  // Only the pointer is kept, so the text must live until the report; a string literal does.
  const char* name;
  StartupSteadyClock::time_point at;
};
constexpr size_t max_steps = 32;
std::mutex steps_lock;
std::vector<Step> steps;

// The cast drops the fraction: 12.9 ms becomes 12.
long whole_ms(StartupSteadyClock::duration d) { return static_cast<long>(std::chrono::duration<double, std::milli>(d).count()); }
}  // namespace

void mark_window_opened() {
  opened = StartupSteadyClock::now();
  // Raised after the time is stored, so a thread that sees the first mark also sees its time.
  marked = true;
}

double ms_since_window_opened() {
  if (!marked) return -1.0;
  return std::chrono::duration<double, std::milli>(StartupSteadyClock::now() - opened).count();
}

void note_startup_step(const char* name) {
  std::lock_guard<std::mutex> hold(steps_lock);
  if (steps.size() < max_steps) steps.push_back({name, StartupSteadyClock::now()});
}

void set_startup_clock_printed(bool on) { printed = on; }
bool is_startup_clock_printed() { return printed; }

void report_main_menu_shown() {
  // Read once, so the log and the standard output give the same figure.
  const double ms = ms_since_window_opened();
  if (ms < 0) return;
  const long whole = static_cast<long>(ms);
  log_write(default_info_log(), "Main menu: ") << "shown " << whole << " ms after the window opened" << std::endl;
  if (!printed) return;
  {
    std::lock_guard<std::mutex> hold(steps_lock);
    for (const Step& step : steps)
      std::cout << "Start-up: " << step.name << " at " << whole_ms(step.at - program_started) << " ms\n";
    std::cout << "Start-up: window opened at " << whole_ms(opened - program_started) << " ms\n";
  }
  // Flushed at once: whoever measures may end the program as soon as the line arrives.
  std::cout << "Main menu: shown " << whole << " ms after the window opened" << std::endl;
}

}  // namespace green_vale
}  // namespace zorel
