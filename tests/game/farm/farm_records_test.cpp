// The records the farm's save is made of that belong to the field: an obstacle, a ridge, the
// marks obstacle and the automatic bouquet level, byte for byte; and the configuration that a
// read farm applies again.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "tests/game/farm/FarmFixture.h"
#include "tests/core/support/StreamBytes.h"

namespace {

using farmtest::FarmWorld;
using farmtest::grid_total;
using farmtest::write_location;
namespace gv = zorel::green_vale;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

using streamtest::le32;

template <typename Write>
std::string bytes_of(Write write) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  write(out);
  return buffer.str();
}

template <typename Read>
bool read_from(const std::string& bytes, Read read) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  read(in);
  return in.good();
}

TEST(FarmRecords, ObstacleBytes) {
  gv::Obstacle obstacle(Point2I(330, 75), Dimensions2I(60, 25), "hedge", zorel::math::Vector2I(-10, -45));
  obstacle.set_draw_priority_offset(-10000);
  const std::string expected = le32(0) + le32(330) + le32(75) + le32(60) + le32(25) + le32(-10000) + le32(5) + "hedge" +
                               le32(-10) + le32(-45);
  const std::string bytes = bytes_of([&](zorel::io::OStream& out) { gv::Obstacle::write(out, obstacle); });
  EXPECT_EQ(bytes, expected);
  gv::Obstacle back;
  ASSERT_TRUE(read_from(bytes, [&](zorel::io::IStream& in) { gv::Obstacle::read(in, back); }));
  EXPECT_TRUE(back.same_place(obstacle));
  EXPECT_EQ(back.image_name(), "hedge");
  EXPECT_EQ(back.image_offset(), zorel::math::Vector2I(-10, -45));
  // Every shorter record fails the stream.
  for (size_t n = 0; n < bytes.size(); ++n) {
    gv::Obstacle cut;
    EXPECT_FALSE(read_from(bytes.substr(0, n), [&](zorel::io::IStream& in) { gv::Obstacle::read(in, cut); })) << n;
  }
}

TEST(FarmRecords, ExtremeSavedGeometryStaysWithinRange) {
  // A record's numbers may be anything: the corner and the draw order saturate rather than
  // overflow (a case the fuzz target found).
  const std::string ridge_bytes = le32(0) + le32(INT32_MIN) + le32(INT32_MAX) + le32(INT32_MAX) + le32(INT32_MIN) +
                                  std::string(1, '\0') + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) +
                                  le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
  gv::Ridge ridge;
  read_from(ridge_bytes, [&](zorel::io::IStream& in) { gv::Ridge::read(in, ridge); });
  EXPECT_EQ(ridge.position(), Point2I(INT32_MIN, INT32_MAX));
  EXPECT_EQ(ridge.top_left(), Point2I(INT32_MIN, INT32_MAX));
  gv::Obstacle high(Point2I(0, INT32_MAX), Dimensions2I(1, 1), "", zorel::math::Vector2I(0, 0));
  high.set_draw_priority_offset(10);
  EXPECT_EQ(high.draw_order(), INT32_MAX);
  high.set_position(Point2I(0, INT32_MIN));
  high.set_draw_priority_offset(-10000);
  EXPECT_EQ(high.draw_order(), INT32_MIN);
}

TEST(FarmRecords, MarksObstacleAndBouquetLevelBytes) {
  FarmWorld world;
  write_location("records_marks", "time=\"10\"",
                 "<marks_obstacle><a mark=\"a\" position=\"0; 0\" dimensions=\"10; 10\" image=\"x\"/>"
                 "<b mark=\"b\" position=\"100; 150\" dimensions=\"50; 30\" image=\"x\"/></marks_obstacle>");
  auto farm = world.farm("records_marks");
  world.game.set_mark("b");
  farm->marks_obstacle().update(0.0f);
  EXPECT_EQ(bytes_of([&](zorel::io::OStream& out) { farm->marks_obstacle().write(out); }), le32(0) + le32(1));
  farm->auto_bouquet_level().add_points(17);
  EXPECT_EQ(bytes_of([&](zorel::io::OStream& out) { farm->auto_bouquet_level().write(out); }), le32(0) + le32(17));
}

