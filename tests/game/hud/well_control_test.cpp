// The farm's well on "location_1": it fills with time after its delay, pays its ready water
// into the barrels as far as they have room, keeps its state through the save, and a day
// starts with it full.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/day/FarmDayControls.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/FarmWell.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/FieldControl.h"
#include "game/hud/WellControl.h"
#include "game/farm/Water.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/core/support/StreamBytes.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

using streamtest::le32;
using streamtest::le_float;

struct WellUses : gv::GameEventsListener {
  std::vector<int> amounts;
  std::vector<Point2I> points;
  void on_well_used(int water, const Point2I* at) override {
    amounts.push_back(water);
    points.push_back(at ? *at : Point2I(-1, -1));
  }
};

// A well and its pail on the field, as the day screen shows it.
struct Pail {
  gv::FarmWell well;
  gv::WellControl control;
  Pail(gv::Farm* farm, const std::string& pail, int delay, int fill_time, int capacity, int pail_height)
      : well(farm, pail, delay, fill_time, capacity, pail_height), control(well) {}
};

struct Well : ::testing::Test {
  hudfarm::FarmDay day;
  WellUses uses;
  Well() { day.game->get_event_listeners().add_listener(&uses); }
  ~Well() override { day.game->get_event_listeners().remove_listener(&uses); }
  void give_water(int count) {
    for (int i = 0; i < count; ++i) day.game->add_item(std::make_shared<gv::Water>());
  }
};

}  // namespace

// Ready water = fill / fill_time x capacity, half rounded up: 20 s to fill 10 units.
TEST_F(Well, ReadyWaterRoundsHalfUp) {
  struct Case {
    float seconds;
    int water;
  };
  const Case cases[] = {{10.0f, 5}, {9.4f, 5}, {8.9f, 4}, {0.0f, 0}, {0.9f, 0}, {1.0f, 1},
                        {19.9f, 10}, {20.0f, 10}, {25.0f, 10}};
  for (const Case& c : cases) {
    gv::FarmWell well(day.farm.get(), "pail_wood", 5, 20, 10, 30);
    well.update(c.seconds);
    EXPECT_EQ(well.available_water(), c.water) << c.seconds << " s";
    EXPECT_LE(well.fill(), 20.0f);
  }
}

// A well that takes no time to fill never divides by zero and gives nothing.
TEST_F(Well, NoFillTimeGivesNothing) {
  Pail pail(day.farm.get(), "pail_wood", 0, 0, 10, 30);
  gv::FarmWell& well = pail.well;
  well.update(3.0f);
  well.fill_up();
  EXPECT_TRUE(std::isfinite(well.fraction()));
  EXPECT_EQ(well.available_water(), 0);
  EXPECT_FALSE(pail.control.use());
}

// After a use the delay runs out first: the fraction stays 0 for 5 s, then grows.
TEST_F(Well, DelayBeforeRefilling) {
  Pail pail(day.farm.get(), "pail_wood", 5, 20, 10, 30);
  gv::FarmWell& well = pail.well;
  well.fill_up();
  EXPECT_FLOAT_EQ(well.fraction(), 1.0f);
  ASSERT_TRUE(pail.control.use());
  EXPECT_FLOAT_EQ(well.fraction(), 0.0f);
  EXPECT_FLOAT_EQ(well.cooldown(), 5.0f);
  well.update(4.0f);
  well.update(0.5f);
  EXPECT_FLOAT_EQ(well.fraction(), 0.0f);  // half a second of delay left
  well.update(0.5f);
  EXPECT_FLOAT_EQ(well.fraction(), 0.0f);  // this step spends the last of the delay
  well.update(2.0f);
  EXPECT_FLOAT_EQ(well.fraction(), 0.1f);
  well.fill_up();
  EXPECT_FLOAT_EQ(well.cooldown(), 0.0f);
  EXPECT_EQ(well.available_water(), 10);
}

