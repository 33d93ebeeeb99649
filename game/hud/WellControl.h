#pragma once
// The farm's well on the field: the pail's picture, filled to the share of water the well
// holds, drawn in depth order with the field's objects; it receives the mouse as a control
// and a click on the pail gives the ready water.
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "game/items/VisualObject.h"

namespace zorel {
namespace green_vale {

class ChangeCapacityObject;
class FarmWell;

class WellControl : public VisualObject, public lumora::Control {
 public:
  explicit WellControl(FarmWell& well);
  ~WellControl() override;

  FarmWell& well() const { return well_; }
  ChangeCapacityObject* picture() const { return picture_.get(); }

  // Follows the well: the picture stands where the control stands, filled to the well's share.
  void update();
  // Gives the well's ready water from the pail; false when nothing moved.
  bool use();

  int draw_order() override;
  void draw(Nimb::Graphics* g) override;
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;

 private:
  void show_fraction_();

  FarmWell& well_;
  bool hover_ = false;
  std::unique_ptr<ChangeCapacityObject> picture_;
};

}  // namespace green_vale
}  // namespace zorel
