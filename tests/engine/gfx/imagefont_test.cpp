#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <vector>

#include "engine/gfx/FontData.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureSizes.h"
#include "engine/res/ImageLib.h"
#include "tests/engine/gfx/CountingHost.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;
using fonttest::TestHost;
using restest::TempDir;
using restest::WriteFile;

namespace {

// 24 by 8: 'A' red, 'V' green, 'B' white, 8 by 8 each, all opaque.
void WriteGlyphs() {
  ImageLib::Image image(24, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) image.mBits[y * 24 + x] = x < 8 ? 0xFFFF0000 : x < 16 ? 0xFF00FF00 : 0xFFFFFFFF;
  ASSERT_TRUE(ImageLib::WritePNGImage("g.png", &image));
}

const char* kBase =
    "SetDefaultPointSize 10;\n"
    "CreateLayer Main; LayerSetPointSize Main 10; LayerSetImage Main 'g.png'; LayerSetAscent Main 8;\n"
    "LayerSetImageMap Main ('A', 'V', 'B') ((0, 0, 8, 8), (8, 0, 8, 8), (16, 0, 8, 8));\n"
    "LayerSetCharWidths Main ('A', 'V', 'B') (8, 8, 8);\n"
    "LayerSetKerningPairs Main ('AV') (-2);\n";

std::unique_ptr<ImageFont> MakeFont(TestHost* host, const std::string& extra) {
  WriteGlyphs();
  WriteFile("font.txt", std::string(kBase) + extra);
  auto font = std::make_unique<ImageFont>(host, "font.txt");
  EXPECT_TRUE(font->IsLoaded()) << (host->popups.empty() ? "" : host->popups[0]);
  return font;
}

// A black canvas.
std::unique_ptr<MemoryImage> Canvas(int w, int h) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(w, h);
  uint32_t* bits = image->GetBits();
  for (int i = 0; i < w * h; ++i) bits[i] = 0xFF000000;
  image->BitsChanged();
  return image;
}

uint32_t Pixel(MemoryImage* image, int x, int y) { return image->GetBits()[y * image->GetWidth() + x]; }

// Tinting with white may lose one step of a channel.
::testing::AssertionResult About(uint32_t pixel, uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (pixel >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
    if (std::abs(a - b) > 2)
      return ::testing::AssertionFailure() << std::hex << pixel << " is not about " << expected;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ImageFont, WidthsAndKerning) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "");
  EXPECT_EQ(font->GetPointSize(), 10);
  EXPECT_EQ(font->GetAscent(), 8);
  EXPECT_EQ(font->GetHeight(), 8);
  EXPECT_EQ(font->CharWidth(L'A'), 8);
  EXPECT_EQ(font->CharWidthKern(L'V', L'A'), 6);
  EXPECT_EQ(font->CharWidthKern(L'V', 0), 8);
  EXPECT_EQ(font->StringWidth(L"AV"), 14);
  EXPECT_EQ(font->StringWidth(L"A"), font->CharWidth(L'A'));
  EXPECT_EQ(font->StringWidth(std::string("AV")), 14);
}

TEST(ImageFont, HugeWidthsStayInTheIntRange) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host,
                       "LayerSetCharWidths Main ('B', 'V') (2147483647, -2147483647);\n"
                       // Kerning offsets are signed bytes: the widest ones push past the int range.
                       "LayerSetKerningPairs Main ('BB', 'VV') (127, -128);\n");
  EXPECT_EQ(font->CharWidth(L'B'), 2147483647);
  EXPECT_EQ(font->CharWidthKern(L'B', L'B'), 2147483647);
  EXPECT_EQ(font->StringWidth(L"BBB"), 2147483647);
  EXPECT_EQ(font->StringWidth(L"VVV"), -2147483647 - 1);
  EXPECT_EQ(font->StringWidth(L"BA"), 2147483647);
  EXPECT_EQ(font->CharWidth(L'\x141'), 8);  // block 1 is missing: block 0's entry for 0x41, 'A'

}

