#pragma once
// What a screen shows while it is covered only by modal screens. The black-and-white drawer
// pictures the screen when it becomes covered, turns the picture grey and fades it in over
// the screen, whose root control meanwhile stops drawing the live screen. A screen gets one
// only when its skin asks for it ("<skin path>/InactiveScreenDrawer/BlackAndWhite", "enabled").
#include <memory>

#include "core/lumora/gui/Control.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {

class BasicScreen;

class InactiveScreenDrawer : public Control {
 public:
  // A child of the screen's root control.
  explicit InactiveScreenDrawer(BasicScreen* screen);
  BasicScreen* screen() const { return screen_; }

 private:
  BasicScreen* screen_;
};

class InactiveScreenDrawer_BlackAndWhite : public InactiveScreenDrawer {
 public:
  InactiveScreenDrawer_BlackAndWhite(BasicScreen* screen, const std::string& skin_element);

  void on_calculate(float dt) override;
  void on_draw(Nimb::Graphics* g) override;

  Nimb::MemoryImage* picture() const { return picture_.get(); }
  float picture_alpha() const { return alpha_; }
  float alpha_increase_time() const { return alpha_increase_time_; }

 private:
  std::shared_ptr<Nimb::MemoryImage> picture_;
  float alpha_ = 0;
  float alpha_increase_time_ = 1.0f;
};

// Whether the screen lies in its stack below modal screens only (at least one).
bool is_covered_by_modal_screens(const BasicScreen* screen);
// The drawer the common skin asks for, sized and placed as the screen's root control; empty
// when it asks for none.
std::shared_ptr<InactiveScreenDrawer> make_inactive_screen_drawer(BasicScreen* screen);

}  // namespace lumora
}  // namespace zorel