// 7 ready, the barrels hold 15 and 12 are in: 3 are paid, the well empties completely and the
// event reports 3 at the pail.
TEST_F(Well, PaysOnlyWhatTheBarrelsHold) {
  ASSERT_EQ(day.farm->water_storage_capacity(), 15);
  give_water(12);
  ASSERT_EQ(day.water_held(), 12);
  Pail pail(day.farm.get(), "pail_wood", 5, 10, 10, 30);
  gv::FarmWell& well = pail.well;
  pail.control.set_position(Point2I(100, 200));
  well.update(7.0f);
  pail.control.update();
  ASSERT_EQ(well.available_water(), 7);
  EXPECT_TRUE(pail.control.use());
  EXPECT_EQ(day.water_held(), 15);
  EXPECT_EQ(well.available_water(), 0);
  EXPECT_FLOAT_EQ(well.fill(), 0.0f);
  EXPECT_FLOAT_EQ(well.cooldown(), 5.0f);
  ASSERT_EQ(uses.amounts, std::vector<int>{3});
  EXPECT_EQ(uses.points[0], Point2I(100, 200));
}

// Room for exactly the ready water, for one more, and for one less.
TEST(WellRoom, AtTheLimit) {
  struct Case {
    int held, paid;
  };
  for (const Case& c : {Case{11, 4}, Case{10, 4}, Case{12, 3}, Case{14, 1}}) {
    hudfarm::FarmDay fresh;
    for (int i = 0; i < c.held; ++i) fresh.game->add_item(std::make_shared<gv::Water>());
    Pail pail(fresh.farm.get(), "pail_wood", 3, 20, 4, 30);
    pail.well.fill_up();
    ASSERT_EQ(pail.well.available_water(), 4);
    EXPECT_TRUE(pail.control.use());
    EXPECT_EQ(fresh.water_held(), c.held + c.paid) << c.held;
  }
}

// Full barrels: nothing moves, no event, the well keeps its water.
TEST_F(Well, FullBarrelsTakeNothing) {
  give_water(15);
  Pail pail(day.farm.get(), "pail_wood", 5, 10, 10, 30);
  gv::FarmWell& well = pail.well;
  well.fill_up();
  EXPECT_FALSE(pail.control.use());
  EXPECT_EQ(day.water_held(), 15);
  EXPECT_EQ(well.available_water(), 10);
  EXPECT_TRUE(uses.amounts.empty());
}

// The record, byte for byte, and a reloaded well that fills on exactly where it stood.
TEST_F(Well, SaveAndLoad) {
  Pail pail(day.farm.get(), "pail_wood", 3, 20, 4, 30);
  gv::FarmWell& well = pail.well;
  well.fill_up();
  ASSERT_TRUE(pail.control.use());
  well.update(1.25f);
  std::stringbuf buffer;
  {
    zorel::io::OStream out(&buffer);
    well.save(out);
  }
  const std::string expected = le32(0) + le32(9) + "pail_wood" + le32(3) + le32(20) + le32(4) + le32(30) +
                               le_float(1.75f) + le_float(0.0f);
  EXPECT_EQ(buffer.str(), expected);
  std::stringbuf in_buffer(expected);
  zorel::io::IStream in(&in_buffer);
  gv::FarmWell loaded(day.farm.get());
  loaded.load(in);
  EXPECT_TRUE(in.good());
  EXPECT_EQ(loaded.pail_name(), "pail_wood");
  EXPECT_FLOAT_EQ(loaded.cooldown(), 1.75f);
  EXPECT_NE(gv::WellControl(loaded).picture(), nullptr);
  loaded.update(1.75f);
  loaded.update(10.0f);
  EXPECT_EQ(loaded.available_water(), 2);
}

