/*
 * Carries the shared behaviour of the levelled power-ups: state changes, the two animations, the
 * click mask and saving. In a frame, update_state moves the cycle and runs the kind's effect,
 * animate advances the pictures and renders the mask from them, and draw shows them. Loading
 * levels resets the mask and lets the kind read its own settings. Only the level is saved; the
 * rest is loaded again from it.
 */
#include "game/farm/PowerUpObject.h"

#include <cmath>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

PowerUpObject::PowerUpObject(Farm* farm, std::string kind) : FieldPowerUp(farm, std::move(kind), true) {}

PowerUpObject::~PowerUpObject() = default;

void PowerUpObject::on_levels_loaded_() {
  if (!level_properties_) {
    // Not bought: no overlay and no mask either.
    active_overlay_.reset();
    hit_mask_.reset();
  } else if (animation_) {
    // Rendered again at the frame's size by the next update.
    hit_mask_ = std::make_shared<Nimb::MemoryImage>();
    // A placeholder: until animate renders the mask, only the frame's first pixel can pass the
    // size test in contains_point.
    hit_mask_->Create(1, 1);
  }
  load_level_settings();
}

void PowerUpObject::reset() {
  load_levels();
  cycle_.stand();
  on_reset();
}

void PowerUpObject::update_state(float dt) {
  if (cycle_.step(dt, animation_ && animation_->is_playing())) apply_state_animation();
  // Runs on every update, whatever the state, so an effect such as the horn's calls can outlast
  // the action animation.
  on_calculate(dt);
}

void PowerUpObject::apply_state_animation() {
  if (level_ == 0) return;
  const std::string& state = cycle_.state();
  std::shared_ptr<lumora::AnimationSpot> built;
  if (state == "active") {
    // The overlay joins the main animation, which keeps playing; the other states replace the main
    // one and leave the overlay to be hidden by draw.
    built = active_overlay_ = make_active_animation(level_);
  } else {
    built = animation_ = state == "action" ? make_action_animation(level_) : make_stand_animation(level_);
  }
  if (!built) return;
  place_(*built, state);
  // The old outline must not take clicks for the new animation; animate fills the mask again.
  if (hit_mask_) hit_mask_->Clear();
}

void PowerUpObject::animate(float dt) {
  if (animation_) animation_->calculate(dt);
  if (active_overlay_) active_overlay_->calculate(dt);
  if (hit_mask_ && animation_) render_spot_frame(*animation_, *hit_mask_);
}

// A sine around 0.7 with a period of about 1571 ms: 0.7 at 0 ms, close to 1.0 at 393 ms and close
// to 0.4 at 1178 ms.
float PowerUpObject::overlay_alpha(long long elapsed_ms) {
  const double t = static_cast<double>(elapsed_ms % 100000);
  return static_cast<float>(0.7 + 0.3 * std::sin(t / 250.0));
}

void PowerUpObject::draw(Nimb::Graphics* g) {
  if (animation_) animation_->draw(g);
  if (active_overlay_ && cycle_.state() == "active") {
    active_overlay_->set_alpha(overlay_alpha(stopwatch_.elapsed_ms()));
    active_overlay_->draw(g);
  }
}

bool PowerUpObject::contains_point(const math::Point2I& p) const {
  if (!in_frame_(p)) return false;
  // Without a mask the whole frame counts as hit.
  if (!hit_mask_) return true;
  const math::Point2I at = animation_->position();
  const int x = p.x() - at.x();
  const int y = p.y() - at.y();
  // The mask can be smaller than the frame, so the far edges are checked before indexing. In a
  // mask 40 wide, the point 3, 2 is pixel 83.
  if (x >= hit_mask_->GetWidth() || y >= hit_mask_->GetHeight()) return false;
  return (hit_mask_->GetBits()[y * hit_mask_->GetWidth() + x] >> 24) != 0;
}

void PowerUpObject::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, level_);
}

void PowerUpObject::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, level_);
  load_levels();
}

}  // namespace green_vale
}  // namespace zorel
