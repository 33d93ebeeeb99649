#pragma once
// The text boxes of the crash report windows: a box of several lines, wrapped to its width,
// that shows a text (the header, the report) or takes typing (the description). The wheel
// scrolls it; while typing, it keeps its last line in view.
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/widget/Widget.h"

namespace Nimb {

class Font;

class CrashTextField : public Widget {
 public:
  CrashTextField(bool editable, bool bordered);

  // The font is not owned.
  void SetFont(Font* font);
  void SetText(const std::wstring& text);
  const std::wstring& GetText() const { return text_; }
  // The most characters typing may make (a pasted or set text is not cut).
  void SetMaxChars(size_t maxChars) { maxChars_ = maxChars; }
  void SetBackground(const Color& color) { background_ = color; }

  // The text as it is drawn: one entry per line, wrapped to the box's width.
  std::vector<std::wstring> WrappedLines();
  int FirstShownLine() const { return firstLine_; }

  void Draw(Graphics* g) override;
  void KeyChar(wchar_t c) override;
  void MouseWheel(int delta) override;
  // A read-only box takes the focus too, so that the wheel scrolls it.
  bool WantsFocus() override { return true; }
  using Widget::Resize;
  void Resize(int x, int y, int width, int height) override;

 private:
  int VisibleLines();
  void ScrollBy(int lines);

  bool editable_;
  bool bordered_;
  Font* font_ = nullptr;
  std::wstring text_;
  size_t maxChars_ = static_cast<size_t>(-1);
  Color background_ = Color(255, 255, 255);
  int firstLine_ = 0;
  std::vector<std::wstring> wrapped_;
  bool wrappedValid_ = false;
};

}  // namespace Nimb
