#pragma once
// A two-state button (check box, toggle): a press released over it flips the checked flag and
// tells the on-check callback; it draws one of eight skin images chosen by the flag and the
// hover and press state ("<path>/normal" ... "/checked-disabled").
#include <functional>
#include <string>

#include "core/lumora/gui/BasicButton.h"

namespace zorel {
namespace lumora {

class ImageCheckButton : public BasicButton {
 public:
  ImageCheckButton(Control* parent, const std::string& path);

  bool is_visually_editable() override { return true; }
  void on_draw(Nimb::Graphics* g) override;
  void on_select() override;
  void on_deselect() override;
  void on_activate() override;
  void on_deactivate() override;

  void set_checked(bool checked);
  bool is_checked() const { return checked_; }
  void set_on_check(std::function<void(bool)> callback) { on_check_ = std::move(callback); }

  // Also the current image while there is none.
  void set_normal_image(Nimb::Image* image);
  void set_active_image(Nimb::Image* image) { looks_[0][1] = image; }
  void set_selected_image(Nimb::Image* image) { looks_[0][2] = image; }
  void set_disabled_image(Nimb::Image* image) { looks_[0][3] = image; }
  void set_checked_normal_image(Nimb::Image* image) { looks_[1][0] = image; }
  void set_checked_active_image(Nimb::Image* image) { looks_[1][1] = image; }
  void set_checked_selected_image(Nimb::Image* image) { looks_[1][2] = image; }
  void set_checked_disabled_image(Nimb::Image* image) { looks_[1][3] = image; }
  Nimb::Image* current_image() const { return current_; }

 private:
  enum Look { kNormal, kActive, kSelected, kDisabled };
  Nimb::Image* look_(Look look) const { return looks_[checked_ ? 1 : 0][look]; }

  // [checked][normal, active, selected, disabled]
  Nimb::Image* looks_[2][4] = {{nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
  Nimb::Image* current_ = nullptr;
  bool checked_ = false;
  std::function<void(bool)> on_check_;
};

}  // namespace lumora
}  // namespace zorel
