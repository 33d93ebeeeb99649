#pragma once
// The root control of a screen. Here it only ties the control tree to its screen, so that a
// control can tell whether it lies on the top screen; background, keys and centring come with
// the screen controls.
#include "core/lumora/gui/Control.h"

namespace zorel {
namespace screens {
class Screen;
}
namespace lumora {

class ScreenControl : public Control {
 public:
  ScreenControl(screens::Screen* screen, const std::string& path, const std::string& manager_id)
      : Control(path, manager_id), screen_(screen) {}
  explicit ScreenControl(screens::Screen* screen) : screen_(screen) {}

  screens::Screen* screen() const { return screen_; }

 private:
  screens::Screen* screen_;
};

}  // namespace lumora
}  // namespace zorel
