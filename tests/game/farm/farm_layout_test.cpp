// The farm's layout: obstacles and ridges from the location document and the common
// properties, their walk-grid cells, obstacles shown and hidden by name, the marks obstacle,
// the ridge arrangement of the quests and the free places near a point.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/lumora/xml/Node.h"
#include "tests/game/farm/FarmFixture.h"

namespace {

using farmtest::FarmWorld;
using farmtest::grid_total;
using farmtest::write_location;
namespace gv = zorel::green_vale;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

std::shared_ptr<gv::Obstacle> obstacle_of(const std::map<std::string, std::wstring>& attributes) {
  zorel::lumora::xml::Node node;
  node.name = "obstacle";
  for (const auto& a : attributes) node.attributes.insert(zorel::lumora::xml::Attribute(a.first, a.second));
  return gv::make_obstacle(node);
}

TEST(FarmLayout, ObstacleAttributes) {
  auto full = obstacle_of({{"position", L"120; 40"}, {"dimensions", L"60,25"}, {"image", L"hedge"},
                           {"image_offset", L"-10; -45"}, {"draw_priority_offset", L"7"}});
  EXPECT_EQ(full->position(), Point2I(120, 40));
  EXPECT_EQ(full->dimensions(), Dimensions2I(60, 25));
  EXPECT_EQ(full->image_name(), "hedge");
  EXPECT_EQ(full->image_offset(), zorel::math::Vector2I(-10, -45));
  EXPECT_EQ(full->draw_order(), 47);
  // Position without dimensions is not taken.
  auto lone = obstacle_of({{"position", L"100; 50"}});
  EXPECT_EQ(lone->position(), Point2I(0, 0));
  EXPECT_EQ(lone->dimensions(), Dimensions2I(0, 0));
  // An offset needs exactly two numbers.
  EXPECT_EQ(obstacle_of({{"image_offset", L"1; 2; 3"}})->image_offset(), zorel::math::Vector2I(0, 0));
  EXPECT_EQ(obstacle_of({{"image_offset", L""}})->image_offset(), zorel::math::Vector2I(0, 0));
  EXPECT_EQ(obstacle_of({{"image_offset", L"4;5"}})->image_offset(), zorel::math::Vector2I(4, 5));
}

TEST(FarmLayout, DefaultRidgesStandAtTheTopLeftAndBlockTheirCells) {
  FarmWorld world;
  write_location("layout_default", "time=\"10\"");
  auto farm = world.farm("layout_default");
  ASSERT_EQ(farm->installed_ridges_count(), 3);
  EXPECT_TRUE(farm->not_installed_ridges().empty());
  for (const auto& ridge : farm->installed_ridges()) {
    EXPECT_EQ(ridge->top_left(), Point2I(0, 0));
    EXPECT_EQ(ridge->position(), Point2I(25, 25));
    EXPECT_EQ(ridge->size(), Dimensions2I(50, 50));
    EXPECT_EQ(ridge->obstacle()->draw_order(), -10000);
    EXPECT_TRUE(ridge->is_installed());
  }
  // A 50 x 50 rectangle at (0, 0) covers columns 0..2 (x 0, 25, 50) and rows 0..3
  // (y 0, 15, 30, 45): 12 nodes, three ridges over each.
  EXPECT_EQ(grid_total(farm->way_map()), 36);
  EXPECT_EQ(farm->way_map().counter(2, 3), 3);
  EXPECT_EQ(farm->way_map().counter(3, 0), 0);
  EXPECT_EQ(farm->way_map().counter(0, 4), 0);
}

TEST(FarmLayout, ConfiguredRidgesAndStaticObstaclesMatchTheWalkGrid) {
  FarmWorld world(
      "<locations><layout_ridges><farm><ridges>"
      "<at_start ridges_count=\"2\"><ridge_1 position=\"250; 180\" dimensions=\"120; 60\" veg_name=\"romashka\"/>"
      "<ridge_2 position=\"420; 180\" dimensions=\"120; 60\"/></at_start>"
      "<not_installed ridges_count=\"1\"><ridge_1 position=\"590; 180\" dimensions=\"120; 60\"/></not_installed>"
      "</ridges></farm></layout_ridges></locations>");
  write_location("layout_ridges", "time=\"10\"",
                 "<obstacle image=\"hedge\" position=\"330; 75\" dimensions=\"60; 25\"/>"
                 "<dynamic_obstacle name=\"crate_1\" position=\"10; 320\" dimensions=\"85; 80\"/>"
                 "<dynamic_obstacle position=\"10; 420\" dimensions=\"85; 80\"/>"
                 "<buy_vegetation_set vegetations=\"romashka;tulip\"/><buy_vegetation_set vegetations=\"romashka\"/>"
                 "<well_object well=\"well_wood\" pail=\"pail_wood\"/><well_object well=\"well_stone\"/>");
  auto farm = world.farm("layout_ridges");
  ASSERT_EQ(farm->installed_ridges_count(), 2);
  ASSERT_EQ(farm->ridges_count(), 3);
  const auto& first = farm->installed_ridges().front();
  EXPECT_EQ(first->position(), Point2I(310, 210));
  EXPECT_EQ(first->veg_name(), "romashka");
  EXPECT_EQ(farm->not_installed_ridges().front()->position(), Point2I(650, 210));
  EXPECT_FALSE(farm->not_installed_ridges().front()->is_installed());

  // The hedge at (330, 75) 60 x 25 covers x 350, 375 and y 75, 90: four nodes. A 120 x 60
  // bed covers five columns and five rows.
  EXPECT_EQ(grid_total(farm->way_map()), 4 + 25 + 25);
  EXPECT_EQ(farm->obstacles().size(), 1u);
  // Dynamic obstacles are registered, not shown; one without a name is dropped.
  EXPECT_EQ(farm->named_obstacles().size(), 1u);
  EXPECT_EQ(farm->buy_vegetation_set(), std::list<std::string>({"romashka", "tulip", "romashka"}));
  EXPECT_EQ(farm->well_name(), "well_stone");
  EXPECT_EQ(farm->pail_name(), "pail_wood");
}

TEST(FarmLayout, RidgesFollowTheirPropertiesAndMoveTheirCells) {
  FarmWorld world;
  write_location("layout_move", "time=\"10\"");
  auto farm = world.farm("layout_move");
  auto ridge = farm->installed_ridges().front();
  ridge->set_position(Point2I(10, 20));
  EXPECT_EQ(ridge->position(), Point2I(35, 45));
  ridge->set_dimensions(Dimensions2I(31, 31));
  EXPECT_EQ(ridge->position(), Point2I(25, 35));
  EXPECT_EQ(ridge->top_left(), Point2I(10, 20));
  // Two ridges still at (0, 0) 50 x 50 and the moved one at (10, 20) 31 x 31: x 25, y 30 and 45.
  EXPECT_EQ(grid_total(farm->way_map()), 24 + 2);
  // An odd size keeps the centre on the truncated half.
  gv::Ridge odd(Point2I(0, 0), Dimensions2I(0, 0), std::make_shared<gv::Obstacle>(), "");
  odd.set_dimensions(Dimensions2I(25, 15));
  EXPECT_EQ(odd.position(), Point2I(12, 7));
  // A ridge that is not installed never touches the grid.
  auto spare = std::make_shared<gv::Ridge>(Point2I(25, 25), Dimensions2I(50, 50), std::make_shared<gv::Obstacle>(), "");
  spare->load(farm.get());
  const long before = grid_total(farm->way_map());
  spare->set_position(Point2I(400, 400));
  EXPECT_EQ(grid_total(farm->way_map()), before);
}

TEST(FarmLayout, ARidgeReloadedWithoutConfigurationStaysWhereItStands) {
  // A ridge that has no position property keeps its top-left corner when its properties are
  // bound again (as after a load), instead of moving by half its size each time.
  FarmWorld world;
  write_location("layout_reload", "time=\"10\"");
  auto farm = world.farm("layout_reload");
  auto ridge = farm->installed_ridges().front();
  for (int i = 0; i < 3; ++i) {
    ridge->load(farm.get());
    EXPECT_EQ(ridge->top_left(), Point2I(0, 0));
    EXPECT_EQ(ridge->position(), Point2I(25, 25));
  }
}

TEST(FarmLayout, NamedObstaclesAreShownOnceAndHiddenByName) {
  FarmWorld world;
  write_location("layout_named", "time=\"10\"",
                 "<dynamic_obstacle name=\"well\" position=\"20; 80\" dimensions=\"90; 70\"/>");
  auto farm = world.farm("layout_named");
  const long before = grid_total(farm->way_map());
  EXPECT_FALSE(farm->hide_obstacle("well"));
  EXPECT_FALSE(farm->hide_obstacle("unknown"));
  farm->show_obstacle("well");
  farm->show_obstacle("well");
  EXPECT_EQ(farm->obstacles().size(), 1u);
  const long shown = grid_total(farm->way_map());
  // x 25..100 (4 columns) and y 90..150 (5 rows).
  EXPECT_EQ(shown - before, 20);
  EXPECT_TRUE(farm->hide_obstacle("well"));
  EXPECT_TRUE(farm->obstacles().empty());
  EXPECT_EQ(grid_total(farm->way_map()), before);
  // A shown obstacle registered anew stays on the field in its new form.
  farm->show_obstacle("well");
  farm->set_named_obstacle("well", std::make_shared<gv::Obstacle>(Point2I(20, 80), Dimensions2I(90, 70), "", zorel::math::Vector2I(0, 0)));
  EXPECT_EQ(farm->obstacles().size(), 1u);
  EXPECT_EQ(grid_total(farm->way_map()), shown);
}

TEST(FarmLayout, AReadFarmDoesNotStackItsStaticObstacles) {
  FarmWorld world;
  write_location("layout_reload_obstacles", "time=\"10\"",
                 "<obstacle position=\"330; 75\" dimensions=\"60; 25\"/><obstacle position=\"470; 75\" dimensions=\"60; 25\"/>");
  auto farm = world.farm("layout_reload_obstacles");
  const long total = grid_total(farm->way_map());
  auto document = zorel::green_vale::location_config("layout_reload_obstacles").find_node("farm");
  ASSERT_TRUE(document);
  for (int load = 0; load < 3; ++load) farm->load_obstacles(*document);
  EXPECT_EQ(farm->obstacles().size(), 2u);
  EXPECT_EQ(grid_total(farm->way_map()), total);
}

TEST(FarmLayout, TheMarksObstacleShowsTheLastSetMarkAndHoldsOneRectangle) {
  FarmWorld world;
  write_location("layout_marks", "time=\"10\"",
                 "<marks_obstacle><a mark=\"a\" position=\"0; 0\" dimensions=\"10; 10\" image=\"x\"/>"
                 "<b mark=\"b\" position=\"100; 150\" dimensions=\"50; 30\" image=\"x\"/>"
                 "<skipped mark=\"s\" position=\"1; 1\" image=\"x\"/>"
                 "<c mark=\"c\" position=\"300; 300\" dimensions=\"50; 30\" image=\"x\"/></marks_obstacle>");
  auto farm = world.farm("layout_marks");
  gv::MarksObstacleObject& marks = farm->marks_obstacle();
  ASSERT_EQ(marks.entries().size(), 3u);
  const long empty = grid_total(farm->way_map());
  world.game.set_mark("b");
  world.game.set_mark("c");
  marks.update(0.1f);
  EXPECT_EQ(marks.current(), 2);
  // c's rectangle: x 300..350 (3 columns), y 300..330 (3 rows).
  EXPECT_EQ(grid_total(farm->way_map()) - empty, 9);
  for (int frame = 0; frame < 5; ++frame) marks.update(0.1f);
  EXPECT_EQ(grid_total(farm->way_map()) - empty, 9);
  world.game.reset_mark("c");
  marks.update(0.1f);
  EXPECT_EQ(marks.current(), 1);
  // b: x 100..150 (3 columns), y 150..180 (3 rows); c's cells are free again.
  EXPECT_EQ(grid_total(farm->way_map()) - empty, 9);
  EXPECT_EQ(farm->way_map().counter(12, 20), 0);
  world.game.set_mark("a");
  world.game.reset_mark("b");
  marks.update(0.1f);
  EXPECT_EQ(marks.current(), 0);
  EXPECT_EQ(marks.image(), nullptr);
  EXPECT_EQ(grid_total(farm->way_map()), empty);
  // An index past the entries (a save from a longer document) shows nothing.
  marks.show_entry(3);
  EXPECT_EQ(marks.image(), nullptr);
  EXPECT_EQ(marks.current_position(), Point2I(0, 0));
  EXPECT_EQ(grid_total(farm->way_map()), empty);
}

TEST(FarmLayout, ArrangeRidgesKeepsPlantedOnesFirst) {
  FarmWorld world(
      "<locations><layout_arrange><farm><ridges><at_start ridges_count=\"2\"/>"
      "<not_installed ridges_count=\"2\"/></ridges></farm></layout_arrange></locations>");
  write_location("layout_arrange", "time=\"10\"");
  auto farm = world.farm("layout_arrange");
  auto r1 = farm->installed_ridges().front();
  auto r2 = farm->installed_ridges().back();
  auto s1 = farm->not_installed_ridges().front();
  auto s2 = farm->not_installed_ridges().back();
  // Another ridge from the store stands hidden.
  auto h1 = std::make_shared<gv::Ridge>(Point2I(25, 25), Dimensions2I(50, 50), std::make_shared<gv::Obstacle>(), "");
  farm->hidden_ridges().push_back(h1);
  r2->set_vegetation(std::make_shared<gv::Vegetation>());
  farm->arrange_ridges(2, 1);
  EXPECT_EQ(std::vector<std::shared_ptr<gv::Ridge>>(farm->installed_ridges().begin(), farm->installed_ridges().end()),
            std::vector<std::shared_ptr<gv::Ridge>>({r2, r1}));
  EXPECT_EQ(std::vector<std::shared_ptr<gv::Ridge>>(farm->not_installed_ridges().begin(), farm->not_installed_ridges().end()),
            std::vector<std::shared_ptr<gv::Ridge>>({h1}));
  EXPECT_EQ(std::vector<std::shared_ptr<gv::Ridge>>(farm->hidden_ridges().begin(), farm->hidden_ridges().end()),
            std::vector<std::shared_ptr<gv::Ridge>>({s1, s2}));
  // Two beds at (0, 0) again: the cells count them once each.
  EXPECT_EQ(grid_total(farm->way_map()), 24);
  // Too few ridges for the request: nothing changes.
  farm->arrange_ridges(4, 2);
  EXPECT_EQ(farm->installed_ridges_count(), 2);
  EXPECT_EQ(farm->ridges_count(), 3);
}

TEST(FarmLayout, ShopOffersMoveToTheEnd) {
  FarmWorld world;
  write_location("layout_shop", "time=\"10\"", "<buy_vegetation_set vegetations=\"a;b;c\"/>");
  auto farm = world.farm("layout_shop");
  farm->enable_buy_vegetation("a");
  farm->enable_buy_vegetation("d");
  farm->disable_buy_vegetation("b");
  farm->disable_buy_vegetation("x");
  EXPECT_EQ(farm->buy_vegetation_set(), std::list<std::string>({"c", "a", "d"}));
}

TEST(FreeNodes, NearestFreeNodeTriesOnlyStraightAndDiagonalLines) {
  gv::WayMap map;
  map.init(800, 600, 25, 15);
  gv::WayMap::NodeIndex out{-1, -1};
  ASSERT_TRUE(gv::find_nearest_free_node(map, {10, 10}, 3, out));
  EXPECT_EQ(out, (gv::WayMap::NodeIndex{10, 10}));
  // Block everything but a knight's move away and (c - 1, r).
  gv::WayMap blocked;
  blocked.init(800, 600, 25, 15);
  blocked.add_rect(Point2I(0, 0), Dimensions2I(800, 600));
  auto free_node = [&blocked](int c, int r) {
    blocked.remove_rect(Point2I(c * 25, r * 15), Dimensions2I(0, 0));
  };
  free_node(11, 12);
  EXPECT_FALSE(gv::find_nearest_free_node(blocked, {10, 10}, 3, out));
  free_node(9, 10);
  free_node(11, 10);
  ASSERT_TRUE(gv::find_nearest_free_node(blocked, {10, 10}, 3, out));
  EXPECT_EQ(out, (gv::WayMap::NodeIndex{9, 10}));
  // Outside the grid counts as blocked.
  EXPECT_FALSE(gv::find_nearest_free_node(blocked, {0, 0}, 0, out));
}

TEST(FreeNodes, FreeNodeNearDrawsAmongFreeAreasWithTheSharedGenerator) {
  gv::WayMap map;
  map.init(800, 600, 25, 15);
  map.add_rect(Point2I(0, 0), Dimensions2I(800, 600));
  const gv::WayMap::NodeIndex untouched{-7, -7};
  gv::WayMap::NodeIndex out = untouched;
  EXPECT_FALSE(gv::find_free_node_near(map, Point2I(400, 300), 20, 3, out));
  EXPECT_EQ(out, untouched);
  // Free a 9 x 9 patch around node (16, 20). A size of 20 is less than a cell, so each
  // candidate is its node alone: the 7 x 7 square of radius 3, column by column.
  map.remove_rect(Point2I(12 * 25, 16 * 15), Dimensions2I(8 * 25, 8 * 15));
  std::vector<gv::WayMap::NodeIndex> candidates;
  for (int c = 13; c <= 19; ++c)
    for (int r = 17; r <= 23; ++r) candidates.push_back({c, r});
  ASSERT_EQ(candidates.size(), 49u);
  Nimb::SeedRand15(5);
  const int pick = Nimb::Rand15() % 49;
  Nimb::SeedRand15(5);
  ASSERT_TRUE(gv::find_free_node_near(map, Point2I(16 * 25, 20 * 15), 20, 3, out));
  EXPECT_EQ(out, candidates[static_cast<size_t>(pick)]);
}

}  // namespace
