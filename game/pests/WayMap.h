#pragma once
// The walking grid of a farm field. Node (column, row) stands for the field point
// (column x cell width, row x cell height), so nodes lie on the field's edges too. Every node
// counts the rectangles and obstacles over it; routes are found by a breadth-first wave over
// eight neighbours, every step costing one.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class WayMap {
 public:
  struct NodeIndex {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const NodeIndex& other) const { return column == other.column && row == other.row; }
    bool operator!=(const NodeIndex& other) const { return !(*this == other); }
  };
  using Path = std::list<NodeIndex>;

  WayMap() = default;

  // width / cell_width + 1 columns and height / cell_height + 1 rows, all free; the id counter
  // starts again at 0. Cell sizes below 1 leave the grid empty.
  void init(int field_width, int field_height, int cell_width, int cell_height);
  int width() const { return columns_; }
  int height() const { return rows_; }
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }

  // False outside the grid.
  bool is_free(int column, int row) const;
  // The square of radius / max(cell size) nodes around the node lies inside the grid and is
  // free.
  bool is_area_free(int column, int row, int radius) const;
  // The number of rectangles and obstacles over a node inside the grid.
  int counter(int column, int row) const { return cells_[column][row]; }

  // The nearest node: each quotient + 0.5, truncated toward zero.
  NodeIndex world_to_node(int x, int y) const;
  math::Point2I node_to_world(int column, int row) const;

  // Every node whose field point lies inside the rectangle, edges included, gains (or loses)
  // one.
  void add_rect(const math::Point2I& position, const math::Dimensions2I& size);
  void remove_rect(const math::Point2I& position, const math::Dimensions2I& size);
  // Raises the clipped square of radius / max(cell size) nodes around the point and returns a
  // new id for it; -1 on an empty grid.
  int add_obstacle(const math::Point2I& centre, int radius);
  // An unknown id (-1 included) does nothing.
  void remove_obstacle(int id);
  const std::map<int32_t, std::vector<NodeIndex>>& obstacles() const { return obstacles_; }

  // A shortest route from start to goal, both included, preferring the neighbours in the
  // order left, left-up, up, right-up, right, right-down, down, left-down. False with an
  // empty path when either end is blocked or the goal cannot be reached.
  static bool find_path(Path& path, const WayMap& map, NodeIndex start, NodeIndex goal);

 private:
  friend io::OStream& write_way_map(io::OStream& out, const WayMap& map);
  friend io::IStream& read_way_map(io::IStream& in, WayMap& map);
  friend bool counters_cover_obstacles(const WayMap& map);

  void change_rect_(const math::Point2I& position, const math::Dimensions2I& size, int delta);
  bool contains_(int column, int row) const { return column >= 0 && column < columns_ && row >= 0 && row < rows_; }
  int square_half_(int radius) const;

  std::vector<std::vector<int32_t>> cells_;  // [column][row]
  int32_t next_obstacle_id_ = 0;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  int32_t cell_width_ = 0;
  int32_t cell_height_ = 0;
  std::map<int32_t, std::vector<NodeIndex>> obstacles_;
};

// Tries, for i = 0 to limit, the nodes (c, r+i), (c-i, r), (c+i, r), (c, r-i), (c-i, r+i),
// (c+i, r+i), (c-i, r-i), (c+i, r-i) in this order: only the straight and diagonal lines, not
// the whole ring. The first free one is the result; false when none is.
bool find_nearest_free_node(const WayMap& map, WayMap::NodeIndex node, int limit, WayMap::NodeIndex& out);

// A random node of the square of half width radius nodes around the point's node whose area
// of the size (pixels) is free: the candidates are collected column by column, then drawn
// with the shared 15-bit generator. False, out untouched, when none is free.
bool find_free_node_near(const WayMap& map, const math::Point2I& point, int size, int radius, WayMap::NodeIndex& out);

// The saved record: version 0, the counters column by column, the id counter, the cell size,
// the grid size and the live obstacles with their nodes.
io::OStream& write_way_map(io::OStream& out, const WayMap& map);
// Replaces the map only with a whole record whose counts fit the data, whose grid has the
// shape it states, whose obstacle nodes lie on it and whose counters hold at least the
// obstacles over them (at most 2^24); anything else fails the stream with a
// clear error and leaves the map as it was.
io::IStream& read_way_map(io::IStream& in, WayMap& map);

}  // namespace green_vale
}  // namespace zorel
