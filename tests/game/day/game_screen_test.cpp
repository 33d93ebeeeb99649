// The farm day screen's frame: pause on space, focus loss and F1, the game menu, gained
// medals one at a time, skill points spent on a confirmed choice only, and the end of the
// day handled once, its prompt naming where it leads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/quests/Quest.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/GainMedalScreen.h"
#include "game/day/GameMenuScreen.h"
#include "game/day/GameScreen.h"
#include "game/farm/Ridge.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/PauseScreen.h"
#include "game/hud/StorageFullSignControl.h"
#include "game/items/InventoryManager.h"
#include "game/farm/Water.h"
#include "tests/game/hud/DayScreenKit.h"

using zorel::green_vale::GameScreen;

namespace {

struct GameScreenTest : daytest::DayWorld {
  std::unique_ptr<GameScreen> screen;
  void SetUp() override {
    DayWorld::SetUp();
    screen = std::make_unique<GameScreen>(session.get());
    system().push_screen(screen.get());
    frame();
  }
  void TearDown() override {
    system().pop_all_screens();
    frame();
    screen.reset();
    DayWorld::TearDown();
  }
  float time_left() { return farm->day_time_left(); }
};

TEST_F(GameScreenTest, EachFrameAdvancesTheFarmByTheApplicationsStep) {
  ASSERT_GT(screen->dt(), 0.0f);
  const float before = time_left();
  frame();
  EXPECT_FLOAT_EQ(time_left(), before - screen->dt());
  frame();
  EXPECT_FLOAT_EQ(time_left(), before - 2 * screen->dt());
}

// The ridges of the farm's location can be picked in the visual property editor while the farm
// day is the enabled screen (the game's location services name the location); a pop-up over the
// day ends that, and closing it gives it back.
TEST_F(GameScreenTest, TheRidgesOfItsLocationArePickableWhileTheDayIsEnabled) {
  namespace gv = zorel::green_vale;
  gv::set_current_ridge_location(game->get_current_location().name);
  gv::RidgeRectangleHolder here("root/test_ridge", zorel::math::Point2I(0, 0), zorel::math::Dimensions2I(10, 10),
                                game->get_current_location().name);
  gv::RidgeRectangleHolder elsewhere("root/test_ridge_2", zorel::math::Point2I(0, 0),
                                     zorel::math::Dimensions2I(10, 10), "location_2");
  EXPECT_TRUE(here.is_selectable());
  EXPECT_FALSE(elsewhere.is_selectable());
  press_key(screen->input_handler(), 32);
  frame();  // the pause is made and queued
  ASSERT_NE(screen->pause_screen(), nullptr);
  frame();  // and covers the day
  ASSERT_EQ(top(), screen->pause_screen());
  EXPECT_FALSE(here.is_selectable());
  release_select(screen->pause_screen()->input_handler());
  frame();
  ASSERT_EQ(top(), screen.get());
  EXPECT_TRUE(here.is_selectable());
  system().pop_all_screens();
  frame();
  EXPECT_FALSE(here.is_selectable());
  gv::set_current_ridge_location("");
}

TEST_F(GameScreenTest, SpaceOpensThePauseAndAClickClosesIt) {
  press_key(screen->input_handler(), 32);
  EXPECT_TRUE(app.is_pause_requested());
  const float before = time_left();
  frame();  // the pause opens; the farm stands
  ASSERT_NE(screen->pause_screen(), nullptr);
  frame();
  frame();
  EXPECT_EQ(top(), screen->pause_screen());
  EXPECT_FLOAT_EQ(time_left(), before);

  release_select(screen->pause_screen()->input_handler());
  EXPECT_FALSE(app.is_pause_requested());
  frame();  // the pop re-enables the farm screen, which lets the pause go
  EXPECT_EQ(top(), screen.get());
  EXPECT_EQ(screen->pause_screen(), nullptr);
  frame();
  EXPECT_LT(time_left(), before);
}

TEST_F(GameScreenTest, SpaceClosesThePauseAndOtherKeysDoNot) {
  app.LostFocus();  // the window lost the focus
  frame();
  ASSERT_NE(screen->pause_screen(), nullptr);
  frame();
  press_key(screen->pause_screen()->input_handler(), 'P');
  frame();
  EXPECT_EQ(top(), screen->pause_screen());
  press_key(screen->pause_screen()->input_handler(), 32);
  frame();
  EXPECT_EQ(top(), screen.get());
  EXPECT_FALSE(app.is_pause_requested());
}

// F1 pauses a game in a window and does nothing in full screen; no report is made.
TEST_F(GameScreenTest, F1PausesOnlyInAWindow) {
  app.mIsWindowed = false;
  press_key(screen->input_handler(), 112);
  EXPECT_FALSE(app.is_pause_requested());
  app.mIsWindowed = true;
  press_key(screen->input_handler(), 112);
  EXPECT_TRUE(app.is_pause_requested());
  press_key(screen->input_handler(), 'Q');  // other keys leave the request alone
  EXPECT_TRUE(app.is_pause_requested());
}

// The loop's steady-play figures take the day's own steps: a step that moves the farm with no
// screen queued counts; one that queues a screen (the level-up panel opens as the farm moves
// on), the steps under that panel and those under the pause do not.
TEST_F(GameScreenTest, OnlyTheRunningDaysStepsWithNoScreenQueuedAreSteadyPlay) {
  auto step_is_steady = [this] {
    app.mSteadyPlayInStretch = false;
    frame();
    return app.mSteadyPlayInStretch;
  };
  EXPECT_TRUE(step_is_steady());

  press_key(screen->input_handler(), 32);
  EXPECT_FALSE(step_is_steady());  // the pause opens
  ASSERT_NE(screen->pause_screen(), nullptr);
  EXPECT_FALSE(step_is_steady());
  release_select(screen->pause_screen()->input_handler());
  frame();  // the pop enables the farm screen again, which lets the pause go
  EXPECT_TRUE(step_is_steady());

  ASSERT_TRUE(game->get_skills().can_take_any());
  give_skill_points(1);
  const float before = time_left();
  EXPECT_FALSE(step_is_steady());
  ASSERT_NE(screen->level_up_screen(), nullptr);
  EXPECT_LT(time_left(), before) << "the farm moved in the step that queued the panel";
  EXPECT_FALSE(step_is_steady());
  EXPECT_EQ(top(), screen->level_up_screen());
  EXPECT_FALSE(step_is_steady());
}

// A stretch between two waits of the loop may hold the day's last step and the step that ends
// it: the day's closing work and the frames of its prompt belong to the day's end, not to steady
// play, however the steps fall into stretches.
TEST_F(GameScreenTest, NoStretchOfTheDaysEndCountsAsSteadyPlay) {
  app.mRunning = true;
  app.mLoadingUntilDrawCount = app.mDrawCount;  // the farm screen's own first frames are over
  app.Sleep(0);
  frame();  // a step of the running day, alone in its stretch
  app.Sleep(0);
  ASSERT_EQ(app.mSteadyPlay.stretches, 1);

  frame();  // the day's last step
  farm->end_day_now();
  frame();  // the step that ends the day, before the loop waits
  ASSERT_NE(screen->continue_day_screen(), nullptr);
  app.Sleep(0);
  EXPECT_EQ(app.mSteadyPlay.stretches, 1) << "the stretch that ended the day";

  for (int i = 0; i < 6; ++i) {  // the prompt's frames, its first ones drawn or not
    frame();
    ++app.mDrawCount;
    app.Sleep(0);
  }
  EXPECT_EQ(app.mSteadyPlay.stretches, 1);
  app.mRunning = false;
}

TEST_F(GameScreenTest, EscapeOpensTheMenuAndAPauseWaitsForIt) {
  screen->on_escape();
  ASSERT_NE(screen->game_menu_screen(), nullptr);
  frame();
  EXPECT_EQ(top(), screen->game_menu_screen());
  const float before = time_left();
  app.LostFocus();
  frame();
  frame();
  EXPECT_EQ(screen->pause_screen(), nullptr);  // not while the menu is open
  EXPECT_FLOAT_EQ(time_left(), before);
  screen->game_menu_screen()->on_escape();  // Escape on the menu goes back
  frame();
  EXPECT_EQ(top(), screen.get());
  EXPECT_EQ(screen->game_menu_screen(), nullptr);
  frame();  // now the pause opens
  EXPECT_NE(screen->pause_screen(), nullptr);
}

TEST_F(GameScreenTest, GainedMedalsShowOneAtATimeAndUnknownNamesAreDropped) {
  services.medals.clear();
  zorel::green_vale::add_missing_medals(services.medals);
  ASSERT_FALSE(services.medals.empty());
  const std::string first = services.medals[0]->get_name();
  const std::string second = services.medals[1]->get_name();
  game->add_gained_medal("no_such_medal");
  game->add_gained_medal(first);
  game->add_gained_medal(second);

  frame();  // the unknown name goes; nothing opens
  EXPECT_EQ(screen->medal_screen(), nullptr);
  frame();
  ASSERT_NE(screen->medal_screen(), nullptr);
  EXPECT_EQ(services.medals[0]->get_level(), 1u);
  EXPECT_EQ(services.medals[1]->get_level(), 0u);
  frame();
  frame();
  EXPECT_EQ(services.medals[1]->get_level(), 0u);  // the second waits for the first to close
  screen->medal_screen()->on_escape();
  frame();  // back on the farm screen; the next frame shows the second medal
  frame();
  ASSERT_NE(screen->medal_screen(), nullptr);
  EXPECT_EQ(services.medals[1]->get_level(), 1u);
  EXPECT_FALSE(game->has_gained_medals());
}

// With no skill left to grow, a point goes per frame without any screen.
TEST_F(GameScreenTest, PointsNoSkillCanTakeAreSpentOnePerFrame) {
  max_all_skills();
  give_skill_points(2);
  frame();
  EXPECT_EQ(game->get_skill_points(), 1);
  EXPECT_EQ(screen->level_up_screen(), nullptr);
  frame();
  EXPECT_EQ(game->get_skill_points(), 0);
  frame();
  EXPECT_EQ(game->get_skill_points(), 0);
  EXPECT_EQ(screen->level_up_screen(), nullptr);
}

// Two points: two level-up screens, each raising one level on its confirmation; opening a
// screen spends nothing, a second press on the same screen spends nothing.
TEST_F(GameScreenTest, EachPointBuysOneLevelOnConfirmation) {
  ASSERT_TRUE(game->get_skills().can_take_any());
  give_skill_points(2);
  auto total_taken = [this] {
    std::map<std::string, zorel::green_vale::SkillOption> options;
    game->get_skills().build_options(options);
    int taken = 0;
    for (const auto& option : options) taken += option.second.taken;
    return taken;
  };
  const int taken_before = total_taken();

  frame();
  ASSERT_NE(screen->level_up_screen(), nullptr);
  EXPECT_EQ(game->get_skill_points(), 2);  // opening spends nothing
  frame();
  zorel::green_vale::LevelUpControl& panel = screen->level_up_screen()->panel();
  ASSERT_NE(panel.selected(), nullptr);
  panel.on_level_up_pressed();
  panel.on_level_up_pressed();
  EXPECT_EQ(game->get_skill_points(), 1);
  EXPECT_EQ(total_taken(), taken_before + 1);
  frame();  // the panel closes itself
  frame();  // the farm screen is enabled again and opens the next choice
  ASSERT_NE(screen->level_up_screen(), nullptr);
  frame();
  screen->level_up_screen()->panel().on_level_up_pressed();
  EXPECT_EQ(game->get_skill_points(), 0);
  EXPECT_EQ(total_taken(), taken_before + 2);
  frame();
  frame();
  frame();
  EXPECT_EQ(screen->level_up_screen(), nullptr);
  EXPECT_EQ(top(), screen.get());
}

TEST_F(GameScreenTest, TheDayEndsOnceAndItsPromptLeavesTheFarm) {
  const int days_before = farm->days_on_farm();
  farm->end_day_now();
  frame();
  ASSERT_NE(screen->continue_day_screen(), nullptr);
  EXPECT_TRUE(screen->is_day_ended());
  EXPECT_EQ(counter.day_ends, 1);
  // The next day starts where the player starts it; the day's end starts none.
  EXPECT_EQ(farm->days_on_farm(), days_before);
  frame();
  frame();
  EXPECT_EQ(counter.day_ends, 1);  // handled once
  EXPECT_EQ(farm->days_on_farm(), days_before);
  EXPECT_EQ(top(), screen->continue_day_screen());
  // The day is saved as its prompt leaves the game: off the farm.
  EXPECT_FALSE(game->get_current_location().on_farm);

  screen->continue_day_screen()->on_escape();  // like its button
  frame();  // the prompt leaves the farm and pops itself and the farm screen
  frame();
  EXPECT_FALSE(game->get_current_location().on_farm);
  EXPECT_FALSE(system().contains_screen(screen.get()));
  EXPECT_EQ(counter.day_ends, 1);
}

// A medal gained as the day's clock runs out waits for the day's end: the day ends, and its
// save is written, in the frame after; its prompt comes first and the medal later. Before, the
// medal showed first, and nothing was saved until the player had closed it: a program stopped
// while it showed replayed the day whose result the player had seen.
TEST_F(GameScreenTest, TheDayEndsBeforeAMedalItBroughtShows) {
  services.medals.clear();
  zorel::green_vale::add_missing_medals(services.medals);
  ASSERT_FALSE(services.medals.empty());
  farm->end_day_now();
  game->add_gained_medal(services.medals[0]->get_name());
  frame();
  EXPECT_EQ(screen->medal_screen(), nullptr);
  ASSERT_NE(screen->continue_day_screen(), nullptr);
  EXPECT_EQ(counter.day_ends, 1);
  // Saved as the prompt leaves the game: off the farm, the farm's clock set for the next day.
  EXPECT_FALSE(game->get_current_location().on_farm);
  EXPECT_GT(farm->day_time_left(), 0.0f);
  EXPECT_TRUE(game->has_gained_medals());  // shown later, not lost
}

// The label of the prompt at the day's end, after a day that opened a quest in the village or
// not (the gardener walked from the village to the farm before it).
std::wstring day_end_label(zorel::green_vale::Game& game, GameScreenTest& test, bool quest_opened) {
  auto town = game.get_current_town();
  if (!town) return L"(no town)";
  zorel::green_vale::QuestManager& quests = town->quest_manager();
  quests.take_snapshot();
  zorel::lumora::quests::Quest opened(nullptr, "news");
  if (quest_opened) quests.on_quest_enabled(opened);
  test.farm->end_day_now();
  test.frame();
  if (!test.screen->continue_day_screen()) return L"(no prompt)";
  return test.screen->continue_day_screen()->cancel_button().label_text();
}

// Closing the prompt leads back to the farm shop, unless the day changed the village's quests:
// then the gardener stays in the village, where someone has news. The label says which.
TEST_F(GameScreenTest, TheDayEndPromptNamesTheShopItLeadsTo) {
  EXPECT_EQ(day_end_label(*game, *this, false), L"Back to the shop");
}

TEST_F(GameScreenTest, TheDayEndPromptNamesTheVillageWhenTheDayOpenedAQuest) {
  EXPECT_EQ(day_end_label(*game, *this, true), L"Back to the village");
}

// The day that ended is closed on the farm: the next day gets the length of the day that just
// ended, and no pest waits for it.
TEST_F(GameScreenTest, TheNextDayStartsWithTheWholeLengthOfTheDayThatEnded) {
  const float length = farm->day_length();
  ASSERT_GT(length, 0.0f);
  farm->end_day_now();
  frame();
  ASSERT_TRUE(screen->is_day_ended());
  EXPECT_FALSE(farm->is_day_over());
  EXPECT_FLOAT_EQ(farm->day_time_left(), length);
  EXPECT_FALSE(farm->has_bugs());
}

TEST_F(GameScreenTest, TheExitRequestPopsTheFarmScreenWhenItIsEnabledAgain) {
  screen->on_escape();
  frame();
  screen->game_menu_screen()->on_exit();
  EXPECT_TRUE(session->is_exit_requested());
  frame();
  frame();
  EXPECT_FALSE(system().contains_screen(screen.get()));
}

TEST_F(GameScreenTest, TheFirstTimeHintsBelongToTheFirstLocationAndTheFirstDay) {
  // Day 0 at location_1 with tutorials off: only the flower hint is marked as done.
  EXPECT_EQ(services.flags.count("first_flower"), 1u);
  EXPECT_EQ(services.flags.count("first_no_water"), 0u);
}

}  // namespace

