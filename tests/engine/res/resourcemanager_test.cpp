/*
 * Checks how a manifest is read into resource records and how those records are loaded, counted
 * and freed by group. Parsing only declares records: images, sounds and fonts come into being when
 * their group is loaded, and go once the group has been deleted as often as it was loaded. The
 * tests drive the manager through a fixture with a host that notes sound calls, and compare its
 * maps, getters and error text with values worked out from the manifest. An error stays in the
 * manager until a later load replaces it, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceHost.h"
#include "engine/res/ResourceManager.h"
#include "tests/engine/res/ResTestSupport.h"
#include "tests/engine/res/ResourceManagerKit.h"

namespace resourcemanager_test {

using namespace Nimb;
using restest::TempDir;
using restest::WriteFile;

using restest::Fixture;
using restest::Manifest;
using restest::Tga;

TEST(ResourceManager, DefaultsCarryOverSectionsAndFiles) {
  Fixture f;
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"Common\">\n"
      "  <!-- a comment -->\n"
      "  <SetDefaults path=\"images\" idprefix=\"IMG_\"/>\n"
      "  <Image path=\"a.png\"/>\n"
      "</Resources>\n"
      "<Resources id=\"Menu\"><Image path=\"sub\\b.tga\" id=\"B\"/></Resources>")))
      << f.manager.GetErrorText();
  // The second file goes into the same manager and sets no defaults of its own, so c.ogg shows
  // that those from "Common" in the first file still hold.
  ASSERT_TRUE(f.Parse(Manifest("<Resources id=\"Game\"><Sound path=\"c.ogg\"/></Resources>"), "more.xml"));
  const auto& images = f.manager.GetImageMap();
  // Without an id attribute the id is the file name less its folder and extension, behind the
  // prefix: a.png becomes IMG_a.
  ASSERT_TRUE(images.count("IMG_a"));
  EXPECT_EQ(images.at("IMG_a")->mPath, "images/a.png");
  EXPECT_EQ(images.at("IMG_a")->mResGroup, "Common");
  // A given id takes the prefix as well, so B becomes IMG_B. The backslash within the path is kept
  // as written.
  EXPECT_EQ(images.at("IMG_B")->mPath, "images/sub\\b.tga");
  EXPECT_EQ(f.manager.GetSoundMap().at("IMG_c")->mPath, "images/c.ogg");
  EXPECT_EQ(f.manager.CountImages("Common"), 1);
  EXPECT_EQ(f.manager.GetNumResources(""), 3);
}

TEST(ResourceManager, SetDefaultsTrimsOneTrailingSeparator) {
  Fixture f;
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"G\"><SetDefaults path=\"images/\" idprefix=\"P\\\"/><Image path=\"x.png\"/>"
      "<SetDefaults path=\"\"/><Image path=\"y.png\"/></Resources>")));
  // One separator is cut from "images/" and one is put back when the path is joined, giving
  // images/x.png and not a doubled slash. The backslash is cut from the prefix in the same way,
  // leaving P.
  EXPECT_EQ(f.manager.GetImageMap().at("Px")->mPath, "images/x.png");
  // The second SetDefaults names only a path, so the prefix P from the first stays in force and
  // the id is Py.
  EXPECT_EQ(f.manager.GetImageMap().at("Py")->mPath, "/y.png");
}

TEST(ResourceManager, ParseErrors) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"<Other/>", "Expecting ResourceManifest tag on Line 1 in File 'res.xml'"},
      {Manifest("<Images id=\"x\"/>"), "Invalid Section 'Images' on Line 3 in File 'res.xml'"},
      {Manifest("<Resources/>"), "No id specified. on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"\"/>"), "No id specified. on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\">\n<Image/>\n</Resources>"), "No path specified. on Line 4 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\">\n<Image path=\"a.png\"/>\n<Image path=\"b/a.png\"/></Resources>"),
       "Resource already defined. on Line 5 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\"><Image path=\"a.png\" anim=\"bounce\" /></Resources>"),
       "Invalid animation type. on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\"><Font path=\"!sys:Arial\"/></Resources>"),
       "SysFont needs point size on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\"><Font path=\"!sys:Arial\" size=\"0\"/></Resources>"),
       "SysFont needs point size on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\"><Image path=\"a.png\"><Child/></Image></Resources>"),
       "Unexpected element found. on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\">hello</Resources>"), "Element Not Expected 'hello' on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\"><Thing/></Resources>"), "Invalid Section 'Thing' on Line 3 in File 'res.xml'"},
      {Manifest("<Resources id=\"G\"></Resources>stray"), "Element Not Expected 'stray' on Line 4 in File 'res.xml'"},
  };
  // Every case gets a new fixture, because an error left in a shared manager could be taken for
  // the next case's result.
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_FALSE(f.Parse(c.text)) << c.text;
    EXPECT_TRUE(f.manager.HadError());
    EXPECT_EQ(f.manager.GetErrorText(), c.error) << c.text;
  }
  Fixture missing;
  EXPECT_FALSE(missing.manager.ParseResourcesFile("nowhere.xml"));
  // No line or file suffix follows here, since there was no text to be at a line of.
  EXPECT_EQ(missing.manager.GetErrorText(), "Resource file not found: nowhere.xml");
}

TEST(ResourceManager, FirstDefinitionStays) {
  Fixture f;
  // The folder and extension play no part in the id, so x/a.jpg is a second "a" and collides with
  // a.png.
  EXPECT_FALSE(f.Parse(Manifest(
      "<Resources id=\"G\"><Image path=\"a.png\" rows=\"2\"/><Image path=\"x/a.jpg\"/><Image path=\"z.png\"/></Resources>")));
  ASSERT_EQ(f.manager.GetImageMap().size(), 1u);  // parsing stopped at the duplicate
  EXPECT_EQ(f.manager.GetImageMap().at("a")->mPath, "a.png");
  // The record read before the error stays declared and counted, although the parse as a whole
  // failed.
  EXPECT_EQ(f.manager.CountImages("G"), 1);
}

TEST(ResourceManager, ImageAttributes) {
  Fixture f;
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"G\"><Image path=\"a.png\" nopal a4r4g4b4 minsubdivide noalpha nobits2d alphacolor=\"ff8000\""
      " variant=\"v\" rows=\"2\" cols=\"3\" anim=\"LOOP\" framedelay=\"5\" perframedelay=\"1,2,3\" begindelay=\"7\"/>"
      "<Image path=\"b.png\" anim=\"pingpong\" cols=\"4\" nobits3d /><Image path=\"c.png\" anim=\"once\" rows=\"x\"/></Resources>")))
      << f.manager.GetErrorText();
  // The map hands out pointers to the common record type. The cast holds because "a" was declared
  // by an Image tag.
  auto* a = static_cast<ResourceManager::ImageRes*>(f.manager.GetImageMap().at("a"));
  EXPECT_FALSE(a->mPalletize);
  EXPECT_TRUE(a->mA4R4G4B4);
  EXPECT_FALSE(a->mA8R8G8B8);
  EXPECT_TRUE(a->mMinimizeSubdivisions);
  EXPECT_FALSE(a->mAutoFindAlpha);
  EXPECT_TRUE(a->mPurgeBits);  // nobits2d without 3-D
  // The colour is read as hexadecimal without a leading mark, and no alpha byte is added to it.
  EXPECT_EQ(a->mAlphaColor, 0xFF8000u);
  EXPECT_EQ(a->mVariant, "v");
  // The type is written LOOP here and in lower case for the other images, so case does not matter.
  EXPECT_EQ(a->mAnimInfo.mAnimType, 3);
  // The count follows the three columns, not the six cells of the 2 by 3 grid.
  EXPECT_EQ(a->mAnimInfo.mNumCels, 3);
  // The list 1,2,3 gives each cell its own delay, which leaves the framedelay of 5 unused;
  // begindelay then replaces the first entry, turning 1 into 7.
  EXPECT_EQ(a->mAnimInfo.mPerFrameDelay, (std::vector<int>{7, 2, 3}));
  // The total is taken after that replacement: 7 + 2 + 3 = 12.
  EXPECT_EQ(a->mAnimInfo.mTotalAnimTime, 12);
  auto* b = static_cast<ResourceManager::ImageRes*>(f.manager.GetImageMap().at("b"));
  // Without 3-D only nobits2d has an effect, so nobits3d leaves the bits in place.
  EXPECT_FALSE(b->mPurgeBits);
  // Four cells run forward as 0 to 3 and back as 2 and 1. Neither end is repeated, so the cycle of
  // six goes from 1 straight on to 0.
  EXPECT_EQ(b->mAnimInfo.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
  auto* c = static_cast<ResourceManager::ImageRes*>(f.manager.GetImageMap().at("c"));
  EXPECT_EQ(c->mRows, 0);  // not a number: 0
}

TEST(ResourceManager, LoadsGroupsStepByStepAndCountsThem) {
  Fixture f;
  WriteFile("a.tga", Tga(2, 2, 0xFF102030));
  WriteFile("b.tga", Tga(1, 1, 0xFF405060));
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"G\"><Image path=\"a.tga\"/><Image path=\"!program\" id=\"prog\"/><Image path=\"b.tga\" rows=\"1\" cols=\"1\"/>"
      "<Sound path=\"s.ogg\" volume=\"0\"/><Sound path=\"t.ogg\" pan=\"0\"/><Sound path=\"u.ogg\" pan=\"-300\" volume=\"0.5\"/></Resources>")));
  EXPECT_EQ(f.manager.GetNumResources("G"), 5);  // not the program's image
  f.manager.StartLoadResources("G");
  int steps = 0;
  while (f.manager.LoadNextResource()) ++steps;
  // The steps match the count above: two image files and three sounds. The program's image takes
  // no step and does not end the loop early.
  EXPECT_EQ(steps, 5);
  EXPECT_FALSE(f.manager.HadError());
  f.manager.MarkGroupLoaded("G");
  EXPECT_TRUE(f.manager.HasLoadedGroup("G"));
  ASSERT_NE(f.manager.GetImage("a").GetImage(), nullptr);
  EXPECT_EQ(f.manager.GetImage("a").GetImage()->GetWidth(), 2);
  EXPECT_EQ(f.host.sounds.volumes.size(), 2u);  // volume 0 counts, no volume leaves it alone
  // The host keys volumes by sound id, which is what GetSoundThrow returns for a resource id.
  EXPECT_EQ(f.host.sounds.volumes.at(static_cast<unsigned>(f.manager.GetSoundThrow("s"))), 0.0);
  EXPECT_EQ(f.host.sounds.pans.size(), 1u);  // pan 0 leaves the pan alone
  EXPECT_EQ(f.host.sounds.pans.at(static_cast<unsigned>(f.manager.GetSoundThrow("u"))), -300);
  // The image was declared but the group load passed it over, so the throwing getter treats it as
  // not found.
  EXPECT_THROW(f.manager.GetImageThrow("prog"), ResourceManagerException);
  EXPECT_EQ(f.manager.GetErrorText(), "Image resource not found: prog");

  // Loaded twice, deleted once: still loaded; the second delete frees.
  EXPECT_TRUE(f.manager.LoadResources("G"));
  // The count goes from 2 to 1 here, and to 0 at the second delete, where the image and sounds are
  // freed.
  f.manager.DeleteResources("G");
  EXPECT_TRUE(f.manager.HasLoadedGroup("G"));
  EXPECT_NE(f.manager.GetImage("a").GetImage(), nullptr);
  f.manager.DeleteResources("G");
  EXPECT_FALSE(f.manager.HasLoadedGroup("G"));
  EXPECT_EQ(f.manager.GetImage("a").GetImage(), nullptr);
  // Three sounds give three releases, even though the group was loaded twice.
  EXPECT_EQ(f.host.sounds.released.size(), 3u);
  EXPECT_TRUE(f.host.sounds.loaded.empty());
  // Records stay declared and load again.
  EXPECT_TRUE(f.manager.LoadResources("G"));
  // Loading a single image by its id works beside the group load.
  EXPECT_NE(f.manager.LoadImage("b").GetImage(), nullptr);
}

TEST(ResourceManager, LoadFailuresAndThrowingGetters) {
  Fixture f;
  // One group for each kind of failure, so that each can be loaded and fail on its own.
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"G\"><Image path=\"none.png\"/></Resources>"
      "<Resources id=\"S\"><Sound path=\"missing.ogg\"/></Resources>"
      "<Resources id=\"F\"><Font path=\"!ref:nothing\"/><Font path=\"bad.txt\" id=\"bad\"/></Resources>")));
  EXPECT_FALSE(f.manager.LoadResources("G"));
  EXPECT_EQ(f.manager.GetErrorText(), "Failed to load image: none.png");
  // A failed load does not count, so the group is not taken as loaded.
  EXPECT_FALSE(f.manager.HasLoadedGroup("G"));
  // The first failure wins: the getter throws with it.
  try {
    // No font has this id, yet the message is the one from the image above and not one about the
    // font.
    f.manager.GetFontThrow("nothing");
    FAIL();
  } catch (const ResourceManagerException& e) {
    EXPECT_STREQ(e.what(), "Failed to load image: none.png");
  }
  EXPECT_FALSE(f.manager.LoadResources("S"));
  // A new group load drops the old error first; otherwise the image failure would still be
  // reported.
  EXPECT_EQ(f.manager.GetErrorText(), "Failed to load sound: missing.ogg");
  EXPECT_FALSE(f.manager.LoadResources("F"));
  // The reference comes first in the group and fails, so bad.txt is not what gets reported.
  EXPECT_EQ(f.manager.GetErrorText(), "Ref font not found: nothing");
  // The file now exists but holds no valid descriptor, so the failure below comes from its content
  // and not from a missing file.
  WriteFile("bad.txt", "Nonsense;");
  f.manager.StartLoadResources("F");
  // GetFont only looks the font up and gives null while it is not loaded, whereas LoadFont tries
  // to load it and records the failure.
  EXPECT_EQ(f.manager.GetFont("bad"), nullptr);
  EXPECT_EQ(f.manager.LoadFont("bad"), nullptr);
  EXPECT_EQ(f.manager.GetErrorText(), "Failed to load font: bad.txt");

  Fixture g;
  // With no free id left, the load fails for want of an id, which has its own message apart from
  // that of a sound that cannot be read.
  g.host.sounds.freeIds = 0;
  ASSERT_TRUE(g.Parse(Manifest("<Resources id=\"S\"><Sound path=\"a.ogg\"/></Resources>")));
  EXPECT_FALSE(g.manager.LoadResources("S"));
  EXPECT_EQ(g.manager.GetErrorText(), "Out of free sound ids");
  EXPECT_THROW(g.manager.GetSoundThrow("x"), ResourceManagerException);
}

TEST(ResourceManager, AlphaImageAndAlphaGrid) {
  Fixture f;
  WriteFile("pic.tga", Tga(4, 2, 0xFF112233));
  // The low byte, 0x80, is the grey level that becomes the alpha of the picture using this file.
  WriteFile("alpha.tga", Tga(4, 2, 0x00000080));
  WriteFile("small.tga", Tga(2, 2, 0x00000080));
  WriteFile("cell.tga", Tga(2, 1, 0x00000040));
  // Five columns divided by two leave a remainder: cells are 5 / 2 = 2 wide and 2 / 2 = 1 high,
  // just the size of cell.tga.
  WriteFile("pic2.tga", Tga(5, 2, 0xFF112233));
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"A\"><Image path=\"pic.tga\" alphaimage=\"alpha.tga\" nopal /></Resources>"
      "<Resources id=\"B\"><Image path=\"pic2.tga\" id=\"grid\" alphagrid=\"cell.tga\" rows=\"2\" cols=\"2\" nopal /></Resources>"
      "<Resources id=\"C\"><Image path=\"pic.tga\" id=\"bad\" variant=\"2\" alphaimage=\"small.tga\"/></Resources>"
      "<Resources id=\"D\"><Image path=\"pic.tga\" id=\"badgrid\" variant=\"3\" alphagrid=\"alpha.tga\" cols=\"2\"/></Resources>")))
      << f.manager.GetErrorText();
  ASSERT_TRUE(f.manager.LoadResources("A")) << f.manager.GetErrorText();
  auto* pic = static_cast<MemoryImage*>(f.manager.GetImage("pic").GetImage());
  // The colour 112233 is kept and only the alpha changes, from FF to 80. Index 7 is the last pixel
  // of the 4 by 2 picture, so both ends are checked.
  EXPECT_EQ(pic->GetBits()[0], 0x80112233u);
  EXPECT_EQ(pic->GetBits()[7], 0x80112233u);

  ASSERT_TRUE(f.manager.LoadResources("B")) << f.manager.GetErrorText();
  auto* grid = static_cast<MemoryImage*>(f.manager.GetImage("grid").GetImage());
  // Cells of 2 by 1: the fifth column lies outside every cell and keeps its alpha.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(grid->GetBits()[y * 5 + x] >> 24, x < 4 ? 0x40u : 0xFFu) << x;
  // The rows given in the manifest are handed on to the loaded image.
  EXPECT_EQ(grid->mNumRows, 2);

  // The alpha image has to match the whole picture, and 2 by 2 does not fit 4 by 2.
  EXPECT_FALSE(f.manager.LoadResources("C"));
  EXPECT_EQ(f.manager.GetErrorText(), "AlphaImage size mismatch between pic.tga and small.tga");
  // With two columns a cell of the 4-pixel picture is 2 wide, but alpha.tga is 4 wide. It matches
  // the picture, not a cell, and is refused.
  EXPECT_FALSE(f.manager.LoadResources("D"));
  EXPECT_EQ(f.manager.GetErrorText(), "GridAlphaImage size mismatch between pic.tga and alpha.tga");
}

// A white 4x4 glyph sheet and a font descriptor over it: "a" is 3 wide, 7 with the tag "wide".
bool WriteTwoLayerFont() {
  // Writes the sheet first and gives up if that fails, since the descriptor refers to g.png by
  // name.
  ImageLib::Image glyphs(4, 4);
  for (int i = 0; i < 16; ++i) glyphs.mBits[i] = 0xFFFFFFFF;
  if (!ImageLib::WritePNGImage("g.png", &glyphs)) return false;
  // The layer Main always applies, while Wide applies only to a font with the tag "wide". That
  // lets a test tell from the width of "a" alone whether tags took effect.
  WriteFile("font.txt",
            "SetDefaultPointSize 9; CreateLayer Main; LayerSetImage Main 'g.png';\n"
            "LayerSetImageMap Main ('a') ((0, 0, 2, 4)); LayerSetCharWidths Main ('a') (3);\n"
            "CreateLayer Wide; LayerRequireTags Wide ('wide'); LayerSetCharWidths Wide ('a') (7);\n");
  return true;
}

TEST(ResourceManager, FontsOfEveryKind) {
  Fixture f;
  ASSERT_TRUE(WriteTwoLayerFont());
  // Each character is followed by its width, so "a" is 3 wide and "b" is 1. This form has no image
  // of its own, and the manifest names g.png for it.
  WriteFile("strip.txt", "2 4 a 3 b 1");
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"F\"><Font path=\"font.txt\" id=\"plain\"/><Font path=\"font.txt\" id=\"tagged\" tags=\"wide, other\"/>"
      "<Font path=\"!ref:plain\" id=\"copy\"/><Font path=\"strip.txt\" image=\"g.png\" id=\"strip\"/>"
      "<Font path=\"!sys:DejaVu Sans\" size=\"12\" bold id=\"sys\"/></Resources>")));
  ASSERT_TRUE(f.manager.LoadResources("F")) << f.manager.GetErrorText();
  EXPECT_EQ(f.manager.GetFontThrow("plain")->CharWidth(L'a'), 3);
  // Both layers apply here. The result is the 7 of the wider one, not the sum of 10.
  EXPECT_EQ(f.manager.GetFontThrow("tagged")->CharWidth(L'a'), 7);
  // The tag list is split at the comma, the space after it is dropped, and case is ignored in the
  // lookup.
  EXPECT_TRUE(static_cast<ImageFont*>(f.manager.GetFont("tagged"))->HasTag("OTHER"));
  EXPECT_EQ(f.manager.GetFontThrow("copy")->CharWidth(L'a'), 3);
  // A reference makes a font object of its own and does not hand out the one it names.
  EXPECT_NE(f.manager.GetFontThrow("copy"), f.manager.GetFontThrow("plain"));
  EXPECT_EQ(f.manager.GetFontThrow("strip")->CharWidth(L'b'), 1);
  // The dynamic cast gives null for any other class, so this also checks that the "!sys:" path
  // made a system font.
  auto* sys = dynamic_cast<SysFont*>(f.manager.GetFontThrow("sys"));
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(sys->IsBold());
  EXPECT_EQ(sys->GetHeight(), 19);
  f.manager.DeleteResources("F");
  // The record stays declared after the delete, but its font is gone.
  EXPECT_EQ(f.manager.GetFont("plain"), nullptr);
}

// Ids naming one descriptor file in one group share what was read from it (the file is read
// once); other tags, or another group, read it for themselves. Each id keeps its own font.
TEST(ResourceManager, FontsOfOneFileInOneGroupAreReadOnce) {
  Fixture f;
  ASSERT_TRUE(WriteTwoLayerFont());
  ASSERT_TRUE(f.Parse(Manifest(
      "<Resources id=\"F\"><Font path=\"font.txt\" id=\"one\"/><Font path=\"font.txt\" id=\"two\"/>"
      "<Font path=\"font.txt\" id=\"wide\" tags=\"wide\"/></Resources>"
      "<Resources id=\"G\"><Font path=\"font.txt\" id=\"other_group\"/></Resources>")));
  ASSERT_TRUE(f.manager.LoadResources("F")) << f.manager.GetErrorText();
  ASSERT_TRUE(f.manager.LoadResources("G")) << f.manager.GetErrorText();
  // Returns the descriptor data behind a font, so that sharing can be checked by comparing
  // pointers.
  auto data = [&f](const char* id) { return static_cast<ImageFont*>(f.manager.GetFontThrow(id))->GetFontData(); };
  EXPECT_NE(f.manager.GetFont("one"), f.manager.GetFont("two"));
  EXPECT_EQ(data("one"), data("two"));
  EXPECT_NE(data("wide"), data("one"));
  // The file and the tags are the same as for "one"; only the group differs, and that is enough to
  // keep the data apart.
  EXPECT_NE(data("other_group"), data("one"));
  EXPECT_EQ(f.manager.GetFontThrow("two")->CharWidth(L'a'), 3);
  // Were the data shared without regard to tags, this font and "two" could not differ in width.
  EXPECT_EQ(f.manager.GetFontThrow("wide")->CharWidth(L'a'), 7);
}

namespace {

// Notes, as each picture is made, whether a load is seen under way.
struct WatchingHost : restest::Host {
  // Holds one entry per picture asked for, in the order of the calls.
  std::vector<bool> seen;
  MemoryImage* GetImage(const std::string& path, bool commit) override {
    // The state is noted before the picture is made, so a request that then fails leaves an entry
    // too.
    seen.push_back(ResourceManager::IsLoadingAnywhere());
    return restest::Host::GetImage(path, commit);
  }
};

}  // namespace

// A load is under way from before its picture is made until the picture is finished, and ends
// when it fails as well: the application leaves a picture's pixels alone meanwhile.
TEST(ResourceManager, ALoadIsUnderWayUntilItsPictureIsFinished) {
  TempDir dir;
  WatchingHost host;
  // The manager is built by hand so that it gets the watching host. It is declared after the host,
  // whose address it takes, and so is destroyed before it.
  ResourceManager manager(&host);
  WriteFile("a.tga", Tga(2, 2, 0xFF102030));
  WriteFile("res.xml", Manifest("<Resources id=\"G\"><Image path=\"a.tga\"/><Image path=\"none.tga\"/></Resources>"));
  ASSERT_TRUE(manager.ParseResourcesFile("res.xml"));
  // Parsing declares the images without counting as a load.
  EXPECT_FALSE(ResourceManager::IsLoadingAnywhere());
  EXPECT_FALSE(manager.LoadResources("G"));
  EXPECT_EQ(manager.GetErrorText(), "Failed to load image: none.tga");
  // Two entries, for a.tga and for none.tga: the load was under way at both, including the one
  // that failed.
  EXPECT_EQ(host.seen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(ResourceManager::IsLoadingAnywhere());
}

}  // namespace resourcemanager_test
