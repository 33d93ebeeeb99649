// The sound cache: one load per name, counted per engine id, play handles, silence for a
// missing file without writing anything, names that climb out of the data folder, music ids.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fakes.h"
#include "engine/base/DataFileReport.h"
#include "core/lumora/sound/SoundCache.h"
#include "core/support/CoreTestEnv.h"

namespace {

using namespace zorel::lumora;

// Only a dot in the last part of the path starts an extension, so "data/sounds.v2/tick" keeps its
// ".v2".
TEST(SoundCacheTest, EnginePathTurnsSlashesAndDropsTheExtension) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {{"data/sounds/bug_hit", "data\\sounds\\bug_hit"},
               {"data/sounds/bug_hit.ogg", "data\\sounds\\bug_hit"},
               {"data/sounds.v2/tick", "data\\sounds.v2\\tick"},
               {"tick.wav", "tick"},
               {"tick", "tick"}};
  for (const Case& c : cases) EXPECT_EQ(sound_engine_path(c.name), c.path) << c.name;
}

TEST(SoundCacheTest, LoadsOnceCountsAndReleasesAtTheLastRelease) {
  audiofake::App app;
  // The cache asks the engine with backslashes and no extension, so the fake's files have to be
  // listed in that form.
  app.sounds.files = {"data\\sounds\\tick"};
  const int id = load_sound("data/sounds/tick", false);
  ASSERT_NE(id, -1);
  EXPECT_EQ(load_sound("data/sounds/tick.ogg", false), id) << "with and without extension: one sound";
  EXPECT_EQ(load_sound("data\\sounds\\tick", false), id);
  // Three loads gave out this id, so it takes three releases to free it; the first two must not
  // reach the engine.
  release_sound(id);
  release_sound(id);
  EXPECT_TRUE(app.sounds.released.empty());
  release_sound(id);
  EXPECT_EQ(app.sounds.released, std::vector<int>{id});
  // -1 is what a failed load returns. Releasing it must do nothing, so the engine's list keeps its
  // one entry.
  release_sound(-1);
  EXPECT_EQ(app.sounds.released.size(), 1u);
}

TEST(SoundCacheTest, AFailedNameIsTriedOnceWithoutSilence) {
  audiofake::App app;
  // Empties the report of names left by earlier tests, so that the comparison at the end sees only
  // those of this test.
  Nimb::TakeReportedDataFiles();
  EXPECT_EQ(load_sound("data/sounds/none", false), -1);
  EXPECT_EQ(load_sound("data/sounds/none", false), -1);
  // Two loads led to one question to the engine, so the failure itself is remembered by name.
  EXPECT_EQ(app.sounds.asked, std::vector<std::string>{"data\\sounds\\none"});
  // Named once for the player, silence or not.
  EXPECT_NE(play_sound("data/sounds/other", false, true), 0);
  EXPECT_NE(play_sound("data/sounds/other", false, true), 0);
  EXPECT_EQ(Nimb::TakeReportedDataFiles(), (std::vector<std::string>{"data/sounds/none", "data/sounds/other"}));
}

TEST(SoundCacheTest, AMissingSoundPlaysSilenceFromMemoryAndWritesNothing) {
  audiofake::App app;
  coretest::TempFolder folder;
  const std::string name = folder / "sounds/missing_click";
  coretest::LogTail log;
  // The last argument allows silence in place of a missing sound. With false, a missing sound
  // gives the handle 0.
  const int handle = play_sound(name, false, true);
  EXPECT_NE(handle, 0) << "silence plays like any sound";
  EXPECT_FALSE(std::filesystem::exists(folder / "sounds/missing_click.wav"));
  // The folder is checked as well as the file, since creating it would already be a write to the
  // disk.
  EXPECT_FALSE(std::filesystem::exists(folder / "sounds"));
  const std::string text = log.text();
  EXPECT_NE(text.find("can't load sound: " + name), std::string::npos) << text;

  const size_t asked = app.sounds.asked.size();
  EXPECT_NE(play_sound(name, false, true), 0);
  EXPECT_EQ(app.sounds.asked.size(), asked + 1) << "the second request finds the silence by its path";
  EXPECT_EQ(log.text(), text) << "one line per missing file";
}

