/*
 * Connects a spot to its property record. Each constructor first sets up the base holder and the
 * two pointers, then calls bind_, which registers updaters that write changed values into the
 * spot. The control is used only to locate the spot on the screen and to test whether it can be
 * picked.
 */
#include "core/lumora/gui/PropertySpotHolder.h"

#include "core/lumora/gui/BasicSpot.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/properties/ValueUpdaters.h"

namespace zorel {
namespace lumora {

PropertySpotHolder::PropertySpotHolder(BasicSpot* spot, Control* control, const std::string& name,
                                       bool position_only, bool common)
    : RectanglePropertyHolder(name, common), spot_(spot), control_(control) {
  bind_(position_only);
}

PropertySpotHolder::PropertySpotHolder(BasicSpot* spot, Control* control, const std::string& name,
                                       bool position_only, const std::string& manager_id)
    : RectanglePropertyHolder(name, manager_id), spot_(spot), control_(control) {
  bind_(position_only);
}

PropertySpotHolder::PropertySpotHolder(BasicSpot* spot, Control* control, const std::string& name,
                                       const math::Point2I& position, const math::Dimensions2I& dimensions,
                                       bool position_only, const std::string& manager_id)
    : RectanglePropertyHolder(name, position, dimensions, manager_id), spot_(spot), control_(control) {
  bind_(position_only);
}

void PropertySpotHolder::bind_(bool position_only) {
  // The updaters capture this pointer by value, so the spot must outlive them.
  BasicSpot* spot = spot_;
  // The spot's present position serves as the default for the property.
  get_position("position", spot->position(),
               properties::make_property_value_updater<const math::Point2I&>(
                   [spot](const math::Point2I& p) { spot->set_position(p); }));
  // In this mode the spot's size stays under the control of the code that owns it.
  if (position_only) return;
  get_dimensions("dimensions", spot->dimensions(),
                 properties::make_property_value_updater<const math::Dimensions2I&>(
                     [spot](const math::Dimensions2I& d) { spot->set_dimensions(d); }));
}

// A control at (100, 50) with a spot at (10, 5) gives (110, 55).
math::Point2I PropertySpotHolder::screen_position() { return control_->absolute_position() + spot_->position(); }

bool PropertySpotHolder::is_selectable() { return control_->is_on_top_screen(); }

}  // namespace lumora
}  // namespace zorel
