#pragma once
// A small general-purpose control: a background picture, spots drawn over it and child
// controls. The shop items' controls and the shop button are built from it.
#include <memory>
#include <vector>

#include "core/lumora/gui/BasicSpot.h"
#include "core/lumora/gui/Control.h"

namespace Nimb {
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class ControlsHolder : public lumora::Control {
 public:
  // Empty, 100 x 60.
  ControlsHolder();
  ~ControlsHolder() override;

  // Borrowed: the holder never frees it.
  void set_background(Nimb::Image* image) { background_ = image; }
  Nimb::Image* background() const { return background_; }
  // The largest width and the largest height among the children and the spots (0 for none).
  void fit_to_content();
  void set_items_visible(bool visible);
  // Appends a child control (also made a child of the holder's control tree).
  void add_control(std::shared_ptr<lumora::Control> control);
  void add_spot(std::shared_ptr<lumora::BasicSpot> spot);
  const std::vector<std::shared_ptr<lumora::Control>>& controls() const { return controls_; }
  const std::vector<std::shared_ptr<lumora::BasicSpot>>& spots() const { return spots_; }

  // The background at (0, 0), then each spot in order.
  void on_draw(Nimb::Graphics* g) override;

 private:
  Nimb::Image* background_ = nullptr;
  std::vector<std::shared_ptr<lumora::BasicSpot>> spots_;
  std::vector<std::shared_ptr<lumora::Control>> controls_;
};

// The holder takes its background's size; nothing changes without a background.
void fit_to_background(ControlsHolder& holder);

}  // namespace green_vale
}  // namespace zorel
