// The five farms of the game's own data at the start of their first day: each loads, its
// walk grid counts exactly what stands on the field, nothing that blocks overlaps anything
// else, and a software picture of the field (background, beds, scenery, storages, the well
// and the marks) is written as PNG for a person to look at. The pictures come from the data
// pipeline (the gamedata target); without them the test says so and skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceHost.h"
#include "engine/res/ResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/WaterStorage.h"
#include "game/session/GameRoot.h"
#include "tests/game/support/DiskImageHost.h"
#include "tests/game/support/GameTestKit.h"

namespace {

namespace fs = std::filesystem;
namespace gv = zorel::green_vale;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

using DiskHost = gametest::DiskImageHost;

struct Rect {
  std::string what;
  int x, y, w, h;
};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class FarmPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = fs::path(GV_SOURCE_DIR) / "data";
    if (!fs::exists(data_ / "data" / "game" / "farms" / "location_1.png"))
      GTEST_SKIP() << "the field pictures are not made yet: build the gamedata target";
    previous_ = fs::current_path();
    fs::current_path(data_);
    common_->load("xml/properties.xml");
    common_->set_read_only();
    registry_.add(zorel::lumora::common_property_manager_id, common_);
    zorel::lumora::set_property_managers(&registry_);
    zorel::lumora::set_screen_dimensions(800, 600);
    zorel::lumora::set_resource_manifest("xml/resource.xml");
    zorel::lumora::set_skin_file("xml/en/skin_en.xml");
    zorel::lumora::set_skin_language("en");
    zorel::lumora::set_text_file("xml/en/en.xml");
    zorel::lumora::create_skin_and_load(&resources_, "Common");
    zorel::lumora::skin()->load_resources("Game");  // the field's pictures, as a game loads them
    game_ = std::make_unique<gv::GameRoot>();
  }
  void TearDown() override {
    if (previous_.empty()) return;
    game_.reset();
    zorel::lumora::release_skin();
    zorel::lumora::set_property_managers(nullptr);
    fs::current_path(previous_);
  }

  // Everything that holds walk-grid cells at the start of a day.
  static std::vector<Rect> blocking(gv::Farm& farm) {
    std::vector<Rect> rects;
    for (const auto& o : farm.obstacles())
      rects.push_back({"obstacle " + o->image_name(), o->position().x(), o->position().y(), o->dimensions().width(),
                       o->dimensions().height()});
    for (const auto& r : farm.installed_ridges())
      rects.push_back({"ridge " + r->path(), r->top_left().x(), r->top_left().y(), r->size().width(), r->size().height()});
    const gv::MarksObstacleObject& marks = farm.marks_obstacle();
    if (marks.current() >= 1) {
      const auto& e = marks.entries()[static_cast<size_t>(marks.current())];
      rects.push_back({"marks", e.position.x(), e.position.y(), e.dimensions.width(), e.dimensions.height()});
    }
    return rects;
  }

  fs::path data_, previous_;
  gametest::RecordingServices services_;
  zorel::lumora::PropertyManagers registry_;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common_ = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  DiskHost host_;
  Nimb::ResourceManager resources_{&host_};
  std::unique_ptr<gv::GameRoot> game_;
};

