#pragma once
// The engine's font: metrics, string widths with kerning, and drawing a string into a
// drawing context. ImageFont (bitmap fonts from a descriptor) and SysFont (installed
// typefaces) are the two kinds.
#include <string>

namespace Nimb {

class Graphics;
class Color;
class Rect;

class Font {
 public:
  Font() = default;
  Font(const Font&) = default;
  Font& operator=(const Font&) = default;
  virtual ~Font() = default;

  virtual int GetAscent() { return mAscent; }
  virtual int GetAscentPadding() { return mAscentPadding; }
  virtual int GetDescent() { return mHeight - mAscent; }
  virtual int GetHeight() { return mHeight; }
  virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
  virtual int GetLineSpacing() { return mHeight + mLineSpacingOffset; }
  virtual int StringWidth(const std::wstring& /*text*/) { return 0; }
  virtual int CharWidth(wchar_t c) { return StringWidth(std::wstring(1, c)); }
  virtual int CharWidthKern(wchar_t c, wchar_t /*previous*/) { return CharWidth(c); }
  // y is the baseline. The clip rectangle is the context's; the argument is not used.
  virtual void DrawString(Graphics* /*g*/, int /*x*/, int /*y*/, const std::wstring& /*text*/,
                          const Color& /*color*/, const Rect& /*clip*/) {}
  // A new copy, owned by the caller.
  virtual Font* Duplicate() = 0;

  int mAscent = 0;
  int mAscentPadding = 0;
  int mHeight = 0;
  int mLineSpacingOffset = 0;
};

}  // namespace Nimb
