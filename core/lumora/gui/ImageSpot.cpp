/*
 * Draws the spot's image at its position, either cut to the spot's size or scaled. The two
 * set_image overloads differ in ownership, but drawing uses only the raw pointer.
 */
#include "core/lumora/gui/ImageSpot.h"

#include <algorithm>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace lumora {

void ImageSpot::set_image(Nimb::Image* image) {
  image_ = image;
  kept_.reset();
}

void ImageSpot::set_image(std::shared_ptr<Nimb::Image> image) {
  // The raw pointer is taken before the move, which empties the argument.
  image_ = image.get();
  kept_ = std::move(image);
}

math::Dimensions2I ImageSpot::image_size() const {
  return image_ ? math::Dimensions2I(image_->GetWidth(), image_->GetHeight()) : math::Dimensions2I(0, 0);
}

void ImageSpot::on_draw(Nimb::Graphics* g) {
  if (image_ == nullptr) return;
  const int iw = image_->GetWidth(), ih = image_->GetHeight();
  int x = position().x(), y = position().y();
  if (centered_) {
    x += (dimensions().width() - iw) / 2;
    y += (dimensions().height() - ih) / 2;
  }
  // The tint settings are saved here and put back at the end, so later drawing on the same
  // Graphics is not coloured. Opaque white counts as no tint.
  const bool old_colorize = g->GetColorizeImages();
  const Nimb::Color old_color = g->GetColor();
  if (color_ != Nimb::Color(255, 255, 255, 255)) {
    g->SetColorizeImages(true);
    g->SetColor(color_);
  }
  const Nimb::Rect src(0, 0, std::min(dimensions().width(), iw), std::min(dimensions().height(), ih));
  if (scale_ == 1.0f) {
    g->DrawImageMirrorSrc(image_, x, y, src, mirror_);
  } else {
    // Half the size difference is added to each side: a 100-pixel width at scale 0.5 starts 25
    // pixels in and is 50 wide.
    const Nimb::Rect dest(x + static_cast<int>((1.0f - scale_) * static_cast<float>(iw) / 2.0f + 0.5f),
                          y + static_cast<int>((1.0f - scale_) * static_cast<float>(ih) / 2.0f + 0.5f),
                          static_cast<int>(scale_ * static_cast<float>(iw) + 0.5f),
                          static_cast<int>(scale_ * static_cast<float>(ih) + 0.5f));
    g->DrawImageMirrorRect(image_, dest, src, mirror_);
  }
  g->SetColorizeImages(old_colorize);
  g->SetColor(old_color);
}

}  // namespace lumora
}  // namespace zorel
