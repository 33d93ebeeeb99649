#pragma once
// What one application step does, apart from the window: the window messages queued since
// the previous step are handed to the screen system, oldest first, then the screen system
// runs its calculate step. The update clock decides how many steps a tick makes.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/lumora/app/UpdateClock.h"

namespace zorel {
namespace lumora {

class ScreenSystem;

struct MessageEntry {
  uint32_t message;
  uint32_t wparam;
  int32_t lparam;
};

// Mouse (0x200 to 0x20D), key (0x100 to 0x108), non-client mouse move (0xA0) and the
// application's own messages (0x8000 and above) wait for the next step.
bool is_queued_message(uint32_t message);
// The input the engine queues, records, plays back and then hands on (mouse moves and
// buttons up to the middle button's release, the wheel, keys, characters and the
// application's activation): it reaches the screens from the engine's dispatch only.
bool is_engine_input(uint32_t message);

class AppStepper {
 public:
  void set_screen_system(ScreenSystem* screens) { screens_ = screens; }
  ScreenSystem* screen_system() const { return screens_; }
  // Called with the step's length in seconds before the input (the cursor drawer's step).
  void set_cursor_step(std::function<void(float)> cursor_step) { cursor_step_ = std::move(cursor_step); }

  void queue(uint32_t message, uint32_t wparam, int32_t lparam) { pending_.push_back({message, wparam, lparam}); }
  const std::vector<MessageEntry>& pending() const { return pending_; }

  // Hands every queued message to the screen system and empties the queue (without a
  // screen system the messages are dropped).
  void process_input();
  // One step of clock().frame_time_ms().
  void step();
  // One tick at the update stopwatch's reading: as many steps as the clock allows.
  int tick(int64_t now_ms) {
    return clock_.tick(now_ms, [this] { step(); });
  }

  UpdateClock& clock() { return clock_; }
  const UpdateClock& clock() const { return clock_; }
  float frame_time_s() const { return frame_time_s_; }

 private:
  ScreenSystem* screens_ = nullptr;
  std::function<void(float)> cursor_step_;
  std::vector<MessageEntry> pending_;
  UpdateClock clock_;
  float frame_time_s_ = 0;
};

}  // namespace lumora
}  // namespace zorel
