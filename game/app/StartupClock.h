#pragma once
// How long the start-up takes: the moment the window opened, and the time since then, which
// the front end reports when the main menu first appears. The report goes to the log; with
// the developer's switch "-startupclock" it also goes to the standard output, so the figure
// can be measured on a build whose configuration turns the log off. The steps of the start-up
// are noted on the way and reported with it, each with its time since the program started.
#include <string>

namespace zorel {
namespace green_vale {

void mark_window_opened();
// Milliseconds since mark_window_opened; negative when it was never called.
double ms_since_window_opened();

// Keeps the step's name and its time since the program started (the first 32 steps only).
void note_startup_step(const char* name);

// The command-line switch that asks for the figure on the standard output.
constexpr char startup_clock_switch[] = "-startupclock";
void set_startup_clock_printed(bool printed);
bool is_startup_clock_printed();

// Called when the main menu first appears: writes "shown N ms after the window opened" to the
// log and, with the switch, "Main menu: shown N ms after the window opened" to the standard
// output, after a line "Start-up: <step> at N ms" for each step noted. Nothing when the
// window was never marked.
void report_main_menu_shown();

}  // namespace green_vale
}  // namespace zorel
