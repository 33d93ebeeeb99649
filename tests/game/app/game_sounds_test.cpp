// The game's sounds loaded ahead of play: every name is in the sound cache afterwards, so a
// sound played in a farm frame finds its samples there instead of decoding its file then.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/lumora/sound/SoundCache.h"
#include "game/app/GameSounds.h"
#include "tests/core/lumora/app/audio_fakes.h"

namespace {

namespace gv = zorel::green_vale;

TEST(GameSounds, AllAreLoadedAheadAndPlayingOneLoadsNothingMore) {
  audiofake::App app;
  std::set<std::string> paths;
  for (const std::string& name : gv::game_sound_names())
    paths.insert(zorel::lumora::sound_engine_path("data/sounds/" + name));
  ASSERT_EQ(paths.size(), gv::game_sound_names().size()) << "each name once";
  app.sounds.files = paths;

  gv::load_game_sounds();
  std::set<std::string> loaded;
  for (const auto& entry : app.sounds.loaded) loaded.insert(entry.second);
  EXPECT_EQ(loaded, paths);

  EXPECT_NE(zorel::lumora::play_sound("data/sounds/bug_hit", false, false), 0);
  EXPECT_NE(zorel::lumora::play_sound("data/sounds/buttons/simple_button_selected", false, true), 0);
  EXPECT_EQ(app.sounds.loaded.size(), paths.size());
  ASSERT_EQ(app.sounds.instances.size(), 2u);
  EXPECT_TRUE(app.sounds.instances[0]->playing);

  // Loading them again (the game's start after the menu's thread) only counts them again.
  gv::load_game_sounds();
  EXPECT_EQ(app.sounds.loaded.size(), paths.size());
}

}  // namespace
