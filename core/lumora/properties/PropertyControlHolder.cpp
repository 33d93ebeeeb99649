/*
 * Ties a control to the "position" and "dimensions" values of a record. Each constructor first
 * sets up the rectangle holder and then calls bind_control_, which binds the control's setters to
 * the two values. From then on a change in the record reaches the control through those updaters,
 * while the screen queries go the other way and ask the control.
 */
#include "core/lumora/properties/PropertyControlHolder.h"

#include "core/lumora/properties/ValueUpdaters.h"

namespace zorel {
namespace lumora {

// The base is built before control_ is set, so the defaults are read from the parameter and not
// from the member.
PropertyControlHolder::PropertyControlHolder(HolderControl* control, const std::string& name, bool common)
    : RectanglePropertyHolder(name, control->position(), control->dimensions(), common), control_(control) {
  bind_control_();
}

PropertyControlHolder::PropertyControlHolder(HolderControl* control, const std::string& name,
                                             const std::string& manager_id)
    : RectanglePropertyHolder(name, control->position(), control->dimensions(), manager_id), control_(control) {
  bind_control_();
}

PropertyControlHolder::PropertyControlHolder(HolderControl* control, const std::string& name,
                                             const math::Point2I& position, const math::Dimensions2I& dimensions,
                                             bool common)
    : RectanglePropertyHolder(name, position, dimensions, common), control_(control) {
  bind_control_();
}

PropertyControlHolder::PropertyControlHolder(HolderControl* control, const std::string& name,
                                             const math::Point2I& position, const math::Dimensions2I& dimensions,
                                             const std::string& manager_id)
    : RectanglePropertyHolder(name, position, dimensions, manager_id), control_(control) {
  bind_control_();
}

void PropertyControlHolder::bind_control_() {
  HolderControl* control = control_;
  // The setters capture the control pointer itself, not this holder, so they rely on the control
  // being alive whenever the record announces a change.
  LumoraPropertyHolder::get_position(
      "position", control->position(),
      properties::make_property_value_updater<const math::Point2I&>(
          [control](const math::Point2I& p) { control->set_position(p); }));
  LumoraPropertyHolder::get_dimensions(
      "dimensions", control->dimensions(),
      properties::make_property_value_updater<const math::Dimensions2I&>(
          [control](const math::Dimensions2I& d) { control->set_dimensions(d); }));
}

// Asked from the control on each call, since the stored position need not be the absolute one.
math::Point2I PropertyControlHolder::screen_position() { return control_->absolute_position(); }

bool PropertyControlHolder::is_selectable() { return control_->is_visible() && control_->is_on_top_screen(); }

}  // namespace lumora
}  // namespace zorel
