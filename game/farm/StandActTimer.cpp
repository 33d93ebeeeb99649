/*
 * Moves a field object between rest, wakefulness and action with one countdown. bind_times
 * supplies the bounds and draw_stand_time starts the first rest; after that step runs on each
 * tick, and start_action cuts an active period short.
 */
#include "game/farm/StandActTimer.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/base/Random15.h"

namespace zorel {
namespace green_vale {

float random_period(float low, float high) {
  // The divisor is the generator's top value, so both ends can be reached: bounds 10 and 20 with a
  // draw of 32767 give exactly 20.
  const float r = static_cast<float>(Nimb::Rand15()) / 32767.0f;
  return low + (high - low) * r;
}

namespace {

// The callback writes straight into the field, so the timer must stay at its address while the
// node can still call it.
void bind_time(lumora::LumoraPropertyHolder& level, const char* key, float& field) {
  field = level.get_float(key, 0.0f,
                          properties::make_property_value_updater<float>([&field](float value) { field = value; }));
}

}  // namespace

void StandActTimer::bind_times(lumora::LumoraPropertyHolder& level) {
  bind_time(level, "min_stand_time", min_stand_time_);
  bind_time(level, "max_stand_time", max_stand_time_);
  bind_time(level, "min_active_time", min_active_time_);
  bind_time(level, "max_active_time", max_active_time_);
}

void StandActTimer::draw_stand_time() { timer_ = random_period(min_stand_time_, max_stand_time_); }

bool StandActTimer::step(float dt, bool action_playing) {
  // The timer also runs on during an action, where its value is ignored; the next stand draws a
  // new one.
  timer_ -= dt;
  if (state_ == "stand") {
    if (timer_ > 0.0f) return false;
    state_ = "active";
    timer_ = random_period(min_active_time_, max_active_time_);
    return true;
  }
  if (state_ == "active") {
    if (timer_ > 0.0f) return false;
  } else if (action_playing) {
    return false;
  }
  state_ = "stand";
  draw_stand_time();
  return true;
}

bool StandActTimer::start_action() {
  if (state_ != "active") return false;
  state_ = "action";
  return true;
}

}  // namespace green_vale
}  // namespace zorel
