#pragma once
// A push button drawn with four images whose file paths are held in properties rather than
// skin resource ids, so that the picture can be changed in the property tree. The button
// keeps the images it loaded; a missing one draws nothing.
#include <memory>
#include <string>

#include "core/lumora/gui/StateImageButton.h"

namespace zorel {
namespace lumora {

class LumoraPropertyHolder;

class PropertiesImagePushButton : public StateImageButton<std::shared_ptr<Nimb::Image>> {
 public:
  using SharedImage = std::shared_ptr<Nimb::Image>;

  PropertiesImagePushButton();
  // Follows the string property "normal_image_path" of the path in the common property
  // manager.
  PropertiesImagePushButton(Control* parent, const std::string& path);
  ~PropertiesImagePushButton() override;

  // Each stores its path and reloads all four images.
  void set_normal_image_path(const std::string& path);
  void set_active_image_path(const std::string& path);
  void set_selected_image_path(const std::string& path);
  void set_disabled_image_path(const std::string& path);

  bool is_incomplete() const { return !normal_ || !active_ || !selected_ || !disabled_; }

 private:
  void reload_();

  std::unique_ptr<LumoraPropertyHolder> holder_;
  std::string normal_path_, active_path_, selected_path_, disabled_path_;
};

}  // namespace lumora
}  // namespace zorel
