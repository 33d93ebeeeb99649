#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SysFont.h"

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