TEST(FarmRecords, AMarksObstacleReadBackHoldsItsRectangleOnce) {
  FarmWorld world;
  write_location("records_marks_load", "time=\"10\"",
                 "<marks_obstacle><a mark=\"a\" position=\"0; 0\" dimensions=\"10; 10\" image=\"x\"/>"
                 "<b mark=\"b\" position=\"100; 150\" dimensions=\"50; 30\" image=\"x\"/></marks_obstacle>");
  auto farm = world.farm("records_marks_load");
  world.game.set_mark("b");
  farm->marks_obstacle().update(0.0f);
  const long shown = grid_total(farm->way_map());
  // A load reads the current entry into a farm whose saved walk grid already holds it.
  for (int load = 0; load < 3; ++load) {
    ASSERT_TRUE(read_from(le32(0) + le32(1), [&](zorel::io::IStream& in) { farm->marks_obstacle().load(in); }));
    EXPECT_EQ(farm->marks_obstacle().current(), 1);
    EXPECT_EQ(grid_total(farm->way_map()), shown);
  }
  // A saved index the document no longer has shows nothing and reads nothing out of range.
  ASSERT_TRUE(read_from(le32(0) + le32(5), [&](zorel::io::IStream& in) { farm->marks_obstacle().load(in); }));
  EXPECT_EQ(farm->marks_obstacle().image(), nullptr);
  EXPECT_EQ(farm->marks_obstacle().current_position(), Point2I(0, 0));
}

TEST(FarmRecords, RidgeBytesKeepTheSavedGeometryUntilBound) {
  FarmWorld world;
  write_location("records_ridge", "time=\"10\"");
  auto farm = world.farm("records_ridge");
  gv::Ridge& ridge = *farm->installed_ridges().front();
  const std::string bytes = bytes_of([&](zorel::io::OStream& out) { gv::Ridge::write(out, ridge); });
  const std::string path = "root/locations/records_ridge/farm/ridges/at_start/ridge_1";
  const std::string head = le32(0) + le32(25) + le32(25) + le32(50) + le32(50) + std::string(1, '\1') +
                           le32(static_cast<int32_t>(path.size())) + path;
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  gv::Ridge back;
  ASSERT_TRUE(read_from(bytes, [&](zorel::io::IStream& in) { gv::Ridge::read(in, back); }));
  EXPECT_EQ(back.position(), Point2I(25, 25));
  EXPECT_TRUE(back.is_installed());
  EXPECT_EQ(back.path(), path);
  EXPECT_FALSE(back.vegetation());
  ASSERT_TRUE(back.obstacle());
  EXPECT_TRUE(back.obstacle()->same_place(*ridge.obstacle()));
}

TEST(FarmRecords, ReappliedConfigurationMovesAShownObstacleToItsNewName) {
  FarmWorld world;
  write_location("records_reapply", "time=\"10\"",
                 "<dynamic_obstacle name=\"old_gate\" removed=\"new_gate\" position=\"300; 300\" dimensions=\"50; 30\"/>"
                 "<dynamic_obstacle name=\"old_fence\" removed=\"new_fence\" position=\"500; 300\" dimensions=\"50; 30\"/>"
                 "<well_object well=\"well_stone\"/>");
  auto farm = world.farm("records_reapply");
  farm->show_obstacle("old_gate");
  const long shown = grid_total(farm->way_map());
  farm->reapply_config();
  // The shown one stays on the field under its new name; the other is forgotten.
  EXPECT_EQ(farm->named_obstacles().count("old_gate"), 0u);
  EXPECT_EQ(farm->named_obstacles().count("new_gate"), 1u);
  EXPECT_EQ(farm->named_obstacles().count("old_fence"), 0u);
  EXPECT_EQ(farm->named_obstacles().count("new_fence"), 0u);
  EXPECT_EQ(farm->obstacles().size(), 1u);
  EXPECT_EQ(grid_total(farm->way_map()), shown);
  EXPECT_EQ(farm->well_name(), "well_stone");
}

