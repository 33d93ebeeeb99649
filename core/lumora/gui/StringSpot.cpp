/*
 * Caches a line of text as a picture and draws that picture at the spot's position. Changes of
 * text, font or colour drop the picture, and the next draw builds it again; text and font changes
 * also measure the size at once, so that text_size() is right before any drawing.
 */
#include "core/lumora/gui/StringSpot.h"

#include <algorithm>

#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

namespace {
// Room left and right of the text in its picture, for glyphs that reach past their advance.
constexpr int kMargin = 10;
}  // namespace

StringSpot::StringSpot() = default;
StringSpot::~StringSpot() = default;

void StringSpot::measure_() {
  if (font_ != nullptr && !text_.empty())
    text_size_ = math::Dimensions2I(font_->StringWidth(text_) + 2 * kMargin, font_->GetHeight());
  else
    text_size_ = math::Dimensions2I(0, 0);
}

void StringSpot::set_text(const std::wstring& text) {
  if (text == text_) return;
  text_ = text;
  measure_();
  text_image_.reset();
}

void StringSpot::set_font(Nimb::Font* font) {
  if (font == font_) return;
  font_ = font;
  measure_();
  text_image_.reset();
}

// The size does not depend on the colour, so only the picture is dropped.
void StringSpot::set_color(const Nimb::Color& color) {
  color_ = color;
  text_image_.reset();
}

void StringSpot::on_draw(Nimb::Graphics* g) {
  if (text_.empty() || font_ == nullptr) return;
  if (!text_image_) {
    text_image_ = std::make_unique<Nimb::MemoryImage>();
    text_image_->Create(text_size_.width(), text_size_.height());
    Nimb::Graphics ig(text_image_.get());
    font_->DrawString(&ig, kMargin, font_->GetAscent(), text_, color_,
                      Nimb::Rect(0, 0, text_size_.width() - 2 * kMargin, font_->GetHeight()));
  }
  // Unrotated text is cut on the right at the spot's width, and centring uses what is left. A
  // picture 100 wide in a spot 60 wide shows 60 and starts 30 left of the position.
  const int visible = std::min(dimensions().width(), text_image_->GetWidth());
  const int x = centered_ ? position().x() - visible / 2 : position().x();
  if (rotation_ == 0.0f) {
    g->DrawImageSrc(text_image_.get(), x, position().y(), Nimb::Rect(0, 0, visible, text_image_->GetHeight()));
  } else {
    // The rotated picture is drawn whole, without the cut, with its own middle given as the centre
    // of rotation.
    g->DrawImageRotatedAt(text_image_.get(), x, position().y(), rotation_, text_image_->GetWidth() / 2,
                          text_image_->GetHeight() / 2);
  }
}

}  // namespace lumora
}  // namespace zorel
