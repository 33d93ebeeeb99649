// The window at start: it is made in the mode the player's options keep, so that applying
// the options after the skins does not make it a second time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/lumora/app/PathManager.h"
#include "core/lumora/config/Config.h"
#include "engine/app/app_fixture.h"
#include "game/app/App.h"
#include "game/app/AppOptionsTarget.h"
#include "game/app/Options.h"

namespace {

using zorel::lumora::Config;

class WindowGame : public gvtest::TestAppParts, public zorel::green_vale::App {
 public:
  explicit WindowGame(const std::string& store_path) : gvtest::TestAppParts(store_path) {
    SetClock(&clock);
    SetRegistryStore(&store);
    mNoSoundNeeded = true;
    mChangeDirTo.clear();
  }
};

// The user store with the given options element (empty: a player without options yet).
void load_user_store(const std::string& folder, const std::string& options_element) {
  const std::string name = folder + "/user_options.xml";
  {
    std::ofstream out(name);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n" << options_element << "\n</root>\n";
  }
  Config::user().load(name);
  std::remove(name.c_str());
}

struct WindowCase {
  const char* options;
  bool windowed;
};

class StartupWindowOnce : public ::testing::Test {
 protected:
  gvtest::TestEnvironment env;
  void SetUp() override { zorel::lumora::reset_paths(); }
  void TearDown() override { zorel::lumora::reset_paths(); }
};

class StartupWindow : public StartupWindowOnce, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(StartupWindow, IsMadeOnceInTheModeOfTheOptions) {
  const WindowCase c = GetParam();
  WindowGame game(env.root.path + "/registry");
  game.SetCommandLine("greenvale");
  game.Init();
  load_user_store(env.root.path, c.options);
  zorel::green_vale::make_window_as_options_say(game);
  const platform::WindowHandle first = game.GetMainWindow();
  ASSERT_NE(first, platform::kNoWindow);
  EXPECT_EQ(game.mIsWindowed, c.windowed);

  zorel::green_vale::apply_options(game);
  EXPECT_EQ(game.GetMainWindow(), first) << "the options made the window again";
  EXPECT_EQ(game.mIsWindowed, c.windowed);
}

// Init reads the options before it makes the window: when they still say the same at the
// window step, the window (and its display) Init made is the one the game keeps.
TEST_F(StartupWindowOnce, TheWindowInitMadeIsKeptWhenTheOptionsAgree) {
  WindowGame game(env.root.path + "/registry");
  game.SetCommandLine("greenvale");
  game.Init();
  const platform::WindowHandle made = game.GetMainWindow();
  ASSERT_NE(made, platform::kNoWindow);
  EXPECT_EQ(game.mIsWindowed, !zorel::green_vale::full_screen_option());

  zorel::green_vale::make_window_as_options_say(game);
  EXPECT_EQ(game.GetMainWindow(), made) << "the window was made a second time";
  zorel::green_vale::apply_options(game);
  EXPECT_EQ(game.GetMainWindow(), made);
}

struct DisplayCase {
  const char* options;
  bool three_d_wanted;
};

class StartupDisplay : public StartupWindowOnce, public ::testing::WithParamInterface<DisplayCase> {};

// The display is wanted in the mode of the acceleration option, read before the display is
// made (Init calls the hook just before its window; a new player's default is 3-D), so the
// options applied later find nothing to switch.
TEST_P(StartupDisplay, IsWantedInTheModeOfTheAccelerationOption) {
  const DisplayCase c = GetParam();
  WindowGame game(env.root.path + "/registry");
  game.SetCommandLine("greenvale");
  game.Init();
  load_user_store(env.root.path, c.options);
  game.mIs3DPreferred = !c.three_d_wanted;
  game.PreDisplayHook();
  EXPECT_EQ(game.mIs3DPreferred, c.three_d_wanted);
}

INSTANTIATE_TEST_SUITE_P(Options, StartupDisplay,
                         ::testing::Values(DisplayCase{"", true},
                                           DisplayCase{"<options acceleration=\"true\"/>", true},
                                           DisplayCase{"<options acceleration=\"false\"/>", false}));

// A new player has no options: the game starts full-screen, as the option's default says.
INSTANTIATE_TEST_SUITE_P(Modes, StartupWindow,
                         ::testing::Values(WindowCase{"", false},
                                           WindowCase{"<options full_screen=\"true\" acceleration=\"false\"/>", false},
                                           WindowCase{"<options full_screen=\"false\" acceleration=\"false\"/>", true}));

}  // namespace
