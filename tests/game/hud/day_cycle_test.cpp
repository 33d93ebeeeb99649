// The whole day cycle of the program's own screens: from the farm shop into a farm day, the
// day's end, its prompt back to the shop, and the next day's start, day after day. Each day
// starts once: the farm plays the waves of its location in the data's order and counts one
// day on the farm a day.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "game/day/GameScreen.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/GainMedalScreen.h"
#include "game/road/GlobalMapScreen.h"
#include "game/road/ShopScreenFarm.h"
#include "game/road/TownScreen.h"
#include "game/session/GameRoot.h"
#include "game/session/User.h"
#include "game/session/UserList.h"
#include "game/state/SaveFiles.h"
#include "tests/game/hud/ProgramDayKit.h"

namespace gv = zorel::green_vale;

namespace {

struct DayCycle : programday::ProgramDay {
  std::unique_ptr<gv::GlobalMapScreen> map;

  void SetUp() override {
    ProgramDay::SetUp();
    game->set_intro_shown();
    game->set_mark("location_1_comix");  // seen with the intro
    game->enable_farm("location_1");
    game->set_mark("first_vegetation");  // the shop lets a day start
    map = std::make_unique<gv::GlobalMapScreen>(session.get());
    system().push_screen(map.get());
    settle();
  }
  void TearDown() override {
    system().pop_all_screens();
    frame();
    map.reset();
    ProgramDay::TearDown();
  }
  void settle() {
    for (int i = 0; i < 4; ++i) frame();
  }
  gv::TownScreen* town() { return map->town_screen(); }
  gv::GameScreen* day_screen() { return dynamic_cast<gv::GameScreen*>(map->game_screen()); }
  // The farm shop, reached from the town when the day's quests kept the player there.
  gv::ShopScreenFarm* shop() {
    if (!town()->farm_shop()) {
      town()->on_to_farm();
      settle();
    }
    return town()->farm_shop();
  }
  // The medals a day gained are shown one by one; each closes like its button.
  void close_medals() {
    for (int guard = 0; guard < 20 && dynamic_cast<gv::GainMedalScreen*>(top()); ++guard) {
      system().pop_screen();
      settle();
    }
  }
  void prepare_pests(gv::Farm& f) {
    for (const std::string& kind : f.bug_arriver().bug_kinds()) gv::Bug(&f).reinit_and_load(kind);
  }
};

TEST_F(DayCycle, EachDayStartsOnceWithTheNextWaveOfTheData) {
  map->open_town("location_1");
  settle();
  ASSERT_NE(town(), nullptr);
  prepare_pests(*game->get_farm("location_1"));

  // location_1: ten waves, then back to the eighth (wave_loop 7 counts from 0).
  const std::vector<int> expected_waves = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 9};
  std::vector<int> waves, farm_days, game_days;
  for (size_t day = 0; day < expected_waves.size(); ++day) {
    gv::ShopScreenFarm* farm_shop = shop();
    ASSERT_NE(farm_shop, nullptr) << "day " << day + 1;
    farm_shop->on_start_day();
    settle();
    close_medals();
    gv::GameScreen* screen = day_screen();
    ASSERT_NE(screen, nullptr) << "day " << day + 1 << ", on top: " << (top() ? typeid(*top()).name() : "none");
    gv::Farm& f = *game->get_current_farm();
    waves.push_back(f.bug_arriver().current_wave_index() + 1);
    farm_days.push_back(f.days_on_farm());
    game_days.push_back(game->get_day());

    f.end_day_now();
    frame();
    ASSERT_NE(screen->continue_day_screen(), nullptr) << "day " << day + 1;
    // The day's end prepares the next day and starts nothing.
    EXPECT_EQ(f.days_on_farm(), farm_days.back());
    EXPECT_EQ(f.bug_arriver().current_wave_index() + 1, waves.back());
    screen->continue_day_screen()->on_escape();  // like its button
    settle();
    EXPECT_EQ(map->game_screen(), nullptr);
  }
  EXPECT_EQ(waves, expected_waves);
  std::vector<int> counted;
  for (size_t day = 1; day <= expected_waves.size(); ++day) counted.push_back(static_cast<int>(day));
  EXPECT_EQ(farm_days, counted);
  EXPECT_EQ(game_days, counted);
}

// The day that ended is on disk the moment its prompt shows, the profile of the same moment
// beside it: a program stopped then continues from that day, which the next start moves on.
TEST_F(DayCycle, TheFinishedDayIsOnDiskBeforeItsPromptShows) {
  map->open_town("location_1");
  settle();
  prepare_pests(*game->get_farm("location_1"));
  for (int day = 0; day < 2; ++day) {
    shop()->on_start_day();
    settle();
    close_medals();
    gv::GameScreen* screen = day_screen();
    ASSERT_NE(screen, nullptr);
    game->add_money(7 + day);
    session->get_user()->set_flag("flag_of_day_" + std::to_string(day + 1));
    game->get_current_farm()->end_day_now();
    frame();
    ASSERT_NE(screen->continue_day_screen(), nullptr);
    if (day == 0) {
      screen->continue_day_screen()->on_escape();
      settle();
    }
  }
  gv::Farm& farm_then = *game->get_current_farm();

  gv::GameRoot on_disk;
  const std::string autosave = session->get_saved_games()->autosave_path(gv::GameSession::mode_name);
  ASSERT_EQ(gv::read_object_file(autosave, [&](zorel::io::IStream& in) { gv::GameRoot::load(in, on_disk); }),
            gv::ReadOutcome::read);
  EXPECT_EQ(on_disk.get_day(), 2);
  EXPECT_EQ(on_disk.get_money(), game->get_money());
  EXPECT_FALSE(on_disk.get_current_location().on_farm);
  EXPECT_TRUE(on_disk.get_current_location().in_town);
  gv::Farm& farm_saved = *on_disk.get_farm("location_1");
  EXPECT_EQ(farm_saved.days_on_farm(), 2);
  EXPECT_EQ(farm_saved.bug_arriver().current_wave_index(), farm_then.bug_arriver().current_wave_index());
  EXPECT_FLOAT_EQ(farm_saved.day_time_left(), farm_then.day_time_left());
  EXPECT_FALSE(farm_saved.is_day_over());
  gv::UserList users;
  std::shared_ptr<gv::User> profile = users.load_user("Ann");
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->has_flag("flag_of_day_2"));

  // Stopped now and continued: the map brings back the town, and the next day is the third.
  system().pop_all_screens();
  frame();
  map.reset();
  ASSERT_TRUE(session->get_saved_games()->load_autosave(gv::GameSession::mode_name));
  adopt_game();
  map = std::make_unique<gv::GlobalMapScreen>(session.get());
  system().push_screen(map.get());
  settle();
  ASSERT_NE(town(), nullptr);
  prepare_pests(*game->get_farm("location_1"));
  shop()->on_start_day();
  settle();
  close_medals();
  ASSERT_NE(day_screen(), nullptr);
  EXPECT_EQ(game->get_day(), 3);
  EXPECT_EQ(game->get_current_farm()->days_on_farm(), 3);
  EXPECT_EQ(game->get_current_farm()->bug_arriver().current_wave_index(), 2);
}

}  // namespace
