// The options screen: it opens on the stored values and the running window mode, the live
// boxes store all six options at once while the warnings box and the sliders wait for the
// next such toggle or the closing, the sliders set the running volumes while they move, the
// three ways out each store and pop once (none while OK is disabled), and the layout values
// place the sliders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/skins/Skin.h"
#include "game/app/Options.h"
#include "game/frontend/CreditsScreen.h"
#include "game/frontend/OptionsScreen.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;
using zorel::lumora::Config;

namespace {

struct Options : fronttest::FrontEnd {
  void SetUp() override {
    FrontEnd::SetUp();
    for (const char* slider : {"root/options/music_volume", "root/options/sound_volume"}) {
      resources->add_image(std::string(slider) + "/thumb", 20, 20);
      resources->add_image(std::string(slider) + "/track", 200, 16);
    }
    for (const auto& [key, text] : {std::pair<const char*, const wchar_t*>{"title", L"Options"},
                                    {"music", L"Music"},
                                    {"sound", L"Sounds"},
                                    {"fullscreen", L"Full screen"},
                                    {"acc_3d", L"3-D acceleration"},
                                    {"custom_cursor", L"Garden cursors"},
                                    {"game_warnings", L"Warn me before a day"}})
      zorel::lumora::skin()->set_text(std::string("root/options/@") + key, text);
    zorel::lumora::skin()->set_text("root/button/credits/@label", L"Credits");
    // A window as the program runs it: windowed and without 3-D.
    app->mIsWindowed = true;
  }
  void TearDown() override {
    pop_all();
    screen.reset();
    floor.reset();
    // The slider pictures are images of the application: they go before it.
    for (const auto& entry : resources->GetImageMap()) entry.second->FreeLoaded();
    FrontEnd::TearDown();
  }

  // The user's store as a file holding this options element.
  static void store(const std::string& options_element) {
    char name[] = "/tmp/gv_options_screen_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(name) << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" << options_element
                        << "</root>\n";
    Config::user().load(name);
    std::remove(name);
  }
  static std::string stored() {
    return std::to_string(gv::music_volume_option()) + " " + std::to_string(gv::sound_volume_option()) +
           (gv::full_screen_option() ? " full" : " window") + (gv::acceleration_option() ? " 3d" : " 2d") +
           (gv::custom_cursor_option() ? " cursor" : " arrow") + (gv::game_warnings_option() ? " warn" : " quiet");
  }
  gv::OptionsScreen& open() {
    screen = std::make_unique<gv::OptionsScreen>(session.get());
    // A screen below, so that a second pop would show.
    if (!floor) {
      floor = std::make_unique<zorel::lumora::BasicScreen>(&system(), "");
      system().push_screen(floor.get());
    }
    system().push_modal_screen(screen.get());
    settle();
    return *screen;
  }
  std::unique_ptr<gv::OptionsScreen> screen;
  std::unique_ptr<zorel::lumora::BasicScreen> floor;
};

const char* const kStored =
    "<options music_volume=\"30\" sound_volume=\"70\" full_screen=\"true\" acceleration=\"false\""
    " custom_cursor=\"false\" game_warnings=\"true\"/>";

}  // namespace

TEST_F(Options, OpensOnTheStoredValuesAndStoresTheRunningWindowMode) {
  store(kStored);
  gv::OptionsScreen& options = open();
  // The window runs windowed although full screen was stored: the box shows the window.
  EXPECT_FALSE(options.full_screen_check().is_checked());
  EXPECT_EQ(stored(), "30 70 window 2d arrow warn");
  EXPECT_EQ(options.music_slider().percent(), 30);
  EXPECT_EQ(options.sound_slider().percent(), 70);
  EXPECT_FALSE(options.acceleration_check().is_checked());
  EXPECT_FALSE(options.custom_cursor_check().is_checked());
  EXPECT_TRUE(options.game_warnings_check().is_checked());
  // The first values ran no handler: nothing was applied.
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.85);
  EXPECT_FALSE(app->get_cursor_drawer().is_enabled());
}

TEST_F(Options, EveryLabelShowsItsText) {
  store("");
  gv::OptionsScreen& options = open();
  const wchar_t* const expected[] = {L"Options", L"Music", L"Sounds", L"Full screen", L"3-D acceleration",
                                     L"Garden cursors", L"Warn me before a day"};
  for (int i = 0; i < gv::OptionsScreen::label_count; ++i) {
    ASSERT_NE(options.label(i).spot(), nullptr) << i;
    EXPECT_EQ(options.label(i).spot()->text(), expected[i]) << i;
  }
  EXPECT_EQ(options.credits_button().label_text(), L"Credits");
  EXPECT_EQ(options.ok_button().label_text(), L"OK");
}

TEST_F(Options, TheWarningsBoxAndTheSlidersWaitForALiveToggle) {
  store(kStored);
  gv::OptionsScreen& options = open();
  options.music_slider().set_percent(80);
  options.sound_slider().set_percent(5);
  options.game_warnings_check().set_checked(false);
  EXPECT_EQ(stored(), "30 70 window 2d arrow warn");
  // The cursor box is live: all six are stored and applied.
  options.custom_cursor_check().set_checked(true);
  EXPECT_EQ(stored(), "80 5 window 2d cursor quiet");
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), 0.80);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), 0.05);
  EXPECT_TRUE(app->get_cursor_drawer().is_enabled());
  EXPECT_EQ(stack().back(), &options);
}

