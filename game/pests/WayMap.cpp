/*
 * Keeps a grid of cover counters for a field and searches it for routes and free places.
 * Rectangles and obstacles raise the counters of the nodes they cover and lower them again when
 * removed, so a node under two of them stays blocked until both are gone. The searches read the
 * counters through is_free and is_area_free. init, or reading a saved record, has to give the grid
 * a size first; on an empty grid no node is free and changes do nothing.
 */
#include "game/pests/WayMap.h"

#include <algorithm>
#include <cmath>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "engine/base/Random15.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

// The eight neighbours in the order both the wave and the walk back use.
constexpr int step_columns[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Paired with step_columns by index: i = 3 is (1, -1), right and up. Both tables have to change
// together, and their order decides which of several equally short routes find_path returns.
constexpr int step_rows[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// The nearest node along one axis; a cell size of 0 (a grid never set up) answers 0.
int32_t nearest(int value, int cell) {
  if (cell <= 0) return 0;
  // With a cell of 20, 49 gives 2.95 and so node 2, while 50 gives 3. Truncation goes toward zero,
  // so values less than one and a half cells below 0 still give node 0.
  return static_cast<int32_t>(static_cast<double>(value) / cell + 0.5);
}

}  // namespace

void WayMap::init(int field_width, int field_height, int cell_width, int cell_height) {
  cell_width_ = cell_width;
  cell_height_ = cell_height;
  next_obstacle_id_ = 0;
  bool sized = cell_width > 0 && cell_height > 0 && field_width >= 0 && field_height >= 0;
  // The extra node stands on the far edge: a width of 800 with cells of 20 gives 41 columns, the
  // last at 800. A width of 810 gives 41 as well.
  columns_ = sized ? field_width / cell_width + 1 : 0;
  rows_ = sized ? field_height / cell_height + 1 : 0;
  cells_.assign(columns_, std::vector<int32_t>(rows_, 0));
}

// The bounds test comes first because it guards the indexing; find_path and the node searches pass
// neighbours outside the grid and rely on it.
bool WayMap::is_free(int column, int row) const { return contains_(column, row) && cells_[column][row] == 0; }

// Divides by the cell size, so callers first make sure that the grid is not empty. A radius of 50
// with cells of 20 by 25 gives 2, a square of 5 by 5 nodes; a radius below the larger cell side
// gives 0, the node alone.
int WayMap::square_half_(int radius) const { return radius / std::max(cell_width_, cell_height_); }

bool WayMap::is_area_free(int column, int row, int radius) const {
  if (columns_ == 0) return false;
  int k = square_half_(radius);
  // Two opposite corners inside the grid put the whole square inside, so the loops below can index
  // without checks. A square that crosses the edge is refused here, whereas add_obstacle clips it.
  if (!contains_(column - k, row - k) || !contains_(column + k, row + k)) return false;
  for (int c = column - k; c <= column + k; ++c)
    for (int r = row - k; r <= row + k; ++r)
      if (cells_[c][r] != 0) return false;
  return true;
}

WayMap::NodeIndex WayMap::world_to_node(int x, int y) const {
  // The result is not clipped to the grid, so callers check or clip it before they index with it.
  return NodeIndex{nearest(x, cell_width_), nearest(y, cell_height_)};
}

math::Point2I WayMap::node_to_world(int column, int row) const {
  return math::Point2I(column * cell_width_, row * cell_height_);
}

void WayMap::change_rect_(const math::Point2I& position, const math::Dimensions2I& size, int delta) {
  if (columns_ == 0) return;
  // First nodes: the single-precision quotient's ceiling; last nodes: integer division.
  int first_column = std::max(0, static_cast<int>(std::ceil(static_cast<float>(position.x()) / cell_width_)));
  // Along one axis with cells of 20, a rectangle from 30 to 80 starts at ceil(1.5) = 2 and ends at
  // 80 / 20 = 4, covering the nodes at 40, 60 and 80. One from 21 to 31 gives first 2 and last 1,
  // so the loops do not run.
  int first_row = std::max(0, static_cast<int>(std::ceil(static_cast<float>(position.y()) / cell_height_)));
  int last_column = std::min(columns_ - 1, (position.x() + size.width()) / cell_width_);
  int last_row = std::min(rows_ - 1, (position.y() + size.height()) / cell_height_);
  for (int c = first_column; c <= last_column; ++c)
    for (int r = first_row; r <= last_row; ++r) cells_[c][r] += delta;
}

void WayMap::add_rect(const math::Point2I& position, const math::Dimensions2I& size) { change_rect_(position, size, 1); }

void WayMap::remove_rect(const math::Point2I& position, const math::Dimensions2I& size) {
  // Takes back an earlier add_rect only when given the same position and size, since rectangles
  // are not recorded anywhere but in the counters.
  change_rect_(position, size, -1);
}

int WayMap::add_obstacle(const math::Point2I& centre, int radius) {
  if (columns_ == 0) return -1;
  int k = square_half_(radius);
  NodeIndex middle = world_to_node(centre.x(), centre.y());
  std::vector<NodeIndex>& nodes = obstacles_[next_obstacle_id_];
  // init restarts the ids without emptying obstacles_, so this id may still hold an earlier
  // obstacle's nodes.
  nodes.clear();
  for (int c = std::max(0, middle.column - k); c <= std::min(columns_ - 1, middle.column + k); ++c) {
    for (int r = std::max(0, middle.row - k); r <= std::min(rows_ - 1, middle.row + k); ++r) {
      ++cells_[c][r];
      // The clipped nodes are recorded so that remove_obstacle lowers exactly those raised here.
      // An obstacle wholly off the grid records none but still gets an id.
      nodes.push_back(NodeIndex{c, r});
    }
  }
  return next_obstacle_id_++;
}

void WayMap::remove_obstacle(int id) {
  auto found = obstacles_.find(id);
  if (found == obstacles_.end()) return;
  // Nodes a later init left outside the grid are not touched.
  for (const NodeIndex& node : found->second)
    if (contains_(node.column, node.row)) --cells_[node.column][node.row];
  // Erasing the record makes a second removal of the same id do nothing, so its nodes are lowered
  // once.
  obstacles_.erase(found);
}

bool WayMap::find_path(Path& path, const WayMap& map, NodeIndex start, NodeIndex goal) {
  path.clear();
  if (!map.is_free(start.column, start.row) || !map.is_free(goal.column, goal.row)) return false;
  const int rows = map.rows_;
  // One flat array, column by column. 0 means not reached, which is why the start gets 1 and not
  // 0.
  std::vector<int32_t> distance(static_cast<size_t>(map.columns_) * rows, 0);
  auto at = [&](int c, int r) -> int32_t& { return distance[static_cast<size_t>(c) * rows + r]; };

  // The wave floods everything reachable from the start, one frontier at a time.
  at(start.column, start.row) = 1;
  std::vector<NodeIndex> frontier{start}, next;
  while (!frontier.empty()) {
    next.clear();
    for (const NodeIndex& node : frontier) {
      int32_t d = at(node.column, node.row);
      for (int i = 0; i < 8; ++i) {
        int c = node.column + step_columns[i], r = node.row + step_rows[i];
        // is_free has to come before at, which does not check bounds. Only the target node is
        // tested, so a diagonal step may pass between two blocked nodes. A node keeps its first
        // distance, which is its smallest because the frontiers grow one step at a time.
        if (!map.is_free(c, r) || at(c, r) != 0) continue;
        at(c, r) = d + 1;
        next.push_back(NodeIndex{c, r});
      }
    }
    frontier.swap(next);
  }

  // Back from the goal along falling distances, first neighbour in the fixed order.
  NodeIndex node = goal;
  path.push_front(node);
  // When start and goal are the same node the loop is skipped and the path holds that one node.
  while (node != start) {
    int32_t d = at(node.column, node.row);
    bool stepped = false;
    for (int i = 0; i < 8 && !stepped; ++i) {
      int c = node.column + step_columns[i], r = node.row + step_rows[i];
      // Blocked nodes hold 0 and cannot match here, since a node on the route before the start has
      // a distance of at least 2.
      if (!map.contains_(c, r) || at(c, r) != d - 1) continue;
      node = NodeIndex{c, r};
      path.push_front(node);
      stepped = true;
    }
    // An unreached goal has distance 0, and no neighbour holds -1, so the walk fails on its first
    // step.
    if (!stepped) {
      path.clear();
      break;
    }
  }
  return !path.empty();
}

bool find_nearest_free_node(const WayMap& map, WayMap::NodeIndex node, int limit, WayMap::NodeIndex& out) {
  const int c = node.column, r = node.row;
  // Round 0 tries the node itself. Round 2 from (5, 5) tries (5, 7) and (3, 7) but not (4, 7). A
  // negative limit tries nothing.
  for (int i = 0; i <= limit; ++i) {
    const WayMap::NodeIndex tried[8] = {{c, r + i},     {c - i, r},     {c + i, r},     {c, r - i},
                                        {c - i, r + i}, {c + i, r + i}, {c - i, r - i}, {c + i, r - i}};
    for (const WayMap::NodeIndex& candidate : tried) {
      if (map.is_free(candidate.column, candidate.row)) {
        out = candidate;
        return true;
      }
    }
  }
  return false;
}

bool find_free_node_near(const WayMap& map, const math::Point2I& point, int size, int radius, WayMap::NodeIndex& out) {
  const WayMap::NodeIndex centre = map.world_to_node(point.x(), point.y());
  std::vector<WayMap::NodeIndex> candidates;
  for (int c = centre.column - radius; c <= centre.column + radius; ++c)
    for (int r = centre.row - radius; r <= centre.row + radius; ++r)
      if (map.is_area_free(c, r, size)) candidates.push_back(WayMap::NodeIndex{c, r});
  while (!candidates.empty()) {
    // With no candidates the loop is not entered, so the shared generator is not advanced.
    const size_t picked = static_cast<size_t>(Nimb::Rand15()) % candidates.size();
    if (map.is_area_free(candidates[picked].column, candidates[picked].row, size)) {
      out = candidates[picked];
      return true;
    }
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(picked));
  }
  return false;
}

