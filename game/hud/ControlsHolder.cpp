/*
 * Groups a background, spots and child controls into one control. The holder draws the spots
 * itself, while controls also join the control tree. The size does not follow the contents: call
 * fit_to_content or fit_to_background after changing them.
 */
#include "game/hud/ControlsHolder.h"

#include <algorithm>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace green_vale {

ControlsHolder::ControlsHolder() { set_dimensions(math::Dimensions2I(100, 60)); }

ControlsHolder::~ControlsHolder() = default;

void ControlsHolder::fit_to_content() {
  // Positions are not counted: items of 40 x 10 and 20 x 30 give 40 x 30, wherever they stand.
  int width = 0, height = 0;
  for (const std::shared_ptr<lumora::Control>& control : controls_) {
    width = std::max(width, control->dimensions().width());
    height = std::max(height, control->dimensions().height());
  }
  for (const std::shared_ptr<lumora::BasicSpot>& spot : spots_) {
    width = std::max(width, spot->dimensions().width());
    height = std::max(height, spot->dimensions().height());
  }
  set_dimensions(math::Dimensions2I(width, height));
}

void ControlsHolder::set_items_visible(bool visible) {
  for (const std::shared_ptr<lumora::Control>& control : controls_) control->set_visible(visible);
  for (const std::shared_ptr<lumora::BasicSpot>& spot : spots_) spot->set_visible(visible);
}

void ControlsHolder::add_control(std::shared_ptr<lumora::Control> control) {
  // The tree is given a raw pointer, and the list keeps the control alive. The move comes last
  // because it empties the argument.
  add_child(control.get());
  controls_.push_back(std::move(control));
}

void ControlsHolder::add_spot(std::shared_ptr<lumora::BasicSpot> spot) { spots_.push_back(std::move(spot)); }

void ControlsHolder::on_draw(Nimb::Graphics* g) {
  if (background_) g->DrawImage(background_, 0, 0);
  for (const std::shared_ptr<lumora::BasicSpot>& spot : spots_) spot->draw(g);
}

void fit_to_background(ControlsHolder& holder) {
  if (Nimb::Image* image = holder.background())
    holder.set_dimensions(math::Dimensions2I(image->GetWidth(), image->GetHeight()));
}

}  // namespace green_vale
}  // namespace zorel
