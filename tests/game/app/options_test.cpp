// The player's options: defaults, clamping of values from a hand-edited file, and what
// applying them changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/lumora/config/Config.h"
#include "game/app/Options.h"

namespace green_vale = zorel::green_vale;
using zorel::lumora::Config;

namespace {

// Loads the user store from a file holding the given options element (empty: no options).
void load_user_store(const std::string& options_element) {
  // A writable array, because mkstemp puts the real name in place of the X characters. The
  // descriptor only reserves the name and is closed before the file is opened again as a stream.
  char name[] = "/tmp/gv_options_XXXXXX";
  const int fd = mkstemp(name);
  // A failed ASSERT leaves this helper only; the calling test carries on.
  ASSERT_GE(fd, 0);
  close(fd);
  {
    // The inner block closes the stream, so the whole text is on disk before the store loads it.
    std::ofstream out(name);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n" << options_element << "\n</root>\n";
  }
  // The store is shared by the whole process, so each test loads its own contents before reading
  // any option.
  Config::user().load(name);
  std::remove(name);
}

// Stands in for the running program: the two flags are the mode it reports, and a switch is logged
// without changing them. Volumes are logged with six decimals, so 0.25 reads "sfx 0.250000".
struct Recorder : green_vale::OptionsTarget {
  std::vector<std::string> log;
  bool windowed = true;
  bool three_d = false;
  void set_music_volume(double v) override { log.push_back("music " + std::to_string(v)); }
  void set_sfx_volume(double v) override { log.push_back("sfx " + std::to_string(v)); }
  bool is_windowed() override { return windowed; }
  bool is_3d_accelerated() override { return three_d; }
  void switch_screen_mode(bool w, bool d) override {
    log.push_back(std::string("switch ") + (w ? "windowed" : "full") + (d ? " 3d" : " 2d"));
  }
  void apply_custom_cursor() override { log.push_back("cursor"); }
};

TEST(Options, WithoutStoredValuesEveryOptionReadsItsDefault) {
  load_user_store("");
  // The two volume defaults differ, so reading one option in place of the other would show.
  EXPECT_EQ(green_vale::music_volume_option(), 50);
  EXPECT_EQ(green_vale::sound_volume_option(), 100);
  EXPECT_TRUE(green_vale::full_screen_option());
  EXPECT_TRUE(green_vale::acceleration_option());
  EXPECT_TRUE(green_vale::custom_cursor_option());
  EXPECT_TRUE(green_vale::game_warnings_option());
}

struct VolumeCase {
  const char* stored;
  int read;
};

class StoredVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(StoredVolume, IsClampedToPercent) {
  load_user_store(std::string("<options music_volume=\"") + GetParam().stored + "\" sound_volume=\"" +
                  GetParam().stored + "\"/>");
  EXPECT_EQ(green_vale::music_volume_option(), GetParam().read);
  EXPECT_EQ(green_vale::sound_volume_option(), GetParam().read);
}

// Values on both sides of 0 and 100, then the ends of the 32-bit range, which must clamp without
// wrapping round: -2147483648 gives 0 and 2147483647 gives 100.
INSTANTIATE_TEST_SUITE_P(Edges, StoredVolume,
                         ::testing::Values(VolumeCase{"-1", 0}, VolumeCase{"0", 0}, VolumeCase{"1", 1},
                                           VolumeCase{"99", 99}, VolumeCase{"100", 100}, VolumeCase{"101", 100},
                                           VolumeCase{"500", 100}, VolumeCase{"-2147483648", 0},
                                           VolumeCase{"2147483647", 100}));

TEST(Options, AVolumeThatIsNoNumberReadsAsItsDefault) {
  load_user_store("<options music_volume=\"loud\" sound_volume=\"99999999999\"/>");
  // Text without digits gives the default of 50, not 0.
  EXPECT_EQ(green_vale::music_volume_option(), 50);
  EXPECT_EQ(green_vale::sound_volume_option(), 100);
}

TEST(Options, SettersStoreClampedValues) {
  load_user_store("");
  green_vale::set_music_volume_option(250);
  green_vale::set_sound_volume_option(-5);
  // Reads the store directly, so clamping is seen to happen on writing and not just on reading.
  // The fallbacks 0 and 7 differ from the expected 100 and 0, so a value that was never stored
  // fails the check.
  EXPECT_EQ(Config::user().get("options/@music_volume", 0), 100);
  EXPECT_EQ(Config::user().get("options/@sound_volume", 7), 0);
  // These four options default to true, so only storing false proves that a setter works.
  green_vale::set_full_screen_option(false);
  EXPECT_FALSE(green_vale::full_screen_option());
  green_vale::set_acceleration_option(false);
  EXPECT_FALSE(green_vale::acceleration_option());
  green_vale::set_custom_cursor_option(false);
  EXPECT_FALSE(green_vale::custom_cursor_option());
  green_vale::set_game_warnings_option(false);
  EXPECT_FALSE(green_vale::game_warnings_option());
}

TEST(ApplyOptions, VolumesThenTheScreenModeThenTheCursor) {
  load_user_store("<options music_volume=\"500\" sound_volume=\"25\" full_screen=\"true\" acceleration=\"true\"/>");
  Recorder target;
  green_vale::apply_options(target);
  // The percentages become fractions after clamping: 500 is cut to 100 and gives 1.0, 25 gives
  // 0.25. The recorder starts windowed and 2-D, so both values differ and one switch covers them.
  // The cursor is applied last, after any change of mode.
  EXPECT_EQ(target.log, (std::vector<std::string>{"music 1.000000", "sfx 0.250000", "switch full 3d", "cursor"}));
}

// The first two are the stored options, the next two the mode already running, and the last tells
// whether a switch is expected.
struct ModeCase {
  bool full_screen, acceleration, running_windowed, running_3d, switches;
};

class ApplyScreenMode : public ::testing::TestWithParam<ModeCase> {};

// The 3-D switch of the options is how a player reaches the OpenGL path.
TEST_P(ApplyScreenMode, SwitchesOnlyWhenAValueDiffers) {
  const ModeCase c = GetParam();
  load_user_store(std::string("<options full_screen=\"") + (c.full_screen ? "true" : "false") + "\" acceleration=\"" +
                  (c.acceleration ? "true" : "false") + "\"/>");
  Recorder target;
  target.windowed = c.running_windowed;
  target.three_d = c.running_3d;
  green_vale::apply_options(target);
  const std::string switch_step =
      std::string("switch ") + (c.full_screen ? "full" : "windowed") + (c.acceleration ? " 3d" : " 2d");
  EXPECT_EQ(std::count(target.log.begin(), target.log.end(), switch_step), c.switches ? 1 : 0);
  // Music, sound and cursor are always logged, which makes three; a switch makes four. The size
  // also catches a switch to some other mode, which the count above would miss.
  EXPECT_EQ(target.log.size(), c.switches ? 4u : 3u);
}

// full_screen and running_windowed are opposites, so they agree when their values differ. The
// fourth case, full screen and 3-D on both sides, needs no switch; in the fifth only the 3-D value
// differs, and that alone is enough for one.
INSTANTIATE_TEST_SUITE_P(Modes, ApplyScreenMode,
                         ::testing::Values(ModeCase{false, false, true, false, false},
                                           ModeCase{false, true, true, false, true},
                                           ModeCase{true, false, true, false, true},
                                           ModeCase{true, true, false, true, false},
                                           ModeCase{false, false, true, true, true}));

}  // namespace
