#pragma once
// A push button drawn with one of four images, stretched over the control: the normal one,
// the active one under the pointer, the selected one while pressed and the disabled one
// (when there is one) while the button is off. Ref is how the button holds an image: a
// plain pointer to one the skin keeps, or a shared pointer to one the button owns.
#include <memory>

#include "core/lumora/gui/BasicButton.h"

namespace zorel {
namespace lumora {

// Draws the image stretched over the button; nothing for none.
void draw_button_image(Control& button, Nimb::Graphics* g, Nimb::Image* image);

template <class Ref>
class StateImageButton : public BasicButton {
 public:
  using BasicButton::BasicButton;

  bool is_visually_editable() override { return true; }
  void on_draw(Nimb::Graphics* g) override {
    draw_button_image(*this, g, raw_(!is_enabled() && raw_(disabled_) != nullptr ? disabled_ : current_));
  }
  void on_select() override {
    BasicButton::on_select();
    show_(selected_);
  }
  void on_deselect() override {
    BasicButton::on_deselect();
    show_(is_activated() ? active_ : normal_);
  }
  void on_activate() override {
    BasicButton::on_activate();
    show_(is_selected() ? selected_ : active_);
  }
  void on_deactivate() override {
    BasicButton::on_deactivate();
    show_(normal_);
  }

  // Also makes it the current image. Taken by value, so that the setters of either kind of
  // button have the plain signature callers bind to.
  void set_normal_image(Ref image) {
    normal_ = image;
    current_ = image;
  }
  void set_active_image(Ref image) { active_ = image; }
  void set_selected_image(Ref image) { selected_ = image; }
  void set_disabled_image(Ref image) { disabled_ = image; }
  Nimb::Image* current_image() const { return raw_(current_); }

 protected:
  static Nimb::Image* raw_(Nimb::Image* image) { return image; }
  static Nimb::Image* raw_(const std::shared_ptr<Nimb::Image>& image) { return image.get(); }

  Ref normal_{}, active_{}, selected_{}, disabled_{}, current_{};

 private:
  void show_(const Ref& image) {
    current_ = image;
    mark_dirty();
  }
};

}  // namespace lumora
}  // namespace zorel