TEST(ImageFont, LayersScaleToThePointSize) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "");
  font->SetPointSize(20);
  EXPECT_EQ(font->StringWidth(L"AV"), 16 + 16 - 4);
  EXPECT_EQ(font->GetAscent(), 16);
  ASSERT_EQ(font->mActiveLayerList.size(), 1u);
  const ActiveFontLayer& active = font->mActiveLayerList.front();
  EXPECT_TRUE(active.mOwnsImage);
  // Three glyphs of 16 x 16 in one row: 48 x 16, its width rounded up to a power of two.
  EXPECT_EQ(active.mScaledImage->GetWidth(), 64);
  EXPECT_EQ(active.mScaledImage->GetHeight(), 16);
  const Rect* v = active.FindRect(L'V');
  EXPECT_EQ(v->x, 32);  // in code order: A, B, then V
  EXPECT_EQ(v->y, 0);
  EXPECT_EQ(v->width, 16);
  std::unique_ptr<Font> copy(font->Duplicate());
  EXPECT_EQ(copy->StringWidth(L"AV"), 28);
}

// A layer drawn at another size gets an image of its glyphs rebuilt at that size, of at most
// 2^24 pixels; past that (an absurd size from a descriptor) it still measures, held at the
// int range, but has no image to draw from. Glyphs wider than 2048 pixels each take a row.
TEST(ImageFont, RebuiltStripsAreBounded) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "");
  struct Case {
    int pointSize;
    int glyphSize;  // 8 pixels at size 10, scaled
    bool strip;
  } cases[] = {{2956, 2364, true}, {2957, 2365, false}, {2147483647, 1717986917, false}};
  for (const Case& c : cases) {
    font->SetPointSize(c.pointSize);
    EXPECT_EQ(font->CharWidth(L'A'), c.glyphSize) << c.pointSize;
    EXPECT_EQ(font->GetAscent(), c.glyphSize) << c.pointSize;
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    const ActiveFontLayer& active = font->mActiveLayerList.front();
    EXPECT_EQ(active.FindRect(L'V')->width, c.glyphSize) << c.pointSize;
    // Below A and B in code order; a place past the int range is held at its edge.
    EXPECT_EQ(active.FindRect(L'V')->x, 0) << c.pointSize;
    EXPECT_EQ(active.FindRect(L'V')->y, std::min<int64_t>(int64_t{2} * c.glyphSize, 2147483647)) << c.pointSize;
    ASSERT_EQ(active.mScaledImage != nullptr, c.strip) << c.pointSize;
    EXPECT_EQ(active.mOwnsImage, c.strip);
    if (c.strip) {
      EXPECT_EQ(active.mScaledImage->GetWidth(), c.glyphSize);
      EXPECT_EQ(active.mScaledImage->GetHeight(), 3 * c.glyphSize);
    }
  }
  // Laid out and drawn without a strip: nothing is drawn, the width is still measured.
  auto canvas = Canvas(16, 16);
  Graphics g(canvas.get());
  int width = 0;
  font->DrawStringEx(&g, 0, 8, L"A", Color(255, 255, 255), Rect(0, 0, 16, 16), nullptr, &width);
  EXPECT_EQ(width, 1717986917);
  EXPECT_EQ(Pixel(canvas.get(), 0, 0), 0xFF000000u);
  std::unique_ptr<Font> copy(font->Duplicate());
  EXPECT_EQ(copy->CharWidth(L'A'), 1717986917);
}

// The rebuilt glyphs run in rows of at most 2048 pixels: two glyphs of 1024 fill a row, two of
// 1025 do not. Within 2048 x 2048 the image's sides are powers of two, so that it is one texture
// on a device whose largest is 2048; the glyphs are drawn where their rectangles say.
TEST(ImageFont, RebuiltGlyphsRunInRowsThatFitOneTexture) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "");
  struct Case {
    int pointSize;
    int glyph;  // 8 pixels at size 10, scaled
    Rect b, v;  // where B and V land (A is at 0, 0)
    int width, height;
  } cases[] = {
      {1279, 1023, Rect(1023, 0, 1023, 1023), Rect(0, 1023, 1023, 1023), 2048, 2048},
      {1280, 1024, Rect(1024, 0, 1024, 1024), Rect(0, 1024, 1024, 1024), 2048, 2048},
      {1282, 1025, Rect(0, 1025, 1025, 1025), Rect(0, 2050, 1025, 1025), 1025, 3075},
  };
  GetTextureLimits().maxWidth = GetTextureLimits().maxHeight = 2048;
  for (const Case& c : cases) {
    font->SetPointSize(c.pointSize);
    ASSERT_EQ(font->CharWidth(L'A'), c.glyph);
    const ActiveFontLayer& active = font->mActiveLayerList.front();
    EXPECT_EQ(*active.FindRect(L'A'), Rect(0, 0, c.glyph, c.glyph)) << c.pointSize;
    EXPECT_EQ(*active.FindRect(L'B'), c.b) << c.pointSize;
    EXPECT_EQ(*active.FindRect(L'V'), c.v) << c.pointSize;
    auto* image = static_cast<MemoryImage*>(active.mScaledImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), c.width) << c.pointSize;
    EXPECT_EQ(image->GetHeight(), c.height) << c.pointSize;
    if (c.height <= 2048) {
      TextureData pieces;
      pieces.PlanPieces(image);
      EXPECT_EQ(pieces.mTexVecWidth * pieces.mTexVecHeight, 1) << c.pointSize;
    }
    // Red A, white B, green V, each at its place.
    const uint32_t* px = image->GetBits();
    auto at = [&](const Rect& r) { return px[size_t(r.y + r.height / 2) * image->GetWidth() + r.x + r.width / 2]; };
    EXPECT_TRUE(About(at(Rect(0, 0, c.glyph, c.glyph)), 0xFFFF0000u)) << c.pointSize;
    EXPECT_TRUE(About(at(c.b), 0xFFFFFFFFu)) << c.pointSize;
    EXPECT_TRUE(About(at(c.v), 0xFF00FF00u)) << c.pointSize;
  }
  ResetTextureLimits();
}

