// The road of a game through the valley: the map, a town, a talk, the farm shop, the farm day
// and back, the stay in the town when the quests changed, the restored place of a saved game,
// the end of the game and the story's comics pages.
#include "tests/game/road/RoadTestKit.h"


#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/quests/Quest.h"
#include "game/road/ComicsScreen.h"
#include "game/road/GlobalMapScreen.h"
#include "game/road/QuestDialogScreen.h"
#include "game/road/ShopScreenFarm.h"
#include "game/road/TownScreen.h"
#include "game/progress/Medal.h"

using namespace zorel::green_vale;
using roadtest::RoadWorld;

namespace {

struct Road : RoadWorld {
  std::unique_ptr<GlobalMapScreen> map;

  void TearDown() override {
    map.reset();
    RoadWorld::TearDown();
  }
  // A map whose intro comics was seen.
  void open_map(bool intro_seen = true) {
    if (intro_seen) {
      game->set_intro_shown();
      game->set_mark("location_1_comix");  // seen with the intro
    }
    map = std::make_unique<GlobalMapScreen>(session.get());
    system().push_screen(map.get());
    settle();
  }
  TownScreen* town() { return map->town_screen(); }
  // The game won in the first town, which leaves at once for the map; the user's game-complete
  // medal, as it was before.
  std::shared_ptr<Medal> win_from_the_town(unsigned* level_before) {
    open_map();
    std::shared_ptr<Medal> complete = find_medal(session->get_user()->get_medals(), "game_complete");
    if (complete) *level_before = complete->get_level();
    game->set_mark("win");
    map->open_town("location_1");
    settle();
    return complete;
  }
  QuestDialogScreen* dialog() { return dynamic_cast<QuestDialogScreen*>(top()); }
  // A click on the mayor, then through the talk to the question, answering "Gladly".
  void accept_mayor_quest() {
    ASSERT_EQ(top(), town());
    town()->on_holder_selected("mayor");
    settle();
    ASSERT_NE(dialog(), nullptr);
    QuestDialogScreen::DialogPage& page = dialog()->page();
    page.on_next();
    page.on_next();
    ASSERT_EQ(page.buttons().size(), 1u);  // "Never" is not active, "%action" is never shown
    page.on_answer(*page.dialog().question(2)->answer(0), 0);
    settle();
  }
  // Map, town, the mayor's talk accepted.
  void to_town_with_farm() {
    open_map();
    map->open_town("location_1");
    settle();
    accept_mayor_quest();
    ASSERT_EQ(top(), town());
  }
};

TEST_F(Road, MapTownTalkShopDayAndBackToTheShopThenTheMap) {
  open_map();
  ASSERT_EQ(top(), map.get());
  EXPECT_TRUE(map->town_button(0).is_enabled());
  EXPECT_FALSE(map->town_button(1).is_enabled());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(map->farm_button(i).is_enabled()) << i;

  map->open_town("location_1");
  settle();
  ASSERT_NE(town(), nullptr);
  EXPECT_TRUE(game->get_current_location().in_town);
  ASSERT_EQ(top(), town());
  ASSERT_EQ(town()->holders().size(), 1u);
  EXPECT_FALSE(town()->to_farm_button().is_enabled());
  accept_mayor_quest();
  ASSERT_EQ(top(), town());
  EXPECT_TRUE(game->is_farm_enabled("location_1"));
  EXPECT_TRUE(town()->to_farm_button().is_enabled());

  town()->on_to_farm();
  settle();
  ShopScreenFarm* shop = town()->farm_shop();
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(top(), shop);

  shop->on_start_day();
  settle();
  EXPECT_EQ(top_name(), "farm_day");
  EXPECT_TRUE(game->get_current_location().on_farm);
  EXPECT_EQ(game->get_day(), 1);
  // The day moved on before the farm screen was built; the farm started one day.
  EXPECT_EQ(farm_day_seen_day, 1);
  EXPECT_EQ(services.farm("location_1")->day_starts, 1);

  game->leave_farm();  // what the farm day's end does
  close_top();
  ASSERT_NE(town()->farm_shop(), nullptr);
  EXPECT_EQ(top(), town()->farm_shop());
  EXPECT_EQ(map->game_screen(), nullptr);

  // Back to the town, then to the map.
  town()->farm_shop()->on_to_town();
  settle();
  EXPECT_EQ(top(), town());
  EXPECT_EQ(town()->farm_shop(), nullptr);
  town()->leave_town();
  settle();
  EXPECT_EQ(top(), map.get());
  EXPECT_EQ(map->town_screen(), nullptr);
  EXPECT_FALSE(game->get_current_location().in_town);
}

TEST_F(Road, AQuestChangeDuringTheDayKeepsThePlayerInTheTown) {
  to_town_with_farm();
  town()->on_to_farm();
  settle();
  town()->farm_shop()->on_start_day();
  settle();
  ASSERT_EQ(top_name(), "farm_day");
  game->set_mark("open_b");  // the smith now offers a talk
  game->leave_farm();
  close_top();
  EXPECT_EQ(town()->farm_shop(), nullptr);
  EXPECT_EQ(top(), town());
  // The smith now stands in the town.
  ASSERT_EQ(town()->holders().size(), 1u);
  town()->on_holder_selected("smith");
  settle();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->dialog_base(), "root/quests/location_1/quests/q_b/sub_quests/tools/dialog");
}

