// The hint layer over the field of "location_1": floating texts (clamp, rise, life), the
// bonus tiers of fast gathering, the pests' hearts and the pay for a pest on a bare farm,
// the throttled warnings, the day end, and records that outlive nothing they point at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Product.h"
#include "game/pests/Bug.h"
#include "game/farm/Helper.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

// A clock the test moves, in the counter's own ticks.
int64_t fake_now = 0;
int64_t fake_ticks() { return fake_now; }
void advance_ms(int64_t ms) { fake_now += ms * zorel::Stopwatch::frequency() / 1000; }

struct Layer : ::testing::Test {
  hudfarm::FarmDay day;
  std::unique_ptr<gv::FieldControl> field;
  Layer() {
    zorel::Stopwatch::set_tick_source(&fake_ticks);
    fake_now = 1000000;
    field = std::make_unique<gv::FieldControl>(&day.root, day.farm.get());
  }
  ~Layer() override {
    field.reset();
    zorel::Stopwatch::set_tick_source(nullptr);
  }
  gv::HintLayer::Impl& impl() { return field->hint_layer().impl(); }
  gv::GameEvents& events() { return day.game->get_event_listeners(); }
  void step(float dt) { events().fire_update(dt); }
  void draw() {
    Nimb::MemoryImage canvas;
    canvas.Create(800, 600);
    Nimb::Graphics g(&canvas);
    field->hint_layer().on_draw(&g);
  }
  // A gathered product of the daisy, grown `after` seconds before it is picked.
  int gather_after(float after) {
    gv::Product product;
    product.set_name("p_romashka_1");
    product.set_offset(Point2I(400, 300));
    events().fire_product_appear(nullptr, &product);
    step(after);
    const int before = day.game->get_experience();
    events().fire_product_harvest(nullptr, &product);
    return day.game->get_experience() - before;
  }
};

}  // namespace

TEST(FloatTextClamp, EdgesOfTheScreen) {
  struct Case {
    int x, width, want;
  };
  const Case cases[] = {{100, 40, 150}, {149, 40, 150}, {150, 40, 150}, {151, 40, 151}, {759, 40, 759},
                        {760, 40, 760}, {761, 40, 760}, {790, 40, 760}, {300, 40, 300}};
  for (const Case& c : cases) EXPECT_EQ(gv::keep_on_screen(c.x, c.width), c.want) << c.x;
}

// A text climbs 50 pixels a second and lives one second.
TEST_F(Layer, FloatingTextRisesAndGoes) {
  const Point2I at(400, 300);
  events().fire_well_used(3, &at);
  ASSERT_EQ(impl().texts().size(), 1u);
  const auto& spot = *impl().texts().front().spot;
  EXPECT_EQ(spot.text(), L"+3 water");
  const Point2I start = spot.position();
  EXPECT_EQ(start.x(), 400 - spot.dimensions().width() / 2);
  step(0.5f);
  EXPECT_EQ(spot.position().y(), start.y() - 24);  // 25 px of rise, the last one waits for more than 1
  step(0.4f);
  EXPECT_EQ(impl().texts().size(), 1u);
  step(0.15f);
  EXPECT_TRUE(impl().texts().empty());
}

// The tier by the time still left of the one-second window: 4, 3 and 2 times the product's
// experience (2), then the plain amount.
TEST_F(Layer, FastGatheringTiers) {
  EXPECT_EQ(gather_after(0.3f), 8);
  step(1.1f);  // the window of the first pick's combo runs out
  EXPECT_EQ(gather_after(0.6f), 6);
  step(1.1f);
  EXPECT_EQ(gather_after(0.9f), 4);
  EXPECT_EQ(gather_after(1.1f), 2);
}