namespace {

// The no-water sign stands while the player holds no water, blinks again at every "no
// water" event, and goes (with its listener) once water is held again.
TEST_F(GameScreenTest, TheNoWaterSignFollowsTheWaterHeld) {
  zorel::green_vale::Water water;
  zorel::green_vale::InventoryManager& inventory = game->get_inventory_for(water);
  frame();
  ASSERT_GE(inventory.count(water), 1);
  EXPECT_EQ(screen->no_water_sign(), nullptr);
  game->remove_item(water, inventory.count(water));
  ASSERT_EQ(inventory.count(water), 0);
  frame();
  ASSERT_NE(screen->no_water_sign(), nullptr);
  // It stands in the service column under the crates, as the wooden no-water sign.
  EXPECT_NE(screen->no_water_sign()->image(), nullptr);
  EXPECT_EQ(screen->no_water_sign()->position(), zorel::math::Point2I(20, 515));
  EXPECT_EQ(screen->no_water_sign()->dimensions(), zorel::math::Dimensions2I(80, 85));
  EXPECT_FALSE(screen->no_water_sign()->is_blinking());
  game->get_event_listeners().fire_no_water(nullptr);
  EXPECT_TRUE(screen->no_water_sign()->is_blinking());
  game->add_item(std::make_shared<zorel::green_vale::Water>());
  frame();
  EXPECT_EQ(screen->no_water_sign(), nullptr);
  game->get_event_listeners().fire_no_water(nullptr);  // no listener of a gone sign is left
}

}  // namespace
