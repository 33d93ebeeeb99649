#pragma once
// A push button drawn with one of four skin images ("<path>/normal", "/active", "/selected",
// "/disabled"), stretched over the control.
#include <string>

#include "core/lumora/gui/StateImageButton.h"

namespace zorel {
namespace lumora {

class ImagePushButton : public StateImageButton<Nimb::Image*> {
 public:
  ImagePushButton() = default;
  ImagePushButton(Control* parent, const std::string& path);

  Nimb::Image* normal_image() const { return normal_; }
  Nimb::Image* active_image() const { return active_; }
  Nimb::Image* selected_image() const { return selected_; }
  Nimb::Image* disabled_image() const { return disabled_; }
};

}  // namespace lumora
}  // namespace zorel
