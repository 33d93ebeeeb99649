#pragma once
// The engine's abstract font: metrics, widths and drawing a string into a drawing context.
// The bitmap and system fonts derive from it.
#include <string>

#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"

namespace Nimb {

class Graphics;

class Font {
 public:
  int mAscent = 0;
  int mAscentPadding = 0;
  int mHeight = 0;
  int mLineSpacingOffset = 0;

  Font() = default;
  Font(const Font&) = default;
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
  virtual void DrawString(Graphics* /*g*/, int /*x*/, int /*y*/, const std::wstring& /*text*/,
                          const Color& /*color*/, const Rect& /*clip*/) {}
  virtual Font* Duplicate() { return nullptr; }
};

}  // namespace Nimb
