#pragma once
// Ties a spot's rectangle to the "position" (and, unless asked for the position only, the
// "dimensions") of a property node; the visual editor finds the spot on the screen through
// the control that draws it.
#include <string>

#include "core/lumora/properties/RectanglePropertyHolder.h"

namespace zorel {
namespace lumora {

class BasicSpot;
class Control;

class PropertySpotHolder : public RectanglePropertyHolder {
 public:
  PropertySpotHolder(BasicSpot* spot, Control* control, const std::string& name, bool position_only, bool common);
  PropertySpotHolder(BasicSpot* spot, Control* control, const std::string& name, bool position_only,
                     const std::string& manager_id);
  PropertySpotHolder(BasicSpot* spot, Control* control, const std::string& name, const math::Point2I& position,
                     const math::Dimensions2I& dimensions, bool position_only, const std::string& manager_id);

  // The control's place on the screen plus the spot's place in the control.
  math::Point2I screen_position() override;
  // Only the screen counts: a spot is picked whatever its control's visibility.
  bool is_selectable() override;

 private:
  BasicSpot* spot_;
  Control* control_;

  void bind_(bool position_only);
};

}  // namespace lumora
}  // namespace zorel
