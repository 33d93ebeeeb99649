/*
 * Picks the image of a two-state button from its checked flag and its hover and press state. The
 * event handlers call the base class first, then store the matching image in current_, which
 * on_draw paints at the control's origin. Looks are read through look_, which depends on checked_,
 * so the flag has to change before an image is chosen.
 */
#include "core/lumora/gui/ImageCheckButton.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"

namespace zorel {
namespace lumora {

ImageCheckButton::ImageCheckButton(Control* parent, const std::string& path) : BasicButton(parent, path) {
  static const char* const kNames[2][4] = {{"/normal", "/active", "/selected", "/disabled"},
                                           {"/checked-normal", "/checked-active", "/checked-selected",
                                            "/checked-disabled"}};
  if (Skin* main = skin())
    for (int c = 0; c < 2; ++c)
      for (int l = 0; l < 4; ++l) looks_[c][l] = main->find_image(path + kNames[c][l]);
  current_ = looks_[0][kNormal];
}

void ImageCheckButton::set_normal_image(Nimb::Image* image) {
  looks_[0][kNormal] = image;
  if (current_ == nullptr) current_ = image;
}

void ImageCheckButton::set_checked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // Chosen after checked_ changes, since look_ reads the new flag.
  current_ = look_(is_activated() ? kActive : kNormal);
  mark_dirty();
  // Called last, so a callback that asks is_checked() gets the new value.
  if (on_check_) on_check_(checked);
}

void ImageCheckButton::on_select() {
  BasicButton::on_select();
  current_ = look_(kSelected);
}

void ImageCheckButton::on_activate() {
  BasicButton::on_activate();
  // A press that leaves the button and comes back shows the selected look again.
  current_ = look_(is_selected() ? kSelected : kActive);
}

void ImageCheckButton::on_deactivate() {
  BasicButton::on_deactivate();
  current_ = look_(kNormal);
}

void ImageCheckButton::on_deselect() {
  BasicButton::on_deselect();
  // Released over the button: the toggle, before the click callback runs.
  if (is_activated())
    set_checked(!checked_);
  else
    current_ = look_(kNormal);
}

void ImageCheckButton::on_draw(Nimb::Graphics* g) {
  Nimb::Image* image = current_;
  // Without a disabled image for this checked state, the current image is drawn instead.
  if (!is_enabled() && look_(kDisabled) != nullptr) image = look_(kDisabled);
  if (image != nullptr) g->DrawImage(image, 0, 0);
}

}  // namespace lumora
}  // namespace zorel
