// A plant's life on its ridge under a controlled frame time: the water period, thirst at
// half, the single dry-out rescue, degrade against death, the upgrade count, products, hits
// and the day's renewal.
#include <gtest/gtest.h>

#include "game/state/DifficultParams.h"
#include "game/farm/ProductStorage.h"
#include "game/pests/FarmPlace.h"
#include "game/pests/PlantBed.h"
#include "tests/game/farm/PlantTestKit.h"

namespace vegetation_test {

using namespace zorel::green_vale;
using planttest::PlantWorld;
namespace math = zorel::math;

namespace {

// The first frame draws the water period (exactly 40 s for "tk") and reports a pour.
TEST(Vegetation, FirstFrameDrawsTheWaterPeriod) {
  PlantWorld w;
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  EXPECT_EQ(plant->water_total(), 0.0f);
  plant->update(0.5f);
  EXPECT_EQ(plant->water_total(), 40.0f);
  EXPECT_EQ(plant->water_time_left(), 39.5f);
  EXPECT_EQ(w.events.count("pour"), 1);
  EXPECT_EQ(plant->life_left(), 10.0f);
}

// Thirsty once less than half of the period is left: not at 20 s left, just below it.
TEST(Vegetation, ThirstComesPastHalfThePeriod) {
  PlantWorld w;
  w.services.flags.insert("first_vegetation_dead");  // no rescue in the long frames below
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->update(0.0f);   // draws 40 s
  plant->update(20.0f);  // 20 s left: exactly half
  EXPECT_FALSE(plant->needs_water());
  EXPECT_EQ(w.events.count("hunger"), 0);
  plant->update(0.25f);
  EXPECT_TRUE(plant->needs_water());
  EXPECT_EQ(w.events.count("hunger"), 1);
  EXPECT_TRUE(w.game->get_tutorial_manager().queues().count("farm_location_t"));
  plant->update(0.25f);
  EXPECT_EQ(w.events.count("hunger"), 1);  // once per period
}

// The first frame after which the next one would leave the plant dry saves it, once per
// user: the hint is queued on the farm's own group and the plant counts as watered in the
// next frame.
TEST(Vegetation, TheFirstDryOutIsRescuedOnce) {
  PlantWorld w;
  auto plant = w.plant("tk_dies", w.ridge_at(300, 200));
  plant->update(0.0f);
  for (int frame = 1; frame <= 38; ++frame) plant->update(1.0f);
  EXPECT_EQ(plant->water_time_left(), 2.0f);  // one frame short: nothing yet
  EXPECT_TRUE(w.game->get_tutorial_manager().queues().count("farm_location_t") == 0 ||
              w.game->get_tutorial_manager().queues().at("farm_location_t").back() != "first_vegetation_dead");
  plant->update(1.0f);  // 1 s left, dt 1 s: rescued
  EXPECT_FALSE(plant->is_dead());
  EXPECT_EQ(plant->water_time_left(), 0.0f);
  const auto& queues = w.game->get_tutorial_manager().queues();
  ASSERT_TRUE(queues.count("farm_location_t"));
  bool queued = false;
  for (const auto& id : queues.at("farm_location_t")) queued = queued || id == "first_vegetation_dead";
  EXPECT_TRUE(queued);
  plant->update(0.5f);  // treated as watered
  EXPECT_EQ(w.events.count("pour"), 2);
  EXPECT_EQ(plant->water_total(), 40.0f);

  // Once the user has seen the hint the next dry-out kills.
  w.services.flags.insert("first_vegetation_dead");
  plant->update(39.0f);
  EXPECT_FALSE(plant->is_dead());
  plant->update(0.5f);
  EXPECT_TRUE(plant->is_dead());
  EXPECT_EQ(w.events.count("die"), 1);
  plant->update(1.0f);  // a dead plant no longer changes
  EXPECT_EQ(w.events.count("die"), 1);
}

// Running dry with a degrade kind never kills: the kind waits for the farm; one frame short
// of dry nothing happens.
TEST(Vegetation, DryingOutDegradesOrKills) {
  struct Case {
    const char* kind;
    bool dies;
  } cases[] = {{"tk_2", false}, {"tk_dies", true}};
  for (const Case& c : cases) {
    PlantWorld w;
    w.services.flags.insert("first_vegetation_dead");
    auto plant = w.plant(c.kind, w.ridge_at(300, 200));
    plant->update(0.0f);
    plant->update(39.75f);  // 0.25 s left
    EXPECT_FALSE(plant->is_dead()) << c.kind;
    EXPECT_FALSE(plant->is_wilting()) << c.kind;
    plant->update(0.25f);
    EXPECT_EQ(plant->is_dead(), c.dies) << c.kind;
    EXPECT_EQ(plant->is_wilting(), !c.dies) << c.kind;
    std::string next;
    EXPECT_EQ(plant->take_degrade(next), !c.dies) << c.kind;
    EXPECT_EQ(next, c.dies ? "" : "tk") << c.kind;
    EXPECT_FALSE(plant->take_degrade(next));  // taken once
  }
}

// Three waterings turn "tk" into "tk_2": after the second nothing is pending, after the
// third the upgrade is; a plant that is not thirsty cannot be watered.
TEST(Vegetation, TheUpgradeWaitsForTheLastWatering) {
  PlantWorld w;
  w.services.flags.insert("first_vegetation_dead");
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  EXPECT_EQ(plant->pours_left(), 3);
  std::string next;
  for (int watering = 1; watering <= 3; ++watering) {
    plant->pour(true);  // not thirsty: nothing
    EXPECT_EQ(plant->pours_left(), 4 - watering);
    plant->update(0.0f);
    plant->update(20.5f);  // thirsty
    ASSERT_TRUE(plant->needs_water());
    plant->pour(true);
    EXPECT_FALSE(plant->needs_water());
    EXPECT_EQ(plant->pours_left(), 3 - watering);
    EXPECT_EQ(plant->take_upgrade(next), watering == 3) << watering;
  }
  EXPECT_EQ(next, "tk_2");
  plant->set_kind(next);
  EXPECT_EQ(std::string(plant->name()), "tk_2");
  EXPECT_EQ(plant->life_left(), 12.0f);
  EXPECT_EQ(plant->water_total(), 0.0f);  // the new kind's first frame draws its period
  EXPECT_EQ(plant->pours_left(), 0);  // "upgrade" -1: never
}

// The difficulty's factor rounds the configured count half up: 3 x 1.5 = 4.5 gives 5; -1
// (never) stays at or below 0.
TEST(Vegetation, UpgradeCountFollowsTheDifficulty) {
  PlantWorld w("<difficult><dif_0_casual pour_count=\"1.5\"/></difficult>");
  DifficultParams params;
  DifficultParams::make_current(&params);
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  EXPECT_EQ(plant->upgrade_pours(), 5);
  EXPECT_EQ(plant->pours_left(), 5);
  plant->set_kind("tk_2");
  EXPECT_LE(plant->upgrade_pours(), 0);
  DifficultParams::make_current(nullptr);
}

// Products grow every 10 s while a place is free; the first attempt of a new kind grows its
// forced product.
TEST(Vegetation, ProductsGrowWhileAPlaceIsFree) {
  PlantWorld w;
  w.services.flags.insert("first_vegetation_dead");
  auto plant = w.plant("tk_2", w.ridge_at(300, 200));
  plant->update(0.0f);  // timer 0: grows at once
  EXPECT_EQ(plant->products().products().size(), 1u);
  EXPECT_EQ(w.events.count("appear p_tk_2"), 1);
  EXPECT_EQ(plant->product_timer(), 10.0f);
  plant->update(9.5f);
  EXPECT_EQ(plant->products().products().size(), 1u);
  plant->update(0.5f);
  EXPECT_EQ(plant->products().products().size(), 2u);
  EXPECT_FALSE(plant->products().has_free_node());
  const float timer = plant->product_timer();
  plant->update(5.0f);  // no free place: the timer stands
  EXPECT_EQ(plant->product_timer(), timer);
}

// A hit that takes life below 0 leaves exactly 0 and raises the hit and the kill; with a
// degrade kind the plant waits for it with a new water period, without one it dies.
TEST(Vegetation, HitsDegradeOrKill) {
  PlantWorld w;
  auto plant = w.plant("tk_2", w.ridge_at(300, 200));
  plant->hit(5.0f);
  EXPECT_EQ(plant->life_left(), 7.0f);
  plant->hit(20.0f);
  EXPECT_EQ(plant->life_left(), 0.0f);
  EXPECT_FALSE(plant->is_dead());
  EXPECT_EQ(plant->water_total(), 40.0f);
  std::string next;
  EXPECT_TRUE(plant->take_degrade(next));
  EXPECT_EQ(w.events.lines, (std::vector<std::string>{"hit", "hit", "kill"}));

  auto other = w.plant("tk_dies", w.ridge_at(500, 200));
  other->hit(5.0f);  // exactly its life
  EXPECT_TRUE(other->is_dead());
}

// The day's end clears the products, brings the plant back to full life and a new period.
TEST(Vegetation, RenewalStartsTheNextDay) {
  PlantWorld w;
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->update(0.0f);
  plant->update(10.0f);
  plant->hit(4.0f);
  ASSERT_TRUE(plant->has_products());
  plant->renew();
  EXPECT_FALSE(plant->has_products());
  EXPECT_TRUE(plant->products().has_free_node());
  EXPECT_EQ(plant->life_left(), 10.0f);
  EXPECT_EQ(plant->water_time_left(), 40.0f);
  EXPECT_EQ(plant->product_timer(), 10.0f);
  EXPECT_FALSE(plant->needs_water());
}

// The thirst tint: nothing while a quarter or more is left, 95 at one eighth, 191 when dry.
TEST(Vegetation, ThirstTintStrength) {
  PlantWorld w;
  w.services.flags.insert("first_vegetation_dead");
  auto plant = w.plant("tk_2", w.ridge_at(300, 200));
  plant->update(0.0f);
  struct Case {
    float step;
    int alpha;
  } cases[] = {{30.0f, 0}, {5.0f, 95}, {5.0f, 191}};  // a quarter left, an eighth, dry
  for (const Case& c : cases) {
    plant->update(c.step);
    EXPECT_EQ(static_cast<int>(plant->thirst_alpha() * 255), c.alpha) << c.step;
  }
}

}  // namespace

namespace {

// The Heartwood bears only after "end_day3", never once "mega_fruit" is set and never while
// the player holds a branch-charm; its fruit sets "mega_fruit" and is not stored.
TEST(Vegetation, TheIdolTreeBearsOnlyAtTheEnd) {
  PlantWorld w;
  auto tree = w.plant("idol_tree", w.ridge_at(300, 300));
  EXPECT_FALSE(tree->can_attack());
  tree->grow_product();
  EXPECT_FALSE(tree->has_products());
  w.game->set_mark("end_day3");
  w.services.prototypes["green_branch_0"] = "quest";
  w.game->add_item(std::make_shared<gametest::KitItem>("green_branch_0", "quest", false));
  tree->grow_product();
  EXPECT_FALSE(tree->has_products());
  w.game->get_inventory().reset_group("quest");
  tree->grow_product();
  ASSERT_TRUE(tree->has_products());

  ProductStorage& storage = w.farm->product_storage();
  storage.add_level_definition("crate_1", {10, 320}, 40, 5, 0);
  storage.add_level();
  const auto& slots = tree->products().slots();
  size_t i = slots[0] ? 0 : 1;
  const math::Point2I base = tree->base_point();
  w.farm->on_select_press(math::Point2I(base.x() + tree->products().nodes()[i]->offset.x(),
                                        base.y() + tree->products().nodes()[i]->offset.y()));
  EXPECT_TRUE(w.game->has_mark("mega_fruit"));
  EXPECT_FALSE(tree->has_products());
  EXPECT_EQ(w.products_held(), 0);
  tree->grow_product();
  EXPECT_FALSE(tree->has_products());
}


// What the pests see of a plant goes through its ridge: an empty ridge offers nothing and
// takes no hit; a plant is attacked only where its kind allows it, bears only the products
// grown on it, loses them all to a thief, and its ridge reports its death on the hit that
// takes its whole life (one short of it leaves it alive). The farm hands out its installed
// ridges in order and finds the ridge under a plant.
TEST(Vegetation, ThePestsReachAPlantThroughItsRidge) {
  PlantWorld w;
  w.services.flags.insert("first_vegetation_dead");
  Ridge& empty = w.ridge_at(100, 200);
  PlantBed& bare = empty;
  EXPECT_FALSE(bare.has_plant());
  EXPECT_FALSE(bare.plant_can_be_attacked());
  EXPECT_FALSE(bare.plant_has_product("p_tk_2"));
  bare.take_plant_products();
  EXPECT_FALSE(bare.hit_plant(100.0f));
  EXPECT_TRUE(w.events.lines.empty());

  Ridge& grown_ridge = w.ridge_at(300, 200);
  auto grown = w.plant("tk_2", grown_ridge);
  PlantBed& bed = grown_ridge;
  grown->update(0.0f);
  grown->update(10.0f);  // two products of "p_tk_2"
  ASSERT_EQ(grown->products().products().size(), 2u);
  EXPECT_TRUE(bed.has_plant());
  EXPECT_TRUE(bed.plant_can_be_attacked());
  EXPECT_TRUE(bed.plant_has_product("p_tk_2"));
  EXPECT_FALSE(bed.plant_has_product("p_tk_1"));
  bed.take_plant_products();
  EXPECT_TRUE(grown->products().products().empty());
  EXPECT_FALSE(bed.plant_has_product("p_tk_2"));
  // "tk_2" degrades at no life left: it is not dead.
  EXPECT_FALSE(bed.hit_plant(20.0f));
  EXPECT_EQ(grown->life_left(), 0.0f);

  Ridge& dying_ridge = w.ridge_at(500, 200);
  auto dying = w.plant("tk_dies", dying_ridge);  // a life of 5
  PlantBed& dying_bed = dying_ridge;
  EXPECT_FALSE(dying_bed.hit_plant(4.0f));
  EXPECT_FALSE(dying->is_dead());
  EXPECT_TRUE(dying_bed.hit_plant(1.0f));
  EXPECT_TRUE(dying->is_dead());

  Ridge& tree_ridge = w.ridge_at(700, 200);
  w.plant("idol_tree", tree_ridge);
  EXPECT_TRUE(static_cast<PlantBed&>(tree_ridge).has_plant());
  EXPECT_FALSE(static_cast<PlantBed&>(tree_ridge).plant_can_be_attacked());

  FarmPlace& place = *w.farm;
  EXPECT_EQ(place.installed_beds(),
            (std::vector<PlantBed*>{&empty, &grown_ridge, &dying_ridge, &tree_ridge}));
  EXPECT_EQ(place.bed_of(*grown), &grown_ridge);
  Vegetation loose;
  EXPECT_EQ(place.bed_of(loose), nullptr);
  EXPECT_EQ(place.farm(), w.farm.get());
}

}  // namespace

}  // namespace vegetation_test