TEST_F(FarmPictures, EveryFarmStartsWhereItsDataPutsIt) {
  struct Expected {
    int installed, for_sale, crates, barrels;
    float day;
    bool well;
  };
  const Expected expected[] = {{3, 3, 3, 2, 75, false}, {3, 5, 4, 3, 90, true}, {3, 6, 4, 3, 100, true},
                               {4, 5, 4, 3, 110, true}, {3, 5, 4, 3, 120, true}};
  const fs::path out = std::getenv("GV_PICTURE_DIR") ? fs::path(std::getenv("GV_PICTURE_DIR"))
                                                     : fs::temp_directory_path() / "gv_farm_pictures";
  fs::create_directories(out);
  game_->set_mark("treemark_1");  // a new game's grandmother's tree
  for (int n = 1; n <= 5; ++n) {
    const std::string location = "location_" + std::to_string(n);
    SCOPED_TRACE(location);
    gv::Farm farm(game_.get(), location);
    farm.marks_obstacle().update(0.0f);
    const Expected& e = expected[n - 1];
    EXPECT_EQ(farm.installed_ridges_count(), e.installed);
    EXPECT_EQ(static_cast<int>(farm.not_installed_ridges().size()), e.for_sale);
    EXPECT_EQ(farm.product_storage().level_count(), e.crates);
    EXPECT_EQ(farm.water_storage().level_count(), e.barrels);
    EXPECT_EQ(farm.product_storage().installed_count(), 1);
    EXPECT_EQ(farm.water_storage().installed_count(), 1);
    EXPECT_FLOAT_EQ(farm.day_length(), e.day);
    EXPECT_EQ(!farm.well_name().empty(), e.well);
    EXPECT_GE(farm.bouquets_count(), 4);
    EXPECT_EQ(farm.prizes().size(), 4u);
    // The well stands when it is bought; at the start it is only registered.
    if (e.well) {
      farm.show_obstacle(farm.well_name());
      farm.show_obstacle(farm.pail_name());
    }

    // The counters hold exactly the rectangles on the field, and none of them overlaps another.
    const std::vector<Rect> rects = blocking(farm);
    gv::WayMap expected_grid;
    expected_grid.init(800, 600, 25, 15);
    for (const Rect& r : rects) expected_grid.add_rect(Point2I(r.x, r.y), Dimensions2I(r.w, r.h));
    for (int c = 0; c < expected_grid.width(); ++c)
      for (int r = 0; r < expected_grid.height(); ++r)
        ASSERT_EQ(farm.way_map().counter(c, r), expected_grid.counter(c, r)) << "node " << c << ", " << r;
    for (size_t i = 0; i < rects.size(); ++i) {
      const Rect& a = rects[i];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 800 && a.y + a.h <= 600) << a.what;
      for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(overlap(a, rects[j])) << a.what << " / " << rects[j].what;
    }
    // The pests' arrival points and the top strip of the heads-up display stay free.
    for (const Point2I& p : {Point2I(785, 185), Point2I(785, 290), Point2I(785, 430), Point2I(600, 90)}) {
      const gv::WayMap::NodeIndex node = farm.way_map().world_to_node(p.x(), p.y());
      EXPECT_TRUE(farm.way_map().is_free(node.column, node.row)) << p.x() << ", " << p.y();
    }
    for (const Rect& r : rects) EXPECT_GE(r.y, 70) << r.what;
    // The scenery's pictures rise above their blocks; they too stay below the strip, or the
    // statistics panel (64 high) covers their tops. (The well's roof is left to the service
    // column's plan: it rises beside the gardener's portrait.)
    for (const auto& o : farm.obstacles()) {
      if (o->image_name() == farm.well_name() || o->image_name() == farm.pail_name()) continue;
      EXPECT_GE(o->position().y() + o->image_offset().y(), 70) << "picture of " << o->image_name();
    }

    // The picture: the field, then every object in draw order.
    Nimb::MemoryImage picture;
    picture.Create(800, 600);
    Nimb::Graphics g(&picture);
    std::unique_ptr<Nimb::MemoryImage> field(host_.GetImage("data/game/farms/" + location, true));
    ASSERT_TRUE(field);
    g.DrawImage(field.get(), 0, 0);
    std::vector<gv::VisualObject*> objects;
    for (const auto& o : farm.obstacles()) objects.push_back(o.get());
    for (const auto& r : farm.installed_ridges()) objects.push_back(r->obstacle().get());
    objects.push_back(&farm.water_storage());
    objects.push_back(&farm.product_storage());
    objects.push_back(&farm.marks_obstacle());
    gv::sort_for_drawing(objects);
    for (gv::VisualObject* object : objects) object->draw(&g);
    Nimb::ImageLib::Image shot(800, 600);
    for (int i = 0; i < 800 * 600; ++i) shot.mBits[i] = picture.GetBits()[i] | 0xFF000000u;
    const fs::path file = out / (location + ".png");
    EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(file.string(), &shot));
    std::printf("farm picture: %s\n", file.string().c_str());
  }
}

}  // namespace
