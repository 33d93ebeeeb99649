// The game's image cache by group and name, and the small image helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/DataFileReport.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"
#include "game/app/MailSender.h"
#include "game/app/FarmScreenSystem.h"

namespace green_vale = zorel::green_vale;

namespace {

// Files by path and skin images by id; counts every file load.
struct FakeSources {
  std::vector<std::string> files;
  std::map<std::string, std::unique_ptr<Nimb::MemoryImage>> skin;
  std::vector<std::string> loads;
  green_vale::ImageSources sources() {
    green_vale::ImageSources s;
    s.load_file = [this](const std::string& path) -> std::unique_ptr<Nimb::Image> {
      loads.push_back(path);
      for (const std::string& f : files) {
        if (f == path) return std::make_unique<Nimb::MemoryImage>();
      }
      return nullptr;
    };
    s.skin_image = [this](const std::string& id) -> Nimb::Image* {
      auto found = skin.find(id);
      return found == skin.end() ? nullptr : found->second.get();
    };
    return s;
  }
};

TEST(ImageCache, AnImageIsLoadedOncePerGroupAndAGroupGoesWhole) {
  zorel::lumora::set_skin_language("en");
  FakeSources fake;
  fake.files = {"data/shop/box"};
  green_vale::ResourceManager cache;
  cache.set_sources(fake.sources());
  Nimb::Image* first = cache.get_image("shop", "data/shop/box");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.get_image("shop", "data/shop/box"), first);
  Nimb::Image* other_group = cache.get_image("farm", "data/shop/box");
  ASSERT_NE(other_group, nullptr);
  EXPECT_NE(other_group, first);
  // The language's data path first, then the name itself: two tries per group.
  EXPECT_EQ(fake.loads, (std::vector<std::string>{"data/en/shop/box", "data/shop/box", "data/en/shop/box", "data/shop/box"}));
  cache.release_group("shop");
  EXPECT_FALSE(cache.has_group("shop"));
  EXPECT_EQ(cache.get_image("farm", "data/shop/box"), other_group);
  cache.clear();
  EXPECT_FALSE(cache.has_group("farm"));
  zorel::lumora::reset_skin_setup();
}

// A picture loaded for its caller alone (a day's weather over the farm, a whole screen of
// pixels): from the files as a cached one, in no group, so it goes with its holder and every
// load reads the file again; the skin is never asked.
TEST(ImageCache, AnImageLoadedApartIsTheCallersOwn) {
  zorel::lumora::set_skin_language("en");
  FakeSources fake;
  fake.files = {"data/game/farms/location_1_sun"};
  fake.skin["data/game/farms/location_2_sun"] = std::make_unique<Nimb::MemoryImage>();
  green_vale::ResourceManager cache;
  cache.set_sources(fake.sources());
  std::unique_ptr<Nimb::Image> first = cache.load_image("data/game/farms/location_1_sun");
  ASSERT_NE(first, nullptr);
  std::unique_ptr<Nimb::Image> second = cache.load_image("data/game/farms/location_1_sun");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(fake.loads, (std::vector<std::string>{"data/en/game/farms/location_1_sun", "data/game/farms/location_1_sun",
                                                  "data/en/game/farms/location_1_sun", "data/game/farms/location_1_sun"}));
  EXPECT_FALSE(cache.has_group(""));
  EXPECT_FALSE(cache.has_group("common"));
  EXPECT_EQ(cache.load_image(""), nullptr);
  EXPECT_EQ(cache.load_image("data/game/farms/location_2_sun"), nullptr);
  EXPECT_EQ(fake.loads.size(), 6u);
  zorel::lumora::reset_skin_setup();
}

TEST(ImageCache, NothingLoadsNothingIsCachedAndNoGroupIsMade) {
  FakeSources fake;
  green_vale::ResourceManager cache;
  cache.set_sources(fake.sources());
  EXPECT_EQ(cache.get_image("shop", ""), nullptr);
  EXPECT_TRUE(fake.loads.empty());
  EXPECT_EQ(cache.get_image("shop", "data/none"), nullptr);
  EXPECT_FALSE(cache.has_group("shop"));
}

