#pragma once
// The rest-and-wake cycle of the objects that stand on the field and answer a click (the owl
// and the power-ups): "stand" for a random time, "active" for a random time, back to "stand";
// a click while active turns it to "action", which lasts while the action's animation plays.
// Each new stand or active period draws its length from the shared 15-bit generator, one
// draw per period, in the order the periods start (recorded games replay those draws).
#include <string>

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

// low + (high - low) x r, r drawn from the shared 15-bit generator over 0..1.
float random_period(float low, float high);

class StandActTimer {
 public:
  // Binds "min_stand_time", "max_stand_time", "min_active_time" and "max_active_time" of a
  // level node (0 when missing), following later edits of the properties.
  void bind_times(lumora::LumoraPropertyHolder& level);
  // A fresh stand time (one draw); the state is left as it is.
  void draw_stand_time();
  // Back to "stand" without a draw: the timer keeps what it holds.
  void stand() { state_ = "stand"; }

  // Counts the timer down by dt; an elapsed stand turns active, an elapsed active period
  // stands again, an action whose animation no longer plays stands again, each drawing the
  // new period's time. True when the state changed.
  bool step(float dt, bool action_playing);
  // A click: only while active, which turns to "action". False otherwise.
  bool start_action();

  const std::string& state() const { return state_; }
  float timer() const { return timer_; }
  // 2 (the "gather_product" cursor) while active, else 0.
  int cursor_mode() const { return state_ == "active" ? 2 : 0; }

 private:
  std::string state_ = "stand";
  float min_stand_time_ = 0.0f;
  float max_stand_time_ = 0.0f;
  float min_active_time_ = 0.0f;
  float max_active_time_ = 0.0f;
  float timer_ = 0.0f;
};

}  // namespace green_vale
}  // namespace zorel