TEST_F(Road, TheShopStaysBeforeTheFirstSeedsAndLeavingItStartsNoDay) {
  open_map();
  game->enable_farm("location_1");
  map->open_town("location_1");
  settle();
  ASSERT_EQ(top(), town());
  town()->on_to_farm();
  settle();
  ShopScreenFarm* shop = town()->farm_shop();
  shop->on_start_day();
  settle();
  EXPECT_EQ(top(), shop);  // no "first_vegetation" mark yet
  EXPECT_EQ(game->get_day(), 0);
  shop->on_escape();
  settle();
  EXPECT_EQ(top(), town());
  EXPECT_EQ(game->get_day(), 0);
  EXPECT_TRUE(opened.empty());
}

TEST_F(Road, AGameSavedInATownOrDuringAFarmDayComesBackThere) {
  game->set_location("location_1");
  game->enter_town();
  open_map();
  ASSERT_NE(town(), nullptr);
  EXPECT_EQ(top(), town());
  map.reset();
  system().pop_all_screens();
  settle();

  game->enable_farm("location_1");
  game->set_location("location_1");
  game->enter_town();
  game->enter_farm();
  opened.clear();
  open_map();
  ASSERT_NE(town(), nullptr);
  ASSERT_NE(town()->farm_shop(), nullptr);
  EXPECT_EQ(top_name(), "farm_day");
  EXPECT_EQ(opened, std::vector<std::string>{"farm_day"});
  const std::vector<zorel::screens::Screen*> stack = system().stack();
  ASSERT_GE(stack.size(), 4u);
  EXPECT_EQ(stack[0], map.get());
  EXPECT_EQ(stack[1], town());
  EXPECT_EQ(stack[2], town()->farm_shop());
  // No new day was started by coming back.
  EXPECT_EQ(game->get_day(), 0);
}

TEST_F(Road, AWinShowsTheHighScoreOnceThenTheEndMessage) {
  open_map();
  map->open_town("location_1");
  settle();
  ASSERT_EQ(top(), town());
  game->set_mark("win");
  // The town sees the win when it is enabled again, and leaves for the map.
  town()->on_holder_selected("mayor");
  settle();
  close_top();
  ASSERT_EQ(opened.size(), 1u) << ::testing::PrintToString(opened);
  EXPECT_EQ(opened[0], "high_scores adventure row 0 days 0");
  EXPECT_TRUE(game->has_mark("highscored"));
  close_top();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "message 0 root/tutorial/@game_fin");
  close_top();
  // Then the game-end medals, one at a time.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], "medal game_complete");
  close_top();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[3], "medal game_win");
  close_top();
  EXPECT_EQ(top(), map.get());
  map->open_town("location_1");
  settle();
  town()->leave_town();
  settle();
  EXPECT_EQ(top(), map.get());
  EXPECT_EQ(opened.size(), 4u);  // nothing again
}

