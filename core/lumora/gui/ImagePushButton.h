#pragma once
// A push button drawn with one of four skin images ("<path>/normal", "/active", "/selected",
// "/disabled"), stretched over the control.
#include <string>

#include "core/lumora/gui/BasicButton.h"

namespace zorel {
namespace lumora {

class ImagePushButton : public BasicButton {
 public:
  ImagePushButton() = default;
  ImagePushButton(Control* parent, const std::string& path);

  bool is_visually_editable() override { return true; }
  void on_draw(Nimb::Graphics* g) override;
  void on_select() override;
  void on_deselect() override;
  void on_activate() override;
  void on_deactivate() override;

  // Also makes it the current image.
  void set_normal_image(Nimb::Image* image);
  void set_active_image(Nimb::Image* image) { active_ = image; }
  void set_selected_image(Nimb::Image* image) { selected_ = image; }
  void set_disabled_image(Nimb::Image* image) { disabled_ = image; }
  Nimb::Image* normal_image() const { return normal_; }
  Nimb::Image* active_image() const { return active_; }
  Nimb::Image* selected_image() const { return selected_; }
  Nimb::Image* disabled_image() const { return disabled_; }
  Nimb::Image* current_image() const { return current_; }

 private:
  void show_(Nimb::Image* image);

  Nimb::Image* normal_ = nullptr;
  Nimb::Image* active_ = nullptr;
  Nimb::Image* selected_ = nullptr;
  Nimb::Image* disabled_ = nullptr;
  Nimb::Image* current_ = nullptr;
};

}  // namespace lumora
}  // namespace zorel
