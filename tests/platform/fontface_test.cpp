#include <gtest/gtest.h>

#include <vector>

#include "platform/FontFace.h"

using platform::FontFace;

namespace {
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TEST(FontFace, MetricsInWholePixels) {
  FontFace face;
  ASSERT_TRUE(face.OpenFile(kDejaVu, 16));
  // DejaVu Sans: ascender 1901, descender -483 of 2048 units per em; at 16 pixels per em
  // that is 14.9 and 3.8 pixels, whole pixels outward.
  EXPECT_EQ(face.Ascent(), 15);
  EXPECT_EQ(face.Height(), 19);
  EXPECT_EQ(face.Descent(), 4);
  // 'W' is 2025 units, 'i' 569: about 15.8 and 4.4 pixels.
  EXPECT_NEAR(face.Advance(U'W'), 16, 1);
  EXPECT_NEAR(face.Advance(U'i'), 4, 1);
  EXPECT_GT(face.Advance(U'Ж'), 0);
  EXPECT_TRUE(face.HasGlyph(U'Ж'));
  EXPECT_FALSE(face.OpenFile("/no/such/font.ttf", 16));
}

TEST(FontFace, GlyphCoverageSitsOnTheBaseline) {
  FontFace face;
  ASSERT_TRUE(face.OpenFile(kDejaVu, 32));
  platform::GlyphImage glyph;
  ASSERT_TRUE(face.RenderGlyph(U'H', &glyph));
  // 'H' stands on the baseline and reaches the cap height (1493 units: 23.3 pixels).
  EXPECT_NEAR(glyph.top, 23, 1);
  EXPECT_EQ(glyph.height, glyph.top);
  int full = 0;
  for (uint8_t v : glyph.coverage) full += v == 255;
  EXPECT_GT(full, 40);  // two solid stems and a bar
  ASSERT_TRUE(face.RenderGlyph(U' ', &glyph));
  EXPECT_EQ(glyph.width * glyph.height, 0);
  EXPECT_GT(glyph.advance, 0);
}

TEST(FontFace, DrawTextStaysInsideTheBuffer) {
  FontFace face;
  ASSERT_TRUE(face.OpenFile(kDejaVu, 20));
  const int w = 40, h = 30;
  std::vector<uint32_t> pixels(w * h, 0xFF000000u);
  face.DrawText(pixels.data(), w, h, -5, 3, U"WWWWWWW", true);  // runs off both sides
  int lit = 0;
  for (uint32_t p : pixels) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    lit += (p & 0xFF) != 0;
  }
  EXPECT_GT(lit, 100);
  // The underline is one solid row below the baseline.
  int row = 3 + face.Ascent() + face.UnderlinePosition();
  ASSERT_LT(row, h);
  for (int x = 0; x < w; ++x) EXPECT_EQ(pixels[row * w + x] & 0xFF, 0xFFu) << x;
}

TEST(FontFace, FamiliesThroughFontconfig) {
  FontFace regular, bold;
  ASSERT_TRUE(regular.OpenFamily("DejaVu Sans", 16, false, false));
  EXPECT_NE(regular.FilePath().find("DejaVuSans"), std::string::npos);
  ASSERT_TRUE(bold.OpenFamily("DejaVu Sans", 16, true, false));
  EXPECT_GT(bold.Advance(U'm'), 0);
  // Any family name finds some installed face.
  FontFace other;
  EXPECT_TRUE(other.OpenFamily("Arial Unicode MS", 12, false, true));
  EXPECT_GT(other.Height(), 0);
}
