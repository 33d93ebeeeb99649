/*
 * Runs the owl on the field: its cycle of states, the animation for each state, hit testing and
 * its save record. update_state advances the cycle and swaps the animation when the state changes,
 * while animate and draw only work on the animation already chosen. The length of the latest
 * active period is kept, so that the share still left can be told at any moment and survives
 * saving.
 */
#include "game/farm/Owl.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/Farm.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

Owl::Owl(Farm* farm) : FieldPowerUp(farm, "owl", false) {}

Owl::~Owl() = default;

float Owl::active_time_fraction() const {
  // A period of no length (times left at their defaults) has nothing left of it.
  if (!(active_length_ > 0.0f)) return 0.0f;
  // With 3 seconds on the timer of a 12 second period this gives 0.25; the clamp keeps the result
  // within 0 to 1 when the timer belongs to another state.
  return std::min(1.0f, std::max(0.0f, cycle_.timer() / active_length_));
}

void Owl::on_levels_loaded_() {
  if (level_properties_) bind_int(*level_properties_, "exp", 0, exp_);
}

void Owl::update_state(float dt) {
  if (!cycle_.step(dt, animation_ && animation_->is_playing())) return;
  // Right after the change the timer holds the whole new period, so this is the moment to record
  // it as the divisor for active_time_fraction.
  if (cycle_.state() == "active") active_length_ = cycle_.timer();
  apply_state_animation();
}

void Owl::act(const math::Point2I& point) {
  if (farm_ && farm_->game()) farm_->game()->get_event_listeners().fire_owl_action(farm_, point);
}

void Owl::apply_state_animation() {
  // Level 0 is an owl not bought yet, which has no animation to choose.
  if (level_ == 0) return;
  const std::string& state = cycle_.state();
  if (state == "active")
    animation_ = make_active_animation(level_);
  else if (state == "action")
    animation_ = make_action_animation(level_);
  else
    animation_ = make_stand_animation(level_);
  if (animation_) place_(*animation_, state);
}

void Owl::animate(float dt) {
  if (animation_) animation_->calculate(dt);
}

void Owl::draw(Nimb::Graphics* g) {
  if (animation_) animation_->draw(g);
}

bool Owl::contains_point(const math::Point2I& p) const {
  // This test must come first: the code below uses animation_ and turns the point into a pixel
  // index.
  if (!in_frame_(p)) return false;
  Nimb::MemoryImage picture;
  render_spot_frame(*animation_, picture);
  const math::Point2I at = animation_->position();
  // The top byte of a pixel is its alpha: 0x00FFFFFF is a miss, 0x01000000 already a hit.
  return (picture.GetBits()[(p.y() - at.y()) * picture.GetWidth() + (p.x() - at.x())] >> 24) != 0;
}

void Owl::write(io::OStream& out) const {
  io::write_int32(out, 1);
  io::write_int32(out, level_);
  io::write_int32(out, active_length_);
}

void Owl::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, level_);
  // A version-0 record ends after the level; reading a length from it would eat into the data that
  // follows.
  if (version <= 0)
    active_length_ = 1.0f;
  else
    io::read_int32(in, active_length_);
  load_levels();
}

}  // namespace green_vale
}  // namespace zorel
