// The window at start: it is made in the mode the player's options keep, so that applying
// the options after the skins does not make it a second time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/app/PathManager.h"
#include "core/lumora/config/Config.h"
#include "engine/app/app_fixture.h"
#include "engine/swrender/DDInterface.h"
#include "game/app/App.h"
#include "game/app/AppOptionsTarget.h"
#include "game/app/Options.h"
#include "platform/WinMessages.h"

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

// What a run saved of its 3-D choice: the player's option (empty: none yet) and the engine's
// own record of the last run's mode (-1: none).
struct SavedCase {
  const char* options;
  int saved_is_3d;
  bool three_d;  // the mode the player gets
};

std::string dword(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Notes the mode of every display the application makes, in order.
class DisplayCountingGame : public WindowGame {
 public:
  using WindowGame::WindowGame;
  std::vector<bool> made;
  void PreDisplayInitHook() override {
    made.push_back(mDDInterface->mIs3D);
    WindowGame::PreDisplayInitHook();
  }
};

class StartupDisplayMade : public StartupWindowOnce, public ::testing::WithParamInterface<SavedCase> {};

// The whole way from the application's start through the window step to the options applied:
// the first display is made in the player's mode, and it is the only one (a first run used to
// make a software display and then a 3-D one).
TEST_P(StartupDisplayMade, OnceInThePlayersMode) {
  const SavedCase c = GetParam();
  DisplayCountingGame game(env.root.path + "/registry");
  if (c.saved_is_3d >= 0)
    game.store.SetValue("HKEY_CURRENT_USER\\SOFTWARE\\" + game.mRegKey, "Is3D", platform::REG_DWORD,
                        dword(static_cast<uint32_t>(c.saved_is_3d)));
  const std::string user_config = game.user_config_path();
  std::filesystem::create_directories(std::filesystem::path(user_config).parent_path());
  {
    std::ofstream out(user_config);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n" << c.options << "\n</root>\n";
  }
  game.SetCommandLine("greenvale");
  game.Init();
  zorel::green_vale::make_window_as_options_say(game);
  zorel::green_vale::apply_options(game);

  ASSERT_FALSE(game.made.empty());
  EXPECT_EQ(game.made.front(), c.three_d) << "the first display was made in the other mode";
  // The driver is loaded ahead exactly for a display that starts in 3-D: a player without
  // 3-D never holds it, one with it never waits for it at the window.
  EXPECT_EQ(game.mGLDriverLoadedAhead, c.three_d) << "the start guessed the other mode";
  // Without an OpenGL context here a 3-D display falls back to software: a second make that
  // says nothing about the start's choice.
  if (c.three_d && !game.Is3DAccelerated()) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_EQ(game.made.size(), 1u) << "displays made";
  EXPECT_EQ(game.Is3DAccelerated(), c.three_d);
}

INSTANTIATE_TEST_SUITE_P(
    Saved, StartupDisplayMade,
    ::testing::Values(SavedCase{"", -1, true},
                      SavedCase{"<options full_screen=\"false\" acceleration=\"true\"/>", 1, true},
                      SavedCase{"<options full_screen=\"false\" acceleration=\"false\"/>", 0, false},
                      SavedCase{"<options full_screen=\"false\" acceleration=\"true\"/>", -1, true},
                      SavedCase{"<options full_screen=\"false\" acceleration=\"false\"/>", -1, false},
                      // The player's option decides over the engine's record of the last run.
                      SavedCase{"<options full_screen=\"false\" acceleration=\"true\"/>", 0, true}));

// A recording makes its first display in software unless a run was saved before (its replay
// must make the displays it made): the start loads no driver for it, the command line saying
// so only after the engine's registry was read.
TEST_F(StartupWindowOnce, ARecordingWithNothingSavedLoadsNoDriverAhead) {
  DisplayCountingGame game(env.root.path + "/registry");
  game.SetCommandLine("greenvale -record -demofile=" + env.root.path + "/start.dmo");
  game.Init();
  ASSERT_FALSE(game.made.empty());
  EXPECT_FALSE(game.made.front());
  EXPECT_FALSE(game.mGLDriverLoadedAhead);
}

// A new player has no options: the game starts full-screen, as the option's default says.
INSTANTIATE_TEST_SUITE_P(Modes, StartupWindow,
                         ::testing::Values(WindowCase{"", false},
                                           WindowCase{"<options full_screen=\"true\" acceleration=\"false\"/>", false},
                                           WindowCase{"<options full_screen=\"false\" acceleration=\"false\"/>", true}));

}  // namespace