// Offsets and widths near the int range place glyphs at its edge instead of overflowing.
TEST(ImageFont, LayoutAtTheEdgeOfTheIntRange) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host,
                       "LayerSetOffset Main (2147483647, -2147483647);\n"
                       "LayerSetCharWidths Main ('B') (2147483647);\n"
                       "LayerSetSpacing Main 2147483647;\n");
  // As drawn, and scaled: the glyph's top is the baseline less the ascent, plus the offset.
  for (auto [size, top] : {std::pair<int, int>{10, 10 - 8 - 2147483647}, {20, 10 - 2147483647}}) {
    font->SetPointSize(size);
    std::list<Rect> areas;
    int width = 0;
    font->DrawStringEx(nullptr, 100, 10, L"BB", Color(255, 255, 255), Rect(0, 0, 16, 16), &areas, &width);
    ASSERT_EQ(areas.size(), 2u) << size;
    EXPECT_EQ(areas.front().x, 2147483647) << size;
    EXPECT_EQ(areas.front().y, top) << size;
    EXPECT_EQ(width, 2147483647 - 100) << size;
  }
}

TEST(ImageFont, PointRangesAndTags) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host,
                       "CreateLayer Big; LayerSetImage Big 'g.png'; LayerPointRange Big 12 -1;\n"
                       "LayerSetCharWidths Big ('A') (20);\n"
                       "CreateLayer Bold; LayerRequireTags Bold ('bold'); LayerSetCharWidths Bold ('A') (30);\n");
  EXPECT_EQ(font->CharWidth(L'A'), 8);
  font->SetPointSize(11);
  EXPECT_EQ(font->CharWidth(L'A'), 8);  // 8 * 1.1, cut
  font->SetPointSize(12);
  EXPECT_EQ(font->CharWidth(L'A'), 20);
  EXPECT_TRUE(font->AddTag("bold"));
  EXPECT_FALSE(font->AddTag("BOLD"));
  EXPECT_TRUE(font->HasTag("Bold"));
  EXPECT_EQ(font->CharWidth(L'A'), 30);
  EXPECT_TRUE(font->RemoveTag("bOLD"));
  EXPECT_FALSE(font->RemoveTag("bold"));
  EXPECT_EQ(font->CharWidth(L'A'), 20);
}

TEST(ImageFont, DrawsGlyphsAtTheBaseline) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "");
  auto canvas = Canvas(40, 12);
  Graphics g(canvas.get());
  g.SetColor(Color(255, 255, 255));
  std::list<Rect> areas;
  int width = 0;
  font->DrawStringEx(&g, 2, 10, std::wstring(L"AV"), Color(255, 255, 255), Rect(), &areas, &width);
  EXPECT_EQ(width, 14);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas.front().x, 2);
  EXPECT_EQ(areas.front().y, 2);
  EXPECT_EQ(areas.back().x, 8);  // 2 + 8 - 2
  EXPECT_TRUE(About(Pixel(canvas.get(), 3, 5), 0xFFFF0000u));
  EXPECT_TRUE(About(Pixel(canvas.get(), 14, 5), 0xFF00FF00u));
  EXPECT_EQ(Pixel(canvas.get(), 3, 1), 0xFF000000u);
  EXPECT_EQ(g.GetColor(), Color(255, 255, 255));
  EXPECT_FALSE(g.GetColorizeImages());
}

