#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/engine/gfx/RecordingImage.h"

using namespace Nimb;

TEST(SysFont, TwelvePointsAreSixteenPixelsPerEm) {
  SysFont font("DejaVu Sans", 12);
  // DejaVu Sans at 16 pixels per em: ascender 14.9, descender 3.8, whole pixels outward.
  EXPECT_EQ(font.GetAscent(), 15);
  EXPECT_EQ(font.GetHeight(), 19);
  EXPECT_EQ(font.GetDescent(), 4);
  EXPECT_EQ(font.GetAscentPadding(), 0);
  EXPECT_EQ(font.GetLineSpacing(), 19);
}

TEST(SysFont, WidthsAreSumsOfAdvances) {
  SysFont font("DejaVu Sans", 12);
  EXPECT_EQ(font.StringWidth(L""), 0);
  int w = font.CharWidth(L'W'), i = font.CharWidth(L'i');
  EXPECT_GT(w, i);
  EXPECT_EQ(font.StringWidth(L"WiW"), 2 * w + i);
  EXPECT_EQ(font.CharWidthKern(L'V', L'A'), font.CharWidth(L'V'));  // no kerning
  EXPECT_GT(font.CharWidth(L'\x0416'), 0);
}

TEST(SysFont, CopiesKeepTheirAttributes) {
  SysFont font("DejaVu Sans", 14, true, true, true);
  std::unique_ptr<Font> copy(font.Duplicate());
  auto* sys = dynamic_cast<SysFont*>(copy.get());
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(sys->IsBold());
  EXPECT_TRUE(sys->IsItalic());
  EXPECT_TRUE(sys->IsUnderline());
  EXPECT_EQ(sys->GetHeight(), font.GetHeight());
  EXPECT_EQ(sys->StringWidth(L"Hello"), font.StringWidth(L"Hello"));
}

TEST(SysFont, GlyphSheetLayout) {
  SysFont font("DejaVu Sans", 12);
  SysFont::GlyphSheet sheet = font.RenderGlyphSheet();
  const int cell = 2 * font.CharWidth(L'W');
  EXPECT_EQ(sheet.cell, cell);
  EXPECT_EQ(sheet.cellHeight, 38);
  EXPECT_EQ(sheet.x0, cell / 4);
  EXPECT_EQ(sheet.y0, 19 / 2);
  // As many cells in a row as fit in 2048 pixels; the 514 cells' rows padded to a power of two.
  const int columns = 2048 / cell, rows = (514 + columns - 1) / columns;
  EXPECT_EQ(sheet.columns, columns);
  EXPECT_EQ(sheet.width, cell * columns);
  EXPECT_LE(sheet.width, 2048);
  int tall = 1;
  while (tall < 38 * rows) tall *= 2;
  EXPECT_EQ(sheet.height, tall);
  ASSERT_EQ(sheet.codes.size(), 481u);
  EXPECT_EQ(sheet.codes[0], L'\x1F');
  EXPECT_EQ(sheet.codes[224], L'\xFF');
  EXPECT_EQ(sheet.codes[225], L'\x400');
  EXPECT_EQ(sheet.codes[480], L'\x4FF');
  // Cell k starts at column k mod columns of row k / columns: the last of a row, the first of
  // the next.
  EXPECT_EQ(sheet.CellOrigin(0).x, 0);
  EXPECT_EQ(sheet.CellOrigin(columns - 1).x, (columns - 1) * cell);
  EXPECT_EQ(sheet.CellOrigin(columns - 1).y, 0);
  EXPECT_EQ(sheet.CellOrigin(columns).x, 0);
  EXPECT_EQ(sheet.CellOrigin(columns).y, 38);
  auto coverageIn = [&](int k) {
    const int left = k % columns * cell, top = k / columns * 38;
    int sum = 0;
    for (int y = top; y < top + 38; ++y)
      for (int x = left; x < left + cell; ++x) sum += sheet.pixels[y * sheet.width + x] >> 24;
    return sum;
  };
  EXPECT_EQ(coverageIn(32 - 31), 0);      // the space
  EXPECT_GT(coverageIn('H' - 31), 1000);  // a letter
  EXPECT_GT(coverageIn(columns), 0);      // the first cell of the second row ('_' or later)
  EXPECT_GT(coverageIn(225 + 0x16), 1000);  // U+0416
  EXPECT_EQ(coverageIn(500), 0);          // past the last drawn cell
  for (uint32_t p : sheet.pixels) ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
  // Nothing lit below the last row of cells (the padding).
  for (int y = 38 * rows; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) ASSERT_EQ(sheet.pixels[y * sheet.width + x] >> 24, 0u);
  // The letter's top stands at the baseline minus the cap height: its cell's first lit row
  // lies below y0 (the line top) and above y0 + ascent (the baseline).
  const int hLeft = ('H' - 31) % columns * cell, hTop = ('H' - 31) / columns * 38;
  int firstRow = -1;
  for (int y = hTop; y < hTop + 38 && firstRow < 0; ++y)
    for (int x = hLeft; x < hLeft + cell; ++x)
      if (sheet.pixels[y * sheet.width + x] >> 24) {
        firstRow = y - hTop;
        break;
      }
  EXPECT_GT(firstRow, sheet.y0);
  EXPECT_LT(firstRow, sheet.y0 + font.GetAscent());
}

