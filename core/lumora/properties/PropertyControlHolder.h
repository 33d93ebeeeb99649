#pragma once
// A rectangle holder tied to a control: the control takes its position and size from the
// record when the holder is made and follows every later change. The holder must be
// destroyed before its control, since its bound setters call the control.
#include <string>

#include "core/lumora/properties/HolderControl.h"
#include "core/lumora/properties/RectanglePropertyHolder.h"

namespace zorel {
namespace lumora {

class PropertyControlHolder : public RectanglePropertyHolder {
 public:
  // Defaults from the control's current position and size.
  PropertyControlHolder(HolderControl* control, const std::string& name, bool common);
  PropertyControlHolder(HolderControl* control, const std::string& name, const std::string& manager_id);
  PropertyControlHolder(HolderControl* control, const std::string& name, const char* manager_id)
      : PropertyControlHolder(control, name, std::string(manager_id ? manager_id : "")) {}
  PropertyControlHolder(HolderControl* control, const std::string& name, const math::Point2I& position,
                        const math::Dimensions2I& dimensions, bool common);
  PropertyControlHolder(HolderControl* control, const std::string& name, const math::Point2I& position,
                        const math::Dimensions2I& dimensions, const std::string& manager_id);

  // The control's place on the screen.
  math::Point2I screen_position() override;
  // Visible and on the top screen.
  bool is_selectable() override;
  HolderControl* control() const { return control_; }

 private:
  void bind_control_();

  HolderControl* control_;
};

}  // namespace lumora
}  // namespace zorel
