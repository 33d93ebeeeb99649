// The writer's test scenes go to files, load back with their pictures and sound list, and
// draw in software.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "SceneFixtures.h"
#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/animation/TextureCache.h"
#include "core/io/FileStream.h"
#include "engine/gfx/Graphics.h"
#include "tools/a3d/A3dScenes.h"

namespace {

using namespace zorel::lumora::a3d;

// Serves the loader's texture requests from memory, so no image files are needed beside the
// scenes. A request comes as folder plus picture name; the folder part is cut off and the rest
// looked up, and an unknown name gives a null image.
class ScenePictures : public AnimationLoaderBase {
 public:
  std::map<std::string, std::shared_ptr<Nimb::MemoryImage>> by_name;
  std::string folder;
  std::shared_ptr<Nimb::Image> load_image(const std::string& name) override {
    // Cuts by length without comparing the prefix, so folder must be exactly what the loader puts
    // in front. A name shorter than folder would make substr throw.
    auto found = by_name.find(name.substr(folder.size()));
    return found == by_name.end() ? nullptr : found->second;
  }
};

class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    register_factories();
    Nimb::InitSWDrawTable();
    // The process id keeps test processes running at the same time out of each other's directory,
    // which TearDown deletes whole.
    dir = std::filesystem::temp_directory_path() / ("a3d_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto& [name, scene] : a3dscenes::all_scenes()) {
      zorel::io::OFStream out((dir / (name + ".a3d")).string().c_str());
      write_animation(out, *scene);
      out.close();
      // Checked after close, so an error while closing counts too. A failure here ends SetUp and
      // the test body does not run, but TearDown still removes the directory.
      ASSERT_TRUE(out.good());
    }
    for (auto& [name, image] : a3dscenes::textures()) pictures.by_name[name] = image;
    pictures.folder = dir.string() + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Pixels drawn (alpha not 0) in a 320 x 240 software picture at time t.
  int drawn(Animation& a, float t, uint32_t* sample = nullptr, int sx = 0, int sy = 0) {
    Nimb::MemoryImage image;
    std::vector<uint32_t> clear(320 * 240, 0);
    image.SetBits(clear.data(), 320, 240);
    Nimb::Graphics g(&image);
    a.render_at(g, 0, 0, t, 1, Nimb::Color(255, 255, 255, 255), -1);
    const uint32_t* bits = image.GetBits();
    int n = 0;
    // The buffer starts at zero, so a nonzero top byte marks a pixel the scene has touched.
    for (int i = 0; i < 320 * 240; ++i) n += (bits[i] >> 24) != 0;
    // No bounds check: sx must stay below 320 and sy below 240. The point (72, 72) is element 72 *
    // 320 + 72 = 23112.
    if (sample) *sample = bits[sy * 320 + sx];
    return n;
  }

  std::filesystem::path dir;
  ScenePictures pictures;
};

TEST_F(SceneFiles, EveryTestSceneLoadsWithItsTexturesAndDraws) {
  for (const char* name : {"sprite", "morph", "camera", "fog", "sequence", "frame"}) {
    auto a = load_animation((dir / (std::string(name) + ".a3d")).string(), TextureCache::report_log, pictures);
    EXPECT_TRUE(a) << name;
    if (!a) continue;
    for (const auto& o : a->objects()) EXPECT_TRUE(o->material().map1().image()) << name << " " << o->name();
    // 500 of the 76800 pixels is under one percent: enough to tell a drawn scene from an empty one
    // without fixing its exact shape.
    EXPECT_GT(drawn(*a, 0.3f), 500) << name;
  }
}

TEST_F(SceneFiles, TheSequenceStepsThroughItsFramesAndTheSpriteMoves) {
  auto a = load_animation((dir / "sequence.a3d").string(), TextureCache::report_log, pictures);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->play_time(), 1.0f);
  uint32_t early = 0, late = 0;
  // Both times lie within the one-second play time, far enough apart to show different frames at
  // the same pixel.
  drawn(*a, 0.1f, &early, 72, 72);
  drawn(*a, 0.8f, &late, 72, 72);
  // The mask drops alpha, so the colour itself has to change.
  EXPECT_NE(early & 0xFFFFFF, late & 0xFFFFFF);
  auto sprite = load_animation((dir / "sprite.a3d").string(), TextureCache::report_log, pictures);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->play_time(), 2.0f);
  const auto at0 = sprite->dimensions(0), at1 = sprite->dimensions(1);
  EXPECT_GT(at1.left() - at0.left(), 20);  // moving right across the camera's view
  // The width may differ by at most 8, so the left edge's advance comes from movement and not from
  // the sprite growing or shrinking.
  EXPECT_NEAR(at1.right() - at1.left(), at0.right() - at0.left(), 8);
}

}  // namespace
