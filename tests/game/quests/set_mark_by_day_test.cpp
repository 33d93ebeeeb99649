// Marks set and reset by the game's day, from the configuration and when a day moves.
#include "tests/game/quests/QuestTestKit.h"

using namespace zorel::green_vale;

namespace {

// Services that give each game its own schedule, as the program's do.
struct ScheduleServices : questtest::TownServices {
  std::shared_ptr<SetMarkByDay> make_mark_schedule() override { return std::make_shared<SetMarkByDay>(); }
  void apply_mark_schedule(Game& game, int day) override { zorel::green_vale::apply_mark_schedule(game, day); }
};

constexpr char mark_a_on_day_1[] = "<set_mark_by_day><set marks=\"a\"><a day=\"1\"/></set></set_mark_by_day>";
constexpr char mark_b_on_day_1[] = "<set_mark_by_day><set marks=\"b\"><b day=\"1\"/></set></set_mark_by_day>";

struct MarksCase {
  int set_day, reset_day, applied;
  bool ends_set;
};

TEST(SetMarkByDay, ScheduleTable) {
  const MarksCase cases[] = {
      {3, 5, 2, false}, {3, 5, 3, true}, {3, 5, 4, true}, {3, 5, 5, false}, {3, 5, 6, false},
      {5, 3, 4, false}, {5, 3, 5, true}, {5, 3, 6, false}, {4, 4, 4, false},
  };
  for (const MarksCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.set_day) + "/" + std::to_string(c.reset_day) + " on " + std::to_string(c.applied));
    questtest::GameKit kit("<set_mark_by_day><set marks=\"m\"><m day=\"" + std::to_string(c.set_day) +
                           "\"/></set><reset marks=\"m\"><m day=\"" + std::to_string(c.reset_day) +
                           "\"/></reset></set_mark_by_day>");
    SetMarkByDay schedule;
    schedule.apply_day(*kit.game, c.applied);
    EXPECT_EQ(kit.game->has_mark("m"), c.ends_set);
  }
}

TEST(SetMarkByDay, MarksWithoutADayAreForDayZero) {
  questtest::GameKit kit("<set_mark_by_day><set marks=\"a; b;\"/></set_mark_by_day>");
  SetMarkByDay schedule;
  ASSERT_EQ(schedule.set_table().size(), 1u);
  EXPECT_EQ(schedule.set_table().at(0).size(), 2u);
  schedule.apply_day(*kit.game, 0);
  EXPECT_TRUE(kit.game->has_mark("a"));
  EXPECT_TRUE(kit.game->has_mark("b"));
}

// Empty pieces of the list (two separators in a row, a blank piece) name no mark: none is
// scheduled under the empty name.
TEST(SetMarkByDay, EmptyListPiecesAreSkipped) {
  const char* const lists[] = {"a;;b", ";a; ;b", "a;\t;b;;"};
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    SetMarkByDay schedule(false);
    schedule.on_reset_marks(list);
    ASSERT_EQ(schedule.reset_table().size(), 1u);
    const auto& marks = schedule.reset_table().at(0);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks.front()->name, "a");
    EXPECT_EQ(marks.back()->name, "b");
  }
  questtest::GameKit kit("<set_mark_by_day><set marks=\"a;;b\"><a day=\"1\"/><b day=\"2\"/></set></set_mark_by_day>");
  SetMarkByDay schedule;
  EXPECT_EQ(schedule.set_table().count(0), 0u);
  schedule.apply_day(*kit.game, 2);
  EXPECT_FALSE(kit.game->has_mark(""));
  EXPECT_TRUE(kit.game->has_mark("a"));
  EXPECT_TRUE(kit.game->has_mark("b"));
}

TEST(SetMarkByDay, MovingADayMovesTheMark) {
  SetMarkByDay schedule(false);
  schedule.on_set_marks("a;b");
  SetMarkByDay::Table& table = schedule.set_table();
  std::shared_ptr<SetMarkByDay::MarkData> a = table.at(0).front();
  schedule.on_mark_day(2, *a, table);
  schedule.on_mark_day(7, *a, table);
  EXPECT_EQ(table.count(2), 0u);
  ASSERT_EQ(table.at(7).size(), 1u);
  EXPECT_EQ(table.at(7).front()->name, "a");
  EXPECT_EQ(a->day, 7);
  schedule.on_set_marks("");
  EXPECT_TRUE(table.empty());
}

// Each game makes its own schedule from the configuration of its time: a later game under
// another configuration follows that one, not the first game's.
TEST(SetMarkByDay, EachGameHasItsOwnSchedule) {
  {
    farmtest::CommonTree tree(mark_a_on_day_1);
    ScheduleServices services;
    GameRoot game("adventure");
    ASSERT_NE(game.get_mark_schedule(), nullptr);
    services.apply_mark_schedule(game, 1);
    EXPECT_TRUE(game.has_mark("a"));
    GameRoot loaded;  // the empty game a load fills has one too
    ASSERT_NE(loaded.get_mark_schedule(), nullptr);
    EXPECT_NE(loaded.get_mark_schedule(), game.get_mark_schedule());
  }
  farmtest::CommonTree tree(mark_b_on_day_1);
  ScheduleServices services;
  GameRoot game("adventure");
  services.apply_mark_schedule(game, 1);
  EXPECT_TRUE(game.has_mark("b"));
  EXPECT_FALSE(game.has_mark("a"));
}

// The lists and the days stay bound: an edited list rebuilds its table, an edited day moves
// its mark (and an emptied day's entry goes).
TEST(SetMarkByDay, EditingTheListsOrADayChangesTheSchedule) {
  farmtest::CommonTree tree(
      "<set_mark_by_day><set marks=\"a\"><a day=\"2\"/><c day=\"4\"/></set>"
      "<reset marks=\"\"><a day=\"5\"/></reset></set_mark_by_day>");
  SetMarkByDay schedule;
  ASSERT_EQ(schedule.set_table().size(), 1u);
  ASSERT_EQ(schedule.set_table().count(2), 1u);
  tree.edit("root/set_mark_by_day/set", "marks", "a; c");
  ASSERT_EQ(schedule.set_table().size(), 2u);
  EXPECT_EQ(schedule.set_table().at(4).front()->name, "c");
  tree.edit("root/set_mark_by_day/set/a", "day", "7");
  EXPECT_EQ(schedule.set_table().count(2), 0u);
  ASSERT_EQ(schedule.set_table().count(7), 1u);
  EXPECT_EQ(schedule.set_table().at(7).front()->name, "a");
  EXPECT_EQ(schedule.set_table().at(7).front()->day, 7);
  EXPECT_TRUE(schedule.reset_table().empty());
  tree.edit("root/set_mark_by_day/reset", "marks", "a");
  ASSERT_EQ(schedule.reset_table().count(5), 1u);
  tree.edit("root/set_mark_by_day/set", "marks", "");
  EXPECT_TRUE(schedule.set_table().empty());
  tree.edit("root/set_mark_by_day/set/a", "day", "9");  // no longer listed: changes nothing
  EXPECT_TRUE(schedule.set_table().empty());
}

}  // namespace
