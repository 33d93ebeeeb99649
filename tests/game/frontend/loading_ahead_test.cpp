// The start-up loading screen made ahead, while the logo shows: its worker loads "Common"
// before the screen is on the stack, show_loading then pushes that same screen, whose bar still
// starts empty and runs its whole course; a failure of the work done ahead is raised as soon as
// the screen shows, and a screen dropped before its turn stops its worker.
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

struct LoadingAhead : loadingtest::StartUpLoading {
  gv::LoadingScreen* prepare() {
    gv::prepare_loading(session.get(), group_loader.get());
    return dynamic_cast<gv::LoadingScreen*>(gv::front_end_screens().loading.get());
  }
};

}  // namespace

TEST_F(LoadingAhead, TheGroupLoadsBeforeTheScreenShowsAndTheBarStillRunsItsCourse) {
  common_group(images(3));
  gv::LoadingScreen* screen = prepare();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->is_shown());
  // The work is done while another screen (the logo) is on top: no update of this one ran.
  wait_for_worker(*screen);
  EXPECT_EQ(screen->job().exit_code(), 0);
  EXPECT_EQ(group_loader->loaded_count(), 3);
  EXPECT_FALSE(system().contains_screen(screen));
  EXPECT_FLOAT_EQ(screen->bar().shown(), 0.0f);

  gv::show_loading(session.get());
  EXPECT_EQ(gv::front_end_screens().loading.get(), screen) << "the screen made ahead is the one shown";
  EXPECT_TRUE(screen->is_shown());
  // A tenth per update from empty, though the worker finished long ago: the player sees the
  // bar move, and the main menu comes only after the tenth update.
  int updates = 0;
  float last = 0.0f;
  while (gv::front_end_screens().loading && updates < 100) {
    system().calculate();
    ++updates;
    if (!gv::front_end_screens().loading) break;
    EXPECT_NEAR(screen->bar().shown() - last, 0.1f, 1e-5f) << "update " << updates;
    last = screen->bar().shown();
  }
  EXPECT_GE(updates, 10);
  EXPECT_LE(updates, 11);
  settle();
  ASSERT_NE(gv::kept_main_menu(), nullptr);
  EXPECT_TRUE(system().contains_screen(gv::kept_main_menu()));
}

TEST_F(LoadingAhead, AFailureOfTheWorkDoneAheadIsRaisedOnceTheScreenShows) {
  common_group(images(1) + "<Image id=\"data/common/missing\" path=\"data/common/missing\" />");
  gv::LoadingScreen* screen = prepare();
  wait_for_worker(*screen);
  ASSERT_TRUE(screen->job().failed());
  // Nothing is raised while the screen waits for its turn.
  EXPECT_NO_THROW(system().calculate());
  gv::show_loading(session.get());
  expect_failure_raised(*screen, 3);
  EXPECT_EQ(gv::kept_main_menu(), nullptr);
}

TEST_F(LoadingAhead, AScreenDroppedBeforeItsTurnStopsItsWorker) {
  common_group(images(400));
  prepare();
  gv::delete_loading();
  EXPECT_EQ(gv::front_end_screens().loading, nullptr);
  EXPECT_LT(group_loader->loaded_count(), 400);
}
