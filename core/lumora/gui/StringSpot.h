#pragma once
// A spot that draws one line of text through a cached picture of it (built at the first draw
// after a change of text, font or colour), optionally centred on its position or rotated.
#include <memory>
#include <string>

#include "core/lumora/gui/BasicSpot.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Font;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class StringSpot : public BasicSpot {
 public:
  StringSpot();
  ~StringSpot() override;
  void on_draw(Nimb::Graphics* g) override;

  void set_text(const std::wstring& text);
  const std::wstring& text() const { return text_; }
  void set_font(Nimb::Font* font);
  Nimb::Font* font() const { return font_; }
  void set_color(const Nimb::Color& color);
  const Nimb::Color& color() const { return color_; }
  void set_rotation(float radians) { rotation_ = radians; }
  float rotation() const { return rotation_; }
  // There is no way back to uncentred.
  void set_centered() { centered_ = true; }
  bool is_centered() const { return centered_; }
  // The text's width plus a margin of 20, and the font's height; (0, 0) without text or font.
  math::Dimensions2I text_size() const { return text_size_; }
  // The cached picture (null until drawn).
  Nimb::MemoryImage* text_image() const { return text_image_.get(); }

 private:
  void measure_();

  std::wstring text_;
  Nimb::Font* font_ = nullptr;
  Nimb::Color color_{0, 0, 0, 255};
  bool centered_ = false;
  float rotation_ = 0.0f;
  std::unique_ptr<Nimb::MemoryImage> text_image_;
  math::Dimensions2I text_size_{0, 0};
};

}  // namespace lumora
}  // namespace zorel
