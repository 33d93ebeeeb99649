// The product crates and the water barrels: capacity by installed levels, the fill shared by
// the pictures, the quest limits that drop what no longer fits, and the saved record.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <unistd.h>

#include <cstdlib>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "tests/game/farm/PlantTestKit.h"

using namespace zorel::green_vale;
using planttest::PlantWorld;

namespace {

void define_crates(ProductStorage& storage, int first, int second, int third) {
  storage.clear_levels();
  storage.add_level_definition("crate_1", {10, 320}, 40, first, 0);
  storage.add_level_definition("crate_2", {100, 320}, 40, second, 60);
  storage.add_level_definition("crate_3", {10, 420}, 40, third, 150);
}

// Picture i of n shows clamp(n * fill - i, 0, 1), whatever the capacities.
TEST(StorageFill, PicturesShareTheFillEqually) {
  struct Case {
    float fill;
    int n;
    float shown[3];
  } cases[] = {
      {0.5f, 2, {1.0f, 0.0f, 0}}, {0.5f, 3, {1.0f, 0.5f, 0.0f}}, {1.2f, 2, {1.0f, 1.0f, 0}},
      {0.0f, 3, {0, 0, 0}},       {1.0f, 3, {1, 1, 1}},          {0.99f, 1, {0.99f, 0, 0}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < c.n; ++i)
      EXPECT_NEAR(storage_picture_fill(c.fill, i, c.n), c.shown[i], 1e-5f) << c.fill << " " << c.n << " " << i;
}

// Levels of 10 and 30 holding 20 products: fill 0.5, the first picture full, the second empty.
TEST(ProductStorage, CapacityIsTheInstalledLevels) {
  PlantWorld w;
  ProductStorage& storage = w.farm->product_storage();
  define_crates(storage, 10, 30, 40);
  EXPECT_EQ(storage.capacity(), 0);
  EXPECT_EQ(storage.next_level_price(), 0);  // level -1: the first level is price 0
  storage.add_level();
  storage.add_level();
  EXPECT_EQ(storage.capacity(), 40);
  EXPECT_EQ(storage.installed_count(), 2);
  EXPECT_EQ(storage.level_number(), 2);
  EXPECT_EQ(storage.next_level_price(), 150);
  w.add_products("p_tk_1", 20);
  EXPECT_FLOAT_EQ(storage.fill_of(0), 1.0f);
  EXPECT_FLOAT_EQ(storage.fill_of(1), 0.0f);
  EXPECT_FLOAT_EQ(storage.fill(), 0.5f);
  EXPECT_EQ(storage.fill_of(2), 0.0f);  // not installed
  storage.add_level();
  EXPECT_EQ(storage.next_level_price(), 0);  // the last level
  EXPECT_FALSE(storage.can_add_level());
  storage.add_level();  // nothing past the last definition
  EXPECT_EQ(storage.installed_count(), 3);
  EXPECT_EQ(storage.capacity(), 80);
  EXPECT_EQ(storage.draw_order(), 420 + 40);
  EXPECT_THROW(storage.level_name(3), std::out_of_range);
}

// "set_boxes" 0 takes every level and every product; a count above the definitions installs
// them all; "set_max_boxes" 1 keeps level 0 and drops the excess in name order.
TEST(ProductStorage, QuestLimitsDropWhatNoLongerFits) {
  PlantWorld w;
  ProductStorage& storage = w.farm->product_storage();
  define_crates(storage, 10, 10, 10);
  storage.set_level(5);
  EXPECT_EQ(storage.installed_count(), 3);
  w.add_products("p_tk_1", 8);
  w.add_products("p_tk_2", 8);
  storage.set_max_level(1);
  EXPECT_EQ(storage.installed_count(), 1);
  EXPECT_EQ(storage.max_level(), 1);
  EXPECT_EQ(w.products_held(), 10);
  // Name order: six of the eight p_tk_1 went first.
  EXPECT_EQ(w.farm->inventory().count(gametest::KitItem("p_tk_1", "product", true)), 2);
  EXPECT_EQ(w.farm->inventory().count(gametest::KitItem("p_tk_2", "product", true)), 8);
  storage.set_level(0);
  EXPECT_EQ(storage.capacity(), 0);
  EXPECT_EQ(storage.installed_count(), 0);
  EXPECT_EQ(w.products_held(), 0);
  storage.set_level(-2);  // a negative count installs nothing, as 0 does
  EXPECT_EQ(storage.level(), -1);
}

// More water than fits shows every picture full; lowering the barrels drops the excess water.
TEST(WaterStorage, FillIsNotClampedAndExcessWaterGoes) {
  PlantWorld w;
  WaterStorage& storage = w.farm->water_storage();
  storage.clear_levels();
  storage.add_level_definition("barrel_1", {15, 220}, 30, 10, 0);
  storage.add_level_definition("barrel_2", {70, 220}, 30, 10, 50);
  storage.add_level();
  w.give_water(12);
  storage.refresh();
  EXPECT_FLOAT_EQ(storage.fill(), 1.2f);
  EXPECT_FLOAT_EQ(storage.fill_of(0), 1.0f);
  storage.add_level();
  w.give_water(3);
  storage.set_level(1);
  EXPECT_EQ(w.water_held(), 10);
  EXPECT_EQ(storage.capacity_of(1), 10);
  EXPECT_EQ(storage.capacity_of(2), 0);
  EXPECT_EQ(storage.capacity_of(-1), 0);
  storage.set_max_level(-1);  // compared unsigned: nothing else changes
  EXPECT_EQ(storage.installed_count(), 1);
}

std::string written(const LevelStorage& storage) {
  std::stringstream bytes;
  zorel::io::OStream out(bytes.rdbuf());
  storage.write(out);
  return bytes.str();
}

// Version 2: level, fill, limit; a version 1 record has no limit and keeps INT_MAX; a
// document without the saved levels keeps the index and shows no pictures.
TEST(ProductStorage, RecordKeepsLevelFillAndLimit) {
  PlantWorld w;
  ProductStorage& storage = w.farm->product_storage();
  define_crates(storage, 10, 10, 10);
  storage.set_level(2);
  storage.set_max_level(2);
  const std::string bytes = written(storage);
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x02\0\0\0\x01\0\0\0", 8));
  EXPECT_EQ(bytes.substr(12, 4), std::string("\x02\0\0\0", 4));

  ProductStorage loaded(w.farm.get());
  std::stringstream old_record(std::string("\x01\0\0\0\x01\0\0\0\0\0\0\x3f", 12));
  zorel::io::IStream in(old_record.rdbuf());
  loaded.read(in);
  EXPECT_EQ(loaded.max_levels(), INT_MAX);
  EXPECT_EQ(loaded.level(), 1);
  EXPECT_FLOAT_EQ(loaded.fill(), 0.5f);
  EXPECT_EQ(loaded.installed_count(), 0);  // "location_t" has no document
}

// A saved limit of one barrel under two installed levels loads as one level, and the water
// beyond its capacity goes; the levels come from the location document.
TEST(WaterStorage, ReadTakesTheLevelsFromTheDocumentAndAppliesTheLimit) {
  PlantWorld w;
  coretest::TempFolder folder;
  coretest::fs::create_directories(folder / "xml/locations");
  coretest::write_file(folder / "xml/locations/location_w.xml",
                       "<farm><water_storage>"
                       "<level object=\"barrel_1\" position=\"15; 220\" progress_height=\"30\" capacity=\"10\" price=\"0\"/>"
                       "<level object=\"barrel_2\" position=\"70,220\" progress_height=\"30\" capacity=\"10\" price=\"50\"/>"
                       "<level object=\"barrel_3\" position=\"70; 320\" progress_height=\"30\" capacity=\"10\"/>"
                       "</water_storage></farm>");
  char* here = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(folder.path.c_str()), 0);
  w.farm->set_location("location_w");
  w.give_water(15);
  // version 2, level 1 (two barrels), fill 0.75, limit 1
  std::stringstream record(std::string("\x02\0\0\0\x01\0\0\0\0\0\x40\x3f\x01\0\0\0", 16));
  zorel::io::IStream in(record.rdbuf());
  WaterStorage& storage = w.farm->water_storage();
  storage.read(in);
  EXPECT_EQ(chdir(here), 0);
  std::free(here);
  EXPECT_EQ(storage.level_count(), 2);  // the third lacks its price
  EXPECT_EQ(storage.level_position(1), zorel::math::Point2I(70, 220));
  EXPECT_EQ(storage.installed_count(), 1);
  EXPECT_EQ(storage.capacity(), 10);
  EXPECT_EQ(w.water_held(), 10);
}

}  // namespace
