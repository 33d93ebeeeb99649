/*
 * Runs the font generator on an installed typeface, loads the descriptor it writes as an
 * ImageFont, and holds its measures against those of the same typeface opened directly. It then
 * draws two letters into memory and counts light and dark pixels. Later steps need the results of
 * earlier ones, so the ones that cannot be missed use ASSERT and end the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/gfx/FontData.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/FontFace.h"
#include "platform/Folders.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;

// The font generator's output is a descriptor this engine reads: every glyph measures as
// the typeface does and the outline layer draws under the letters.
TEST(GeneratedFont, LoadsMeasuresAndDraws) {
  restest::TempDir dir;
  const std::string tool = platform::ExecutableFolder() + "/../tools/fontgen";
  const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  std::filesystem::create_directories("fonts");
  // The output folder is relative and is the one the font is loaded from below, so the current
  // directory must stay the same in between.
  ASSERT_EQ(std::system(("'" + tool + "' " + ttf + " 16 fonts sans16 --outline 1").c_str()), 0);

  fonttest::TestHost host;
  ImageFont font(&host, "fonts/sans16.txt");
  ASSERT_TRUE(font.IsLoaded()) << (host.popups.empty() ? "" : host.popups[0]);
  EXPECT_EQ(host.loads, 2);  // the letters and the outline
  // The generator is given 16 but the font reports 12, so the two sizes are not interchangeable;
  // the typeface below is opened at 16 to match the generator.
  EXPECT_EQ(font.GetPointSize(), 12);
  ASSERT_EQ(font.mActiveLayerList.size(), 2u);

  platform::FontFace face;
  ASSERT_TRUE(face.OpenFile(ttf, 16));
  EXPECT_EQ(font.GetAscent(), face.Ascent());
  EXPECT_EQ(font.GetHeight(), face.Height());
  for (wchar_t c : {L'W', L'i', L' ', L'\x416', L'\xE9'}) EXPECT_EQ(font.CharWidth(c), face.Advance(c)) << int(c);
  EXPECT_EQ(font.StringWidth(L"AV"), face.Advance(U'A') + face.Advance(U'V') + face.Kerning(U'A', U'V'));

  MemoryImage canvas;
  canvas.Create(64, 24);
  uint32_t* bits = canvas.GetBits();
  // Mid grey, 0x80, lies between the two limits tested below, so an untouched pixel counts neither
  // as letter nor as outline.
  for (int i = 0; i < 64 * 24; ++i) bits[i] = 0xFF808080;
  canvas.BitsChanged();
  Graphics g(&canvas);
  g.SetFont(&font);
  g.SetColor(Color(255, 255, 255));
  g.DrawString(L"Hi", 2, 18);
  int white = 0, black = 0;
  for (int i = 0; i < 64 * 24; ++i) {
    white += (bits[i] & 0xFF) > 0xF0;
    black += (bits[i] & 0xFF) < 0x20;
  }
  EXPECT_GT(white, 20);  // the letters
  EXPECT_GT(black, 20);  // their outline
}