// Every counter counts at least the live obstacles over its node (so removing them never
// goes below zero) and stays far from the int32 limit (so adding never overflows).
bool counters_cover_obstacles(const WayMap& map) {
  constexpr int32_t most_covers = 1 << 24;
  // Indexed without checks, so the obstacle nodes have to lie on the grid already; read_way_map
  // tests each one before it calls this.
  std::vector<int64_t> over(static_cast<size_t>(map.columns_) * map.rows_, 0);
  for (const auto& obstacle : map.obstacles_)
    for (const WayMap::NodeIndex& node : obstacle.second) ++over[static_cast<size_t>(node.column) * map.rows_ + node.row];
  for (int c = 0; c < map.columns_; ++c)
    for (int r = 0; r < map.rows_; ++r) {
      int32_t counter = map.cells_[c][r];
      // A counter may exceed its obstacles because rectangles are counted too: two obstacles and
      // one rectangle give 3 against 2, which passes, while 1 against 2 fails.
      if (counter < over[static_cast<size_t>(c) * map.rows_ + r] || counter > most_covers) return false;
    }
  return true;
}

io::OStream& write_way_map(io::OStream& out, const WayMap& map) {
  io::write_int32(out, 0);
  io::write_int32(out, static_cast<int32_t>(map.cells_.size()));
  for (const auto& column : map.cells_) {
    io::write_int32(out, static_cast<int32_t>(column.size()));
    for (int32_t counter : column) io::write_int32(out, counter);
  }
  // read_way_map takes these five values in the same order, so both lists have to change together.
  for (int32_t value : {map.next_obstacle_id_, map.cell_width_, map.cell_height_, map.columns_, map.rows_})
    io::write_int32(out, value);
  io::write_int32(out, static_cast<int32_t>(map.obstacles_.size()));
  for (const auto& obstacle : map.obstacles_) {
    io::write_int32(out, obstacle.first);
    io::write_int32(out, static_cast<int32_t>(obstacle.second.size()));
    for (const WayMap::NodeIndex& node : obstacle.second) {
      io::write_int32(out, node.column);
      io::write_int32(out, node.row);
    }
  }
  return out;
}

