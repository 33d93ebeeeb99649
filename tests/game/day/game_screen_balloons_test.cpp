// The farm day's two balloons: the first-flower balloon over the first plant without a
// product on the first day with tutorials on (that plant then flowers in four seconds), and
// the full-well balloon after the well has stood full, with room for its water, for five
// seconds of frames.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "core/lumora/gui/Tooltip.h"
#include "game/day/FarmDayControls.h"
#include "game/farm/FarmWell.h"
#include "game/hud/FieldControl.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/day/GameScreen.h"
#include "game/hud/WellControl.h"
#include "game/farm/Water.h"
#include "game/progress/TutorialManager.h"
#include "game/session/User.h"
#include "tests/game/hud/DayScreenKit.h"

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

namespace {

struct Balloons : daytest::DayWorld {
  std::unique_ptr<gv::GameScreen> screen;

  void TearDown() override {
    app.farm_screen_system().pop_all_screens();
    app.farm_screen_system().calculate();
    screen.reset();
    for (const auto& ridge : farm->installed_ridges())
      if (ridge->vegetation()) ridge->vegetation()->set_ridge(nullptr);
    DayWorld::TearDown();
  }
  std::shared_ptr<gv::Vegetation> plant(int bed) {
    auto it = farm->installed_ridges().begin();
    std::advance(it, bed);
    auto made = std::make_shared<gv::Vegetation>();
    made->set_kind("romashka");
    made->set_product_timer(11.0f);
    (*it)->set_vegetation(made);
    made->set_ridge(it->get());
    return made;
  }
  void open() {
    screen = std::make_unique<gv::GameScreen>(session.get());
    system().push_screen(screen.get());
    frame();
  }
};

// The balloon sits above and left of its point, its tail 20 pixels in from its right edge:
// (x - w + 20, y - h), the point being the bed's centre moved up by 80.
TEST_F(Balloons, OnTheFirstDayTheFirstPlantWithoutAFlowerGetsTheBalloon) {
  game->get_tutorial_manager().set_enabled(true);
  ASSERT_LE(game->get_day(), 1);
  std::shared_ptr<gv::Vegetation> daisy = plant(1);
  open();
  ASSERT_NE(screen->flower_hint(), nullptr);
  EXPECT_FLOAT_EQ(daisy->product_timer(), 4.0f - screen->dt());  // one farm step since
  const gv::Ridge& bed = *daisy->ridge();
  const auto size = screen->flower_hint()->dimensions();
  EXPECT_EQ(screen->flower_hint()->position(),
            Point2I(bed.position().x() - size.width() + 20, bed.position().y() - 80 - size.height()));
  // Leaving the screen takes the balloon away.
  screen->on_disable();
  EXPECT_EQ(screen->flower_hint(), nullptr);
}

// From the second day, or with tutorials off, the hint counts as given and never shows.
TEST_F(Balloons, NoFlowerBalloonAfterTheFirstDayOrWithoutTutorials) {
  for (int second_day = 0; second_day < 2; ++second_day) {
    session->get_user()->clear_flags();
    game->get_tutorial_manager().set_enabled(second_day == 1);
    if (second_day == 1) {
      game->next_day();
      game->next_day();
    }
    std::shared_ptr<gv::Vegetation> daisy = plant(0);
    open();
    EXPECT_EQ(screen->flower_hint(), nullptr) << second_day;
    EXPECT_FLOAT_EQ(daisy->product_timer(), 11.0f - screen->dt()) << second_day;
    app.farm_screen_system().pop_all_screens();
    frame();
    screen.reset();
  }
}

// Room for exactly the four ready units is enough. The wait is 5 s of frames of the screen's
// step: the balloon shows in the frame after the one that brings the wait to 0 or below.
TEST_F(Balloons, AFullWellWithRoomForItsWaterShowsItsBalloonAfterFiveSeconds) {
  farm->install_well("pail_wood", 3, 20, 4, 30);
  open();
  farm->well()->fill_up();
  ASSERT_EQ(farm->well()->available_water(), 4);
  gv::Water water;
  gv::InventoryManager& barrels = game->get_inventory_for(water);
  while (farm->water_storage_capacity() - barrels.count(water) < 4) ASSERT_EQ(barrels.remove(&water, 1), 1);
  barrels.remove_marked();
  ASSERT_EQ(farm->water_storage_capacity() - barrels.count(water), 4);
  const int wait_frames = static_cast<int>(gv::GameScreen::well_hint_wait / screen->dt() + 0.5f);
  int frames = 0;
  while (screen->well_hint() == nullptr && frames < 3 * wait_frames) {
    frame();
    ++frames;
  }
  ASSERT_NE(screen->well_hint(), nullptr);
  EXPECT_GE(frames, wait_frames);
  EXPECT_LE(frames, wait_frames + 2);
  // Its water taken, the well is no longer full: the balloon goes and the wait starts again.
  ASSERT_TRUE(gv::FarmDayControls::of(*farm)->field().well_control()->use());
  frame();
  EXPECT_EQ(screen->well_hint(), nullptr);
  EXPECT_FLOAT_EQ(screen->well_hint_delay(), gv::GameScreen::well_hint_wait);
}

TEST_F(Balloons, NoWellBalloonWhileTheBarrelsCannotTakeItsWater) {
  farm->install_well("pail_wood", 3, 20, 4, 30);
  open();
  farm->well()->fill_up();
  gv::Water water;
  gv::InventoryManager& barrels = game->get_inventory_for(water);
  // Three places left for four ready: one short of the room the balloon needs.
  while (farm->water_storage_capacity() - barrels.count(water) > 3) barrels.add(std::make_shared<gv::Water>());
  const int wait_frames = static_cast<int>(gv::GameScreen::well_hint_wait / screen->dt() + 0.5f);
  for (int i = 0; i < 2 * wait_frames; ++i) frame();
  EXPECT_EQ(screen->well_hint(), nullptr);
  EXPECT_FLOAT_EQ(screen->well_hint_delay(), gv::GameScreen::well_hint_wait);
}

}  // namespace
