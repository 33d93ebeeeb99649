// The walking grid: its size, node mapping, rectangles and obstacles with their counters,
// the nearest free node, the route search and the saved record. Expected nodes are worked
// out by hand from the grid's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/pests/WayMap.h"
#include "tests/core/support/StreamBytes.h"

using namespace zorel::green_vale;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;
using Node = WayMap::NodeIndex;
using streamtest::Bytes;

namespace {

using NodeSet = std::set<std::pair<int, int>>;

// Every raised node with its counter.
std::map<std::pair<int, int>, int> raised(const WayMap& map) {
  // Negative counters are kept as well, so an empty result proves that removals balanced additions
  // exactly. A grid without nodes skips the loops.
  std::map<std::pair<int, int>, int> out;
  for (int c = 0; c < map.width(); ++c)
    for (int r = 0; r < map.height(); ++r)
      if (map.counter(c, r) != 0) out[{c, r}] = map.counter(c, r);
  return out;
}

NodeSet raised_nodes(const WayMap& map) {
  NodeSet out;
  for (const auto& entry : raised(map)) out.insert(entry.first);
  return out;
}

// The cells of 25 x 15 give 800 / 25 + 1 = 33 columns and 600 / 15 + 1 = 41 rows, with node (c, r)
// at (25c, 15r).
WayMap farm_grid() {
  WayMap map;
  map.init(800, 600, 25, 15);
  return map;
}

TEST(WayMap, TheFarmFieldHas33By41Nodes) {
  WayMap map;
  EXPECT_EQ(map.width(), 0);
  EXPECT_FALSE(map.is_free(0, 0));
  map = farm_grid();
  EXPECT_EQ(map.width(), 33);
  EXPECT_EQ(map.height(), 41);
  EXPECT_EQ(map.node_to_world(32, 40), Point2I(800, 600));
  EXPECT_TRUE(map.is_free(32, 40));
  EXPECT_FALSE(map.is_free(33, 40));
  EXPECT_FALSE(map.is_free(32, 41));
  EXPECT_FALSE(map.is_free(-1, 0));
  EXPECT_FALSE(map.is_free(0, -1));
}

TEST(WayMap, NodeCountsFollowTheFieldSizeAtEachCellEdge) {
  // A count is the size divided by the cell, rounded down, plus one for the node at 0: 799 / 25 =
  // 31 gives 32 columns, 825 / 25 = 33 gives 34.
  struct Case {
    int width, height, columns, rows;
  } cases[] = {{799, 599, 32, 40}, {800, 600, 33, 41}, {801, 601, 33, 41},
               {824, 614, 33, 41}, {825, 615, 34, 42}, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    WayMap map;
    map.init(c.width, c.height, 25, 15);
    EXPECT_EQ(map.width(), c.columns) << c.width;
    EXPECT_EQ(map.height(), c.rows) << c.height;
  }
}

TEST(WayMap, ACellSizeOfZeroLeavesTheGridEmpty) {
  WayMap map;
  map.init(800, 600, 0, 15);
  EXPECT_EQ(map.width(), 0);
  // Without nodes an obstacle is refused with -1. The conversion still works for each axis by
  // itself: 100 / 15 + 0.5 = 7.17 gives row 7.
  EXPECT_EQ(map.add_obstacle(Point2I(10, 10), 25), -1);
  EXPECT_EQ(map.world_to_node(100, 100), (Node{0, 7}));  // a zero cell width answers column 0
}

TEST(WayMap, PointsGoToTheNearestNodeHalvesUpward) {
  WayMap map = farm_grid();
  // Each axis takes v / cell + 0.5 and cuts off the fraction: 12 / 25 + 0.5 = 0.98 gives 0, 13 /
  // 25 + 0.5 = 1.02 gives 1. The cut is toward zero, not downward, so -38 / 25 + 0.5 = -1.02 gives
  // -1.
  struct Case {
    int x, y, column, row;
  } cases[] = {{12, 7, 0, 0},   {13, 8, 1, 1},   {0, 0, 0, 0},      {800, 600, 32, 40}, {37, 22, 1, 1},
               {38, 23, 2, 2},  {-12, -7, 0, 0}, {-13, -8, 0, 0},  {-38, -23, -1, -1}};
  for (const Case& c : cases) EXPECT_EQ(map.world_to_node(c.x, c.y), (Node{c.column, c.row})) << c.x << "," << c.y;
  WayMap even;
  even.init(100, 100, 10, 10);
  EXPECT_EQ(even.world_to_node(5, 4), (Node{1, 0}));  // 0.5 + 0.5 and 0.4 + 0.5
  EXPECT_EQ(even.world_to_node(15, 14), (Node{2, 1}));
}

TEST(WayMap, ARectangleRaisesTheNodesInsideItEdgesIncluded) {
  // The first node is the near edge over the cell, rounded up; the last is the far edge over the
  // cell, rounded down. For x = 26, w = 25 both 26 / 25 and 51 / 25 give 2, so column 2 alone. For
  // w = 23 the span runs from 2 to 49 / 25 = 1 and is empty.
  struct Case {
    int x, y, w, h;
    NodeSet nodes;
  } cases[] = {
      {25, 15, 25, 15, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {26, 15, 25, 15, {{2, 1}, {2, 2}}},
      {24, 15, 25, 15, {{1, 1}, {1, 2}}},  // 49 / 25 ends at column 1
      {25, 15, 24, 14, {{1, 1}}},
      {25, 15, 0, 0, {{1, 1}}},
      {26, 16, 23, 13, {}},                // between nodes
      {790, 590, 100, 100, {{32, 40}}},    // clipped at the far edges
      {-30, -20, 40, 30, {{0, 0}}},        // clipped at the near edges
  };
  for (const Case& c : cases) {
    WayMap map = farm_grid();
    map.add_rect(Point2I(c.x, c.y), Dimensions2I(c.w, c.h));
    EXPECT_EQ(raised_nodes(map), c.nodes) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    // Removal works the nodes out again from the same rectangle, clipping included; a mismatch
    // would leave a counter above or below zero.
    map.remove_rect(Point2I(c.x, c.y), Dimensions2I(c.w, c.h));
    EXPECT_TRUE(raised(map).empty());
  }
}

TEST(WayMap, OverlappingRectanglesCountEachOther) {
  WayMap map = farm_grid();
  // This rectangle covers columns 1 and 2, the next one columns 2 and 3, so column 2 is the shared
  // one.
  map.add_rect(Point2I(25, 15), Dimensions2I(25, 15));
  map.add_rect(Point2I(50, 15), Dimensions2I(25, 15));
  EXPECT_EQ(map.counter(2, 1), 2);
  map.remove_rect(Point2I(25, 15), Dimensions2I(25, 15));
  EXPECT_FALSE(map.is_free(2, 1));
  EXPECT_TRUE(map.is_free(1, 1));
  EXPECT_EQ(map.counter(2, 1), 1);
}

TEST(WayMap, AnObstacleRaisesASquareOfRadiusOverTheLargerCell) {
  // The reach in nodes is radius / 25, rounded down, for rows as well as columns: 24 gives 0 even
  // though it exceeds the cell height of 15. Reach 1 about (4, 4) is the block from 3 to 5 on both
  // axes. Radius -25 raises nothing, yet the obstacle still gets an id.
  struct Case {
    int x, y, radius;
    NodeSet nodes;
  } cases[] = {
      {0, 0, 25, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {0, 0, 24, {{0, 0}}},
      {100, 60, 24, {{4, 4}}},
      {100, 60, 25, {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}}},
      {800, 600, 49, {{31, 39}, {31, 40}, {32, 39}, {32, 40}}},
      {100, 60, -25, {}},
  };
  for (const Case& c : cases) {
    WayMap map = farm_grid();
    int first = map.add_obstacle(Point2I(c.x, c.y), c.radius);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(raised_nodes(map), c.nodes) << c.x << "," << c.y << " r" << c.radius;
    EXPECT_EQ(map.add_obstacle(Point2I(c.x, c.y), c.radius), 1);  // a fresh id every time
  }
  WayMap five = farm_grid();
  five.add_obstacle(Point2I(100, 60), 50);  // 50 / 25: two nodes each way
  EXPECT_EQ(raised_nodes(five).size(), 25u);
}

TEST(WayMap, ObstaclesOverOneNodeBlockItUntilBothGo) {
  WayMap map = farm_grid();
  int a = map.add_obstacle(Point2I(100, 60), 0);
  int b = map.add_obstacle(Point2I(100, 60), 0);
  EXPECT_EQ(map.counter(4, 4), 2);
  map.remove_obstacle(a);
  EXPECT_FALSE(map.is_free(4, 4));
  // Ids already removed or never given out must change nothing; lowering the node twice for a
  // would free it while b still stands there.
  map.remove_obstacle(a);
  map.remove_obstacle(-1);
  map.remove_obstacle(99);
  EXPECT_EQ(map.counter(4, 4), 1);
  map.remove_obstacle(b);
  EXPECT_TRUE(map.is_free(4, 4));
  EXPECT_TRUE(map.obstacles().empty());
  EXPECT_EQ(map.add_obstacle(Point2I(100, 60), 0), 2);  // ids are never reused
}

TEST(WayMap, InitKeepsObstaclesAndNeverTouchesNodesOffTheNewGrid) {
  WayMap map = farm_grid();
  int far = map.add_obstacle(Point2I(800, 600), 25);
  int near = map.add_obstacle(Point2I(0, 0), 0);
  map.init(100, 60, 25, 15);  // 5 x 5 nodes, all free, ids from 0 again
  EXPECT_EQ(map.obstacles().size(), 2u);
  // This obstacle marked columns 31 and 32 on rows 39 and 40. None of them exist now, so removal
  // has to skip them.
  map.remove_obstacle(far);
  map.remove_obstacle(near);
  EXPECT_EQ(map.counter(0, 0), -1);  // the old mark is lifted from the new grid's node
  EXPECT_TRUE(map.obstacles().empty());
}

TEST(WayMap, AnEmptyGridTakesNoObstacleAndUsesNoId) {
  WayMap map;
  EXPECT_EQ(map.add_obstacle(Point2I(0, 0), 25), -1);
  map.add_rect(Point2I(0, 0), Dimensions2I(100, 100));
  EXPECT_FALSE(map.is_area_free(0, 0, 0));
  map.init(800, 600, 25, 15);
  EXPECT_EQ(map.add_obstacle(Point2I(0, 0), 25), 0);
}

TEST(WayMap, AnAreaMustLieInsideTheGridAndBeFree) {
  WayMap map = farm_grid();
  // The reach is radius / 25 as for an obstacle, but an area that sticks out of the grid is
  // refused and not clipped. Radius 50 fits at (2, 2), which spans 0 to 4, but not at (1, 2),
  // which needs column -1.
  struct Case {
    int column, row, radius;
    bool free;
  } cases[] = {{1, 1, 25, true},   {0, 1, 25, false},  {1, 0, 25, false}, {31, 39, 25, true},
               {32, 39, 25, false}, {31, 40, 25, false}, {0, 0, 24, true},  {2, 2, 50, true},
               {1, 2, 50, false}};
  for (const Case& c : cases) EXPECT_EQ(map.is_area_free(c.column, c.row, c.radius), c.free) << c.column << "," << c.row;
  map.add_obstacle(map.node_to_world(3, 3), 0);
  EXPECT_FALSE(map.is_area_free(2, 2, 25));
  EXPECT_FALSE(map.is_area_free(4, 4, 25));
  EXPECT_TRUE(map.is_area_free(5, 5, 25));
}

// --- the nearest free node ---------------------------------------------------------------

TEST(NearestFreeNode, TheLinesAreTriedInTheirOrder) {
  WayMap map = farm_grid();
  Node out{-5, -5};
  ASSERT_TRUE(find_nearest_free_node(map, Node{10, 10}, 3, out));
  EXPECT_EQ(out, (Node{10, 10}));

  // Block one more of the distance-1 candidates each time: the next in order is chosen.
  const Node order[] = {{10, 11}, {9, 10}, {11, 10}, {10, 9}, {9, 11}, {11, 11}, {9, 9}, {11, 9}};
  // The start must be blocked first, or it would be the answer each time. Straight neighbours come
  // before diagonal ones, beginning with row + 1.
  map.add_obstacle(map.node_to_world(10, 10), 0);
  for (size_t i = 0; i < 8; ++i) {
    ASSERT_TRUE(find_nearest_free_node(map, Node{10, 10}, 3, out));
    EXPECT_EQ(out, order[i]) << i;
    map.add_obstacle(map.node_to_world(order[i].column, order[i].row), 0);
  }
  // With distance 1 used up, the search goes on to distance 2 and starts its order again. A
  // blocked node does not end its line.
  ASSERT_TRUE(find_nearest_free_node(map, Node{10, 10}, 3, out));
  EXPECT_EQ(out, (Node{10, 12}));
}

TEST(NearestFreeNode, OnlyTheLinesUpToTheLimitAreTried) {
  WayMap map = farm_grid();
  // Everything within three nodes is blocked except a knight's move away.
  map.add_rect(map.node_to_world(7, 7), Dimensions2I(6 * 25, 6 * 15));
  // The rectangle above covers 7 to 13 on both axes, 49 nodes. One of size 0 placed on a node
  // lifts just that node; (11, 12) is one column and two rows away, so none of the eight lines
  // meets it.
  map.remove_rect(map.node_to_world(11, 12), Dimensions2I(0, 0));
  Node out{-5, -5};
  EXPECT_FALSE(find_nearest_free_node(map, Node{10, 10}, 3, out));
  EXPECT_EQ(out, (Node{-5, -5}));
  // The limit: free at distance 3 is found with limit 3, not with 2.
  map.remove_rect(map.node_to_world(13, 13), Dimensions2I(0, 0));
  EXPECT_FALSE(find_nearest_free_node(map, Node{10, 10}, 2, out));
  ASSERT_TRUE(find_nearest_free_node(map, Node{10, 10}, 3, out));
  EXPECT_EQ(out, (Node{13, 13}));
  EXPECT_FALSE(find_nearest_free_node(map, Node{10, 10}, -1, out));
}

TEST(NearestFreeNode, NodesOutsideTheGridCountAsBlocked) {
  WayMap map = farm_grid();
  map.add_obstacle(map.node_to_world(0, 40), 0);
  Node out{};
  ASSERT_TRUE(find_nearest_free_node(map, Node{0, 40}, 1, out));
  EXPECT_EQ(out, (Node{1, 40}));  // (0, 41) and (-1, 40) lie outside
}

// --- routes ------------------------------------------------------------------------------

// Checks that a route starts and ends where asked, steps between eight-way neighbours and
// crosses only free nodes.
void expect_walkable(const WayMap& map, const WayMap::Path& path, Node start, Node goal) {
  // A failed ASSERT leaves this helper, not the calling test. It has to come first, since front()
  // and back() are undefined on an empty path.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), start);
  EXPECT_EQ(path.back(), goal);
  const Node* previous = nullptr;
  for (const Node& node : path) {
    EXPECT_TRUE(map.is_free(node.column, node.row)) << node.column << "," << node.row;
    if (previous) {
      int dc = std::abs(node.column - previous->column), dr = std::abs(node.row - previous->row);
      EXPECT_TRUE(std::max(dc, dr) == 1) << node.column << "," << node.row;
    }
    previous = &node;
  }
}

TEST(WayMapPath, OnAnOpenGridEveryStepCountsOne) {
  WayMap map = farm_grid();
  struct Case {
    Node start, goal;
  } cases[] = {{{0, 0}, {32, 40}}, {{5, 5}, {5, 5}}, {{0, 0}, {3, 1}}, {{20, 3}, {2, 30}}, {{32, 0}, {0, 40}}};
  for (const Case& c : cases) {
    WayMap::Path path;
    ASSERT_TRUE(WayMap::find_path(path, map, c.start, c.goal));
    // A diagonal step costs the same as a straight one, so the larger difference decides, plus one
    // because both ends are listed: (20, 3) to (2, 30) takes max(18, 27) = 27 steps and 28 nodes.
    size_t expected =
        std::max(std::abs(c.goal.column - c.start.column), std::abs(c.goal.row - c.start.row)) + 1;
    EXPECT_EQ(path.size(), expected);
    expect_walkable(map, path, c.start, c.goal);
  }
}

TEST(WayMapPath, TheWalkBackPrefersTheFirstNeighbourInOrder) {
  WayMap map = farm_grid();
  // The route is traced from the goal back to the start, taking the first neighbour that is one
  // step nearer. From goal (4, 3), both (3, 3) and (3, 2) are one step from start (2, 2), and the
  // order of neighbours settles it. Another order would change these routes, but not their
  // lengths.
  struct Case {
    Node start, goal;
    std::vector<Node> path;
  } cases[] = {
      {{2, 2}, {4, 2}, {{2, 2}, {3, 2}, {4, 2}}},
      {{2, 2}, {4, 4}, {{2, 2}, {3, 3}, {4, 4}}},
      {{2, 2}, {4, 3}, {{2, 2}, {3, 3}, {4, 3}}},  // left of the goal first, then left-up
      {{4, 3}, {2, 2}, {{4, 3}, {3, 2}, {2, 2}}},  // from (2, 2): (3, 2) comes before (3, 3)
  };
  for (const Case& c : cases) {
    WayMap::Path path;
    ASSERT_TRUE(WayMap::find_path(path, map, c.start, c.goal));
    EXPECT_EQ(std::vector<Node>(path.begin(), path.end()), c.path);
  }
}

TEST(WayMapPath, ARouteGoesRoundAWall) {
  WayMap map = farm_grid();
  // Column 5 is blocked from row 0 to row 39; row 40 stays open.
  map.add_rect(map.node_to_world(5, 0), Dimensions2I(0, 39 * 15));
  WayMap::Path path;
  ASSERT_TRUE(WayMap::find_path(path, map, Node{0, 0}, Node{10, 0}));
  expect_walkable(map, path, Node{0, 0}, Node{10, 0});
  EXPECT_EQ(path.size(), 81u);  // 40 steps down to the gap and 40 back up
  EXPECT_NE(std::find(path.begin(), path.end(), Node{5, 40}), path.end());
}

TEST(WayMapPath, ADiagonalStepSqueezesBetweenTwoBlockedNodes) {
  WayMap map = farm_grid();
  map.add_obstacle(map.node_to_world(1, 0), 0);
  map.add_obstacle(map.node_to_world(0, 1), 0);
  WayMap::Path path;
  // The blocked nodes on either side do not prevent the step; it is enough that both of its ends
  // are free. A wall whose nodes touch only at their corners therefore does not hold.
  ASSERT_TRUE(WayMap::find_path(path, map, Node{0, 0}, Node{1, 1}));
  EXPECT_EQ(std::vector<Node>(path.begin(), path.end()), (std::vector<Node>{{0, 0}, {1, 1}}));
}

TEST(WayMapPath, NoRouteIntoAClosedPenOrFromABlockedEnd) {
  WayMap map = farm_grid();
  // A pen of one-node walls round (10, 10) to (12, 12).
  map.add_rect(map.node_to_world(9, 9), Dimensions2I(4 * 25, 0));
  // The strips close a ring with its corners included; a free corner would let a diagonal step
  // into the pen.
  map.add_rect(map.node_to_world(9, 13), Dimensions2I(4 * 25, 0));
  map.add_rect(map.node_to_world(9, 10), Dimensions2I(0, 2 * 15));
  map.add_rect(map.node_to_world(13, 10), Dimensions2I(0, 2 * 15));
  // The path starts out filled, so that finding it empty proves the failed search cleared it.
  WayMap::Path path{Node{7, 7}};
  EXPECT_FALSE(WayMap::find_path(path, map, Node{0, 0}, Node{11, 11}));
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(WayMap::find_path(path, map, Node{11, 11}, Node{0, 0}));
  ASSERT_TRUE(WayMap::find_path(path, map, Node{10, 10}, Node{12, 12}));  // inside the pen
  EXPECT_EQ(path.size(), 3u);
  // A gap one node wide opens the pen.
  map.remove_rect(map.node_to_world(13, 11), Dimensions2I(0, 0));
  ASSERT_TRUE(WayMap::find_path(path, map, Node{20, 11}, Node{11, 11}));
  expect_walkable(map, path, Node{20, 11}, Node{11, 11});

  struct Case {
    Node start, goal;
  } blocked[] = {{{9, 9}, {0, 0}}, {{0, 0}, {9, 9}}, {{0, 0}, {33, 0}}, {{-1, 0}, {0, 0}}, {{0, 0}, {0, 41}}};
  for (const Case& c : blocked) {
    path.assign(1, Node{});
    EXPECT_FALSE(WayMap::find_path(path, map, c.start, c.goal));
    EXPECT_TRUE(path.empty());
  }
}

TEST(WayMapPath, AnEmptyGridHasNoRoute) {
  WayMap map;
  WayMap::Path path;
  EXPECT_FALSE(WayMap::find_path(path, map, Node{0, 0}, Node{0, 0}));
}

// --- the saved record --------------------------------------------------------------------

struct Saved {
  // Members are built in this order, and the stream needs the buffer's address, so the buffer
  // comes first. Opening the stream writes the header that body() cuts off.
  std::stringbuf buffer;
  zorel::io::OStream out{&buffer};
  Saved() { out.open_stream(); }
  std::string body() const { return buffer.str().substr(Bytes().header().data.size()); }
};

std::string with_header(const Bytes& body) { return Bytes().header().text(body.data).data; }

// A 2 x 2 grid of 25 x 15 cells: the rectangle at (0, 0) and obstacle 0 at node (1, 1).
WayMap small_grid() {
  WayMap map;
  map.init(25, 15, 25, 15);
  map.add_rect(Point2I(0, 0), Dimensions2I(0, 0));
  map.add_obstacle(Point2I(25, 15), 0);
  return map;
}

Bytes small_record(uint32_t columns_field = 2, uint32_t rows_field = 2, uint32_t node_column = 1) {
  Bytes b;
  // Words 1 to 7 hold the counters: the column count, then for each column its row count and its
  // counters. That puts (0, 0) in word 3 and (1, 1) in word 7. Word 8 is the next obstacle id, 9
  // and 10 the cell size, 11 and 12 the columns and rows again.
  b.word(0).word(2).word(2).word(1).word(0).word(2).word(0).word(1);
  b.word(1).word(25).word(15).word(columns_field).word(rows_field);
  // Word 13 is the obstacle count, 14 the id, 15 its node count, 16 and 17 the node. Later tests
  // address fields by these numbers, so a change of layout moves them too.
  b.word(1).word(0).word(1).word(node_column).word(1);
  return b;
}

TEST(WayMapRecord, TheRecordHasItsBytes) {
  Saved saved;
  write_way_map(saved.out, small_grid());
  EXPECT_EQ(saved.body(), small_record().data);
}

// The map is taken by value and returned even when the load fails, so a test can see what a failed
// load left behind. The caller's own map is untouched.
WayMap read_back(const std::string& bytes, bool* good, WayMap start = WayMap()) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  in.open_stream();
  read_way_map(in, start);
  *good = in.good();
  return start;
}

TEST(WayMapRecord, ALoadedMapKeepsCountersAndIds) {
  WayMap map = farm_grid();
  // This covers columns 4 to 6 and rows 6 to 8. Both obstacles below land on node (12, 20), since
  // 310 / 25 + 0.5 = 12.9 is cut to 12, so their nodes count 2.
  map.add_rect(Point2I(100, 90), Dimensions2I(50, 30));
  int a = map.add_obstacle(Point2I(300, 300), 25);
  int b = map.add_obstacle(Point2I(310, 300), 25);
  map.add_obstacle(Point2I(0, 0), 0);
  map.remove_obstacle(2);
  Saved saved;
  write_way_map(saved.out, map);
  bool good = false;
  WayMap loaded = read_back(saved.buffer.str(), &good);
  ASSERT_TRUE(good);
  EXPECT_EQ(loaded.width(), 33);
  EXPECT_EQ(loaded.height(), 41);
  EXPECT_EQ(raised(loaded), raised(map));
  loaded.remove_obstacle(a);
  map.remove_obstacle(a);
  EXPECT_EQ(raised(loaded), raised(map));
  loaded.remove_obstacle(b);
  EXPECT_EQ(raised_nodes(loaded), (NodeSet{{4, 6}, {4, 7}, {4, 8}, {5, 6}, {5, 7}, {5, 8}, {6, 6}, {6, 7}, {6, 8}}));
  // Id 2 was given out and removed before saving. Getting 3 shows that the next id comes from the
  // record and not from the obstacles left.
  EXPECT_EQ(loaded.add_obstacle(Point2I(0, 0), 0), 3);
  EXPECT_EQ(loaded.world_to_node(13, 8), (Node{1, 1}));
}

TEST(WayMapRecord, MarkedCountsAreFollowedByTheRealOnes) {
  // The content of small_record() with the marker before the column count, the first row count and
  // the node count. The other counts are plain, so both forms must be accepted within one record.
  Bytes b;
  b.word(0).word(0xFFFFFFFE).word(2);
  b.word(0xFFFFFFFE).word(2).word(1).word(0).word(2).word(0).word(1);
  b.word(1).word(25).word(15).word(2).word(2);
  b.word(1).word(0).word(0xFFFFFFFE).word(1).word(1).word(1);
  bool good = false;
  WayMap loaded = read_back(with_header(b), &good);
  ASSERT_TRUE(good);
  EXPECT_EQ(raised(loaded), raised(small_grid()));
  loaded.remove_obstacle(0);
  EXPECT_EQ(raised_nodes(loaded), (NodeSet{{0, 0}}));
}

TEST(WayMapRecord, AGridOfAnotherShapeOrAnObstacleOffItFailsTheLoad) {
  // The shape is stored twice, as the lengths of the counter lists and as two fields. The cases
  // alter the fields while the lists stay 2 x 2, so any other value contradicts them. An obstacle
  // node off the grid would have no counter to lower on removal.
  struct Case {
    const char* what;
    Bytes bytes;
    bool good;
  } cases[] = {
      {"whole", small_record(), true},
      {"columns one short", small_record(1, 2), false},
      {"columns one past", small_record(3, 2), false},
      {"rows one short", small_record(2, 1), false},
      {"rows one past", small_record(2, 3), false},
      {"rows negative", small_record(2, 0xFFFFFFFF), false},
      {"node on the last column", small_record(2, 2, 1), true},
      {"node one past the last column", small_record(2, 2, 2), false},
      {"node left of the grid", small_record(2, 2, 0xFFFFFFFF), false},
  };
  for (Case& c : cases) {
    WayMap before = farm_grid();
    before.add_obstacle(Point2I(100, 60), 0);
    bool good = false;
    WayMap after = read_back(with_header(c.bytes), &good, before);
    EXPECT_EQ(good, c.good) << c.what;
    if (!c.good) {
      EXPECT_EQ(after.width(), 33) << c.what;  // the map is left as it was
      EXPECT_EQ(raised_nodes(after), (NodeSet{{4, 4}})) << c.what;
    }
  }
}

// The small record with one of its words replaced.
Bytes patched(size_t word, uint32_t value) {
  Bytes b = small_record();
  // The lowest byte goes first, at word x 4, which holds because the small record consists of
  // 4-byte words alone: 1u << 24 in word 3 writes 0, 0, 0, 1 to bytes 12 to 15.
  for (int i = 0; i < 4; ++i) b.data[word * 4 + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return b;
}

TEST(WayMapRecord, CountersMustHoldTheirObstaclesAndStayInRange) {
  // A counter must be at least the number of obstacles on its node and at most 1 << 24 = 16777216.
  // Node (1, 1) carries one obstacle, so 0 is refused, while 2 is accepted, as a rectangle can
  // account for the rest.
  struct Case {
    const char* what;
    size_t word;  // 3: node (0, 0), no obstacle; 7: node (1, 1) under obstacle 0
    uint32_t value;
    bool good;
  } cases[] = {
      {"obstacle node at its one obstacle", 7, 1, true}, {"obstacle node above it", 7, 2, true},
      {"obstacle node one short", 7, 0, false},          {"free node at zero", 3, 0, true},
      {"lowest int under an obstacle", 7, 0x80000000, false},
      {"free node one short of zero", 3, 0xFFFFFFFF, false}, {"lowest int", 3, 0x80000000, false},
      {"at the most covers", 3, 1u << 24, true},         {"one past the most", 3, (1u << 24) + 1, false},
      {"one short of the most", 3, (1u << 24) - 1, true}, {"highest int", 3, 0x7FFFFFFF, false},
  };
  for (const Case& c : cases) {
    bool good = false;
    WayMap loaded = read_back(with_header(patched(c.word, c.value)), &good);
    EXPECT_EQ(good, c.good) << c.what;
    if (c.good) {
      loaded.remove_obstacle(0);
      EXPECT_GE(loaded.counter(1, 1), 0) << c.what;
    }
  }
}

TEST(WayMapRecord, CountsBeyondTheDataFailBeforeAnythingIsMade) {
  // Counts must be checked against the bytes left before memory is taken for them. A 32-bit
  // product would not catch these: 0x40000000 rows of 4 bytes, or 0x20000000 nodes of 8, come to
  // 2^32, which wraps to 0.
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"column count huge", 1, 0x7FFFFFFF}, {"column count negative", 1, 0xFFFFFFF0},
      {"row count huge", 2, 0x40000000},    {"obstacle count huge", 13, 0x10000000},
      {"node count huge", 15, 0x20000000},  {"node count negative", 15, 0x80000000},
  };
  for (const Case& c : cases) {
    bool good = true;
    read_back(with_header(patched(c.word, c.value)), &good);
    EXPECT_FALSE(good) << c.what;
  }
}

TEST(WayMapRecord, ACellSizeOfZeroOnAGridFailsTheLoad) {
  Bytes b;
  b.word(0).word(1).word(1).word(0);
  b.word(0).word(0).word(15).word(1).word(1).word(0);
  bool good = true;
  read_back(with_header(b), &good);
  EXPECT_FALSE(good);
}

TEST(WayMapRecord, ATruncatedRecordLeavesTheMapAsItWas) {
  std::string whole = with_header(small_record());
  // The cuts run from one byte short down to the bare header, so each of the record's 72 bytes is
  // the first one missing once. The map may therefore change only after the last word is read.
  for (size_t cut = whole.size() - 1; cut >= Bytes().header().data.size(); --cut) {
    bool good = true;
    WayMap after = read_back(whole.substr(0, cut), &good, farm_grid());
    EXPECT_FALSE(good) << cut;
    EXPECT_EQ(after.width(), 33) << cut;
  }
}

}  // namespace
