// The start-up figure: the developer's switch that prints it on the standard output, which
// the game's application takes while every other switch still goes to the engine, and the
// line written when the main menu first appears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "core/lumora/app/PathManager.h"
#include "engine/app/app_fixture.h"
#include "game/app/App.h"
#include "game/app/StartupClock.h"

namespace {

using zorel::green_vale::is_startup_clock_printed;
using zorel::green_vale::mark_window_opened;
using zorel::green_vale::note_startup_step;
using zorel::green_vale::report_main_menu_shown;
using zorel::green_vale::set_startup_clock_printed;

class ClockGame : public gvtest::TestAppParts, public zorel::green_vale::App {
 public:
  explicit ClockGame(const std::string& store_path) : gvtest::TestAppParts(store_path) {
    SetClock(&clock);
    SetRegistryStore(&store);
    mNoSoundNeeded = true;
    mChangeDirTo.clear();
  }
};

struct StartupClockSwitch : ::testing::Test {
  gvtest::TestEnvironment env;
  void SetUp() override {
    zorel::lumora::reset_paths();
    set_startup_clock_printed(false);
  }
  void TearDown() override {
    set_startup_clock_printed(false);
    zorel::lumora::reset_paths();
  }
};

TEST_F(StartupClockSwitch, TheGameTakesItsSwitchAndPassesTheRestToTheEngine) {
  ClockGame game(env.root.path + "/registry");
  // A switch the engine does not know ends the program; this one must not.
  game.ParseCommandLine("-startupclock -changedir=somewhere");
  EXPECT_TRUE(is_startup_clock_printed());
  EXPECT_EQ(game.mChangeDirTo, "somewhere");
}

TEST_F(StartupClockSwitch, UnknownSwitchesStillStopTheProgram) {
  ClockGame game(env.root.path + "/registry");
  EXPECT_EXIT(
      {
        game.ParseCommandLine("-startupclock -startupclocks");
        std::exit(3);
      },
      ::testing::ExitedWithCode(1), "Invalid command line parameter: -startupclocks");
}

TEST_F(StartupClockSwitch, TheFigureReachesTheStandardOutputOnlyWhenAsked) {
  note_startup_step("skins made");
  mark_window_opened();
  testing::internal::CaptureStdout();
  report_main_menu_shown();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  set_startup_clock_printed(true);
  testing::internal::CaptureStdout();
  report_main_menu_shown();
  const std::string lines = testing::internal::GetCapturedStdout();
  // The steps noted come first, each with its time since the program started, then the
  // window's own moment (after the step) and the figure.
  const std::regex want(
      "(Start-up: [^\n]* at [0-9]+ ms\n)*"
      "Start-up: skins made at ([0-9]+) ms\n"
      "Start-up: window opened at ([0-9]+) ms\n"
      "Main menu: shown [0-9]+ ms after the window opened\n");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(lines, parts, want)) << lines;
  EXPECT_LE(std::stol(parts[2].str()), std::stol(parts[3].str()));
}

}  // namespace
