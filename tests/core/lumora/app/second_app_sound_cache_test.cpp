// Two applications one after the other in one process: the sound cache forgets the first
// application's sounds and instances while its sound manager still stands, so the second one
// touches nothing of the first.
#include <gtest/gtest.h>

#include <string>

#include "audio_fakes.h"
#include "core/lumora/app/PathManager.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/app/app_fixture.h"
#include "tests/core/lumora/app/LumoraTestApp.h"

namespace {

using namespace zorel::lumora;

// Owns its sound manager as the real application does: the engine deletes it, and the
// manager's instances with it.
class SoundApp : public lumoratest::TestAppBase {
 public:
  explicit SoundApp(const std::string& store_path)
      : TestAppBase(store_path, "Tests\\LumoraSecondApp", "LumoraSecondAppTest", "lumora_second_app_test") {
    sounds = new audiofake::Sounds;
    sounds->files = {"data\\sounds\\tick"};
    mSoundManager = sounds;
  }
  bool is_ready() override { return false; }
  ScreenSystem* get_screen_system() override { return nullptr; }
  audiofake::Sounds* sounds;
};

TEST(SecondAppSoundCache, TheSecondApplicationStartsWithNoSoundOfTheFirst) {
  reset_paths();
  set_path_postfix("Zorel57/Lumora Second App Test");
  gvtest::TestEnvironment env;
  int first_id = -1;
  {
    SoundApp first(env.root.path + "/registry");
    first_id = load_sound("data/sounds/tick", false);
    ASSERT_NE(first_id, -1);
    ASSERT_NE(play_sound("data/sounds/tick", false, false), 0);
    first.sounds->instances.back()->playing = false;  // over, waiting to be purged
    ASSERT_NE(play_sound("data/sounds/tick", true, false), 0);  // still playing at the end
  }
  SoundApp second(env.root.path + "/registry2");
  // Playing purges the finished instances first: none of them may be the first application's.
  const int handle = play_sound("data/sounds/tick", false, false);
  EXPECT_EQ(handle, 1) << "play handles count from 1 again";
  const int id = second.sounds->LoadSound("data\\sounds\\tick");
  EXPECT_EQ(id, first_id) << "the fake hands out the same id again";
  // The second application's one load holds the id once: one release frees it.
  release_sound(id);
  EXPECT_EQ(second.sounds->released, std::vector<int>{id});
  reset_paths();
}

}  // namespace
