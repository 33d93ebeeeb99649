// The process-wide texture cache: shared entries by folder and base name, counted uses, and
// what each mode does with a missing texture.
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "core/animation/AnimationLoader.h"
#include "core/animation/TextureCache.h"
#include "platform/MessageBox.h"

using namespace scenetest;

namespace {

class CountingLoader : public AnimationLoaderBase {
 public:
  std::vector<std::string> asked;
  std::shared_ptr<Nimb::Image> load_image(const std::string& name) override {
    asked.push_back(name);
    return name.find("missing") == std::string::npos ? solid_image(2, 2, 0xFFFFFFFFu) : nullptr;
  }
};

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.title + ": " + r.text);
      return 1;
    });
  }
  void TearDown() override { platform::SetMessageBoxHandler(nullptr); }
  TextureCache& cache = TextureCache::instance();
  CountingLoader loader;
  std::vector<std::string> boxes;
};

TEST_F(TextureCacheTest, ExtensionsShareOneEntryAndTheLastReleaseDropsIt) {
  auto a = cache.acquire("tex.png", "f1/", loader, 0);
  auto b = cache.acquire("tex.jpg", "f1/", loader, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(loader.asked, std::vector<std::string>{"f1/tex"});
  EXPECT_EQ(cache.uses("f1/tex"), 2);
  cache.release("tex.png", "f1/");
  EXPECT_EQ(cache.uses("f1/tex"), 1);
  cache.release("tex", "f1/");
  EXPECT_EQ(cache.uses("f1/tex"), 0);
  cache.release("tex", "f1/");  // unknown now: ignored
  auto other = cache.acquire("tex.png", "f2/", loader, 0);
  EXPECT_NE(other, a);
  cache.release("tex.png", "f2/");
}

TEST_F(TextureCacheTest, MissingTexturesByMode) {
  // 0: logged, nothing cached, loaded again next time.
  EXPECT_FALSE(cache.acquire("missing.png", "m/", loader, 0));
  EXPECT_FALSE(cache.acquire("missing.png", "m/", loader, 0));
  EXPECT_EQ(loader.asked.size(), 2u);
  EXPECT_EQ(cache.uses("m/missing"), 0);
  // 1: one error box each time.
  EXPECT_FALSE(cache.acquire("missing.png", "m/", loader, 1));
  EXPECT_EQ(boxes, std::vector<std::string>{"Error: File :m/missing not found!"});
  // 2: a null entry kept without a report; later acquires do not load.
  EXPECT_FALSE(cache.acquire("missing.png", "m/", loader, 2));
  EXPECT_EQ(cache.uses("m/missing"), 1);
  EXPECT_FALSE(cache.acquire("missing.png", "m/", loader, 2));
  EXPECT_EQ(loader.asked.size(), 4u);
  cache.release("missing", "m/");
  cache.release("missing", "m/");
  EXPECT_EQ(boxes.size(), 1u);
  // An empty name touches nothing.
  EXPECT_FALSE(cache.acquire("", "m/", loader, 1));
  EXPECT_EQ(loader.asked.size(), 4u);
}

TEST_F(TextureCacheTest, MapsAcquireFramesAndGiveThemBackWhenDestroyed) {
  {
    Map map;
    map.add_frame("frame_a.png");
    map.add_frame("frame_b.png");
    map.load_textures(loader, "seq/", 0);
    EXPECT_EQ(cache.uses("seq/frame_a"), 1);
    EXPECT_EQ(map.image(), map.images()[0]);
    map.set_frame(1);
    EXPECT_EQ(map.image(), map.images()[1]);
    map.set_frame(5);  // no such frame: the image stays
    EXPECT_EQ(map.image(), map.images()[1]);
    Map copy = map;  // a copy shares the images but gives nothing back
    EXPECT_EQ(copy.image(), map.image());
  }
  EXPECT_EQ(cache.uses("seq/frame_a"), 0);
  EXPECT_EQ(cache.uses("seq/frame_b"), 0);
}

}  // namespace
