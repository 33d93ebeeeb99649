/*
 * Remembers which farm it is on and otherwise stays passive: it answers queries with fixed values,
 * and its actions change nothing.
 */
#include "game/pests/Helper.h"

namespace zorel {
namespace green_vale {

Helper::Helper() = default;
// Puts nothing in the stream and read takes nothing out, so the two must change together.
void Helper::write(io::OStream&) const {}
void Helper::read(io::IStream&) {}
void Helper::set_farm(Farm* farm) { farm_ = farm; }
void Helper::enter_farm(Farm* farm) { farm_ = farm; }
// Drops the pointer, so none to the old farm is kept.
void Helper::leave_farm() { farm_ = nullptr; }
void Helper::update(float) {}
math::Point2<float> Helper::position() const { return math::Point2<float>(0.0f, 0.0f); }
int Helper::click_radius() const { return 0; }
bool Helper::can_be_clicked() const { return false; }
void Helper::on_click() {}
bool Helper::wants_water() const { return false; }
void Helper::give_water() {}
bool Helper::can_whistle() const { return false; }
void Helper::whistle() {}
void Helper::drop_target() {}
float Helper::food() const { return 0.0f; }
float Helper::max_food() const { return 0.0f; }

}  // namespace green_vale
}  // namespace zorel
