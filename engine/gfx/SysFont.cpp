/*
 * Measures text straight from the opened typeface but draws it through an image font made from a
 * rendered sheet of glyphs. Each constructor opens the face first, because the font height it
 * yields sizes the sheet's cells, and then renders the sheet, copies it into a memory image and
 * describes every drawn cell to the image font. The image font refers to that memory image, so the
 * image has to outlive it.
 */
#include "engine/gfx/SysFont.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/FontData.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureSizes.h"
#include "platform/FontFace.h"

namespace Nimb {

namespace {

constexpr int kDotsPerInch = 96;
// More cells than the 225 + 256 = 481 characters drawn; those left over stay fully transparent.
constexpr int kSheetCells = 514;

// Pixels per em for a point size, rounded to the nearest as the system's MulDiv does.
int EmPixels(int pointSize) {
  // 12 points give 16 pixels; 10 points give 13.33, rounded to 13.
  return static_cast<int>(std::lround(static_cast<double>(pointSize) * kDotsPerInch / 72.0));
}

// The smallest rectangle holding a cell's pixels of alpha above 0.
Rect InkOf(const SysFont::GlyphSheet& sheet, const Point& cell) {
  // The bounds start inside out, so the first inked pixel sets all four, and a cell without ink is
  // known by right not exceeding left.
  int left = cell.x + sheet.cell, right = cell.x, top = cell.y + sheet.cellHeight, bottom = cell.y;
  for (int y = cell.y; y < cell.y + sheet.cellHeight; ++y) {
    const uint32_t* row = sheet.pixels.data() + size_t(y) * size_t(sheet.width);
    for (int x = cell.x; x < cell.x + sheet.cell; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect(left, top, right - left, bottom - top) : Rect(cell.x, cell.y, 0, 0);
}

}  // namespace

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italic, bool underline)
    : SysFont(nullptr, faceName, pointSize, kRussianCharset, bold, italic, underline) {}

SysFont::SysFont(ImageHost* app, const std::string& faceName, int pointSize, int charSet, bool bold,
                 bool italic, bool underline)
    : mApp(app), mFaceName(faceName), mPointSize(pointSize), mCharSet(charSet), mBold(bold), mItalic(italic),
      mUnderline(underline) {
  Create();
  // The glyph image is made with the font, so that no frame pays for it on first use.
  BuildImageFont();
}

// The copy opens its own face and renders its own glyph image, sharing neither with the original.
SysFont::SysFont(const SysFont& other)
    : Font(other), mApp(other.mApp), mFaceName(other.mFaceName), mPointSize(other.mPointSize),
      mCharSet(other.mCharSet), mBold(other.mBold), mItalic(other.mItalic), mUnderline(other.mUnderline) {
  Create();
  // The original's metrics replace those Create just read, and must do so before the sheet is
  // built, since mHeight sets its cell height.
  mAscent = other.mAscent;
  mHeight = other.mHeight;
  BuildImageFont();
}

SysFont::~SysFont() {
  mImageFont.reset();  // before the image it holds
}

void SysFont::Create() {
  mFace = std::make_unique<platform::FontFace>();
  // A face that cannot be found leaves a font that measures and draws nothing.
  if (!mFace->OpenFamily(mFaceName, EmPixels(mPointSize), mBold, mItalic)) return;
  mHeight = mFace->Height();
  mAscent = mFace->Ascent();
}

// Adds up plain advances with no kerning between neighbours.
int SysFont::StringWidth(const std::wstring& text) {
  if (text.empty() || !mFace->IsOpen()) return 0;
  int width = 0;
  for (wchar_t c : text) width += mFace->Advance(static_cast<char32_t>(c));
  return width;
}

Font* SysFont::Duplicate() { return new SysFont(*this); }

SysFont::GlyphSheet SysFont::RenderGlyphSheet() {
  GlyphSheet sheet;
  const int w = CharWidth(L'W');
  sheet.cell = 2 * w;
  sheet.cellHeight = 2 * mHeight;
  // The margins leave room around the glyph for parts that reach outside its advance or line. With
  // a 'W' 20 pixels wide, a cell is 40 wide and the glyph starts 10 in.
  sheet.x0 = sheet.cell / 4;
  sheet.y0 = mHeight / 2;
  // At a limit of 2048, cells 40 wide go 51 to a row, which takes 11 rows for the 514. A cell
  // wider than the limit still gets one column, and a zero width is kept out of the division.
  sheet.columns = sheet.cell > 0 ? std::clamp(kLargestTextureSide / sheet.cell, 1, kSheetCells) : kSheetCells;
  const int rows = (kSheetCells + sheet.columns - 1) / sheet.columns;
  sheet.width = sheet.cell * sheet.columns;
  // A power of two tall, so that the rows take one texture rather than a second for the last.
  sheet.height = sheet.cellHeight > 0 ? RoundUpToPowerOfTwo(sheet.cellHeight * rows) : 0;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFF000000u);
  for (wchar_t c = 31; c <= 255; ++c) sheet.codes.push_back(c);
  for (wchar_t c = 0x400; c <= 0x4FF; ++c) sheet.codes.push_back(c);
  if (mFace->IsOpen() && sheet.width > 0 && sheet.height > 0) {
    for (size_t k = 0; k < sheet.codes.size(); ++k) {
      const Point cell = sheet.CellOrigin(static_cast<int>(k));
      mFace->DrawText(sheet.pixels.data(), sheet.width, sheet.height, cell.x + sheet.x0, cell.y + sheet.y0,
                      std::u32string(1, static_cast<char32_t>(sheet.codes[k])), mUnderline);
    }
  }
  // White everywhere; the coverage (drawn white on black) becomes the alpha.
  for (uint32_t& p : sheet.pixels) p = ((p & 0xFF) << 24) | 0x00FFFFFFu;
  // Ink is found only now, because until the loop above every pixel had full alpha.
  for (size_t k = 0; k < sheet.codes.size(); ++k) sheet.ink.push_back(InkOf(sheet, sheet.CellOrigin(int(k))));
  return sheet;
}

// Call it only while there is no image font: it replaces the glyph image that an existing one
// would still point to.
void SysFont::BuildImageFont() {
  GlyphSheet sheet = RenderGlyphSheet();
  mGlyphImage = std::make_unique<MemoryImage>();
  mGlyphImage->Create(sheet.width, sheet.height);
  if (uint32_t* bits = mGlyphImage->GetBits())
    std::copy(sheet.pixels.begin(), sheet.pixels.end(), bits);
  mGlyphImage->BitsChanged();

  mImageFont = std::make_unique<ImageFont>(mGlyphImage.get());
  FontLayer* layer = mImageFont->GetFirstLayer();
  layer->mAscent = mAscent;
  layer->mHeight = mHeight;
  for (size_t k = 0; k < sheet.codes.size(); ++k) {
    CharData* data = layer->GetCharData(sheet.codes[k]);
    const Point cell = sheet.CellOrigin(static_cast<int>(k));
    data->mImageRect = Rect(cell.x, cell.y, sheet.cell, sheet.cellHeight);
    // The advance is the character's own width, not the cell's, so the cells of neighbouring
    // letters overlap when drawn.
    data->mWidth = CharWidth(sheet.codes[k]);
    // Shifts the cell back by its margins, so that the glyph itself lands at the pen position.
    data->mOffset = Point(-sheet.x0, -sheet.y0);
    data->mHasInkRect = true;
    data->mInkRect = sheet.ink[k];
  }
  mImageFont->Prepare();
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                         const Rect& clip) {
  if (!mImageFont) BuildImageFont();
  mImageFont->DrawString(g, x, y, text, color, clip);
}

}  // namespace Nimb
