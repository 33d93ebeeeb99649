/*
 * Feeds short descriptor scripts to FontData and checks the layers, character data and defines
 * they leave behind, along with the texts collected by the host. Loaded does the usual round trip:
 * it writes a script to a file, loads it through its own TestHost and keeps the outcome in ok. A
 * failed load is still inspected, since commands carried out before the error leave their results
 * in place. Tests open a TempDir before they write or load a file.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/FontData.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;
using fonttest::TestHost;
using restest::TempDir;
using restest::WriteFile;

namespace {

// A 64 by 16 glyph image: opaque white.
void WriteGlyphImage(const std::string& path, int w = 64, int h = 16) {
  ImageLib::Image image(w, h);
  for (int i = 0; i < w * h; ++i) image.mBits[i] = 0xFFFFFFFF;
  // A fatal assertion in a helper leaves only the helper, so the calling test would carry on
  // without the image.
  ASSERT_TRUE(ImageLib::WritePNGImage(path, &image));
}

// Holds a reference from before the load until the end of the scope, so layers and elements
// reached through data are for use only while the Loaded lives. The destructor's body runs before
// the members are destroyed, which means data is released while host still exists.
struct Loaded {
  TestHost host;
  FontData* data = new FontData();
  bool ok = false;
  explicit Loaded(const std::string& script, const std::string& file = "font.txt") {
    WriteFile(file, script);
    data->AddRef();
    ok = data->Load(&host, file);
  }
  ~Loaded() { data->Release(); }
  // Lookup is by exact key, and layers are stored under upper-case names: a script's "Main" is
  // found as L"MAIN". Gives null for a name that was not created.
  FontLayer* Layer(const wchar_t* name) {
    auto it = data->mFontLayerMap.find(name);
    return it == data->mFontLayerMap.end() ? nullptr : it->second;
  }
};

}  // namespace

TEST(FontData, MissingFileFailsSilently) {
  TempDir dir;
  TestHost host;
  FontData* data = new FontData();
  data->AddRef();
  EXPECT_FALSE(data->Load(&host, "missing.txt"));
  EXPECT_FALSE(data->mInitialized);
  // A script error leaves a popup; a missing file shows only in the return value.
  EXPECT_TRUE(host.popups.empty());
  data->Release();
}

TEST(FontData, UnknownCommandShowsOneBoxAndLoadReportsFailure) {
  TempDir dir;
  Loaded f("\r\n# comment\r\nFrobnicate 1 2;\r\nCreateLayer Main;");
  EXPECT_FALSE(f.ok);  // the load's outcome, not always true
  EXPECT_FALSE(f.data->mInitialized);
  ASSERT_EQ(f.host.popups.size(), 1u);
  EXPECT_EQ(f.host.popups[0],
            "Font Descriptor Error in font.txt\r\nUnknown Command on Line 3:\r\n\r\nFrobnicate 1 2");
  EXPECT_EQ(f.Layer(L"MAIN"), nullptr);  // the load stopped there
}

TEST(FontData, SecondLoadIsRefused) {
  TempDir dir;
  Loaded f("SetDefaultPointSize 12; CreateLayer Main;");
  ASSERT_TRUE(f.ok);
  WriteFile("other.txt", "SetDefaultPointSize 30;");
  // After one successful load both loaders refuse. The size staying 12 instead of 30 shows that
  // the second script was not carried out.
  EXPECT_FALSE(f.data->Load(&f.host, "other.txt"));
  EXPECT_EQ(f.data->mDefaultPointSize, 12);
  auto* image = new MemoryImage();
  image->Create(4, 4);
  EXPECT_FALSE(f.data->LoadLegacy(image, "other.txt"));
  delete image;
}

TEST(FontData, LegacyStripAndWidths) {
  TempDir dir;
  // The first two numbers are the width of the space and the ascent; pairs of character and width
  // follow. Glyphs lie in the strip in file order: b takes columns 0..4 and a takes 5..8, which
  // fills the 9 columns of the image.
  WriteFile("widths.txt", "4 10 b 5 a 4");
  auto* image = new MemoryImage();
  image->Create(9, 12);
  FontData* data = new FontData();
  data->AddRef();
  ASSERT_TRUE(data->LoadLegacy(image, "widths.txt"));
  FontLayer* layer = data->mFontLayerMap.at(L"");
  EXPECT_EQ(layer->mAscent, 10);
  EXPECT_EQ(layer->mDefaultHeight, 12);
  EXPECT_EQ(layer->FindCharData(L' ')->mWidth, 4);
  EXPECT_EQ(layer->FindCharData(L' ')->mImageRect.width, 0);
  const Rect& b = layer->FindCharData(L'b')->mImageRect;
  const Rect& a = layer->FindCharData(L'a')->mImageRect;
  EXPECT_EQ(b.x, 0);
  EXPECT_EQ(b.width, 5);
  EXPECT_EQ(b.height, 12);
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(a.width, 4);
  // A capital falls back to its small letter when only that one is listed; C has no listed c and
  // maps to itself.
  EXPECT_EQ(data->mCharMap['B'], 'b');
  EXPECT_EQ(data->mCharMap['A'], 'a');
  EXPECT_EQ(data->mCharMap['C'], 'C');
  data->Release();
  delete image;
}

TEST(FontData, NamesIgnoreCaseAndIntegersAreNeverLookedUp) {
  TempDir dir;
  Loaded f(
      "CreateLayer Main;\n"
      "layersetascent Main 12;\n"
      "LayerSetAscentPadding MAIN 3;\n"
      "Define P (4, -5);\n"
      "LayerSetOffset main P;\n"
      "Define H 12;\n"
      "LayerSetAscent Main H;\n");
  // The point P is looked up by name, but H in place of an integer is refused. H is also 12, so
  // the ascent cannot show the difference; the message does.
  EXPECT_FALSE(f.ok);
  FontLayer* main = f.Layer(L"MAIN");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->mAscent, 12);
  EXPECT_EQ(main->mAscentPadding, 3);
  EXPECT_EQ(main->mOffset.x, 4);
  EXPECT_EQ(main->mOffset.y, -5);
  EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"Invalid Paramater Type"});
}

TEST(FontData, CommandErrors) {
  TempDir dir;
  // The messages are compared exactly, in order and with their spelling. A failed layer or list
  // lookup can add its own message before the general one about the type.
  struct Case {
    const char* script;
    std::vector<std::string> messages;
  } cases[] = {
      {"CreateLayer Main; LayerSetDrawMode Main 2;", {"Invalid Paramater Type"}},
      {"CreateLayer Main; LayerSetDrawMode Main -1;", {"Invalid Paramater Type"}},
      {"CreateLayer Main; LayerSetAscent Main;", {"Invalid Number of Parameters"}},
      {"LayerSetAscent Nope 1;", {"Undefined Layer", "Invalid Paramater Type"}},
      {"Define 1X 5;", {"Invalid Paramater Type"}},
      {"Define X (A);", {"Unable to Dereference \"A\""}},
      {"CreateLayer Main; LayerSetCharWidths Main (a) (5);", {"Unable to Dereference \"a\"", "Invalid Paramater Type"}},
      {"CreateLayer Main; LayerSetCharWidths Main ('a', 'b') (5);", {"List Size Mismatch"}},
      {"CreateLayer Main; LayerSetImageMap Main ('a') ((0, 0, 1, 1));", {"Layer image not set"}},
      {"CreateLayer Main; LayerSetImage Main 'none.png';", {"Failed to Load Image"}},
      {"CreateLayer Main; LayerSetColorMult Main (1, 1, 1);", {"Invalid Paramater Type"}},
      {"(1) 2;", {"Missing Command"}},
  };
  for (const Case& c : cases) {
    Loaded f(c.script);
    EXPECT_FALSE(f.ok) << c.script;
    EXPECT_EQ(f.host.Messages(), c.messages) << c.script;
  }
}

TEST(FontData, DefinesAndSpanLists) {
  TempDir dir;
  Loaded f(
      "Define X 1; Define X (A);\n"
      "CreateHorzSpanRectList R (10, 20, 999, 30) (5, 7);\n");
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.data->Dereference(L"x"), nullptr);  // destroyed before the failed resolve
  // Spans run left to right from x: the first starts at 10, the second at 10 + 5 = 15. Both keep y
  // 20 and height 30, while the width 999 gives way to 5 and 7. In L, Q is replaced by its value.
  Loaded g("CreateHorzSpanRectList R (10, 20, 999, 30) (5, 7); Define Q 'x'; Define L (Q, 2);");
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(DescParserW::ElementToText(g.data->Dereference(L"r")), L"((10, 20, 5, 30), (15, 20, 7, 30))");
  EXPECT_EQ(DescParserW::ElementToText(g.data->Dereference(L"L")), L"('x', 2)");
}

TEST(FontData, SpanListsAtTheEdgeOfTheIntRange) {
  TempDir dir;
  // The second span starts at 2147483646 + 1, which still fits.
  Loaded last("CreateHorzSpanRectList R (2147483646, 0, 1, 1) (1, 1);");
  ASSERT_TRUE(last.ok);
  EXPECT_EQ(DescParserW::ElementToText(last.data->Dereference(L"r")),
            L"((2147483646, 0, 1, 1), (2147483647, 0, 1, 1))");
  // A span would start one past the largest int.
  Loaded past("CreateHorzSpanRectList R (2147483647, 0, 1, 1) (1, 1);");
  EXPECT_FALSE(past.ok);
  EXPECT_EQ(past.host.Messages(), std::vector<std::string>{"Invalid Paramater Type"});
  // Only the starts, 0 and 2147483647, have to fit; where the last span ends does not matter.
  Loaded wide("CreateHorzSpanRectList R (0, 0, 1, 1) (2147483647, 2147483647);");
  EXPECT_TRUE(wide.ok);
}

TEST(FontData, HugeImageRectanglesAreOutOfBounds) {
  TempDir dir;
  WriteGlyphImage("glyphs.png");
  // The sums of place and size, such as 1 + 2147483647, exceed an int. Wrapped to a negative
  // number they would pass for being inside the 64 by 16 image.
  const char* rects[] = {"(1, 0, 2147483647, 1)", "(0, 1, 1, 2147483647)", "(2147483647, 2147483647, 2147483647, 2147483647)"};
  for (const char* r : rects) {
    Loaded f(std::string("CreateLayer Main; LayerSetImage Main 'glyphs.png'; LayerSetImageMap Main ('a') (") + r + ");");
    EXPECT_FALSE(f.ok) << r;
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"Image rectangle out of bounds"}) << r;
  }
  // Offsets at the int range do not overflow the layer's height.
  Loaded offsets(
      "CreateLayer Main; LayerSetImage Main 'glyphs.png';\n"
      "LayerSetCharOffsets Main ('a') ((0, 2147483647));\n"
      "LayerSetImageMap Main ('a') ((0, 0, 8, 10));\n");
  ASSERT_TRUE(offsets.ok);
  // The offset plus the glyph's height of 10 is held at the largest int.
  EXPECT_EQ(offsets.Layer(L"MAIN")->mDefaultHeight, 2147483647);
}

TEST(FontData, ColoursAndPerCharacterLists) {
  TempDir dir;
  Loaded f(
      "CreateLayer Main;\n"
      "LayerSetColorMult Main (1, 0.5, 0, 1);\n"
      "LayerSetColorAdd Main (0, 0, 0.1, 2);\n"
      "LayerSetCharOrders Main ('x') (-3);\n"
      "SetCharMap ('A', 'B') ('a', 'b');\n"
      "LayerSetCharWidths Main ('a', 'bc', 'd') (1, 2, 3);\n");
  EXPECT_FALSE(f.ok);
  FontLayer* main = f.Layer(L"MAIN");
  // Parts are scaled by 255 and cut towards zero: 0.5 gives 127.5, hence 127, and below 0.1 gives
  // 25.5, hence 25.
  EXPECT_EQ(main->mColorMult, Color(255, 127, 0, 255));
  EXPECT_EQ(main->mColorAdd, Color(0, 0, 25, 510));  // nothing is clamped
  EXPECT_EQ(main->FindCharData(L'x')->mOrder, -3);
  EXPECT_EQ(f.data->mCharMap['A'], 'a');
  EXPECT_EQ(f.data->mCharMap['B'], 'b');
  EXPECT_EQ(main->FindCharData(L'a')->mWidth, 1);
  // The entry 'bc' is not a single character and fails the load, yet 'd' after it still gets its
  // width.
  EXPECT_EQ(main->FindCharData(L'd')->mWidth, 3);
  EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"Invalid Paramater Type"});
}

TEST(FontData, ColoursBeyondTheIntRangeAreHeldAtItsEdges) {
  TempDir dir;
  const std::string huge = "1" + std::string(300, '0');  // numbers here have no exponent
  // Even times 255 the huge values stay finite as doubles, so it is the conversion to int that is
  // tested here.
  Loaded f("CreateLayer Main; LayerSetColorMult Main (" + huge + ", -" + huge + ", 8421504.5, -8421504.5);");
  ASSERT_TRUE(f.ok);
  // 8421504.5 * 255 is 2147483647.5, the largest int and a half.
  EXPECT_EQ(f.Layer(L"MAIN")->mColorMult, Color(2147483647, -2147483647 - 1, 2147483647, -2147483647));
}

TEST(FontData, KerningNeedsTheFirstCharactersBlock) {
  TempDir dir;
  // With no data for 'A' yet, the pair is dropped without an error and creates none. Widths
  // therefore come before kerning in the second script.
  Loaded before("CreateLayer Main; LayerSetKerningPairs Main ('AV') (-2);");
  EXPECT_TRUE(before.ok);
  EXPECT_EQ(before.Layer(L"MAIN")->FindCharData(L'A'), nullptr);
  Loaded after(
      "CreateLayer Main; LayerSetCharWidths Main ('A') (9);\n"
      "LayerSetKerningPairs Main ('AV', 'Ab', 'AV') (-2, 200, -3);");
  ASSERT_TRUE(after.ok);
  const CharData* a = after.Layer(L"MAIN")->FindCharData(L'A');
  EXPECT_EQ(a->mKerningOffsets.at(L'V'), -3);  // replaced
  // Offsets are kept in a signed byte: 200 - 256 = -56.
  EXPECT_EQ(a->mKerningOffsets.at(L'b'), -56);
}

TEST(FontData, DuplicateLayerNamesKeepTheFirst) {
  TempDir dir;
  Loaded f("CreateLayer Main; LayerSetAscent Main 5; CreateLayer main; LayerSetAscent Main 7;");
  // The duplicate is reported but does not fail the load. A second layer is still added to the
  // list, while the name keeps leading to the first, so the 7 replaces the 5 there and the second
  // stays at 0.
  EXPECT_TRUE(f.ok);
  EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"Layer Already Exists"});
  ASSERT_EQ(f.data->mFontLayerList.size(), 2u);
  EXPECT_EQ(f.data->mFontLayerList.front().mAscent, 7);
  EXPECT_EQ(f.data->mFontLayerList.back().mAscent, 0);
}

TEST(FontData, ImagesResolveFromTheDescriptorsFolderAndAreShared) {
  TempDir dir;
  std::filesystem::create_directories("fonts");
  WriteGlyphImage("fonts/glyphs.png");
  Loaded f(
      "CreateLayer Main; LayerSetImage Main 'glyphs.png';\n"
      "CreateLayerFrom Shadow Main; LayerSetImage Shadow 'glyphs.png';\n"
      "LayerSetCharOffsets Main ('a', 'b') ((0, 2), (1, 1));\n"
      "LayerSetImageMap Main ('a', 'b') ((0, 0, 8, 10), (56, 4, 8, 12));\n"
      "LayerSetImageMap Shadow ('c') ((0, 0, 1, 3));\n",
      "fonts/font.txt");
  ASSERT_TRUE(f.ok) << (f.host.popups.empty() ? "" : f.host.popups[0]);
  // Both layers name the same file, and the second use takes the image already loaded.
  EXPECT_EQ(f.host.loads, 1);
  FontLayer* main = f.Layer(L"MAIN");
  FontLayer* shadow = f.Layer(L"SHADOW");
  ASSERT_NE(main->mImage.GetImage(), nullptr);
  EXPECT_EQ(main->mImage.GetImage(), shadow->mImage.GetImage());
  // x + w equal to the width is inside; the default height counts offsets set before.
  EXPECT_EQ(main->mDefaultHeight, 13);
  EXPECT_EQ(shadow->mDefaultHeight, 3);  // copied before the offsets and the map

  // Here b would end at column 57 + 8 = 65, one past the width of 64. Entries take effect one by
  // one, so the failure does not undo a.
  Loaded out(
      "CreateLayer Main; LayerSetImage Main 'glyphs.png';\n"
      "LayerSetImageMap Main ('a', 'b') ((0, 0, 8, 10), (57, 4, 8, 12));\n",
      "fonts/out.txt");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.host.Messages(), std::vector<std::string>{"Image rectangle out of bounds"});
  EXPECT_EQ(out.Layer(L"MAIN")->FindCharData(L'a')->mImageRect.width, 8);  // applied before
}
