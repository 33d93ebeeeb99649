// The farm's day: lengths from the location document, the frame that ends the day, the
// weather drawn at the day's end, the end-of-game marks, and the order of a frame.
#include <gtest/gtest.h>

#include <vector>

#include "game/state/GameEventsListener.h"
#include "tests/game/farm/FarmFixture.h"

namespace {

using farmtest::FarmWorld;
using farmtest::write_location;
namespace gv = zorel::green_vale;

std::vector<float> day_lengths(gv::Farm& farm, int days) {
  std::vector<float> lengths;
  for (int i = 0; i < days; ++i) {
    lengths.push_back(farm.day_time_left());
    farm.end_day();
  }
  return lengths;
}

TEST(FarmDay, LengthsFollowTheLocationDocument) {
  struct Case {
    const char* location;
    const char* attributes;
    std::vector<float> lengths;
  };
  const Case cases[] = {
      {"day_grow", "min_time=\"60\" max_time=\"75\" inc_time=\"10\"", {60, 60, 70, 75, 75}},
      {"day_fixed", "time=\"30\"", {30, 30, 30, 30}},
      // time first, then min_time overrides it.
      {"day_both", "time=\"30\" min_time=\"20\" max_time=\"60\" inc_time=\"5\"", {20, 20, 25, 30, 35}},
      // The cap holds exactly at the maximum.
      {"day_cap", "min_time=\"10\" max_time=\"20\" inc_time=\"5\"", {10, 10, 15, 20, 20, 20}},
  };
  for (const Case& c : cases) {
    FarmWorld world;
    write_location(c.location, c.attributes);
    auto farm = world.farm(c.location);
    EXPECT_EQ(day_lengths(*farm, static_cast<int>(c.lengths.size())), c.lengths) << c.location;
  }
}

TEST(FarmDay, TheEndingFrameStopsTimeAtZeroAndMovesNothingElse) {
  FarmWorld world;
  write_location("day_end_frame", "time=\"1\"",
                 "<marks_obstacle><e mark=\"none\" position=\"0; 0\" dimensions=\"10; 10\" image=\"x\"/>"
                 "<e mark=\"shown\" position=\"100; 100\" dimensions=\"50; 30\" image=\"x\"/></marks_obstacle>");
  auto farm = world.farm("day_end_frame");
  farm->set_bug_speed_k(2.5f);
  farm->update(0.5f);
  EXPECT_FLOAT_EQ(farm->day_time_left(), 0.5f);
  EXPECT_FALSE(farm->is_day_over());

  // A listener takes the mark back while the events fan out: only an update of the marks
  // obstacle in the objects' step could show the entry now.
  struct TakeMark : gv::GameEventsListener {
    gv::Game* game = nullptr;
    void on_update(float) override { game->reset_mark("shown"); }
  } take;
  take.game = &world.game;
  world.game.get_event_listeners().add_listener(&take);
  world.game.set_mark("shown");
  farm->update(0.7f);
  world.game.get_event_listeners().remove_listener(&take);

  EXPECT_EQ(farm->day_time_left(), 0.0f);
  EXPECT_TRUE(farm->is_day_over());
  EXPECT_FLOAT_EQ(farm->bug_speed_k(), 1.0f);
  EXPECT_TRUE(farm->effects().empty());
  EXPECT_EQ(farm->marks_obstacle().current(), 0);
}

TEST(FarmDay, TheMarksObstacleStepsBeforeAndAfterTheEvents) {
  FarmWorld world;
  const std::string marks =
      "<marks_obstacle><e mark=\"none\" position=\"0; 0\" dimensions=\"10; 10\" image=\"x\"/>"
      "<e mark=\"early\" position=\"100; 100\" dimensions=\"50; 30\" image=\"x\"/>"
      "<e mark=\"late\" position=\"300; 300\" dimensions=\"50; 30\" image=\"x\"/></marks_obstacle>";
  write_location("frame_order", "time=\"100\"", marks);
  auto farm = world.farm("frame_order");

  struct Recorder : gv::GameEventsListener {
    gv::Game* game = nullptr;
    gv::Farm* farm = nullptr;
    int shown_during_events = -1;
    float time_left_during_events = 0;
    void on_update(float) override {
      shown_during_events = farm->marks_obstacle().current();
      time_left_during_events = farm->day_time_left();
      game->reset_mark("early");
      game->set_mark("late");
    }
  } recorder;
  recorder.game = &world.game;
  recorder.farm = farm.get();
  world.game.get_event_listeners().add_listener(&recorder);
  world.game.set_mark("early");
  farm->update(1.0f);
  world.game.get_event_listeners().remove_listener(&recorder);

  // The objects' step ran first: time and the marks obstacle had moved when the events went out.
  EXPECT_EQ(recorder.shown_during_events, 1);
  EXPECT_FLOAT_EQ(recorder.time_left_during_events, 99.0f);
  // The last step of the frame steps the marks obstacle again.
  EXPECT_EQ(farm->marks_obstacle().current(), 2);
  EXPECT_FLOAT_EQ(farm->combo_timer(), 2.0f);  // 3 s combo time less the frame
}

TEST(FarmDay, TheCurrentFarmsScheduleMovesOnTwiceAFrame) {
  FarmWorld world(
      "<locations><arriver_twice><bug_arriver waves_count=\"1\" wave_loop=\"0\"><waves>"
      "<wave. key=\"\" groups_count=\"2\"><group. bugs=\"\" delay=\"10\"/><group. bugs=\"\" delay=\"5\"/></wave.>"
      "</waves></bug_arriver></arriver_twice></locations>");
  write_location("arriver_twice", "time=\"100\"");
  auto farm = world.farm("arriver_twice");
  farm->start_day();
  ASSERT_EQ(farm->bug_arriver().group_queue().size(), 2u);
  ASSERT_FLOAT_EQ(farm->bug_arriver().group_queue().front().delay, 10.0f);
  // Once through the update event, once called by the farm itself.
  farm->update(1.0f);
  EXPECT_FLOAT_EQ(farm->bug_arriver().group_queue().front().delay, 8.0f);
  // The frame that ends the day moves the schedule only through the event.
  farm->end_day_now();
  farm->update(1.0f);
  EXPECT_FLOAT_EQ(farm->bug_arriver().group_queue().front().delay, 7.0f);
}

TEST(FarmDay, WeatherIsDrawnOncePerDayFromTheFifthGameDay) {
  FarmWorld world;
  write_location("weather_days", "time=\"10\"");
  auto farm = world.farm("weather_days");
  EXPECT_TRUE(farm->weather_chosen());  // a new farm's first day is normal
  EXPECT_EQ(farm->weather(), 0);
  for (int day = 1; day <= 4; ++day) {
    world.game.next_day();
    farm->start_day();
    EXPECT_FALSE(farm->weather_chosen());
    farm->end_day();
    EXPECT_EQ(farm->weather(), 0) << "game day " << world.game.get_day();
  }
  // From day 5 the weather is the generator's value modulo 3, drawn once per day.
  std::vector<int> drawn, expected;
  Nimb::SeedRand15(77);
  for (int i = 0; i < 6; ++i) expected.push_back(Nimb::Rand15() % 3);
  Nimb::SeedRand15(77);
  for (int i = 0; i < 6; ++i) {
    world.game.next_day();
    farm->start_day();
    farm->end_day();
    const int weather = farm->weather();
    farm->end_day();  // a second end in the same day keeps it
    EXPECT_EQ(farm->weather(), weather);
    drawn.push_back(weather);
  }
  EXPECT_EQ(drawn, expected);
}

TEST(FarmDay, TheEndMarksAdvanceOneADayOnlyOnTheCrystalFarm) {
  for (const char* location : {"location_5", "end_marks_elsewhere"}) {
    FarmWorld world;
    write_location(location, "time=\"10\"");
    auto farm = world.farm(location);
    world.game.set_mark("finish_quest");
    std::vector<std::vector<bool>> seen;
    for (int day = 0; day < 4; ++day) {
      farm->start_day();
      seen.push_back({world.game.has_mark("end_day1"), world.game.has_mark("end_day2"), world.game.has_mark("end_day3")});
    }
    if (std::string(location) == "location_5") {
      const std::vector<std::vector<bool>> chain = {
          {true, false, false}, {true, true, false}, {true, true, true}, {true, true, true}};
      EXPECT_EQ(seen, chain);
    } else {
      for (const auto& marks : seen) EXPECT_EQ(marks, std::vector<bool>({false, false, false}));
    }
    EXPECT_EQ(farm->days_on_farm(), 4);
  }
}

TEST(FarmDay, TheEndMarksNeedTheFinishedQuest) {
  FarmWorld world;
  write_location("location_5", "time=\"10\"");
  auto farm = world.farm("location_5");
  farm->start_day();
  farm->start_day();
  EXPECT_FALSE(world.game.has_mark("end_day1"));
}

TEST(FarmDay, TheDayEndClearsPrizesAndRestartsTheCombo) {
  FarmWorld world;
  write_location("day_end_clear", "time=\"10\"");
  auto farm = world.farm("day_end_clear");
  const long before = farmtest::grid_total(farm->way_map());
  farm->dropped_items()[farm->way_map().add_obstacle(zorel::math::Point2I(400, 300), 20)] = nullptr;
  farm->quest_items()[farm->way_map().add_obstacle(zorel::math::Point2I(500, 300), 20)] = nullptr;
  farm->set_combo_count(4);
  EXPECT_GT(farmtest::grid_total(farm->way_map()), before);
  farm->end_day();
  EXPECT_TRUE(farm->dropped_items().empty());
  EXPECT_TRUE(farm->quest_items().empty());
  EXPECT_EQ(farmtest::grid_total(farm->way_map()), before);
  EXPECT_EQ(farm->combo_count(), 0);
}

}  // namespace
