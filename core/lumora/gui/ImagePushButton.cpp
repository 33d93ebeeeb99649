#include "core/lumora/gui/ImagePushButton.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"

namespace zorel {
namespace lumora {

ImagePushButton::ImagePushButton(Control* parent, const std::string& path) : BasicButton(parent, path) {
  Skin* main = skin();
  if (path.empty() || main == nullptr) return;
  normal_ = main->find_image(path + "/normal");
  active_ = main->find_image(path + "/active");
  selected_ = main->find_image(path + "/selected");
  disabled_ = main->find_image(path + "/disabled");
  current_ = normal_;
}

void ImagePushButton::set_normal_image(Nimb::Image* image) {
  normal_ = image;
  current_ = image;
}

void ImagePushButton::show_(Nimb::Image* image) {
  current_ = image;
  mark_dirty();
}

void ImagePushButton::on_select() {
  BasicButton::on_select();
  show_(selected_);
}

void ImagePushButton::on_deselect() {
  BasicButton::on_deselect();
  show_(is_activated() ? active_ : normal_);
}

void ImagePushButton::on_activate() {
  BasicButton::on_activate();
  show_(is_selected() ? selected_ : active_);
}

void ImagePushButton::on_deactivate() {
  BasicButton::on_deactivate();
  show_(normal_);
}

void ImagePushButton::on_draw(Nimb::Graphics* g) {
  Nimb::Image* image = !is_enabled() && disabled_ != nullptr ? disabled_ : current_;
  if (image != nullptr) g->DrawImageStretched(image, 0, 0, dimensions().width(), dimensions().height());
}

}  // namespace lumora
}  // namespace zorel