TEST(SysFont, DrawsThroughItsGlyphSheet) {
  SysFont font("DejaVu Sans", 12);
  MemoryImage canvas;
  canvas.Create(60, 30);
  uint32_t* bits = canvas.GetBits();
  for (int i = 0; i < 60 * 30; ++i) bits[i] = 0xFF000000;
  canvas.BitsChanged();
  Graphics g(&canvas);
  g.SetFont(&font);
  g.SetColor(Color(255, 255, 255));
  g.DrawString(L"H\x416", 5, 20);  // baseline at 20
  // 'H' stands on the baseline, cap height 1493/2048 of 16 pixels: rows 9 to 19.
  int top = -1, bottom = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 5; x < 5 + font.CharWidth(L'H'); ++x)
      if ((bits[y * 60 + x] & 0xFF) > 128) {
        if (top < 0) top = y;
        bottom = y;
      }
  EXPECT_NEAR(top, 20 - 12, 1);
  EXPECT_EQ(bottom, 19);
  int lit = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 5 + font.CharWidth(L'H'); x < 60; ++x) lit += (bits[y * 60 + x] & 0xFF) > 128;
  EXPECT_GT(lit, 20);  // the Cyrillic letter came out too
  // A copy builds its own drawing font.
  std::unique_ptr<Font> copy(font.Duplicate());
  copy->DrawString(&g, 5, 20, L"H", Color(255, 255, 255), Rect());
}

// A cell's ink is the smallest rectangle holding all its pixels of alpha above 0: each of its
// four edges touches one. A blank cell (the space, the cells past the font's characters) has
// none.
TEST(SysFont, EachCellsInkIsTheSmallestBoxOfItsLitPixels) {
  SysFont font("DejaVu Sans", 12);
  const SysFont::GlyphSheet sheet = font.RenderGlyphSheet();
  ASSERT_EQ(sheet.ink.size(), sheet.codes.size());
  int blank = 0;
  for (size_t k = 0; k < sheet.codes.size(); ++k) {
    const Point cell = sheet.CellOrigin(int(k));
    const Rect& ink = sheet.ink[k];
    bool left = false, right = false, top = false, bottom = false, lit = false;
    for (int y = cell.y; y < cell.y + sheet.cellHeight; ++y)
      for (int x = cell.x; x < cell.x + sheet.cell; ++x) {
        if ((sheet.pixels[size_t(y) * sheet.width + x] >> 24) == 0) continue;
        lit = true;
        ASSERT_TRUE(x >= ink.x && x < ink.x + ink.width && y >= ink.y && y < ink.y + ink.height)
            << "cell " << k << " pixel " << x << "," << y;
        left |= x == ink.x;
        right |= x == ink.x + ink.width - 1;
        top |= y == ink.y;
        bottom |= y == ink.y + ink.height - 1;
      }
    if (!lit) {
      EXPECT_EQ(ink.width * ink.height, 0) << "cell " << k;
      ++blank;
      continue;
    }
    EXPECT_TRUE(left && right && top && bottom) << "cell " << k;
  }
  EXPECT_EQ(sheet.ink[' ' - 31].width, 0);
  EXPECT_LT(blank, 40);  // a few control and blank characters, not the letters
  // 'H' stands on the baseline (y0 + ascent in its cell) and is as wide as its two stems.
  const Rect& h = sheet.ink['H' - 31];
  const Point hCell = sheet.CellOrigin('H' - 31);
  EXPECT_EQ(h.y + h.height, hCell.y + sheet.y0 + font.GetAscent());
  EXPECT_LT(h.width, font.CharWidth(L'H'));
}

