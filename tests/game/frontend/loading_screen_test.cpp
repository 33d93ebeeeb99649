// The start-up loading screen over a real resource group: it loads "Common" on its worker,
// the bar follows at most one step per update, the screen leaves for the main menu only when
// the worker has ended and the bar is full, deletes itself as it is popped, and a failing
// group raises the worker's error instead of finishing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/app/ScreenHolders.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "tests/game/frontend/LoadingKit.h"

namespace gv = zorel::green_vale;

namespace {

using loadingtest::images;
using StartUpLoading = loadingtest::StartUpLoading;

}  // namespace

TEST_F(StartUpLoading, LoadsTheGroupThenLeavesForTheMainMenuOnceTheBarIsFull) {
  common_group(images(3));
  gv::LoadingScreen* screen = show();
  wait_for_worker(*screen);
  EXPECT_EQ(screen->job().exit_code(), 0);
  EXPECT_FLOAT_EQ(screen->job().progress(), 1.0f);
  EXPECT_EQ(group_loader->loaded_count(), 3);

  // The worker is done, yet the bar grows one tenth per update: nine updates keep the screen.
  system().calculate();  // the push, and the first update
  int updates = 1;
  float last = screen->bar().shown();
  EXPECT_FLOAT_EQ(last, 0.1f);
  while (gv::front_end_screens().loading && updates < 100) {
    system().calculate();
    ++updates;
    if (!gv::front_end_screens().loading) break;
    EXPECT_LE(screen->bar().shown() - last, 0.1f + 1e-6f);
    last = screen->bar().shown();
    EXPECT_EQ(system().top_screen(), screen);
  }
  // The tenth update ends it; the pop runs on the next, which deletes the screen.
  EXPECT_GE(updates, 10);
  EXPECT_LE(updates, 11);
  EXPECT_EQ(gv::front_end_screens().loading, nullptr);
  settle();
  ASSERT_NE(gv::kept_main_menu(), nullptr);
  EXPECT_TRUE(system().contains_screen(gv::kept_main_menu()));
}

TEST_F(StartUpLoading, AGroupWithoutResourcesCountsAsLoaded) {
  common_group("");
  gv::LoadingScreen* screen = show();
  wait_for_worker(*screen);
  EXPECT_EQ(screen->job().exit_code(), 0);
  EXPECT_FALSE(screen->job().failed());
  EXPECT_FLOAT_EQ(screen->job().progress(), 1.0f);
  for (int i = 0; i < 20 && gv::front_end_screens().loading; ++i) system().calculate();
  EXPECT_EQ(gv::front_end_screens().loading, nullptr);
}

TEST_F(StartUpLoading, AFailingGroupRaisesTheWorkersErrorAndNeverLeavesAsDone) {
  common_group(images(2) + "<Image id=\"data/common/missing\" path=\"data/common/missing\" />");
  gv::LoadingScreen* screen = show();
  wait_for_worker(*screen);
  EXPECT_EQ(screen->job().exit_code(), -1);
  ASSERT_TRUE(screen->job().failed());
  EXPECT_NE(screen->job().error_text(), "");
  // The first update (with the push) and every later one raise it.
  expect_failure_raised(*screen, 30);
  // Still the loading screen: no main menu was made.
  EXPECT_EQ(gv::kept_main_menu(), nullptr);
}

TEST_F(StartUpLoading, AClickSetsTheBarToTheWorkerSoTheScreenLeavesOnTheNextUpdate) {
  set("root/loading", "fill_time", "8");
  common_group(images(2));
  gv::LoadingScreen* screen = show();
  wait_for_worker(*screen);
  system().calculate();  // the push
  system().calculate();
  EXPECT_TRUE(gv::front_end_screens().loading != nullptr);
  EXPECT_LT(screen->bar().shown(), 0.01f);
  screen->on_select_press();
  EXPECT_FLOAT_EQ(screen->bar().shown(), 1.0f);
  system().calculate();
  system().calculate();
  EXPECT_EQ(gv::front_end_screens().loading, nullptr);
}

TEST_F(StartUpLoading, TheDestructorStopsAWorkerStillLoading) {
  common_group(images(400));
  gv::LoadingScreen* screen = show();
  (void)screen;
  // Deleted at once while its worker sleeps between resources: the destructor waits for it.
  gv::front_end_screens().loading.reset();
  EXPECT_LT(group_loader->loaded_count(), 400);
}
