/*
 * Looks up the four state images under the element's path in the skin and starts with the normal
 * one.
 */
#include "core/lumora/gui/ImagePushButton.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {

ImagePushButton::ImagePushButton(Control* parent, const std::string& path) : StateImageButton(parent, path) {
  Skin* main = skin();
  // With an empty path or no skin, no lookup is made and the images are not assigned here.
  if (path.empty() || main == nullptr) return;
  normal_ = main->find_image(path + "/normal");
  active_ = main->find_image(path + "/active");
  selected_ = main->find_image(path + "/selected");
  disabled_ = main->find_image(path + "/disabled");
  current_ = normal_;
}

}  // namespace lumora
}  // namespace zorel
