// A picture is looked for under six extensions, with its link file and two alpha companions.
// These tests count what that asks of the file layer: one listing of the picture's folder,
// then opens of the files it holds only, and the same file chosen as by trying every name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/FolderIndex.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ImageLinkCache.h"
#include "engine/res/PakWriter.h"
#include "platform/FileLookup.h"
#include "tests/engine/res/LinkHost.h"
#include "tests/engine/res/ResTestSupport.h"

namespace picture_probes_test {

using namespace Nimb;
using namespace restest;

namespace {

const std::string kFixtures = std::string(GV_TEST_FIXTURES) + "/images/";

struct ProbeFixture {
  TempDir dir;
  CountingLayer layer;
  PublishedLayer published{&layer};
  LinkHost host;
  ProbeFixture() {
    ImageLinkCache::Get().Clear();
    SetImageHost(&host);
    fs::create_directories("pics");
  }
  ~ProbeFixture() {
    ImageLinkCache::Get().Clear();
    SetImageHost(nullptr);
  }
};

// The top-left pixel of the picture loaded as the application loads one (its link file
// first, then the picture and its companions, all answered by one index of the folder);
// 0 when nothing loads.
uint32_t LoadedPixel(const std::string& name) {
  const FolderIndex folder = FolderIndex::Of(name);
  std::unique_ptr<MemoryImage> linked(ImageLinkCache::Get().GetLinkedImage(name, false, folder));
  if (linked) return linked->get_pixel(0, 0).ToInt();
  std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(name, true, folder));
  return image ? image->mBits[0] : 0;
}

}  // namespace

TEST(PictureProbes, OneListingThenOnlyTheFilesThereAreOpened) {
  const uint32_t kRed = 0xFFFF0000;  // the top-left pixel of the png fixture
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // in "pics/"
    std::string name;
    std::vector<std::string> opened;
    uint32_t pixel;  // 0: nothing loads
  } cases[] = {
      {"tga", {{"pic.tga", Tga(1, 1, {0xFF010203})}}, "pics/pic", {"pics/pic.tga"}, 0xFF010203},
      {"png alone", {{"pic.png", ReadFile(kFixtures + "pinter.png")}}, "pics/pic", {"pics/pic.png"}, kRed},
      {"tga before png",
       {{"pic.png", ReadFile(kFixtures + "pinter.png")}, {"pic.tga", Tga(1, 1, {0xFF010203})}},
       "pics/pic",
       {"pics/pic.tga"},
       0xFF010203},
      {"an extension given tries that one only",
       {{"pic.png", ReadFile(kFixtures + "pinter.png")}, {"pic.tga", Tga(1, 1, {0xFF010203})}},
       "pics/pic.png",
       {"pics/pic.png"},
       kRed},
      {"any letter case", {{"pic.tga", Tga(1, 1, {0xFF010203})}}, "PICS/Pic", {"PICS/Pic.tga"}, 0xFF010203},
      {"_name companion",
       {{"pic.tga", Tga(1, 1, {0xFF112233})}, {"_pic.tga", Tga(1, 1, {0x000000A1})}},
       "pics/pic",
       {"pics/pic.tga", "pics/_pic.tga"},
       0xA1112233},
      {"name_ companion",
       {{"pic.tga", Tga(1, 1, {0xFF112233})}, {"pic_.tga", Tga(1, 1, {0x000000A2})}},
       "pics/pic",
       {"pics/pic.tga", "pics/pic_.tga"},
       0xA2112233},
      {"a companion alone", {{"_pic.tga", Tga(1, 1, {0x000000F0})}}, "pics/pic", {"pics/_pic.tga"}, 0xF0FFFFFF},
      {"not found", {{"other.tga", Tga(1, 1, {0xFF010203})}}, "pics/pic", {}, 0},
      {"a folder under the name is passed over",
       {{"pic.tga/x", ""}, {"pic.png", ReadFile(kFixtures + "pinter.png")}},
       "pics/pic",
       {"pics/pic.tga", "pics/pic.png"},
       kRed},
  };
  for (const Case& c : cases) {
    ProbeFixture f;
    for (const auto& file : c.files) WriteFile("pics/" + file.first, file.second);
    f.layer.Reset();
    EXPECT_EQ(LoadedPixel(c.name), c.pixel) << c.what;
    EXPECT_EQ(f.layer.opened, c.opened) << c.what;
    EXPECT_EQ(f.layer.listings, 1) << c.what;
    EXPECT_EQ(f.layer.exists, 0) << c.what;
    EXPECT_EQ(f.layer.finds, 0) << c.what;
  }
}

TEST(PictureProbes, ALinkFileAndItsTextureCostAListingEach) {
  ProbeFixture f;
  WriteFile("pics/pic.ilnk", "rect=1,0,1,1\r\ntexture=..\\sheets\\sheet\r\n");
  WriteFile("sheets/sheet.tga", Tga(2, 1, {0xFF000001, 0xFF000002}));
  WriteFile("pics/pic.tga", Tga(1, 1, {0xFF010203}));  // the link comes first
  f.layer.Reset();
  EXPECT_EQ(LoadedPixel("pics/pic"), 0xFF000002u);
  EXPECT_EQ(f.layer.opened, (std::vector<std::string>{"pics/pic.ilnk", "sheets\\sheet.tga"}));
  EXPECT_EQ(f.layer.listings, 2);
  EXPECT_EQ(f.layer.exists, 0);
}

TEST(PictureProbes, TheArchivesDirectoryAnswersBeforeTheDisk) {
  ProbeFixture f;
  ASSERT_TRUE(WritePakFile("img.pak", {{"pics\\pic.png", ReadFile(kFixtures + "pinter.png"), 0},
                                       {"pics\\_pic.tga", Tga(8, 16, std::vector<uint32_t>(128, 0x00000080)), 0}}));
  ASSERT_TRUE(f.layer.AddPakFile("img.pak"));
  // On the disk, found before the archive's png; the archive's companion is of another size.
  WriteFile("pics/pic.tga", Tga(1, 1, {0xFF010203}));
  f.layer.Reset();
  EXPECT_EQ(LoadedPixel("pics/pic"), 0xFF010203u);
  EXPECT_EQ(f.layer.opened, (std::vector<std::string>{"pics/pic.tga", "pics/_pic.tga"}));
  fs::remove("pics/pic.tga");
  f.layer.Reset();
  EXPECT_EQ(LoadedPixel("pics/pic"), 0x80FF0000u);
  EXPECT_EQ(f.layer.opened, (std::vector<std::string>{"pics/pic.png", "pics/_pic.tga"}));
  EXPECT_EQ(f.layer.listings, 1);
  EXPECT_EQ(f.layer.exists, 0);
}

// The listing of a folder is kept while the folder is unchanged; a file added afterwards
// changes the folder and is found by the next picture asked for.
TEST(PictureProbes, AFileAddedAfterTheListingIsFound) {
  ProbeFixture f;
  WriteFile("pics/old.tga", Tga(1, 1, {0xFF010203}));
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 3600;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(utimensat(AT_FDCWD, "pics", times, 0), 0);  // settled: its listing is kept
  EXPECT_EQ(LoadedPixel("pics/new"), 0u);
  EXPECT_EQ(LoadedPixel("pics/old"), 0xFF010203u);
  WriteFile("pics/new.tga", Tga(1, 1, {0xFF040506}));
  EXPECT_EQ(LoadedPixel("pics/new"), 0xFF040506u);
}

}  // namespace picture_probes_test