namespace {

// An opaque canvas of varied colours, so that every blend shows.
std::unique_ptr<MemoryImage> Backdrop(int w, int h) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(w, h);
  uint32_t* bits = image->GetBits();
  for (int i = 0; i < w * h; ++i) bits[i] = 0xFF000000u | (uint32_t(i) * 2654435761u >> 8);
  image->BitsChanged();
  return image;
}

struct TextCase {
  int mode;
  float scale;
  int srcBlend;
  bool inkOnly;  // only the ink is blitted
};

// A transparent pixel changes nothing in any mode or blending; at a scale the stretch places the
// pixels by the whole source.
const TextCase kTextCases[] = {
    {0, 1, 5, true}, {1, 1, 5, true}, {2, 1, 5, true}, {0, 2, 5, false}, {0, 1, 2, true},
};

}  // namespace

// Text drawn from the glyphs' ink gives the very pixels of text drawn from their whole cells, in
// every mode, at a scale, with other blending and in a colour with alpha; the text shows.
TEST(SysFont, TextFromTheInkMatchesTextFromWholeCells) {
  SysFont font("DejaVu Sans", 12);
  fonttest::WholeCellFont whole(font);
  const std::wstring text = L"Hig j_W \x416y,";
  for (const TextCase& c : kTextCases) {
    auto canvas = Backdrop(160, 60), expected = Backdrop(160, 60), untouched = Backdrop(160, 60);
    for (auto [image, f] : {std::pair<MemoryImage*, Font*>{canvas.get(), &font}, {expected.get(), whole.font.get()}}) {
      Graphics g(image);
      g.SetDrawMode(c.mode);
      g.mScaleX = g.mScaleY = c.scale;
      g.mSrcBlend = c.srcBlend;
      f->DrawString(&g, 4, 24, text, Color(200, 120, 60, 180), Rect());
    }
    const uint32_t* got = canvas->GetBits();
    const uint32_t* want = expected->GetBits();
    const uint32_t* before = untouched->GetBits();
    int differ = 0, changed = 0;
    for (int i = 0; i < 160 * 60; ++i) {
      differ += got[i] != want[i];
      changed += want[i] != before[i];
    }
    EXPECT_EQ(differ, 0) << "mode " << c.mode << " scale " << c.scale;
    // A memory image does not multiply: in mode 2 it stays as it was.
    if (c.mode != 2) {
      EXPECT_GT(changed, 100) << "mode " << c.mode << " scale " << c.scale;
    }
  }
}

// What reaches the destination: unscaled, each glyph is blitted as its ink, at the place its ink
// had in the cell, and a blank glyph not at all; scaled, each glyph is its whole cell.
TEST(SysFont, OnlyTheInkIsBlittedUnlessTheTextIsScaled) {
  SysFont font("DejaVu Sans", 12);
  const SysFont::GlyphSheet sheet = font.RenderGlyphSheet();
  const Point cell = sheet.CellOrigin('H' - 31);
  const Rect ink = sheet.ink['H' - 31];
  // The cell's top left: the pen less x0, the baseline less the ascent and y0.
  const int cellX = 10 - sheet.x0, cellY = 40 - font.GetAscent() - sheet.y0;
  for (const TextCase& c : kTextCases) {
    gfxtest::RecordingImage canvas(200, 100);
    Graphics g(&canvas);
    g.SetDrawMode(c.mode);
    g.mScaleX = g.mScaleY = c.scale;
    g.mSrcBlend = c.srcBlend;
    font.DrawString(&g, 10, 40, L"H ", Color(200, 120, 60), Rect());
    if (c.inkOnly) {
      ASSERT_EQ(canvas.calls.size(), 1u) << "mode " << c.mode;
      EXPECT_EQ(canvas.calls[0], "Blt@" + std::to_string(cellX + ink.x - cell.x) + "," +
                                     std::to_string(cellY + ink.y - cell.y) + " src" + gfxtest::R(ink) + " tinted");
    } else {
      ASSERT_EQ(canvas.calls.size(), 2u) << "mode " << c.mode << " scale " << c.scale;
      EXPECT_NE(canvas.calls[0].find(" src" + gfxtest::R(Rect(cell.x, cell.y, sheet.cell, sheet.cellHeight))),
                std::string::npos)
          << canvas.calls[0];
    }
  }
}
