#pragma once
// A farm built from a location document written into the test's work folder and from
// common properties given as XML text, for a game whose services are recorded. Location
// documents are kept for the run by name, so every test names its own location.
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Random15.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/app/GameResourceManager.h"
#include "game/session/GameRoot.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"
#include "tests/game/support/GameWorkFolder.h"

namespace farmtest {

namespace gv = zorel::green_vale;

// Writes xml/locations/<location>.xml with a "farm" element of the attributes and children.
inline void write_location(const std::string& location, const std::string& farm_attributes,
                           const std::string& children = "") {
  std::ofstream("xml/locations/" + location + ".xml")
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<farm " << farm_attributes << ">\n" << children << "</farm>\n";
}

struct FarmWorld {
  gametest::RecordingServices services;
  CommonTree tree;
  gv::GameRoot game;
  explicit FarmWorld(const std::string& properties = "") : tree(properties) {}
  std::unique_ptr<gv::Farm> farm(const std::string& location) { return std::make_unique<gv::Farm>(&game, location); }
};

// The sum of every node counter of the walk grid.
inline long grid_total(const gv::WayMap& map) {
  long total = 0;
  for (int c = 0; c < map.width(); ++c)
    for (int r = 0; r < map.height(); ++r) total += map.counter(c, r);
  return total;
}

// The counters a set of rectangles gives when each adds one to the nodes under it.
inline long rect_nodes(const gv::WayMap& map, int x, int y, int w, int h) {
  gv::WayMap alone;
  alone.init(800, 600, map.cell_width(), map.cell_height());
  alone.add_rect(zorel::math::Point2I(x, y), zorel::math::Dimensions2I(w, h));
  return grid_total(alone);
}

}  // namespace farmtest
