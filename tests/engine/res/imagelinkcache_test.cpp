/*
 * Runs the link cache on real files: small link files point into one atlas picture, and the linked
 * pictures must share a single decoded texture whose uses are counted. The cache is one object for
 * the whole process, so the fixture empties it before and after each test and installs its own
 * image host in between. Pictures are declared after the fixture and so are released before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ImageLinkCache.h"
#include "tests/engine/res/LinkHost.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;
using restest::LinkHost;
using restest::TempDir;
using restest::WriteFile;

namespace {

struct Fixture {
  TempDir dir;
  LinkHost host;
  Fixture() {
    ImageLinkCache::Get().Clear();
    SetImageHost(&host);
    std::filesystem::create_directories("gfx/items");
    ImageLib::Image atlas(64, 128);
    // Blue holds the row number, so a pixel's colour tells which atlas row it came from.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 64; ++x) atlas.mBits[y * 64 + x] = 0xFF000000u | uint32_t(y);
    EXPECT_TRUE(ImageLib::WritePNGImage("gfx/atlas.png", &atlas));
    WriteFile("gfx/items/apple.ilnk", "texture=..\\atlas.png\r\nrect=0,32,64,64\r\n");
    // The same two keys in the opposite order, which must parse just as well.
    WriteFile("gfx/items/pear.ilnk", "rect=0,0,16,16\r\ntexture=..\\atlas.png\r\n");
  }
  ~Fixture() {
    ImageLinkCache::Get().Clear();
    // The host is a member and is destroyed after this body, so the global pointer to it is
    // cleared first.
    SetImageHost(nullptr);
  }
};

}  // namespace

TEST(ImageLinkCache, PicturesShareOneCountedTexture) {
  Fixture f;
  ImageLinkCache& cache = ImageLinkCache::Get();
  std::unique_ptr<MemoryImage> apple(cache.GetLinkedImage("gfx/items/apple.png", false));
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->GetWidth(), 64);
  EXPECT_EQ(apple->GetHeight(), 64);
  EXPECT_EQ(apple->mLinkRect.y, 32);
  ASSERT_NE(apple->mTextureLink, nullptr);
  EXPECT_EQ(apple->mTextureLink->mFilePath, "gfx/atlas.png");
  EXPECT_EQ(apple->get_pixel(0, 0), Color(0, 0, 32, 255));  // row 32 of the atlas

  std::unique_ptr<MemoryImage> pear(cache.GetLinkedImage("gfx/items/pear.png", false));
  ASSERT_NE(pear, nullptr);
  EXPECT_EQ(pear->mTextureLink, apple->mTextureLink);
  EXPECT_EQ(cache.GetUseCount("gfx/atlas.png"), 2);
  {
    MemoryImage copy(*pear);  // a copy holds a use of its own
    EXPECT_EQ(cache.GetUseCount("gfx/atlas.png"), 3);
  }
  apple.reset();
  pear.reset();
  // The count falls from 2 to 0 as both pictures go, the copy having already given back its own
  // use.
  EXPECT_EQ(cache.GetUseCount("gfx/atlas.png"), 0);

  // The link file is not read again; the texture is decoded again.
  std::filesystem::remove("gfx/items/apple.ilnk");
  // With the link file gone, this succeeds only because its parsed contents were kept.
  apple.reset(cache.GetLinkedImage("gfx/items/apple.png", false));
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(cache.GetUseCount("gfx/atlas.png"), 1);
}

// A missing link file and a link to a missing texture both give null. The second failure is not
// remembered: once the file appears, the same call succeeds.
TEST(ImageLinkCache, NoLinkOrNoTexture) {
  Fixture f;
  ImageLinkCache& cache = ImageLinkCache::Get();
  EXPECT_EQ(cache.GetLinkedImage("gfx/items/plum.png", false), nullptr);
  WriteFile("gfx/items/fig.ilnk", "texture=missing.png\r\nrect=0,0,1,1");
  EXPECT_EQ(cache.GetLinkedImage("gfx/items/fig.png", false), nullptr);
  // The texture is tried again on the next call.
  std::filesystem::copy_file("gfx/atlas.png", "gfx/items/missing.png");
  std::unique_ptr<MemoryImage> fig(cache.GetLinkedImage("gfx/items/fig.png", false));
  EXPECT_NE(fig, nullptr);
}

TEST(ImageLinkCache, LinksCannotLeaveTheWorkingFolder) {
  Fixture f;
  // The picture lies two folders deep, so the third ".." would climb out of the working folder.
  WriteFile("gfx/items/evil.ilnk", "texture=..\\..\\..\\atlas.png\r\nrect=0,0,1,1");
  EXPECT_EQ(ImageLinkCache::Get().GetLinkedImage("gfx/items/evil.png", false), nullptr);
  WriteFile("gfx/items/evil2.ilnk", "texture=../../../etc/atlas.png\r\nrect=0,0,1,1");
  EXPECT_EQ(ImageLinkCache::Get().GetLinkedImage("gfx/items/evil2.png", false), nullptr);
}

TEST(ImageLinkCache, ThreadsShareTheCache) {
  Fixture f;
  std::vector<std::thread> threads;
  // Neighbouring threads start on different pictures and swap on each pass. Every picture is
  // released at the end of its pass, so the use count may reach zero and rise again while others
  // are loading.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) {
        std::unique_ptr<MemoryImage> p(
            ImageLinkCache::Get().GetLinkedImage((t + i) % 2 ? "gfx/items/apple.png" : "gfx/items/pear.png", false));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->mTextureLink->GetWidth(), 64);
      }
    });
  // The count is read after all threads have ended; a lost or doubled release would leave it off
  // zero.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(ImageLinkCache::Get().GetUseCount("gfx/atlas.png"), 0);
}
