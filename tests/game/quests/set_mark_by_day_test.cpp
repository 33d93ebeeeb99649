// Marks set and reset by the game's day, from the configuration and when a day moves.
#include "tests/game/quests/QuestTestKit.h"

using namespace zorel::green_vale;

namespace {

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

}  // namespace