io::IStream& read_way_map(io::IStream& in, WayMap& map) {
  // Everything is read into this local map and moved over at the very end, so a failure on the way
  // leaves the caller's map untouched.
  WayMap read;
  int32_t version = 0;
  io::read_int32(in, version);  // every version holds the same
  // Every column holds at least its row count, every counter four bytes.
  int32_t columns = io::read_container_count(in, 4);
  for (int32_t c = 0; c < columns && !in.failed(); ++c) {
    // A negative count becomes 0 here; as a vector size it would turn into a huge number.
    std::vector<int32_t> column(std::max(0, io::read_container_count(in, 4)), 0);
    for (int32_t& counter : column) io::read_int32(in, counter);
    read.cells_.push_back(std::move(column));
  }
  for (int32_t* field : {&read.next_obstacle_id_, &read.cell_width_, &read.cell_height_, &read.columns_, &read.rows_})
    io::read_int32(in, *field);
  if (in.failed()) return in;

  // A grid with columns needs positive cell sizes, because square_half_ divides by them; an empty
  // grid may hold 0.
  bool shaped = read.columns_ == static_cast<int32_t>(read.cells_.size()) && read.rows_ >= 0 &&
                (read.columns_ == 0 || (read.cell_width_ > 0 && read.cell_height_ > 0));
  // contains_ compares with rows_ alone, so a shorter column would be indexed past its end.
  for (const auto& column : read.cells_) shaped = shaped && static_cast<int32_t>(column.size()) == read.rows_;
  if (!shaped) {
    in.fail_damaged_("The walking grid's counters do not match its size.");
    return in;
  }

  // Every obstacle holds at least its id and node count, every node two words.
  int32_t obstacles = io::read_container_count(in, 8);
  for (int32_t o = 0; o < obstacles && !in.failed(); ++o) {
    int32_t id = 0;
    io::read_int32(in, id);
    std::vector<WayMap::NodeIndex> nodes(std::max(0, io::read_container_count(in, 8)));
    for (WayMap::NodeIndex& node : nodes) {
      io::read_int32(in, node.column);
      io::read_int32(in, node.row);
      if (in.failed()) return in;
      if (!read.contains_(node.column, node.row)) {
        in.fail_damaged_("A walking grid obstacle lies outside the grid.");
        return in;
      }
    }
    // When an id occurs twice in the record, the later nodes replace the earlier ones.
    read.obstacles_[id] = std::move(nodes);
  }
  if (in.failed()) return in;
  if (!counters_cover_obstacles(read)) {
    in.fail_damaged_("A walking grid counter is below its obstacles or out of range.");
    return in;
  }
  map = std::move(read);
  return in;
}

}  // namespace green_vale
}  // namespace zorel
