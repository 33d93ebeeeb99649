// The player's clicks on plants: gathering into the crates, watering within reach of the
// ridge, the cursor over a plant, the combo factors of pest hits.
#include <gtest/gtest.h>

#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "tests/game/farm/PlantTestKit.h"

namespace zorel {
namespace green_vale {
float combo_factor(const std::vector<ComboStep>& steps, int hits);
}
}  // namespace zorel

namespace interaction_test {

using namespace zorel::green_vale;
using planttest::PlantWorld;
using zorel::green_vale::Vegetation;
namespace math = zorel::math;

namespace {

// One crate of the given capacity installed.
void one_crate(PlantWorld& w, int capacity) {
  ProductStorage& storage = w.farm->product_storage();
  storage.clear_levels();
  storage.add_level_definition("crate_1", {10, 320}, 40, capacity, 0);
  storage.add_level();
}

// The field point of the place that holds the plant's first product.
math::Point2I first_product_point(Vegetation& plant) {
  const auto& slots = plant.products().slots();
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) {
      const math::Point2I base = plant.base_point();
      return math::Point2I(base.x() + plant.products().nodes()[i]->offset.x(),
                           base.y() + plant.products().nodes()[i]->offset.y());
    }
  return math::Point2I(-1000, -1000);
}

std::shared_ptr<Vegetation> thirsty_plant(PlantWorld& w, int x, int y) {
  w.services.flags.insert("first_vegetation_dead");
  auto plant = w.plant("tk_dies", w.ridge_at(x, y));
  plant->update(0.0f);
  plant->update(20.5f);
  return plant;
}

// Water reaches a plant when the truncated distance from the ridge centre is below 25:
// 24.76 (17, 18) waters, 25 (15, 20) and (7, 24) do not.
TEST(FarmInteraction, WateringReachIs25Pixels) {
  struct Case {
    int dx, dy;
    bool waters;
  } cases[] = {{17, 18, true}, {15, 20, false}, {7, 24, false}, {0, 24, true}, {-24, 0, true}, {0, -25, false}};
  for (const Case& c : cases) {
    PlantWorld w;
    one_crate(w, 10);
    auto plant = thirsty_plant(w, 300, 200);
    ASSERT_TRUE(plant->needs_water());
    w.give_water(2);
    const math::Point2I p(300 + c.dx, 200 + c.dy);
    EXPECT_EQ(w.farm->cursor_mode_at(p), c.waters ? 5 : 0) << c.dx << "," << c.dy;
    w.farm->on_select_press(p);
    EXPECT_EQ(plant->needs_water(), !c.waters) << c.dx << "," << c.dy;
    EXPECT_EQ(w.water_held(), c.waters ? 1 : 2) << c.dx << "," << c.dy;
  }
}

// Without water the click still counts for the plant and raises the no-water event.
TEST(FarmInteraction, NoWaterIsReported) {
  PlantWorld w;
  auto plant = thirsty_plant(w, 300, 200);
  EXPECT_TRUE(plant->on_click(math::Point2I(300, 200), plant->ridge(), w.game.get()));
  EXPECT_EQ(w.events.count("no_water"), 1);
  EXPECT_TRUE(plant->needs_water());
  EXPECT_EQ(w.farm->cursor_mode_at(math::Point2I(300, 200)), 0);  // no water: no pour cursor
}

// A click covering both products gathers both; with the crates full the first plain product
// stops the gathering with the no-room event.
TEST(FarmInteraction, GatheringFillsTheCrateUntilFull) {
  PlantWorld w;
  one_crate(w, 3);
  w.services.flags.insert("first_vegetation_dead");
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->products().add_product("p_tk_1");
  plant->products().add_product("p_tk_1");
  // The plant's picture top-left is (260, 120); the places at (270, 130) and (320, 130),
  // each product within 18 pixels of its place.
  EXPECT_EQ(w.farm->cursor_mode_at(math::Point2I(272, 131)), 2);
  w.farm->on_select_press(math::Point2I(272, 131));
  EXPECT_EQ(w.products_held(), 1);
  EXPECT_EQ(w.events.count("harvest p_tk_1"), 1);
  EXPECT_EQ(plant->products().products().size(), 1u);
  EXPECT_FLOAT_EQ(w.farm->product_storage().fill(), 1.0f / 3.0f);  // the gathering shows the fill

  w.add_products("p_tk_2", 2);  // the crate of 3 is full
  EXPECT_TRUE(w.farm->product_storage().is_full());
  w.farm->on_select_press(math::Point2I(320, 130));
  EXPECT_EQ(w.events.count("no_room p_tk_1"), 1);
  EXPECT_EQ(plant->products().products().size(), 1u);
  EXPECT_EQ(w.products_held(), 3);
}

// A product with bonuses is gathered even with the crates full, and is not stored.
TEST(FarmInteraction, BonusProductsPassAFullCrate) {
  PlantWorld w;
  one_crate(w, 1);
  w.add_products("p_tk_1", 1);
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->products().add_product("bonus_star");
  w.farm->on_select_press(first_product_point(*plant));
  EXPECT_FALSE(plant->has_products());
  EXPECT_EQ(w.events.count("harvest bonus_star"), 1);
  EXPECT_EQ(w.products_held(), 1);
}

// Without any crate nothing is gathered and the cursor offers nothing over the product.
TEST(FarmInteraction, NoCrateNoGathering) {
  PlantWorld w;
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->products().add_product("p_tk_1");
  const math::Point2I at = first_product_point(*plant);
  EXPECT_EQ(plant->products().hit_test(at, plant->base_point()), 2);
  EXPECT_EQ(w.farm->cursor_mode_at(at), 0);
  w.farm->on_select_press(at);
  EXPECT_TRUE(plant->has_products());
}

// Only the 3-D path shows particles: without it no effect is ever made.
TEST(FarmInteraction, NoEffectsWithout3D) {
  PlantWorld w;
  one_crate(w, 10);
  w.farm->add_product_effect(math::Point2I(300, 200), "p_tk_1");
  w.farm->add_water_effect(math::Point2I(300, 200));
  w.farm->add_well_water_effect(math::Point2I(60, 100));
  w.farm->add_prize_effect(math::Point2I(300, 200), "gold_coin");
  EXPECT_TRUE(w.farm->effects().empty());
}

// Steps {3: 1.5}, {6: 2.0}: hits one to six give 1, 1, 1.5, 1.5, 1.5, 2.0, later 2.0.
TEST(FarmInteraction, ComboFactorsByStep) {
  const std::vector<ComboStep> steps = {{3, 1.5f}, {6, 2.0f}};
  const float expected[] = {1.0f, 1.0f, 1.0f, 1.5f, 1.5f, 1.5f, 2.0f, 2.0f};
  for (int hits = 0; hits <= 7; ++hits) EXPECT_EQ(combo_factor(steps, hits), expected[hits]) << hits;
  EXPECT_EQ(combo_factor({}, 5), 1.0f);
}

}  // namespace

}  // namespace interaction_test
