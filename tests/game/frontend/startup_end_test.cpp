// The game's start-up as the engine hears of it: it runs through every change of screen up to
// the main menu's arrival, whose change keeps the OpenGL driver's code for the menu's first
// frames too, and ends with the menu's first step, so that the next change lets the code go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/lumora/screens/Screen.h"
#include "game/app/ScreenHolders.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "tests/game/frontend/LoadingKit.h"

namespace gv = zorel::green_vale;

namespace {

// Writes down, at each quiet moment, whether the start-up ran.
struct WatchedApp : gv::App {
  std::vector<bool> starting_up_at_release;
  void ReleaseSpareMemory() override {
    starting_up_at_release.push_back(IsStartingUp());
    gv::App::ReleaseSpareMemory();
  }
};

struct StartUpEnd : loadingtest::StartUpLoading {
  std::unique_ptr<gv::App> make_app() override { return std::make_unique<WatchedApp>(); }
  std::vector<bool>& releases() { return static_cast<WatchedApp&>(*app).starting_up_at_release; }
};

}  // namespace

TEST_F(StartUpEnd, TheStartUpRunsUntilTheMainMenusFirstStepAndTheNextChangeLetsGo) {
  common_group(loadingtest::images(1));
  app->SetStartingUp(true);  // as the game pushes its first screen
  gv::LoadingScreen* loading = show();
  wait_for_worker(*loading);
  for (int i = 0; i < 100 && gv::front_end_screens().loading; ++i) system().calculate();
  ASSERT_EQ(gv::front_end_screens().loading, nullptr);
  // The loading screen's pop and the menu's push run on the step after the bar is full.
  for (int i = 0; i < 4 && !(gv::kept_main_menu() && system().contains_screen(gv::kept_main_menu())); ++i)
    system().calculate();
  ASSERT_NE(gv::kept_main_menu(), nullptr);
  ASSERT_TRUE(system().contains_screen(gv::kept_main_menu()));
  EXPECT_EQ(releases(), (std::vector<bool>{true, true})) << "the loading bar's arrival and the menu's";
  EXPECT_FALSE(app->IsStartingUp()) << "the menu has stepped";

  zorel::screens::Screen next(&system());
  system().push_screen(&next);
  system().calculate();
  EXPECT_EQ(releases(), (std::vector<bool>{true, true, false}));
  system().pop_screen();
  system().calculate();
}
