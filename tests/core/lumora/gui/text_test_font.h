#pragma once
// A fixed-width font for layout tests: every character is 10 pixels wide (kerning included),
// 12 high with an ascent of 9 and a line spacing offset of 3; every string drawn is recorded.
#include <string>
#include <vector>

#include "engine/gfx/Font.h"

namespace gui_test {

struct DrawnString {
  int x, y;
  std::wstring text;
  Nimb::Color color;
  Nimb::Rect clip;
};

class FixedFont : public Nimb::Font {
 public:
  FixedFont() {
    mAscent = 9;
    mHeight = 12;
    mLineSpacingOffset = 3;
  }
  int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
  void DrawString(Nimb::Graphics*, int x, int y, const std::wstring& text, const Nimb::Color& color,
                  const Nimb::Rect& clip) override {
    drawn.push_back(DrawnString{x, y, text, color, clip});
  }
  std::vector<DrawnString> drawn;
};

}  // namespace gui_test
