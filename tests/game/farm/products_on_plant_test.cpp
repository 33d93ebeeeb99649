// The products of a plant: the places of its kind, the weighted choice, forced names, the
// places shrinking under a configuration change, the appear animation and the saved record.
#include <gtest/gtest.h>

#include <sstream>

#include "core/lumora/properties/Property.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "tests/game/farm/PlantTestKit.h"

namespace products_on_plant_test {

using namespace zorel::green_vale;
using planttest::PlantWorld;

namespace {

// A kind with three places and a plant-wide choice of the given weights, and a kind without
// any choice.
std::string weighted(const std::string& weights) {
  std::string out =
      "<vegetations><tw image_offset=\"0; 0\" hunger_min=\"40\" hunger_max=\"40\" min_product_delay=\"10\""
      " max_product_delay=\"10\"><nodes nodes_count=\"3\"><node_1 offset=\"0; 0\"/><node_2 offset=\"50; 0\"/>"
      "<node_3 offset=\"100; 0\"/></nodes><products available_products=\"2\">"
      "<product_1 probability=\"" + weights.substr(0, weights.find(',')) + "\" product=\"p_tk_1\"/>"
      "<product_2 probability=\"" + weights.substr(weights.find(',') + 1) + "\" product=\"p_tk_2\"/>"
      "</products></tw>"
      "<tnone image_offset=\"0; 0\"><nodes nodes_count=\"1\"/></tnone></vegetations>";
  return out;
}

int count_named(Vegetation& plant, const std::string& name) {
  int n = 0;
  for (const auto& product : plant.products().products()) n += name == product->name();
  return n;
}

// Weights 1 and 3: the second product grows in about three cases of four.
TEST(ProductOnVegetation, WeightedChoice) {
  PlantWorld w(weighted("1,3"));
  auto plant = w.plant("tw", w.ridge_at(300, 300));
  int second = 0;
  const int rounds = 400;
  for (int i = 0; i < rounds; ++i) {
    plant->products().clear();
    plant->products().add_product("");
    second += count_named(*plant, "p_tk_2");
  }
  EXPECT_NEAR(static_cast<double>(second) / rounds, 0.75, 0.06);
}

// All weights 0: nothing satisfies s <= x < s + 0, so the last entry grows.
TEST(ProductOnVegetation, ZeroWeightsGrowTheLastEntry) {
  PlantWorld w(weighted("0,0"));
  auto plant = w.plant("tw", w.ridge_at(300, 300));
  plant->products().add_product("");
  EXPECT_EQ(count_named(*plant, "p_tk_2"), 1);
}

// A forced name grows even when it is in no list; without lists and name nothing grows; a
// kind without places never grows and has no free place.
TEST(ProductOnVegetation, ForcedNamesAndEmptyChoices) {
  PlantWorld w(weighted("1,1"));
  auto none = w.plant("tnone", w.ridge_at(300, 300));
  none->products().add_product("");
  EXPECT_FALSE(none->has_products());
  none->products().add_product("bonus_star");
  EXPECT_EQ(count_named(*none, "bonus_star"), 1);
  EXPECT_EQ(w.events.count("appear bonus_star"), 1);
  auto empty = w.plant("tk_dies", w.ridge_at(500, 300));
  w.tree.edit("root/vegetations/tk_dies/nodes", "nodes_count", "0");
  EXPECT_FALSE(empty->products().has_free_node());
  empty->products().add_product("p_tk_1");
  EXPECT_FALSE(empty->has_products());
}

// Lowering "nodes_count" from 3 to 1 takes the products of places 2 and 3 off the plant.
TEST(ProductOnVegetation, ShrinkingPlacesRemoveTheirProducts) {
  PlantWorld w(weighted("1,1"));
  auto plant = w.plant("tw", w.ridge_at(300, 300));
  for (int i = 0; i < 3; ++i) plant->products().add_product("p_tk_1");
  ASSERT_EQ(plant->products().products().size(), 3u);
  w.tree.edit("root/vegetations/tw/nodes", "nodes_count", "1");
  EXPECT_EQ(plant->products().slots().size(), 1u);
  EXPECT_EQ(plant->products().products().size(), 1u);
  EXPECT_EQ(plant->products().node_states().size(), 1u);
  EXPECT_FALSE(plant->products().has_free_node());
}

// A new product appears from 0.2 and is full size after 0.16 s; then the flower hint is
// queued at its place and the user has seen a flower.
TEST(ProductOnVegetation, AppearingTakesAFewFrames) {
  PlantWorld w(weighted("1,1"));
  auto plant = w.plant("tw", w.ridge_at(300, 300));
  plant->products().add_product("p_tk_1");
  Product* product = plant->products().products().front().get();
  EXPECT_FLOAT_EQ(plant->products().appear_progress(product), 0.2f);
  plant->products().update(0.1f);
  EXPECT_FLOAT_EQ(plant->products().appear_progress(product), 0.7f);
  EXPECT_FALSE(w.services.flags.count("first_flower"));
  plant->products().update(0.06f);
  EXPECT_FLOAT_EQ(plant->products().appear_progress(product), 1.0f);
  EXPECT_TRUE(w.services.flags.count("first_flower"));
  // Its point: the place plus the picture's offset plus half the 32 x 32 picture.
  const zorel::math::Point2I at = product->offset();
  const auto& slots = plant->products().slots();
  size_t place = 0;
  while (slots[place].get() != product) ++place;
  EXPECT_EQ(at.x(), 300 + plant->products().nodes()[place]->offset.x() - 16 + 16);
  EXPECT_EQ(at.y(), 300 - 16 + 16);
}

// A second flower opening while the flower hint waits leaves the hint at the first flower,
// the one the hint's click gathers.
TEST(ProductOnVegetation, TheWaitingFlowerHintStaysAtTheFirstFlower) {
  PlantWorld w(weighted("1,1"));
  auto plant = w.plant("tw", w.ridge_at(300, 300));
  plant->products().add_product("p_tk_1");
  plant->products().update(0.1f);
  plant->products().add_product("p_tk_1");
  plant->products().update(0.06f);  // the first is full size, the second half way
  const std::string group = "farm_" + w.farm->location();
  zorel::math::Point2I first;
  ASSERT_TRUE(w.game->get_tutorial_manager().find_position(group, "flower", first));
  plant->products().update(0.1f);  // the second is full size
  zorel::math::Point2I after;
  ASSERT_TRUE(w.game->get_tutorial_manager().find_position(group, "flower", after));
  EXPECT_EQ(after, first);
  ASSERT_EQ(plant->products().products().size(), 2u);
  EXPECT_NE(plant->products().products().front()->offset(), plant->products().products().back()->offset());
}

}  // namespace

}  // namespace products_on_plant_test