// Applying a well item builds the control; while the game screen is up it stands on the field
// where the skin places its pail, a new day fills it and a click on the pail pays.
TEST_F(Well, AttachedWellFillsAndPays) {
  day.farm->install_well("pail_wood", 3, 20, 4, 30);
  ASSERT_NE(day.farm->well(), nullptr);
  gv::FieldControl& field = gv::FarmDayControls::attach(*day.farm, &day.root).field();
  ASSERT_NE(field.well_control(), nullptr);
  gv::WellControl& well = *field.well_control();
  EXPECT_EQ(well.parent(), &field);
  EXPECT_EQ(&well.well(), day.farm->well());
  day.farm->start_day();
  EXPECT_EQ(day.farm->well()->available_water(), 4);
  day.farm->update(0.032f);
  const Point2I pail = well.absolute_position();
  EXPECT_EQ(well.picture()->get_position(), well.position());
  EXPECT_TRUE(well.use());
  EXPECT_EQ(day.water_held(), 4);
  ASSERT_EQ(uses.amounts, std::vector<int>{4});
  EXPECT_EQ(uses.points[0], pail);
  // Another well replaces it.
  day.farm->install_well("pail_copper", 2, 15, 6, 34);
  EXPECT_EQ(day.farm->well()->pail_name(), "pail_copper");
  ASSERT_NE(field.well_control(), nullptr);
  EXPECT_EQ(&field.well_control()->well(), day.farm->well());
  EXPECT_EQ(field.well_control()->parent(), &field);
}

// The farm's save carries its well; a farm without one reads back without one.
TEST_F(Well, TravelsWithTheFarmSave) {
  gv::register_saved_classes();
  const auto round_trip = [&](gv::Farm& loaded) {
    const std::string bytes = gv::object_file_bytes([&](zorel::io::OStream& out) { gv::Farm::save(out, *day.farm); });
    return gv::read_object_bytes(bytes, [&](zorel::io::IStream& in) { gv::Farm::load(in, loaded); }) ==
           gv::ReadOutcome::read;
  };
  {
    gv::Farm loaded(day.game.get());
    ASSERT_TRUE(round_trip(loaded));
    EXPECT_EQ(loaded.well(), nullptr);
  }
  day.farm->install_well("pail_wood", 3, 20, 4, 30);
  day.farm->well()->update(5.0f);
  gv::Farm loaded(day.game.get());
  ASSERT_TRUE(round_trip(loaded));
  ASSERT_NE(loaded.well(), nullptr);
  EXPECT_EQ(loaded.well()->pail_name(), "pail_wood");
  EXPECT_FLOAT_EQ(loaded.well()->fill(), 5.0f);
  EXPECT_EQ(loaded.well()->available_water(), 1);  // 5 / 20 x 4
  EXPECT_EQ(loaded.well_level(), day.farm->well_level());
}

// A damaged record: a fill that is not a number counts as empty, one past full as full.
TEST_F(Well, DamagedFillReadsAsEmptyOrFull) {
  struct Case {
    float fill;
    int water;
  };
  const Case cases[] = {{std::nanf(""), 0}, {-3.0f, 0}, {1e30f, 4}, {20.0f, 4}, {21.0f, 4}, {19.0f, 4}, {17.0f, 3}};
  for (const Case& c : cases) {
    const std::string record = le32(0) + le32(9) + "pail_wood" + le32(3) + le32(20) + le32(4) + le32(30) +
                               le_float(0.0f) + le_float(c.fill);
    std::stringbuf buffer(record);
    zorel::io::IStream in(&buffer);
    gv::FarmWell well(day.farm.get());
    well.load(in);
    EXPECT_EQ(well.available_water(), c.water) << c.fill;
    EXPECT_GE(well.fraction(), 0.0f);
    EXPECT_LE(well.fraction(), 1.0f);
  }
}

// A pail the skin has no pictures for still fills and pays; it only shows nothing.
TEST_F(Well, PailWithoutPicturesStillWorks) {
  Pail pail(day.farm.get(), "pail_unknown", 3, 20, 4, 30);
  EXPECT_EQ(pail.control.picture(), nullptr);
  pail.well.update(10.0f);
  EXPECT_EQ(pail.well.available_water(), 2);
  EXPECT_TRUE(pail.control.use());
  EXPECT_EQ(day.water_held(), 2);
}