// The game-complete medal rises by up to three levels at the game's end: one always, a
// second for a place among the first three rows, a third for the first row; one notice.
TEST_F(Road, TheGameEndMedalsFollowTheHighScoreRow) {
  unsigned before = 0;
  std::shared_ptr<Medal> complete = win_from_the_town(&before);
  ASSERT_NE(complete, nullptr);
  ASSERT_GE(complete->level_count(), 3u);
  EXPECT_EQ(opened, std::vector<std::string>{"high_scores adventure row 0 days 0"});
  EXPECT_EQ(complete->get_level(), 3u);  // an empty table: the first row
  ASSERT_TRUE(game->has_gained_medals());
  EXPECT_EQ(game->pop_gained_medal(), "game_complete");
  EXPECT_EQ(game->pop_gained_medal(), "game_win");
  EXPECT_FALSE(game->has_gained_medals());
}

// The game-complete medal as its notice shows it, for a first win (the medal at level 0) that
// ranks behind a number of better results: the notice shows the level the rank earned, the
// map raising it once only.
struct GameEndRank {
  int better;  // results ahead in the table
  const char* row;
  unsigned level;
};
void PrintTo(const GameEndRank& c, std::ostream* os) { *os << c.row; }
struct GameEndNotice : Road, ::testing::WithParamInterface<GameEndRank> {};

TEST_P(GameEndNotice, ShowsTheLevelTheRankEarned) {
  const GameEndRank& c = GetParam();
  ScoreTable& table = HighScores::get_table(game->score_table_key());
  for (int i = 0; i < c.better; ++i) {
    ScoreEntry ahead;
    ahead.name = "Ahead " + std::to_string(i);
    ahead.days = 0;
    ahead.money = 100;  // the same days, more money
    table.insert(ahead);
  }
  unsigned before = 1;
  std::shared_ptr<Medal> complete = win_from_the_town(&before);
  ASSERT_NE(complete, nullptr);
  ASSERT_EQ(before, 0u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string("high_scores adventure ") + c.row + " days 0");
  close_top();  // the scores
  close_top();  // the end message
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], "medal game_complete");
  EXPECT_EQ(complete->get_level(), c.level);
  close_top();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[3], "medal game_win");
  close_top();
  EXPECT_EQ(complete->get_level(), c.level);
}

INSTANTIATE_TEST_SUITE_P(Road, GameEndNotice,
                         ::testing::Values(GameEndRank{0, "row 0", 3u},     // first
                                           GameEndRank{1, "row 1", 2u},     // second
                                           GameEndRank{2, "row 2", 2u},     // third, the last of the three
                                           GameEndRank{3, "row 3", 1u},     // fourth
                                           GameEndRank{5, "row 5", 1u},     // sixth
                                           GameEndRank{10, "row -1", 1u})); // outside the table

TEST_F(Road, ComicsPagesPlayWhereTheStoryPutsThem) {
  open_map(false);
  auto* intro = dynamic_cast<ComicsScreen*>(top());
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->comics_id(), "first_comics");
  EXPECT_TRUE(game->is_intro_shown());
  intro->on_escape();
  settle();
  EXPECT_EQ(top(), map.get());
  // The first town's page counts as seen with the intro.
  map->open_town("location_1");
  settle();
  ASSERT_EQ(top(), map->town_screen());
  map->town_screen()->leave_town();
  settle();

  game->enable_town("location_2");
  game->clear_new_town();  // as the map's next enabling does
  map->open_town("location_2");
  settle();
  auto* second = dynamic_cast<ComicsScreen*>(top());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->comics_id(), "location_2_comix");
  second->on_accept();
  settle();
  EXPECT_EQ(top(), map->town_screen());
  map->town_screen()->leave_town();
  settle();
  map->open_town("location_2");
  settle();
  EXPECT_EQ(top(), map->town_screen());  // once only
  map->town_screen()->leave_town();
  settle();

  game->set_mark("win_var_2");
  game->set_mark("win");
  game->set_mark("highscored");
  settle();
  auto* ending = dynamic_cast<ComicsScreen*>(top());
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->comics_id(), "win_var_2_comics");
  close_top();
  settle();
  EXPECT_EQ(top(), map.get());
}

}  // namespace
