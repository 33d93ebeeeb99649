#pragma once
// Ties a control's rectangle to the "position" and "dimensions" of its property node: the
// stored layout is applied when the holder is built, and every later change of either value
// moves or resizes the control at once.
#include <string>

#include "core/lumora/properties/RectanglePropertyHolder.h"

namespace zorel {
namespace lumora {

class Control;

class ControlPropertyHolder : public RectanglePropertyHolder {
 public:
  // On node name of the language property manager.
  ControlPropertyHolder(Control* control, const std::string& name);
  ControlPropertyHolder(Control* control, const std::string& path, const std::string& manager_id);

  using RectanglePropertyHolder::get_dimensions;
  // The control's live size, not the stored value.
  math::Dimensions2I get_dimensions() override;
  math::Point2I screen_position() override;
  // Visually editable, visible and on the top screen, tested in that order.
  bool is_selectable() override;

 private:
  Control* control_;

  void bind_();
};

}  // namespace lumora
}  // namespace zorel
