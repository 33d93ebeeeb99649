/*
 * Turns mouse routing to a control's widget on or off through its flag masks, and does nothing
 * when the widget is null.
 */
#include "core/lumora/gui/BasicStatic.h"

#include "engine/widget/Widget.h"

namespace zorel {
namespace lumora {

void set_mouse_transparent(Control* control, bool transparent) {
  Nimb::Widget* widget = control->widget();
  if (widget == nullptr) return;
  widget->flagsMod.removeFlags = transparent ? Nimb::WidgetFlags::AllowMouse : 0;
  widget->flagsMod.addFlags = transparent ? 0 : Nimb::WidgetFlags::AllowMouse;
}

}  // namespace lumora
}  // namespace zorel