TEST(SoundCacheTest, ANameThatClimbsOutOfItsFolderNeverLoads) {
  audiofake::App app;
  // The fake holds the climbing path on purpose: the engine would load it if asked, so -1 shows
  // that the name is refused before it gets there. The list at the end holds only the one
  // permitted name.
  app.sounds.files = {"data\\sounds\\..\\..\\secret", "data\\sounds\\x..y\\tick"};
  EXPECT_EQ(load_sound("data/sounds/../../secret", true), -1);
  EXPECT_EQ(load_sound("../secret", true), -1);
  EXPECT_EQ(load_sound("data\\sounds\\..", true), -1);
  EXPECT_NE(load_sound("data/sounds/x..y/tick", true), -1) << "only a whole \"..\" part climbs";
  EXPECT_EQ(app.sounds.asked, std::vector<std::string>{"data\\sounds\\x..y\\tick"});
}

TEST(SoundCacheTest, PlayHandlesCountFromOneAndFinishedSoundsArePurged) {
  audiofake::App app;
  app.sounds.files = {"a", "b"};
  const int a = load_sound("a", false);
  // Playing the id of a failed load gives 0 and uses up no handle, so the first real play still
  // gets 1.
  EXPECT_EQ(play_loaded_sound(-1, false), 0);
  const int h1 = play_loaded_sound(a, false);
  // This call loads and plays in one go and takes its handle from the same count as
  // play_loaded_sound.
  const int h2 = play_sound("b", true, false);
  EXPECT_EQ(h1, 1);
  EXPECT_EQ(h2, 2);
  EXPECT_TRUE(is_sound_playing(h1));
  EXPECT_TRUE(app.sounds.instances[1]->looping);

  // A sound that ends is not released at once; its instance waits for the next play. That play
  // gets handle 3, so the 1 of the finished sound is not given out again.
  app.sounds.instances[0]->playing = false;  // the one-shot ended
  EXPECT_EQ(play_loaded_sound(a, false), 3);
  EXPECT_TRUE(app.sounds.instances[0]->released) << "released by the next play";
  EXPECT_FALSE(is_sound_playing(h1));
  EXPECT_TRUE(is_sound_playing(h2)) << "a looping sound stays until stopped";

  stop_sound(h2);
  EXPECT_TRUE(app.sounds.instances[1]->released);
  EXPECT_FALSE(is_sound_playing(h2));
  // Stopping a handle twice, or one that was never given out, has to pass without effect.
  stop_sound(h2);
  stop_sound(77);
  EXPECT_EQ(play_sound("c", false, false), 0) << "nothing started";
}

// Ids count up from 0. The missing file gives -1 and uses up no id, so the next good load gets 1,
// and the load without an interface leaves 2 for the one after it.
TEST(SoundCacheTest, MusicIdsAdvanceOnlyOnSuccess) {
  {
    audiofake::App app;
    app.music.files = {"data/music/a.ogg"};
    EXPECT_EQ(load_music("data/music/a.ogg"), 0);
    EXPECT_EQ(load_music("data/music/none.ogg"), -1);
    EXPECT_EQ(load_music("data/music/a.ogg"), 1);
    app.mMusicInterface = nullptr;
    EXPECT_EQ(load_music("data/music/a.ogg"), -1);
    app.mMusicInterface = &app.music;
    EXPECT_EQ(load_music("data/music/a.ogg"), 2) << "no interface: the id does not advance";
  }
  // The fake application ended with the block above, so the call has to cope with there being
  // none.
  EXPECT_EQ(load_music("data/music/a.ogg"), -1) << "no application";
}

}  // namespace
