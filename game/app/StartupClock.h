#pragma once
// How long the start-up takes: the moment the window opened, and the time since then, which
// the front end writes to the log when the main menu first appears.
namespace zorel {
namespace green_vale {

void mark_window_opened();
// Milliseconds since mark_window_opened; negative when it was never called.
double ms_since_window_opened();

}  // namespace green_vale
}  // namespace zorel
