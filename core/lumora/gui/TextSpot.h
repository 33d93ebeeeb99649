#pragma once
// A spot of multi-line text: breaks the text into lines that fit the spot's width, places the
// block inside the spot by a line alignment and a block alignment, and draws a leading number
// of characters in full colour followed by a number of fading ones (the typewriter effect).
// Skin texts may carry the escapes "\n", "\t" and "&quot;".
#include <functional>
#include <string>
#include <vector>

#include "core/lumora/gui/BasicSpot.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Font;
}

namespace zorel {
namespace lumora {

class TextSpot : public BasicSpot {
 public:
  struct Line {
    std::wstring text;
    math::Point2I offset;
  };

  void on_draw(Nimb::Graphics* g) override;
  void on_dimensions_changed() override { lines_.clear(); }

  void set_text(const std::wstring& text);
  const std::wstring& text() const { return text_; }
  void set_font(Nimb::Font* font);
  Nimb::Font* font() const { return font_; }
  void set_color(const Nimb::Color& color) { color_ = color; }
  const Nimb::Color& color() const { return color_; }
  // 0 left, 1 centre, 2 right.
  void set_align(int align) { align_ = align; }
  void set_rect_alignment_hor(int align) { block_hor_ = align; }
  // 0 top, 1 centre, 2 bottom.
  void set_rect_alignment_ver(int align) { block_ver_ = align; }
  void set_word_wrap(bool on) { break_words_ = on; }
  void set_first_line_offset(const math::Point2I& offset) { paragraph_offset_ = offset; }
  void set_visible_chars(int count) { visible_chars_ = count; }
  int visible_chars() const { return visible_chars_; }
  void set_fading_chars(int count, float factor) {
    fading_chars_ = count;
    fade_factor_ = factor;
  }
  void set_on_text_changed(std::function<void()> handler) { on_text_changed_ = std::move(handler); }

  void adjust_dimensions();
  math::Dimensions2I text_size();
  int line_count();
  std::wstring line_text(int index);
  math::Point2I line_offset(int index);

 private:
  void layout_();
  void ensure_layout_() {
    if (lines_.empty()) layout_();
  }

  std::wstring text_;
  Nimb::Font* font_ = nullptr;
  Nimb::Color color_{0, 0, 0, 255};
  int align_ = 0;
  int block_hor_ = 0;
  int block_ver_ = 0;
  int visible_chars_ = 0;
  int fading_chars_ = 0;
  float fade_factor_ = 0.5f;
  math::Dimensions2I block_size_{0, 0};
  bool break_words_ = true;
  math::Point2I paragraph_offset_{0, 0};
  std::function<void()> on_text_changed_;
  std::vector<Line> lines_;
};

}  // namespace lumora
}  // namespace zorel
