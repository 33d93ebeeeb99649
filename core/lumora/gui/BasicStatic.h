#pragma once
// The base of the controls that only show something. Its controls read their rectangle from
// the language property tree.
#include <string>

#include "core/lumora/gui/Control.h"

namespace zorel {
namespace lumora {

class BasicStatic : public Control {
 public:
  BasicStatic() = default;
  explicit BasicStatic(const std::string& path) : Control(path, lang_manager_id) {}
  BasicStatic(Control* parent, const std::string& path) : Control(parent, path, lang_manager_id) {}
};

// With true the engine never routes the mouse to the control's widget (its flag modification
// removes the allow-mouse flag); with false it always may. Either way the widget's other flag
// modifications are replaced.
void set_mouse_transparent(Control* control, bool transparent);

}  // namespace lumora
}  // namespace zorel