// Two fast picks in a row: the second title carries " x2".
TEST_F(Layer, ComboSuffixOnTheSecondFastPick) {
  gather_after(0.1f);
  const std::wstring first = impl().texts().front().spot->text();
  const size_t shown = impl().texts().size();
  gather_after(0.1f);
  auto it = impl().texts().begin();
  std::advance(it, static_cast<long>(shown));
  EXPECT_EQ(first, L"Lightning pick!");
  EXPECT_EQ(it->spot->text(), L"Lightning pick! x2");
  EXPECT_EQ(impl().gather_combo(), 3);
  // The day end sets both combos to 2 and clears texts.
  events().fire_day_end();
  EXPECT_EQ(impl().gather_combo(), 2);
  EXPECT_EQ(impl().pour_combo(), 2);
  EXPECT_TRUE(impl().texts().empty());
}

// A thirsty plant watered with at most 3 s of water left is a thrifty watering: twice its
// watering experience under its own title, and nothing else. With more water left, in the
// day's first second, the watering earns nothing here.
TEST_F(Layer, ThriftyWateringPaysTwiceAndNothingElse) {
  day.services.flags.insert("first_vegetation_dead");  // no rescue from running dry
  ASSERT_GE(day.farm->day_time_left(), day.farm->day_length() - 1.0f);
  struct Case {
    float water_left;
    int times_experience;
  } cases[] = {{2.5f, 2}, {3.25f, 0}};
  int bed = 0;
  for (const Case& c : cases) {
    auto plant = day.plant("romashka", bed++);
    plant->update(0.0f);  // draws the water period
    ASSERT_GT(plant->water_total(), 8.0f);
    plant->update(plant->water_total() - c.water_left);
    ASSERT_TRUE(plant->needs_water()) << c.water_left;
    step(1.5f);  // the hearts read the water left; the fast-watering second has passed
    const int before = day.game->get_experience();
    const size_t shown = impl().texts().size();
    events().fire_vegetation_pour(plant.get(), true);
    EXPECT_EQ(day.game->get_experience() - before, c.times_experience * plant->exp_for_pour()) << c.water_left;
    std::vector<std::wstring> added;
    auto it = impl().texts().begin();
    std::advance(it, static_cast<long>(shown));
    for (; it != impl().texts().end(); ++it) added.push_back(it->spot->text());
    if (c.times_experience == 0) {
      EXPECT_TRUE(added.empty()) << c.water_left;
    } else {
      EXPECT_EQ(added, (std::vector<std::wstring>{L"Thrifty watering!", L"+" + std::to_wstring(2 * plant->exp_for_pour())}));
    }
  }
}

// A pest killed on a farm without plants pays one coin; with a plant, nothing.
TEST_F(Layer, BareFarmPaysForAPest) {
  std::shared_ptr<gv::Bug> bug = day.farm->add_bug("snail", Point2I(500, 300));
  ASSERT_TRUE(bug);
  day.game->set_money(10);
  events().fire_bug_die(bug.get());
  EXPECT_EQ(day.game->get_money(), 11);
  EXPECT_EQ(impl().texts().back().spot->text(), L"+4");
  day.plant("romashka", 0);
  events().fire_bug_die(bug.get());
  EXPECT_EQ(day.game->get_money(), 11);
}

// Hearts of a pest hit twice 0.8 s apart stay full for 1 s after the second hit, then fade
// out in half a second.
TEST_F(Layer, PestHeartsFadeAfterTheLastHit) {
  std::shared_ptr<gv::Bug> bug = day.farm->add_bug("snail", Point2I(500, 300));
  ASSERT_TRUE(bug);
  events().fire_bug_hit(bug.get(), 0.5f);
  step(0.8f);
  events().fire_bug_hit(bug.get(), 0.5f);
  step(0.5f);
  step(0.5f);
  ASSERT_EQ(impl().bug_hits().count(bug.get()), 1u);
  EXPECT_FLOAT_EQ(impl().bug_hits().at(bug.get()).heart->alpha(), 1.0f);
  step(0.25f);
  EXPECT_NEAR(impl().bug_hits().at(bug.get()).heart->alpha(), 0.5f, 1e-5);
  step(0.25f);
  EXPECT_EQ(impl().bug_hits().count(bug.get()), 0u);
}

