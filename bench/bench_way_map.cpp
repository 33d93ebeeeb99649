// Walking grid routes: a search across the farm's 33 x 41 grid (from one corner to the other,
// round rows of ridges) beside a plain queue-driven breadth-first search with an early stop
// on the same grid, in the same run. The benchmark's time is the grid's own search, which
// floods the whole reachable field; the counter "ratio" is its time over the yardstick's,
// "search_us" its microseconds per route (the goal: far under 1000).
// Run on one pinned core: taskset -c 2 build/rel/bench/bench_way_map
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <queue>
#include <vector>

#include "core/math/Dimensions2.h"
#include "game/pests/WayMap.h"

namespace {

using zorel::green_vale::WayMap;
using Node = WayMap::NodeIndex;

// The farm's field with five rows of four ridges, each 100 x 45 pixels.
WayMap FarmField() {
  WayMap map;
  map.init(800, 600, 25, 15);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 4; ++col)
      map.add_rect(zorel::math::Point2I(60 + col * 180, 60 + row * 100), zorel::math::Dimensions2I(100, 45));
  return map;
}

// The yardstick: a queue, parents, and a stop at the goal.
size_t PlainBfs(const WayMap& map, Node start, Node goal, std::vector<Node>& path) {
  static const int dc[8] = {-1, -1, 0, 1, 1, 1, 0, -1}, dr[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  const int w = map.width(), h = map.height();
  std::vector<int> parent(size_t(w * h), -1);
  std::queue<int> open;
  parent[size_t(start.column * h + start.row)] = start.column * h + start.row;
  open.push(start.column * h + start.row);
  const int target = goal.column * h + goal.row;
  while (!open.empty() && parent[size_t(target)] < 0) {
    int at = open.front();
    open.pop();
    for (int i = 0; i < 8; ++i) {
      int c = at / h + dc[i], r = at % h + dr[i];
      if (!map.is_free(c, r) || parent[size_t(c * h + r)] >= 0) continue;
      parent[size_t(c * h + r)] = at;
      open.push(c * h + r);
    }
  }
  path.clear();
  if (parent[size_t(target)] < 0) return 0;
  for (int at = target;; at = parent[size_t(at)]) {
    path.push_back(Node{at / h, at % h});
    if (at == parent[size_t(at)]) break;
  }
  return path.size();
}

void FarmRoute_vs_PlainBfs(benchmark::State& state) {
  const WayMap map = FarmField();
  const Node start{0, 0}, goal{32, 40};
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  double searchTotal = 0, yardstickTotal = 0;
  WayMap::Path path;
  std::vector<Node> plain;
  for (auto _ : state) {
    const auto a = Clock::now();
    bool found = WayMap::find_path(path, map, start, goal);
    const auto b = Clock::now();
    size_t plainLength = PlainBfs(map, start, goal, plain);
    const auto c = Clock::now();
    if (!found || plainLength != path.size()) {
      state.SkipWithError("the two searches disagree on the route's length");
      return;
    }
    searchTotal += seconds(a, b);
    yardstickTotal += seconds(b, c);
    state.SetIterationTime(std::max(seconds(a, b), 1e-9));
  }
  state.counters["search_us"] = searchTotal / double(state.iterations()) * 1e6;
  state.counters["yardstick_us"] = yardstickTotal / double(state.iterations()) * 1e6;
  state.counters["ratio"] = searchTotal / yardstickTotal;
}

}  // namespace

BENCHMARK(FarmRoute_vs_PlainBfs)->UseManualTime();
