/*
 * Finds, opens, measures and rasterises one typeface at a time. OpenFamily has fontconfig turn a
 * family name into a file and OpenFile takes a path. Either way FreeType loads the face and Setup
 * sets its size and line metrics, so a successful open has to come before measuring or drawing.
 * Advance and DrawText both go through RenderGlyph, which keeps measured and drawn widths equal.
 * The FreeType library and the fontconfig configuration are shared by the process, each behind its
 * own lock, while a face's glyph work runs unlocked.
 */
#include "platform/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

// One FreeType library for the process; FreeType objects of one library must not be
// created from several threads at once.
std::mutex gLibraryLock;
FT_Library gLibrary = nullptr;

// The caller holds gLibraryLock. A failed start leaves the pointer null, so the next open tries
// again.
FT_Library Library() {
  if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) gLibrary = nullptr;
  return gLibrary;
}

// fontconfig's configuration, loaded on first use and released at exit so that nothing it
// holds outlives the program.
struct FontConfig {
  std::mutex lock;
  FcConfig* config = nullptr;
  ~FontConfig() {
    if (config) {
      FcConfigDestroy(config);
      FcFini();
    }
  }
  // The caller holds lock, and keeps it for as long as it uses the configuration or patterns
  // matched from it.
  FcConfig* Get() {
    if (!config) config = FcInitLoadConfigAndFonts();
    return config;
  }
};

FontConfig& Fonts() {
  static FontConfig instance;
  return instance;
}

// FreeType's 26.6 fixed point to the nearest whole pixel, halves going up: 95 gives 1, 96 gives 2
// and -96 gives -1.
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
  ~Impl() {
    std::lock_guard<std::mutex> hold(gLibraryLock);
    if (face) FT_Done_Face(face);
  }
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

bool FontFace::IsOpen() const { return impl_->face != nullptr; }

bool FontFace::OpenFile(const std::string& path, int emPixels) {
  {
    std::lock_guard<std::mutex> hold(gLibraryLock);
    // The old face goes first, so a failed open leaves the object closed rather than showing the
    // previous font.
    if (impl_->face) FT_Done_Face(impl_->face);
    impl_->face = nullptr;
    FT_Library lib = Library();
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &impl_->face) != 0) {
      impl_->face = nullptr;
      return false;
    }
  }
  path_ = path;
  return Setup(emPixels);
}

bool FontFace::OpenFamily(const std::string& family, int emPixels, bool bold, bool italic) {
  FontConfig& fonts = Fonts();
  std::unique_lock<std::mutex> fcHold(fonts.lock);
  FcConfig* config = fonts.Get();
  if (!config) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return false;
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have been applied, after the style is in the
  // pattern, so that the configuration's rules can take it into account.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, index = 0;
  std::string path;
  // The string belongs to match, so it is copied before the pattern is destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternDestroy(match);
  // Released before gLibraryLock is taken, so the two locks are never held together.
  fcHold.unlock();
  if (path.empty()) return false;
  {
    std::lock_guard<std::mutex> hold(gLibraryLock);
    if (impl_->face) FT_Done_Face(impl_->face);
    impl_->face = nullptr;
    FT_Library lib = Library();
    // A collection file holds several faces; index selects the one fontconfig matched.
    if (!lib || FT_New_Face(lib, path.c_str(), index, &impl_->face) != 0) {
      impl_->face = nullptr;
      return false;
    }
  }
  path_ = path;
  // Judged by what was found: a demibold face serves as bold unchanged, while a medium one is
  // emboldened. A match that states no weight or slant counts as regular and upright.
  synthBold_ = bold && weight < FC_WEIGHT_DEMIBOLD;
  synthItalic_ = italic && slant == FC_SLANT_ROMAN;
  return Setup(emPixels);
}

// Needs an open face. Sizes below 1 are raised to 1, and the 0 width means the same as the height.
bool FontFace::Setup(int emPixels) {
  FT_Face face = impl_->face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(emPixels, 1))) != 0) return false;
  const FT_Size_Metrics& m = face->size->metrics;
  ascent_ = RoundPixels(m.ascender);
  // FreeType's descender is negative below the baseline: an ascender of 896 and a descender of
  // -256 give 14 + 4 = 18 pixels.
  height_ = ascent_ + RoundPixels(-m.descender);
  if (FT_IS_SCALABLE(face)) {
    // Font units scaled to 26.6, then to pixels, with the sign turned so that down is positive. At
    // 16 pixels with 2048 units per em, -200 becomes -100, then 1.56, so 2.
    underlinePosition_ = std::max(1, static_cast<int>(std::lround(-FT_MulFix(face->underline_position, m.y_scale) / 64.0)));
    underlineThickness_ = std::max(1, static_cast<int>(std::lround(FT_MulFix(face->underline_thickness, m.y_scale) / 64.0)));
  } else {
    underlinePosition_ = 1;
    underlineThickness_ = 1;
  }
  return true;
}