TEST(FarmRecords, EmptyRidgesAndPlanting) {
  FarmWorld world("<locations><records_plant><farm><ridges><at_start ridges_count=\"2\">"
                  "<ridge_1 position=\"250; 180\" dimensions=\"120; 60\"/>"
                  "<ridge_2 position=\"420; 180\" dimensions=\"120; 60\" veg_name=\"tulip\"/></at_start>"
                  "<not_installed ridges_count=\"1\"/></ridges></farm></records_plant></locations>");
  write_location("records_plant", "time=\"10\"");
  auto farm = world.farm("records_plant");
  auto first = farm->installed_ridges().front();
  auto second = farm->installed_ridges().back();
  // A spent plant: the free test leaves it, the empty test takes it off.
  auto spent = std::make_shared<gv::Vegetation>();
  spent->mark_removed();
  first->set_vegetation(spent);
  second->set_vegetation(std::make_shared<gv::Vegetation>());
  EXPECT_TRUE(farm->has_free_ridge());
  EXPECT_EQ(first->vegetation(), spent);
  EXPECT_TRUE(farm->has_empty_ridge());
  EXPECT_FALSE(first->vegetation());
  EXPECT_EQ(farm->planted_ridges_count(), 1);
  // Installing a ridge from the shop blocks its cells; one not for sale is ignored.
  const long before = grid_total(farm->way_map());
  auto spare = farm->not_installed_ridges().front();
  farm->install_ridge(spare);
  EXPECT_EQ(farm->installed_ridges_count(), 3);
  EXPECT_TRUE(spare->is_installed());
  EXPECT_EQ(grid_total(farm->way_map()) - before, 12);
  farm->install_ridge(spare);
  EXPECT_EQ(farm->installed_ridges_count(), 3);
}

TEST(FarmRecords, APlantGoesToARidgeMeantForItFirst) {
  FarmWorld world("<locations><records_prefer><farm><ridges><at_start ridges_count=\"3\">"
                  "<ridge_1 position=\"250; 180\" dimensions=\"120; 60\"/>"
                  "<ridge_2 position=\"420; 180\" dimensions=\"120; 60\" veg_name=\"tulip\"/>"
                  "<ridge_3 position=\"590; 180\" dimensions=\"120; 60\"/></at_start>"
                  "</ridges></farm></records_prefer></locations>");
  write_location("records_prefer", "time=\"10\"");
  auto farm = world.farm("records_prefer");
  auto meant = *std::next(farm->installed_ridges().begin());
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Nimb::SeedRand15(seed);
    auto tulip = std::make_shared<gv::Vegetation>();
    tulip->set_kind("tulip");
    ASSERT_TRUE(farm->add_vegetation(tulip));
    EXPECT_EQ(meant->vegetation(), tulip) << seed;
    EXPECT_EQ(tulip->ridge(), meant.get());
    meant->remove_vegetation();
  }
  // Another kind never takes the tulip's ridge: with a free ridge beside it, whatever the draw,
  // it goes there (a village's welcome plant must leave the Heartwood's bed free).
  farm->installed_ridges().back()->set_vegetation(std::make_shared<gv::Vegetation>());
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    Nimb::SeedRand15(seed);
    auto romashka = std::make_shared<gv::Vegetation>();
    romashka->set_kind("romashka");
    ASSERT_TRUE(farm->add_vegetation(romashka));
    EXPECT_EQ(farm->installed_ridges().front()->vegetation(), romashka) << seed;
    EXPECT_EQ(meant->vegetation(), nullptr) << seed;
    farm->installed_ridges().front()->remove_vegetation();
  }
  // With only the tulip's ridge empty, another kind finds no place and the tulip still does.
  farm->installed_ridges().front()->set_vegetation(std::make_shared<gv::Vegetation>());
  auto romashka = std::make_shared<gv::Vegetation>();
  romashka->set_kind("romashka");
  EXPECT_FALSE(farm->add_vegetation(romashka));
  EXPECT_EQ(meant->vegetation(), nullptr);
  auto tulip = std::make_shared<gv::Vegetation>();
  tulip->set_kind("tulip");
  ASSERT_TRUE(farm->add_vegetation(tulip));
  EXPECT_EQ(meant->vegetation(), tulip);
  // With none empty, nothing.
  EXPECT_FALSE(farm->add_vegetation(std::make_shared<gv::Vegetation>()));
}

}  // namespace
