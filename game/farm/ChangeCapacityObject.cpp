#include "game/farm/ChangeCapacityObject.h"

#include <cstdint>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"

namespace zorel {
namespace green_vale {

ChangeCapacityObject::ChangeCapacityObject(Nimb::Image* background, Nimb::Image* fill, Nimb::Image* mask,
                                           int fill_height)
    : background_(background), fill_(copy_image(fill)), mask_(copy_image(mask)), fill_height_(fill_height) {
  width_ = mask_->GetWidth();
  height_ = mask_->GetHeight();
  build_picture_();
}

ChangeCapacityObject::~ChangeCapacityObject() = default;

void ChangeCapacityObject::set_progress(float progress) {
  if (progress == progress_) return;
  progress_ = progress > 1.0f ? 1.0f : (progress >= 0.0f ? progress : 0.0f);  // NaN becomes 0
  build_picture_();
}

void ChangeCapacityObject::build_picture_() {
  ++builds_;
  const int width = fill_->GetWidth(), height = fill_->GetHeight();
  picture_ = std::make_unique<Nimb::MemoryImage>();
  picture_->Create(width, height);
  picture_->Clear();
  int empty_rows = static_cast<int>((1.0f - progress_) * static_cast<float>(fill_height_) + 0.5f);
  if (empty_rows == fill_height_) return;
  // A fill height other than the picture's own may put the fill line outside the picture:
  // then no row, or every row, is filled.
  if (empty_rows < 0) empty_rows = 0;
  if (empty_rows >= height) return;

  const uint32_t* fill = fill_->GetBits();
  const uint32_t* mask = mask_->GetBits();
  uint32_t* out = picture_->GetBits();
  const int mask_width = mask_->GetWidth(), mask_height = mask_->GetHeight();
  for (int y = empty_rows; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = fill[(y - empty_rows) * width + x];
      uint32_t fill_alpha = pixel >> 24;
      // Outside a mask smaller than the fill nothing shows: the mask gives the gauge its shape.
      uint32_t mask_alpha = (x < mask_width && y < mask_height) ? mask[y * mask_width + x] >> 24 : 0;
      uint32_t scaled = static_cast<uint32_t>(fill_alpha * (mask_alpha / 255.0) + 0.5);
      // The gauges have always shown the AND of the fill alpha and the scaled one; the two
      // agree wherever the fill is opaque or clear.
      uint32_t alpha = fill_alpha & scaled;
      out[y * width + x] = (pixel & 0x00FFFFFFu) | (alpha << 24);
    }
  }
  picture_->BitsChanged();
}

void ChangeCapacityObject::draw(Nimb::Graphics& g) {
  if (background_) g.DrawImage(background_, position_.x(), position_.y());
  g.DrawImage(picture_.get(), position_.x(), position_.y());
}

}  // namespace green_vale
}  // namespace zorel
