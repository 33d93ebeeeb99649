// The music player: list files (line ends, blank lines, long lines), the order of tracks,
// failing entries, fades and unloading.
#include <gtest/gtest.h>

#include <fstream>

#include "audio_fakes.h"
#include "core/lumora/app/MusicPlayer.h"
#include "core/support/CoreTestEnv.h"
#include "engine/base/DataFileReport.h"
#include "engine/base/Random15.h"

namespace {

using namespace zorel::lumora;

// The order of members matters: app is built before player and destroyed after it, so the fakes
// are in place for the player's whole life.
struct Rig {
  audiofake::App app;
  coretest::TempFolder folder;
  MusicPlayer player;
  std::string list(const std::string& bytes) {
    const std::string path = folder / "list.txt";
    // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of the statement,
    // so the bytes are in the file before the path is returned. Each call overwrites the previous
    // list.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Lets the playing track end.
  void finish() { app.music.playing.erase(player.current_id()); }
  // The -1 check comes first because operator[] would add an empty entry to loaded and spoil later
  // size checks.
  std::string current() { return player.current_id() == -1 ? "" : app.music.loaded[player.current_id()]; }
};

TEST(MusicPlayerTest, ListLinesLoseTheirEndsAndBlankLinesAreSkipped) {
  Rig rig;
  const std::string longest(1500, 'x');
  struct Case {
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {"a.ogg\nb.ogg\n", {"a.ogg", "b.ogg"}},
      {"a.ogg\r\nb.ogg\r\n", {"a.ogg", "b.ogg"}},
      {"a.ogg\n\n\r\nb.ogg", {"a.ogg", "b.ogg"}},
      {"\n", {}},
      {longest + "\nb", {longest, "b"}},
  };
  // One player loads every list in turn, so each comparison also shows that a load replaces the
  // earlier entries. A list of blank lines alone still loads, with no entries.
  for (const Case& c : cases) {
    ASSERT_TRUE(rig.player.load_play_list(rig.list(c.bytes)));
    EXPECT_EQ(rig.player.play_list(), c.entries);
  }
  EXPECT_FALSE(rig.player.load_play_list(rig.folder / "none.txt"));
  EXPECT_EQ(rig.player.play_list().size(), 2u) << "a list that cannot be opened changes nothing";
}

TEST(MusicPlayerTest, SequentialOrderWithFadesAndUnloading) {
  Rig rig;
  rig.app.music.files = {"a", "b", "c"};
  rig.player.load_play_list(rig.list("a\nb\nc\n"));
  rig.player.play();
  EXPECT_EQ(rig.current(), "a");
  // The track is started without looping, since the player has to see it end to move on to the
  // next.
  EXPECT_EQ(rig.app.music.calls.back(), "fade_in 0 0 0.002 once");
  std::vector<std::string> order{rig.current()};
  // Three ended tracks lead from a through b and c back to a, which covers the wrap at the end of
  // the list.
  for (int i = 0; i < 3; ++i) {
    rig.finish();
    rig.player.update();
    order.push_back(rig.current());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a"}));
  EXPECT_EQ(rig.app.music.loaded.size(), 2u) << "ended tracks are unloaded by a later update";

  rig.player.stop();
  EXPECT_FALSE(rig.player.is_playing());
  EXPECT_EQ(rig.player.current_id(), -1);
  rig.player.play();
  EXPECT_EQ(rig.current(), "a") << "after a stop the list starts again";
}

TEST(MusicPlayerTest, FailingEntriesArePassedOver) {
  Rig rig;
  rig.app.music.files = {"b"};
  rig.player.load_play_list(rig.list("a\nb\nc\n"));
  rig.player.play();
  EXPECT_EQ(rig.current(), "b");
  rig.finish();
  rig.player.update();
  EXPECT_EQ(rig.current(), "b") << "c and a fail; b again";

  // When every entry fails, the search has to give up after a round of the list instead of going
  // on forever, both in play and in update.
  Rig none;
  none.player.load_play_list(none.list("x\ny\n"));
  none.player.play();
  EXPECT_EQ(none.player.current_id(), -1);
  none.player.update();
  EXPECT_EQ(none.player.current_id(), -1);
}

TEST(MusicPlayerTest, RandomOrderDrawsFromTheSharedGenerator) {
  Rig rig;
  rig.app.music.files = {"a", "b", "c"};
  rig.player.load_play_list(rig.list("a\nb\nc\n"));
  rig.player.set_mode(MusicPlayer::kRandom);
  // Seeded right before play, because play makes the first draw; any other draw in between would
  // shift the order.
  Nimb::SeedRand15(1);
  // The runtime formula from seed 1 gives 41, 18467, 6334: indexes 2, 2, 1.
  std::vector<std::string> order;
  rig.player.play();
  // The track is noted before it is ended, so the last update picks a fourth track that is not
  // compared.
  for (int i = 0; i < 3; ++i) {
    order.push_back(rig.current());
    rig.finish();
    rig.player.update();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c", "c", "b"}));
}

TEST(MusicPlayerTest, PausedOrWithoutSoundNothingAdvances) {
  Rig rig;
  rig.app.music.files = {"a", "b"};
  rig.player.load_play_list(rig.list("a\nb\n"));
  // Without sound, play still marks the player as playing but starts no track, so a second play is
  // needed once sound is there.
  rig.app.sounds.initialized = false;
  rig.player.play();
  EXPECT_TRUE(rig.player.is_playing());
  EXPECT_EQ(rig.player.current_id(), -1);
  rig.app.sounds.initialized = true;
  rig.player.play();
  rig.player.pause();
  // The track ends during the pause, and the update must leave it current until resume.
  rig.finish();
  rig.player.update();
  EXPECT_EQ(rig.current(), "a");
  rig.player.resume();
  rig.player.update();
  EXPECT_EQ(rig.current(), "b");
  // Fourth from the end means that exactly three calls follow the resume, among them the load and
  // the fade-in of b.
  EXPECT_EQ(rig.app.music.calls[rig.app.music.calls.size() - 4], "resume");
}

}  // namespace

// A play list or a track that does not load is named once, with who asked for it; the music
// goes on with what loads.
TEST(MusicPlayerTest, AMissingListOrTrackIsNamedOnceWithWhoAskedForIt) {
  // Empties the list of reports first, so that those left by earlier tests do not enter the
  // comparison below.
  Nimb::TakeReportedDataFiles();
  Rig rig;
  rig.app.music.files = {"b"};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(rig.player.load_play_list(rig.folder / "none.txt"));
  const std::string list = rig.list("a\nb\nc\n");
  rig.player.load_play_list(list);
  rig.player.play();
  // Each round passes over c and a again on the way back to b, so the failures repeat while the
  // report must not.
  for (int i = 0; i < 3; ++i) {
    rig.finish();
    rig.player.update();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.current(), "b");
  // The order is that of the first failures: the list itself, a when play starts, c at the first
  // update.
  EXPECT_EQ(Nimb::TakeReportedDataFiles(), (std::vector<std::string>{rig.folder / "none.txt", "a", "c"}));
  EXPECT_NE(said.find(rig.folder / "none.txt" + " (asked for by the music player)"), std::string::npos) << said;
  EXPECT_NE(said.find("[data] warning: c (asked for by the play list " + list + ") is missing or cannot be read"),
            std::string::npos)
      << said;
}