// The no-water text at most once in 3 s; the first one only after the layer is 3 s old.
TEST_F(Layer, NoWaterIsThrottled) {
  day.services.flags.insert("first_no_water");
  auto plant = day.plant("romashka", 0);
  events().fire_no_water(plant.get());
  advance_ms(2999);
  events().fire_no_water(plant.get());
  EXPECT_TRUE(impl().texts().empty());
  advance_ms(1);
  events().fire_no_water(plant.get());
  ASSERT_EQ(impl().texts().size(), 1u);
  EXPECT_EQ(impl().texts().back().spot->text(), L"No water!");
  advance_ms(1000);
  events().fire_no_water(plant.get());
  advance_ms(1999);
  events().fire_no_water(plant.get());
  EXPECT_EQ(impl().texts().size(), 1u);
  advance_ms(1);
  events().fire_no_water(plant.get());
  EXPECT_EQ(impl().texts().size(), 2u);
}

// The first time the barrels run dry with tutorials on, the layer teaches instead of telling:
// no text, and the barrels fill by the first barrel's capacity within half a second.
TEST_F(Layer, FirstNoWaterRefills) {
  day.game->get_tutorial_manager().set_enabled(true);
  auto plant = day.plant("romashka", 0);
  advance_ms(5000);
  events().fire_no_water(plant.get());
  EXPECT_TRUE(impl().texts().empty());
  const int first_barrel = day.farm->water_storage().capacity_of(0);
  ASSERT_GT(first_barrel, 0);
  EXPECT_EQ(impl().refill_left(), first_barrel);
  for (int i = 0; i < 15; ++i) step(0.032f);  // 0.48 s
  EXPECT_LT(day.water_held(), first_barrel);
  step(0.032f);
  EXPECT_EQ(day.water_held(), first_barrel);
  EXPECT_EQ(impl().refill_left(), 0);
}

// A plant taken away (by a quest, by a reload) while its hearts show: its records go with
// it, nothing reads it afterwards.
TEST_F(Layer, RemovedPlantLeavesNoRecord) {
  std::shared_ptr<gv::Vegetation> plant = day.plant("romashka", 0);
  events().fire_vegetation_hit(plant.get(), 1.0f);
  events().fire_vegetation_hunger(plant.get());
  ASSERT_EQ(impl().plant_hits().size(), 1u);
  ASSERT_EQ(impl().plant_hungers().size(), 1u);
  day.farm->installed_ridges().front()->remove_vegetation();
  plant->set_ridge(nullptr);
  plant.reset();  // freed here
  step(0.032f);
  draw();
  EXPECT_TRUE(impl().plant_hits().empty());
  EXPECT_TRUE(impl().plant_hungers().empty());
}

// A helper replaced mid-day: the old one's hearts go, the new one's show.
TEST_F(Layer, ReplacedHelperLeavesNoRecord) {
  day.game->set_helper(std::make_shared<gv::Helper>());
  gv::Helper* first = day.game->get_helper().get();
  events().fire_helper_hunger(first);
  ASSERT_EQ(impl().helper_hungers().size(), 1u);
  day.game->set_helper(std::make_shared<gv::Helper>());  // the first is freed
  step(0.032f);
  draw();
  EXPECT_TRUE(impl().helper_hungers().empty());
  events().fire_helper_hunger(day.game->get_helper().get());
  step(0.032f);
  EXPECT_EQ(impl().helper_hungers().size(), 1u);
  day.game->set_helper(nullptr);
  step(0.032f);
  EXPECT_TRUE(impl().helper_hungers().empty());
}

// A pest taken off the field between its hit and the next frame.
TEST_F(Layer, RemovedPestLeavesNoRecord) {
  std::shared_ptr<gv::Bug> bug = day.farm->add_bug("snail", Point2I(500, 300));
  ASSERT_TRUE(bug);
  events().fire_bug_hit(bug.get(), 0.5f);
  day.farm->bugs().clear();
  bug.reset();
  step(0.032f);
  draw();
  EXPECT_TRUE(impl().bug_hits().empty());
}