// A picture that no source gives is named once, with the group that asked for it; asked again
// (as a screen does every frame) it is tried again but not named again.
TEST(ImageCache, AMissingPictureIsNamedOnceWithTheGroupThatAskedForIt) {
  Nimb::TakeReportedDataFiles();
  FakeSources fake;
  fake.files = {"data/shop/box"};
  green_vale::ResourceManager cache;
  cache.set_sources(fake.sources());
  testing::internal::CaptureStderr();
  ASSERT_NE(cache.get_image("shop", "data/shop/box"), nullptr);
  EXPECT_EQ(cache.get_image("shop", "data/shop/crate"), nullptr);
  EXPECT_EQ(cache.get_image("shop", "data/shop/crate"), nullptr);
  EXPECT_EQ(cache.load_image("data/menu/none"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Nimb::TakeReportedDataFiles(), (std::vector<std::string>{"data/shop/crate", "data/menu/none"}));
  EXPECT_NE(said.find("data/shop/crate (asked for by the pictures of \"shop\")"), std::string::npos) << said;
  EXPECT_NE(said.find("data/menu/none (asked for by the game)"), std::string::npos) << said;
}

TEST(ImageCache, ASkinImageIsFoundOnlyForAGroupThatExists) {
  FakeSources fake;
  fake.files = {"data/a"};
  fake.skin["root/obstacles/stone"] = std::make_unique<Nimb::MemoryImage>();
  green_vale::ResourceManager cache;
  cache.set_sources(fake.sources());
  EXPECT_EQ(cache.get_image("field", "root/obstacles/stone"), nullptr);
  EXPECT_FALSE(cache.has_group("field"));
  ASSERT_NE(cache.get_image("field", "data/a"), nullptr);
  EXPECT_EQ(cache.get_image("field", "root/obstacles/stone"), fake.skin["root/obstacles/stone"].get());
  EXPECT_EQ(cache.image_count("field"), 2u);
  cache.clear();  // the skin's image is only borrowed: it is still the skin's
  EXPECT_NE(fake.skin["root/obstacles/stone"], nullptr);
}

// A worker thread loads through the cache while the main thread reads and releases.
TEST(ImageCache, AWorkerAndTheMainThreadShareTheCache) {
  green_vale::ResourceManager cache;
  green_vale::ImageSources sources;
  sources.load_file = [](const std::string&) -> std::unique_ptr<Nimb::Image> { return std::make_unique<Nimb::Image>(); };
  cache.set_sources(sources);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i) cache.get_image("bugs", "data/bugs/" + std::to_string(i % 50));
    done = true;
  });
  while (!done) {
    cache.get_image("loading", "data/loading/bar");
    cache.release_group("loading");
    cache.image_count("bugs");
  }
  worker.join();
  EXPECT_EQ(cache.image_count("bugs"), 50u);
}

TEST(ImageCache, TheInstanceCanBeSharedAndReplaced) {
  std::shared_ptr<green_vale::ResourceManager> before = green_vale::ResourceManager::shared_instance();
  EXPECT_EQ(&green_vale::ResourceManager::instance(), before.get());
  auto replacement = std::make_shared<green_vale::ResourceManager>();
  green_vale::ResourceManager::set_instance(replacement);
  EXPECT_EQ(&green_vale::ResourceManager::instance(), replacement.get());
  green_vale::ResourceManager::set_instance(before);
}

TEST(ImageHelpers, PixelsOutsideTheImageAndNotFullyOpaqueAreTransparent) {
  Nimb::MemoryImage image;
  image.Create(3, 2);
  uint32_t* bits = image.GetBits();
  for (int i = 0; i < 6; ++i) bits[i] = 0xFF102030;
  bits[1] = 0xFE102030;
  bits[5] = 0x00000000;
  EXPECT_FALSE(green_vale::is_pixel_transparent(&image, 0, 0));
  EXPECT_TRUE(green_vale::is_pixel_transparent(&image, 1, 0));
  EXPECT_FALSE(green_vale::is_pixel_transparent(&image, 1, 1));
  EXPECT_TRUE(green_vale::is_pixel_transparent(&image, 2, 1));
  // The edges: the last column and row are inside, one past them outside.
  EXPECT_FALSE(green_vale::is_pixel_transparent(&image, 2, 0));
  EXPECT_TRUE(green_vale::is_pixel_transparent(&image, 3, 0));
  EXPECT_TRUE(green_vale::is_pixel_transparent(&image, 0, 2));
  EXPECT_TRUE(green_vale::is_pixel_transparent(&image, static_cast<uint32_t>(-1), 0));
}

TEST(MailSender, WithoutAMailLibraryNothingIsSent) {
  green_vale::MapiMailer mailer(0);
  EXPECT_FALSE(mailer.send("dev@example.org", "save", "the save", {"a.game", "shot.png"}));
}

struct CursorCase {
  green_vale::CursorFrameInput in;
  int show;
  bool raise;
};

class CursorFrame : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorFrame, Action) {
  const green_vale::CursorFrameAction action = green_vale::cursor_frame_action(GetParam().in);
  EXPECT_EQ(action.show, GetParam().show);
  EXPECT_EQ(action.raise, GetParam().raise);
}

