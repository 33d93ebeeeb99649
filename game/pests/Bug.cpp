#include "game/pests/Bug.h"

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"

namespace zorel {
namespace green_vale {

Bug::Bug(Farm* farm) : farm_(farm), mover_(this) {}

Bug::Bug(const std::string& kind, const math::Point2<float>& point, Farm* farm)
    : farm_(farm), name_(kind), mover_(this, point) {}

Bug::~Bug() = default;

void Bug::reinit(const std::string& kind) { name_ = kind; }
void Bug::load_config() {}
void Bug::load_animations() {}
void Bug::apply_modifiers(const BugModifiers& modifiers) { modifiers_ = modifiers; }
void Bug::set_stolen_product(const std::string& product) { stolen_product_ = product; }
void Bug::update(float) {}
int Bug::draw_order() { return static_cast<int>(position().y()); }
void Bug::draw(Nimb::Graphics*) {}
void Bug::hit(float damage, float factor) {
  if (life_ == 0.0f) return;
  life_ -= damage * factor;
  if (life_ < 0.0f) life_ = 0.0f;
}
bool Bug::is_dead() const { return life_ <= 0.0f; }
void Bug::write(io::OStream&) const {}
void Bug::read(io::IStream&) {}
math::Point2I Bug::rounded_position() const {
  return math::Point2I(static_cast<int>(position().x() + 0.5f), static_cast<int>(position().y() + 0.5f));
}
void Bug::move_target() { target_shown_ = true; }
void Bug::queue_hint() {}
const Bug::Spot& Bug::current_spot() const { return aura_spot_; }

}  // namespace green_vale
}  // namespace zorel
