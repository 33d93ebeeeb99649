#pragma once
// Installed typefaces through fontconfig and FreeType, measured and rendered the way the
// game's system fonts expect: sizes in pixels per em, integer pixel metrics, glyphs drawn
// as white coverage on black.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct GlyphImage {
  int width = 0, height = 0;
  int left = 0;     // from the pen to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top edge
  int advance = 0;  // whole pixels
  std::vector<uint8_t> coverage;  // width * height, row by row from the top
};

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The installed face fontconfig picks for the family name (any installed family stands
  // in for a missing one), at emPixels pixels per em. Bold and italic ask fontconfig for
  // those styles and are synthesised when the face found has none.
  bool OpenFamily(const std::string& family, int emPixels, bool bold, bool italic);
  // A font file, as it is.
  bool OpenFile(const std::string& path, int emPixels);
  bool IsOpen() const;
  const std::string& FilePath() const { return path_; }

  // Whole pixels: the distance from the top of a line to the baseline, and a line's height.
  int Ascent() const { return ascent_; }
  int Height() const { return height_; }
  int Descent() const { return height_ - ascent_; }
  int UnderlinePosition() const { return underlinePosition_; }  // below the baseline
  int UnderlineThickness() const { return underlineThickness_; }

  // Advance width of a character in whole pixels; 0 when the face has no glyph for it
  // and no replacement glyph either.
  int Advance(char32_t c);
  // Extra advance between two characters (negative to draw them closer).
  int Kerning(char32_t left, char32_t right);
  bool HasGlyph(char32_t c) const;
  bool RenderGlyph(char32_t c, GlyphImage* out);

  // Draws text with its line top at (x, y) into 32-bit pixels of the given size: each
  // touched pixel becomes the larger of its old value and the coverage, in all four bytes'
  // low three channels (white text on black). Underlines with underline set.
  void DrawText(uint32_t* pixels, int width, int height, int x, int y, const std::u32string& text,
                bool underline = false);

 private:
  bool Setup(int emPixels);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  bool synthBold_ = false, synthItalic_ = false;
  int ascent_ = 0, height_ = 0, underlinePosition_ = 0, underlineThickness_ = 1;
};

}  // namespace platform
