#pragma once
// The main loop's clock for a scripted player: time moves only when the loop would wait, and
// then at once, by a whole stretch of updates, so the game runs its fixed steps back to back
// with no real waiting. Each wait is the player's turn: it looks and puts in its input there,
// between two updates.
#include <cstdint>
#include <functional>

#include "engine/app/AppClock.h"

namespace play {

class FastForwardClock : public Nimb::AppClock {
 public:
  // `stretch_ms`: how far one wait moves the clock.
  // It starts where the system clock stands: the loop's marks (the last draw, the next due
  // draw) were taken from it before this clock took over.
  FastForwardClock(uint32_t stretch_ms, std::function<void()> on_wait)
      : now_(Nimb::SystemAppClock().TimeGetTime()), stretch_ms_(stretch_ms), on_wait_(std::move(on_wait)) {}
  uint32_t TimeGetTime() override { return now_; }
  uint32_t GetTickCount() override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms > stretch_ms_ ? ms : stretch_ms_;
    if (on_wait_) on_wait_();
  }

 private:
  uint32_t now_;
  uint32_t stretch_ms_;
  std::function<void()> on_wait_;
};

}  // namespace play