bool FontFace::HasGlyph(char32_t c) const { return impl_->face && FT_Get_Char_Index(impl_->face, c) != 0; }

// Renders the whole glyph, so the width includes what synthetic bold adds; a glyph RenderGlyph
// refuses measures 0.
int FontFace::Advance(char32_t c) {
  GlyphImage glyph;
  return RenderGlyph(c, &glyph) ? glyph.advance : 0;
}

// DrawText does not apply this; a caller wanting kerned text has to position the characters
// itself.
int FontFace::Kerning(char32_t left, char32_t right) {
  FT_Face face = impl_->face;
  if (!face || !FT_HAS_KERNING(face)) return 0;
  FT_Vector delta;
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                     &delta) != 0)
    return 0;
  return RoundPixels(delta.x);
}

// Each load overwrites the face's single glyph slot, hence the copy into out, which stays
// untouched on failure.
bool FontFace::RenderGlyph(char32_t c, GlyphImage* out) {
  FT_Face face = impl_->face;
  if (!face) return false;
  // A missing character draws the face's replacement glyph (index 0), as a font would.
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  // A damaged font can declare glyphs of any size: one far larger than any text the program
  // draws is not rendered (FreeType would spend seconds on it).
  constexpr FT_Pos kMaxGlyphSide = 2048;
  if (slot->metrics.width / 64 > kMaxGlyphSide || slot->metrics.height / 64 > kMaxGlyphSide) return false;
  // Both styles alter the loaded glyph, so they must precede rendering; the bitmap's size is
  // checked again afterwards because they can enlarge it.
  if (synthItalic_) FT_GlyphSlot_Oblique(slot);
  if (synthBold_) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width > kMaxGlyphSide || bm.rows > kMaxGlyphSide) return false;
  // Rows of one byte a pixel or one bit a pixel are read below; a glyph in another form (a
  // font's embedded two- or four-bit or colour bitmaps), or one without its pixels, is not drawn.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  // An empty bitmap, such as a space's, passes: it has no coverage but still an advance.
  if (!bm.buffer && bm.width > 0 && bm.rows > 0) return false;
  out->width = static_cast<int>(bm.width);
  out->height = static_cast<int>(bm.rows);
  out->left = slot->bitmap_left;
  out->top = slot->bitmap_top;
  out->advance = RoundPixels(slot->advance.x);
  out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);
  for (int y = 0; y < out->height; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out->width; ++x) {
      // One-bit rows keep the leftmost pixel in the highest bit: x = 10 reads byte 1, shifted
      // right by 5, giving 0 or 255.
      uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
      out->coverage[static_cast<size_t>(y) * out->width + x] = v;
    }
  }
  return true;
}

void FontFace::DrawText(uint32_t* pixels, int width, int height, int x, int y, const std::u32string& text,
                        bool underline) {
  // Overlapping glyphs keep the brighter value instead of adding up, and the top byte survives:
  // 0xFF404040 under coverage 0x80 becomes 0xFF808080.
  auto plot = [&](int px, int py, uint8_t v) {
    if (px < 0 || py < 0 || px >= width || py >= height || v == 0) return;
    uint32_t& p = pixels[static_cast<size_t>(py) * width + px];
    uint32_t old = p & 0xFF;
    if (v > old) p = (p & 0xFF000000u) | (uint32_t(v) * 0x010101u);
  };
  const int baseline = y + ascent_;
  // Wide arithmetic and clipped loops: a font's glyphs and advances can be of any size, and
  // only what falls inside the pixels is visited.
  int64_t pen = x;
  for (char32_t c : text) {
    GlyphImage glyph;
    if (!RenderGlyph(c, &glyph)) continue;
    const int64_t left = pen + glyph.left;
    const int64_t top = static_cast<int64_t>(baseline) - glyph.top;
    // The glyph columns inside the target: with width 100 and a glyph 10 wide, left = -3 visits 3
    // to 9 and left = 95 visits 0 to 4. A glyph wholly outside gives an empty range.
    const int64_t gx0 = std::max<int64_t>(0, -left), gx1 = std::min<int64_t>(glyph.width, width - left);
    const int64_t gy0 = std::max<int64_t>(0, -top), gy1 = std::min<int64_t>(glyph.height, height - top);
    for (int64_t gy = gy0; gy < gy1; ++gy)
      for (int64_t gx = gx0; gx < gx1; ++gx)
        plot(static_cast<int>(left + gx), static_cast<int>(top + gy),
             glyph.coverage[static_cast<size_t>(gy) * glyph.width + static_cast<size_t>(gx)]);
    pen += glyph.advance;
  }
  if (underline) {
    // Runs from the start to the final pen position, so it also covers spaces; empty text gets no
    // line.
    const int64_t from = std::max<int64_t>(x, 0), to = std::min<int64_t>(pen, width);
    for (int t = 0; t < underlineThickness_; ++t)
      for (int64_t px = from; px < to; ++px) plot(static_cast<int>(px), baseline + underlinePosition_ + t, 255);
  }
}

}  // namespace platform