TEST(ImageFont, LayerColoursAndTheNoColourList) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "LayerSetColorMult Main (1, 0, 0, 0.5019608); Define nocolorcharlist ('V');\n");
  auto canvas = Canvas(40, 12);
  Graphics g(canvas.get());
  std::list<Rect> areas;
  font->DrawStringEx(&g, 0, 8, std::wstring(L"BV"), Color(255, 255, 255), Rect(), &areas, nullptr);
  // White 'B' tinted (255, 0, 0, 128) over black: about half red.
  uint32_t red = Pixel(canvas.get(), 4, 4);
  EXPECT_NEAR(int((red >> 16) & 0xFF), 128, 2);
  EXPECT_EQ((red >> 8) & 0xFF, 0u);
  // Green 'V' is in the list: drawn untinted at the same alpha.
  uint32_t green = Pixel(canvas.get(), 12, 4);
  EXPECT_EQ((green >> 16) & 0xFF, 0u);
  EXPECT_NEAR(int((green >> 8) & 0xFF), 128, 2);
}

TEST(ImageFont, OrdersDecideWhatIsDrawnOnTop) {
  TempDir dir;
  TestHost host;
  // Zero widths: both glyphs land on the same place.
  auto plain = MakeFont(&host, "LayerSetCharWidths Main ('A', 'V') (0, 0);\n");
  auto canvas = Canvas(10, 10);
  Graphics g(canvas.get());
  plain->DrawString(&g, 0, 8, std::wstring(L"AV"), Color(255, 255, 255), Rect());
  EXPECT_TRUE(About(Pixel(canvas.get(), 4, 4), 0xFF00FF00u));  // V came last
  TestHost host2;
  auto ordered = MakeFont(&host2, "LayerSetCharWidths Main ('A', 'V') (0, 0); LayerSetCharOrders Main ('A', 'V') (300, -200);\n");
  ordered->DrawString(&g, 0, 8, std::wstring(L"AV"), Color(255, 255, 255), Rect());
  EXPECT_TRUE(About(Pixel(canvas.get(), 4, 4), 0xFFFF0000u));  // A in the last bucket
}

TEST(ImageFont, AtMost4096GlyphsPerCall) {
  TempDir dir;
  TestHost host;
  auto font = MakeFont(&host, "CreateLayerFrom Shadow Main;\n");
  auto canvas = Canvas(8, 8);
  Graphics g(canvas.get());
  int width = 0;
  font->DrawStringEx(&g, 0, 8, std::wstring(3000, L'B'), Color(255, 255, 255), Rect(), nullptr, &width);
  EXPECT_EQ(width, 2048 * 8);
}

TEST(ImageFont, FailedDescriptorMeasuresNothing) {
  TempDir dir;
  TestHost host;
  WriteFile("bad.txt", "CreateLayer Main; Nonsense;");
  ImageFont font(&host, "bad.txt");
  EXPECT_FALSE(font.IsLoaded());
  EXPECT_EQ(font.StringWidth(L"abc"), 0);
  auto canvas = Canvas(8, 8);
  Graphics g(canvas.get());
  int width = 7;
  font.DrawStringEx(&g, 0, 8, std::wstring(L"abc"), Color(255, 255, 255), Rect(), nullptr, &width);
  EXPECT_EQ(width, 0);
}

// A font is ready to draw once made: in software mode its glyph image already holds the copy in
// the display's form and the run table the blitters read, so no frame builds them; a 3-D display
// draws from textures, and makes neither.
TEST(ImageFont, GlyphImageIsReadyForTheDisplayWhenTheFontIsPrepared) {
  for (bool threeD : {false, true}) {
    gfxtest::CountingHost host;
    host.threeD = threeD;
    MemoryImage glyphs;
    const std::vector<uint32_t> pixels = {0x00FFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0x00FFFFFF};
    glyphs.SetBits(pixels.data(), 4, 1, true);
    ImageFont font(&glyphs);
    CharData* a = font.GetFirstLayer()->GetCharData(L'A');
    a->mImageRect = Rect(0, 0, 4, 1);
    a->mWidth = 4;
    font.Prepare();
    EXPECT_EQ(glyphs.mNativeAlphaData != nullptr, !threeD) << "3-D " << threeD;
    EXPECT_EQ(glyphs.mRLAlphaData != nullptr, !threeD) << "3-D " << threeD;
  }
}
