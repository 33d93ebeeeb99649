// The bug loading screen over a real farm day on the game's own data: the farm day opens it
// when its waves bring pests whose pictures are not loaded, skips its own update meanwhile,
// and runs again once the screen has prepared every kind and left. The bar starts from a
// third, never runs ahead of the worker, and the walking bug follows the bar.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ScreenHolders.h"
#include "game/frontend/BugsLoadingScreen.h"
#include "game/day/GameScreen.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"
#include "tests/game/hud/DayScreenKit.h"

namespace gv = zorel::green_vale;

namespace {

struct BugsLoading : daytest::DayWorld {
  void SetUp() override {
    pests_prepared = false;
    DayWorld::SetUp();
    // One step of the bar is a tenth: ten updates at the application's 0.01-second step.
    set_lang("root/loading", "fill_time", "0.1");
  }
  void TearDown() override {
    gv::delete_bugs_loading();
    DayWorld::TearDown();
  }
  gv::BugsLoadingScreen* kept() { return dynamic_cast<gv::BugsLoadingScreen*>(gv::front_end_screens().bugs_loading.get()); }
  void wait_for_worker(const gv::BugsLoadingScreen& screen) {
    for (int i = 0; i < 20000 && !screen.job().has_ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(screen.job().has_ended());
  }
  // A frame as the player sees it: the screens' step, then a drawing.
  void drawn_frame() {
    frame();
    if (gv::BugsLoadingScreen* screen = kept()) {
      Nimb::MemoryImage canvas;
      canvas.Create(800, 600);
      Nimb::Graphics g(&canvas);
      screen->draw(&g);
    }
  }
};

}  // namespace

TEST_F(BugsLoading, TheWorkerLoadsEachKindsPicturesAndEndsFull) {
  const std::set<std::string> kinds = {"snail", "beetle"};
  for (const std::string& kind : kinds) ASSERT_FALSE(gv::is_bug_animation_cached(farm, kind)) << kind;
  gv::LoadingJob job(gv::BugsLoadingScreen::first_progress,
                     [this, kinds](gv::LoadingJob& j) { gv::prepare_bug_kinds(farm, kinds, j); });
  EXPECT_GE(job.progress(), gv::BugsLoadingScreen::first_progress);
  job.stop_and_wait();
  // Stopped after its first kind at the earliest: beetle comes first in ascending order.
  EXPECT_EQ(job.exit_code(), 0);
  EXPECT_TRUE(gv::is_bug_animation_cached(farm, "beetle"));

  gv::LoadingJob all(gv::BugsLoadingScreen::first_progress,
                     [this, kinds](gv::LoadingJob& j) { gv::prepare_bug_kinds(farm, kinds, j); });
  for (int i = 0; i < 20000 && !all.has_ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(all.has_ended());
  EXPECT_EQ(all.exit_code(), 0);
  EXPECT_FALSE(all.failed());
  EXPECT_FLOAT_EQ(all.progress(), 1.0f);
  for (const std::string& kind : kinds) EXPECT_TRUE(gv::is_bug_animation_cached(farm, kind)) << kind;
}

// With no kind to prepare the worker reaches the end at once, so the screen leaves instead of
// waiting at a third for ever.
TEST_F(BugsLoading, NoKindsMeansDoneNotStuckAtAThird) {
  gv::show_bugs_loading(session.get(), {});
  gv::BugsLoadingScreen* screen = kept();
  ASSERT_NE(screen, nullptr);
  wait_for_worker(*screen);
  EXPECT_FLOAT_EQ(screen->job().progress(), 1.0f);
  for (int i = 0; i < 30 && kept(); ++i) frame();
  EXPECT_EQ(kept(), nullptr);
  EXPECT_FALSE(gv::is_bugs_loading_shown());
}

// A kind that fails to load ends the work with the bar full and no error: the screen leaves
// as after success, whether the failure comes first or after a kind was prepared.
TEST_F(BugsLoading, AFailingKindEndsTheScreenNormally) {
  for (const bool after_one : {false, true}) {
    SCOPED_TRACE(after_one ? "after one kind" : "at once");
    auto screen_held = std::make_unique<gv::BugsLoadingScreen>(
        session.get(), std::set<std::string>{"snail", "ant"},
        [after_one](gv::Farm*, const std::set<std::string>&, gv::LoadingJob& job) {
          if (after_one) job.set_progress(0.5f);
          throw std::runtime_error("no pictures for this pest");
        });
    gv::BugsLoadingScreen* screen = screen_held.get();
    gv::front_end_screens().bugs_loading = std::move(screen_held);
    system().push_modal_screen(screen);
    wait_for_worker(*screen);
    EXPECT_FLOAT_EQ(screen->job().progress(), 1.0f);
    EXPECT_FALSE(screen->job().failed());
    EXPECT_TRUE(screen->job().error_text().empty());
    for (int i = 0; i < 30 && kept(); ++i) ASSERT_NO_THROW(frame());
    EXPECT_EQ(kept(), nullptr);
  }
}

TEST_F(BugsLoading, TheBarFollowsTheWorkerAndTheBugFollowsTheBar) {
  gv::show_bugs_loading(session.get(), {"snail", "ant"});
  gv::BugsLoadingScreen* screen = kept();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(gv::is_bugs_loading_shown());
  ASSERT_NE(screen->bug_spot(), nullptr) << "a bug of \"root/loading\" walks with its own picture";
  wait_for_worker(*screen);
  ASSERT_FALSE(screen->job().failed());

  drawn_frame();  // the push, the first update and the first drawing
  EXPECT_EQ(top(), screen);
  float last = screen->bar().shown();
  EXPECT_FLOAT_EQ(last, 0.1f);
  int last_x = 800;
  int updates = 1;
  while (kept() && updates < 100) {
    drawn_frame();
    ++updates;
    if (!kept()) break;
    EXPECT_LE(screen->bar().shown() - last, 0.1f + 1e-6f);
    last = screen->bar().shown();
    // The front bug, the text left of it and the bug's second picture left of that walk
    // right to left, all in the window: the front picture's right end at 800 at the start,
    // the second picture's left end at 0 when the bar is full.
    const Nimb::Image* picture = screen->bug_spot()->animation();
    const int frame_w = picture->mWidth / picture->mNumCols;
    const int x = screen->bug_spot()->position().x();
    const int rear = x - screen->text_spot().text_size().width() - frame_w;
    const int way = 800 - (x - rear) - frame_w;
    EXPECT_EQ(rear, static_cast<int>(std::lround((1.0f - last) * static_cast<float>(way)))) << last;
    EXPECT_GE(rear, 0);
    EXPECT_LE(x + frame_w, 800);
    EXPECT_LT(x, last_x);
    last_x = x;
  }
  EXPECT_GE(updates, 10);
  EXPECT_LE(updates, 11);
  EXPECT_EQ(kept(), nullptr);
  EXPECT_FALSE(gv::is_bugs_loading_shown());
  EXPECT_TRUE(gv::is_bug_animation_cached(farm, "snail"));
  EXPECT_TRUE(gv::is_bug_animation_cached(farm, "ant"));
}

TEST_F(BugsLoading, TheFarmDayWaitsForItsPestsPictures) {
  const std::set<std::string> kinds = farm->bug_arriver().bug_kinds();
  ASSERT_FALSE(kinds.empty()) << "the first farm's waves bring pests";
  gv::GameScreen day(session.get());
  system().push_screen(&day);
  frame();  // the push activates the day, which opens the bug loading screen over it
  ASSERT_TRUE(gv::is_bugs_loading_shown());
  gv::BugsLoadingScreen* screen = kept();
  ASSERT_NE(screen, nullptr);
  frame();
  EXPECT_EQ(top(), screen);

  // The day stands still while the pests are prepared.
  const float before = farm->day_time_left();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FLOAT_EQ(farm->day_time_left(), before);

  wait_for_worker(*screen);
  for (int i = 0; i < 30 && kept(); ++i) frame();
  ASSERT_EQ(kept(), nullptr);
  for (const std::string& kind : kinds) EXPECT_TRUE(gv::is_bug_animation_cached(farm, kind)) << kind;
  frame();
  EXPECT_EQ(top(), &day);
  EXPECT_LT(farm->day_time_left(), before);

  // Every kind is loaded now: the next activation opens nothing.
  system().pop_screen();
  frame();
  system().push_screen(&day);
  frame();
  EXPECT_FALSE(gv::is_bugs_loading_shown());
  EXPECT_EQ(kept(), nullptr);
  system().pop_all_screens();
  frame();
}