TEST_F(Options, TheAccelerationBoxIsLive) {
  store(kStored);
  gv::OptionsScreen& options = open();
  options.sound_slider().set_percent(40);
  options.acceleration_check().set_checked(true);
  EXPECT_EQ(stored(), "30 40 window 3d arrow warn");
}

struct Closing {
  const char* name;
  void (*close)(gv::OptionsScreen&);
};

class OptionsClosing : public Options, public ::testing::WithParamInterface<Closing> {};

TEST_P(OptionsClosing, StoresEverythingAndPopsOnce) {
  store(kStored);
  gv::OptionsScreen& options = open();
  options.music_slider().set_percent(99);
  options.game_warnings_check().set_checked(false);
  const size_t below = stack().size() - 1;
  GetParam().close(options);
  EXPECT_EQ(stored(), "99 70 window 2d arrow quiet");
  settle();
  EXPECT_EQ(stack().size(), below);
}

TEST_P(OptionsClosing, DoesNothingWhileOkIsDisabled) {
  store(kStored);
  gv::OptionsScreen& options = open();
  options.game_warnings_check().set_checked(false);
  options.ok_button().set_enabled(false);
  const size_t size = stack().size();
  GetParam().close(options);
  settle();
  EXPECT_EQ(stored(), "30 70 window 2d arrow warn");
  EXPECT_EQ(stack().size(), size);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OptionsClosing,
    ::testing::Values(Closing{"ok", [](gv::OptionsScreen& s) { fronttest::FrontEnd::click(s.ok_button()); }},
                      Closing{"escape", [](gv::OptionsScreen& s) { s.on_escape(); }},
                      Closing{"enter", [](gv::OptionsScreen& s) { s.on_accept(); }}),
    [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

// OK (and Escape and Enter, which take its way) writes the player's file at once, not only
// when the program ends: a crash afterwards loses no option.
TEST_P(OptionsClosing, WritesTheUserFileAtOnce) {
  app->load_configuration();
  const std::string user_file = app->user_config_path();
  const std::string app_file = Config::app().file_path();
  store(kStored);
  gv::OptionsScreen& options = open();
  options.music_slider().set_percent(99);
  options.game_warnings_check().set_checked(false);
  GetParam().close(options);
  Config written;
  ASSERT_TRUE(written.load(user_file));
  EXPECT_EQ(written.get("options/@music_volume", 0), 99);
  EXPECT_FALSE(written.get("options/@game_warnings", true));
  std::remove(app_file.c_str());
}

struct SliderCase {
  double position;
  double volume;
};

class OptionsSlider : public Options, public ::testing::WithParamInterface<SliderCase> {};

// A moved slider reports whole percent, truncated; the volume follows at once, stored or not,
// even with no sample to play.
TEST_P(OptionsSlider, SetsTheRunningVolumesAtOnce) {
  store(kStored);
  gv::OptionsScreen& options = open();
  options.music_slider().notify_change_(GetParam().position);
  options.sound_slider().notify_change_(GetParam().position);
  EXPECT_DOUBLE_EQ(app->GetMusicVolume(), GetParam().volume);
  EXPECT_DOUBLE_EQ(app->GetSfxVolume(), GetParam().volume);
  EXPECT_EQ(options.music_preview_id(), -1);  // no music interface to load it
  EXPECT_EQ(stored(), "30 70 window 2d arrow warn");
}

INSTANTIATE_TEST_SUITE_P(Edges, OptionsSlider,
                         ::testing::Values(SliderCase{0.0, 0.0}, SliderCase{0.009, 0.0}, SliderCase{0.01, 0.01},
                                           SliderCase{0.999, 0.99}, SliderCase{1.0, 1.0}));

TEST_F(Options, TheLayoutPlacesTheSlidersNowAndOnEveryEdit) {
  store("");
  set("root/options", "music_slider_x", "300");
  set("root/options", "music_slider_y", "180");
  set("root/options", "music_slider_width", "200");
  set("root/options", "music_slider_height", "24");
  gv::OptionsScreen& options = open();
  EXPECT_EQ(options.music_slider().x, 300);
  EXPECT_EQ(options.music_slider().y, 180);
  EXPECT_EQ(options.music_slider().width, 200);
  EXPECT_EQ(options.music_slider().height, 24);
  // Unset values are 0.
  EXPECT_EQ(options.sound_slider().x, 0);
  EXPECT_EQ(options.sound_slider().width, 0);
  set("root/options", "sound_slider_y", "240");
  EXPECT_EQ(options.sound_slider().y, 240);
}

TEST_F(Options, TheCheckBoxesArePlacedByTheirNodes) {
  store("");
  set("root/options/check_3d", "position", "500; 300");
  set("root/options/check_3d", "dimensions", "28; 28");
  gv::OptionsScreen& options = open();
  EXPECT_EQ(options.acceleration_check().position(), zorel::math::Point2I(500, 300));
  EXPECT_EQ(options.acceleration_check().dimensions(), zorel::math::Dimensions2I(28, 28));
}

TEST_F(Options, CreditsOpenOverTheScreenWhichKeepsItsUnsavedValues) {
  store(kStored);
  resources->add_font("root/credits/font");
  gv::OptionsScreen& options = open();
  options.music_slider().set_percent(12);
  fronttest::FrontEnd::click(options.credits_button());
  settle();
  EXPECT_NE(dynamic_cast<gv::CreditsScreen*>(stack().back()), nullptr);
  EXPECT_EQ(stack()[stack().size() - 2], &options);
  EXPECT_EQ(options.music_slider().percent(), 12);
  EXPECT_EQ(stored(), "30 70 window 2d arrow warn");
}
