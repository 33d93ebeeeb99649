// A loaded scene's timed sounds go through the program's sound cache into the engine's sound
// manager: loaded once per numbered file, played when their time passes, released with the
// scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/animation/Animation.h"
#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationRender.h"
#include "core/animation/AnimationWriter.h"
#include "core/animation/Factories.h"
#include "core/io/OStream.h"
#include "core/lumora/app/audio_fakes.h"
#include "tools/a3d/A3dScenes.h"

namespace {

using namespace zorel::lumora::a3d;
namespace fs = std::filesystem;

class NoImages : public AnimationLoaderBase {
 public:
  std::shared_ptr<Nimb::Image> load_image(const std::string&) override { return nullptr; }
};

class SceneSounds : public ::testing::Test {
 protected:
  Nimb::NimbAppBase app;
  audiofake::Sounds manager;
  fs::path root = fs::temp_directory_path() / ("a3d_sounds_" + std::to_string(::getpid()));

  void SetUp() override {
    register_factories();
    fs::create_directories(root);
    app.mSoundManager = &manager;
    zorel::lumora::reset_sound_cache();
  }
  void TearDown() override {
    zorel::lumora::reset_sound_cache();
    app.mSoundManager = nullptr;
    fs::remove_all(root);
  }
  std::string path(const std::string& rel) { return (root / rel).string(); }
  void write(const std::string& rel, const std::string& bytes) { std::ofstream(path(rel), std::ios::binary) << bytes; }
  // The sprite scene (a sound "ping" at 0.5 s, looping scene of 2 s) and its sound list.
  void write_sprite(const std::vector<std::shared_ptr<Animation::SoundInfo>>& sounds) {
    auto scene = a3dscenes::sprite_scene();
    std::stringbuf a3d, snd;
    zorel::io::OStream out(&a3d), sout(&snd);
    out.open_stream();
    write_animation(out, *scene);
    sout.open_stream();
    write_sounds(sout, sounds, true);
    write("sprite.a3d", a3d.str());
    write("sprite.snd", snd.str());
  }
  static std::shared_ptr<Animation::SoundInfo> sound(const std::string& name, float time) {
    auto s = std::make_shared<Animation::SoundInfo>();
    s->name = name;
    s->time = time;
    return s;
  }
  // The engine's form of a sound path: backslashes, no extension.
  std::string engine(const std::string& rel) { return zorel::lumora::sound_engine_path(path(rel)); }
  int playing() {
    int n = 0;
    for (auto& i : manager.instances) n += i->playing;
    return n;
  }
};

TEST_F(SceneSounds, TimedSoundsLoadPlayAndReleaseThroughTheCache) {
  write_sprite({sound("ping", 0.5f), sound("windloop", 1.0f)});
  write("ping_0.wav", "x");
  write("ping_1.ogg", "x");
  manager.files = {engine("ping_0"), engine("ping_1")};  // windloop has no file: silence
  NoImages images;
  auto scene = load_animation(path("sprite.a3d"), 2, images);
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->sounds().size(), 2u);
  EXPECT_EQ(scene->sounds()[0]->sound_ids.size(), 2u);
  EXPECT_EQ(scene->sounds()[1]->sound_ids.size(), 1u);
  EXPECT_EQ(manager.asked.back(), "silence " + engine("windloop"));
  {
    AnimationRender render;
    render.set_animation(scene);
    render.update(0.4f);
    EXPECT_EQ(playing(), 0);
    render.update(0.2f);  // passes 0.5
    EXPECT_EQ(playing(), 1);
    render.update(0.5f);  // passes 1.0: the loop starts, looping
    ASSERT_EQ(playing(), 2);
    EXPECT_TRUE(manager.instances.back()->looping);
    render.update(2.0f);  // the next pass: ping again, the loop is still sounding
    EXPECT_EQ(playing(), 3);
    render.stop_sounds(false);
    EXPECT_EQ(playing(), 0);
  }
  // The scene gives its three ids back; nothing else holds them, so the manager frees them.
  scene.reset();
  EXPECT_EQ(manager.released.size(), 3u);
  EXPECT_TRUE(manager.loaded.empty());
}

}  // namespace
