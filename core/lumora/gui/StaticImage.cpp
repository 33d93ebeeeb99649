/*
 * Keeps an image spot in step with its control. A named image comes from the main skin and takes
 * the control's size, while an image set directly gives its own size to the control.
 */
#include "core/lumora/gui/StaticImage.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

StaticImage::StaticImage(Control* parent) : BasicStatic(parent, std::string()) {}

StaticImage::StaticImage(const std::string& path) : BasicStatic(path), image_name_(path) { update_image(); }

StaticImage::StaticImage(Control* parent, const std::string& path) : BasicStatic(parent, path), image_name_(path) {
  update_image();
}

void StaticImage::set_image_name(const std::string& name) {
  if (name == image_name_) return;
  image_name_ = name;
  update_image();
}

// An empty name leaves the present image alone. Otherwise the name is tried as an element path
// first and as a resource id second; without a skin the spot ends up with no image.
void StaticImage::update_image() {
  if (image_name_.empty()) return;
  Skin* main = skin();
  Nimb::Image* image = nullptr;
  if (main != nullptr) {
    // The skin's cache keeps the shared image alive, so the spot may hold it plainly.
    SharedImage shared = main->image_by_path(image_name_);
    image = shared ? shared.get() : main->find_image(image_name_);
  }
  spot_.set_image(image);
  spot_.set_dimensions(dimensions());
  mark_dirty();
}

void StaticImage::set_image(Nimb::Image* image) {
  spot_.set_image(image);
  if (image != nullptr) set_dimensions(math::Dimensions2I(image->GetWidth(), image->GetHeight()));
  mark_dirty();
}

void StaticImage::set_image(std::shared_ptr<Nimb::Image> image) {
  // The raw pointer is taken before the move, which leaves the parameter empty.
  Nimb::Image* raw = image.get();
  spot_.set_image(std::move(image));
  if (raw != nullptr) set_dimensions(math::Dimensions2I(raw->GetWidth(), raw->GetHeight()));
  mark_dirty();
}

void StaticImage::on_draw(Nimb::Graphics* g) {
  BasicStatic::on_draw(g);
  spot_.draw(g);
}

void StaticImage::on_dimensions_changed() { spot_.set_dimensions(dimensions()); }

}  // namespace lumora
}  // namespace zorel