// {custom, read, inside, editing, shown, attached} -> show, raise
INSTANTIATE_TEST_SUITE_P(
    States, CursorFrame,
    ::testing::Values(CursorCase{{true, true, true, false, true, true}, -1, false},    // into the window: hide
                      CursorCase{{true, true, true, false, true, false}, -1, true},    // hidden and raised when detached
                      CursorCase{{true, true, true, false, false, true}, 0, false},    // stays hidden
                      CursorCase{{true, true, true, true, false, true}, 1, false},     // editing shows it
                      CursorCase{{true, true, true, true, true, true}, 0, false},      // editing, already shown
                      CursorCase{{true, true, false, false, false, true}, 1, false},   // out of the window
                      CursorCase{{true, false, false, false, false, true}, 0, false},  // no position: no change
                      CursorCase{{false, false, false, false, false, false}, 1, false},  // custom off
                      CursorCase{{false, false, true, false, true, false}, 0, false}));

}  // namespace

namespace {

// Which pixels of a destination a faded draw touched.
std::vector<std::string> touched_rows(Nimb::MemoryImage& dest) {
  std::vector<std::string> rows;
  const uint32_t* bits = dest.GetBits();
  for (int y = 0; y < dest.GetHeight(); ++y) {
    std::string row;
    for (int x = 0; x < dest.GetWidth(); ++x) row += bits[y * dest.GetWidth() + x] != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct FadedDraw : ::testing::Test {
  Nimb::MemoryImage dest, image;
  void SetUp() override {
    dest.Create(5, 4);
    image.Create(3, 3);
    for (int i = 0; i < 9; ++i) image.GetBits()[i] = 0xFFFFFFFF;
  }
};

TEST_F(FadedDraw, ClipsAtTheLeftAndTopEdgesAndAtTheLimits) {
  Nimb::Graphics g(&dest);
  // -2 + 0.5 truncates toward zero to -1: one column and one row off the top-left; the
  // right limit cuts the image at x = 1.
  green_vale::draw_image_faded(&g, &image, -2, -2, 0.5f, 1, 4);
  EXPECT_EQ(touched_rows(dest), (std::vector<std::string>{"#....", "#....", ".....", "....."}));
}

TEST_F(FadedDraw, APositionJustLeftOfTheEdgeRoundsOntoIt) {
  Nimb::Graphics g(&dest);
  // -1 + 0.5 truncates toward zero to 0: nothing is cut off.
  green_vale::draw_image_faded(&g, &image, -1, 0, 0.5f, 5, 4);
  EXPECT_EQ(touched_rows(dest), (std::vector<std::string>{"###..", "###..", "###..", "....."}));
}

TEST_F(FadedDraw, NothingAtFactorZeroOrWhenClippedAway) {
  Nimb::Graphics g(&dest);
  green_vale::draw_image_faded(&g, &image, 1, 1, 0.0f, 5, 4);
  green_vale::draw_image_faded(&g, &image, -4, 0, 0.5f, 5, 4);  // at -3: width 0 after the left clip
  green_vale::draw_image_faded(&g, &image, 1, 1, 0.5f, 1, 4);   // width 0 at the right limit
  EXPECT_EQ(touched_rows(dest), (std::vector<std::string>{".....", ".....", ".....", "....."}));
}

// A pass that draws one changed part of the window clips its context to that part: the blit
// stays inside it, taking the image's pixels that fall there. Outside it the window keeps what
// it had; a blend there, pass after pass, would darken a faded picture to opaque.
TEST_F(FadedDraw, TheContextsClipKeepsTheBlitInsideIt) {
  for (int y = 0; y < 3; ++y) image.GetBits()[y * 3] = 0;  // a transparent left column
  Nimb::Graphics g(&dest);
  g.Translate(1, 0);
  g.ClipRect(0, 1, 2, 2);  // (1, 1) to (2, 2) of the destination
  green_vale::draw_image_faded(&g, &image, 0, 0, 0.5f, 5, 4);
  // The image's transparent column lies on destination column 1: only column 2 takes colour.
  EXPECT_EQ(touched_rows(dest), (std::vector<std::string>{".....", "..#..", "..#..", "....."}));
}

TEST_F(FadedDraw, TheContextsTranslationMovesTheImage) {
  Nimb::Graphics g(&dest);
  g.Translate(2, 1);
  green_vale::draw_image_faded(&g, &image, 0, 0, 0.25f, 5, 4);
  EXPECT_EQ(touched_rows(dest), (std::vector<std::string>{".....", "..###", "..###", "..###"}));
}

TEST(AnimationSpot, APathWithoutAnImageGivesNothingAndMakesNoGroup) {
  EXPECT_EQ(green_vale::load_animation_spot("root/nothing_here", true, "spots"), nullptr);
  EXPECT_FALSE(green_vale::ResourceManager::instance().has_group("spots"));
}

}  // namespace
