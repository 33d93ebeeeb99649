#pragma once
// A font made from an installed typeface (through fontconfig and FreeType), at 96 dots per
// inch. It measures with the typeface itself; it draws through a one-layer image font
// whose glyph image it renders on the first draw, so its text is tinted and blended like
// any bitmap-font text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Font.h"
#include "engine/gfx/Rect.h"

namespace platform {
class FontFace;
}

namespace Nimb {

class ImageFont;
class ImageHost;
class MemoryImage;

class SysFont : public Font {
 public:
  // Character set 204 ("Russian"): the one the game asks for; every installed face serves
  // Unicode here, so it only documents the request.
  static constexpr int kRussianCharset = 204;

  SysFont(const std::string& faceName, int pointSize, bool bold = false, bool italic = false,
          bool underline = false);
  SysFont(ImageHost* app, const std::string& faceName, int pointSize, int charSet, bool bold = false,
          bool italic = false, bool underline = false);
  SysFont(const SysFont& other);
  SysFont& operator=(const SysFont&) = delete;
  ~SysFont() override;

  int StringWidth(const std::wstring& text) override;
  // Builds the drawing font on first use, then draws through it.
  void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                  const Rect& clip) override;
  Font* Duplicate() override;

  // The glyph image the drawing font is made of: cells of twice the width of 'W' and twice
  // the font height, the characters 31 to 255 in cells 0 to 224 and U+0400 to U+04FF in cells
  // 225 to 480, each drawn with its line top at (cell / 4, height / 2) of its cell; white,
  // with the glyph coverage as alpha. The 514 cells run in rows as wide as fit in 2048 pixels
  // (the widest texture a device gets), the rows padded to a power of two, so that the whole
  // sheet is one texture in 3-D rather than a strip cut into several.
  struct GlyphSheet {
    int cell = 0, cellHeight = 0, x0 = 0, y0 = 0;
    int columns = 0;  // cells in a row
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
    std::vector<wchar_t> codes;    // the character of each drawn cell, in cell order
    // Each drawn cell's ink: the smallest rectangle (in sheet coordinates) holding its pixels
    // of alpha above 0, empty (at the cell's origin) for a cell with none.
    std::vector<Rect> ink;
    // The top left of cell k.
    Point CellOrigin(int k) const { return Point(k % columns * cell, k / columns * cellHeight); }
  };
  GlyphSheet RenderGlyphSheet();

  const std::string& GetFaceName() const { return mFaceName; }
  int GetPointSize() const { return mPointSize; }
  bool IsBold() const { return mBold; }
  bool IsItalic() const { return mItalic; }
  bool IsUnderline() const { return mUnderline; }

 private:
  void Create();
  void BuildImageFont();

  std::unique_ptr<platform::FontFace> mFace;
  ImageHost* mApp = nullptr;  // the application the font's images belong to
  std::unique_ptr<MemoryImage> mGlyphImage;  // the drawing font's image, which it only holds
  std::unique_ptr<ImageFont> mImageFont;
  std::string mFaceName;
  int mPointSize = 0;
  int mCharSet = kRussianCharset;
  bool mBold = false, mItalic = false, mUnderline = false;
};

}  // namespace Nimb
