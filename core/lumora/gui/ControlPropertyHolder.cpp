/*
 * Lets the property system move, size and inspect one control. Construction registers updaters for
 * "position" and "dimensions" that call the control's setters, while the geometry queries read the
 * control at the time of the call. The control is held by a raw pointer, so it must outlive the
 * holder.
 */
#include "core/lumora/gui/ControlPropertyHolder.h"

#include "core/lumora/gui/Control.h"
#include "core/lumora/properties/ValueUpdaters.h"

namespace zorel {
namespace lumora {

ControlPropertyHolder::ControlPropertyHolder(Control* control, const std::string& name)
    : RectanglePropertyHolder(name, Control::lang_manager_id), control_(control) {
  bind_();
}

ControlPropertyHolder::ControlPropertyHolder(Control* control, const std::string& path,
                                             const std::string& manager_id)
    : RectanglePropertyHolder(path, manager_id), control_(control) {
  bind_();
}

void ControlPropertyHolder::bind_() {
  // The lambdas capture this local copy and not the holder, so they depend on the control's
  // lifetime alone.
  Control* control = control_;
  get_position("position", control->position(),
               properties::make_property_value_updater<const math::Point2I&>(
                   [control](const math::Point2I& p) { control->set_position(p); }));
  get_dimensions("dimensions", control->dimensions(),
                 properties::make_property_value_updater<const math::Dimensions2I&>(
                     [control](const math::Dimensions2I& d) { control->set_dimensions(d); }));
}

math::Dimensions2I ControlPropertyHolder::get_dimensions() { return control_->dimensions(); }

math::Point2I ControlPropertyHolder::screen_position() { return control_->absolute_position(); }

// The visibility tests keep a control that is hidden or covered by another screen from being
// picked, even when marked editable.
bool ControlPropertyHolder::is_selectable() {
  return control_->is_visually_editable() && control_->is_visible() && control_->is_on_top_screen();
}

}  // namespace lumora
}  // namespace zorel
