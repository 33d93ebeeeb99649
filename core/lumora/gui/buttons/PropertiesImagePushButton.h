#pragma once
// A push button drawn with four images whose file paths are held in properties rather than
// skin resource ids, so that the picture can be changed in the property tree. The button
// keeps the images it loaded; a missing one draws nothing.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicButton.h"

namespace zorel {
namespace lumora {

class LumoraPropertyHolder;

class PropertiesImagePushButton : public BasicButton {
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

  // The normal image also becomes the current one.
  void set_normal_image(const SharedImage& image);
  void set_active_image(const SharedImage& image) { active_ = image; }
  void set_selected_image(const SharedImage& image) { selected_ = image; }
  void set_disabled_image(const SharedImage& image) { disabled_ = image; }
  Nimb::Image* current_image() const { return current_.get(); }
  bool is_incomplete() const { return !normal_ || !active_ || !selected_ || !disabled_; }

  bool is_visually_editable() override { return true; }
  void on_draw(Nimb::Graphics* g) override;
  void on_select() override;
  void on_deselect() override;
  void on_activate() override;
  void on_deactivate() override;

 private:
  void reload_();
  void show_(const SharedImage& image);

  SharedImage normal_, active_, selected_, disabled_, current_;
  std::unique_ptr<LumoraPropertyHolder> holder_;
  std::string normal_path_, active_path_, selected_path_, disabled_path_;
};

}  // namespace lumora
}  // namespace zorel
