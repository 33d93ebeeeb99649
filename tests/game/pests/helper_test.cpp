// The hired helper: food, hunger, feeding and starving; the boost and the whistle on an
// injected clock; walking speed; the attack's cadence and damage; the choice of tasks after a
// whistle; going home; a simulated day of gathering, watering and fighting; the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/Stopwatch.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/state/DifficultParams.h"
#include "game/farm/ProductOnVegetation.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Helper.h"
#include "game/farm/HelperTarget.h"
#include "tests/game/items/PowerUpTestKit.h"

using namespace zorel::green_vale;
using zorel::math::Point2I;

namespace {

int64_t g_now_ms = 0;
int64_t fake_ticks() { return g_now_ms * 1000000; }  // the counter runs in nanoseconds

struct FakeClock {
  FakeClock() {
    g_now_ms = 0;
    zorel::Stopwatch::set_tick_source(&fake_ticks);
  }
  ~FakeClock() { zorel::Stopwatch::set_tick_source(nullptr); }
};

class HelperEvents : public GameEventsListener {
 public:
  int hunger = 0, starve = 0, deaths = 0, waterings = 0, harvests = 0;
  std::vector<float> hits;
  void on_helper_hunger(Helper*) override { ++hunger; }
  void on_helper_starve(Helper*) override { ++starve; }
  void on_bug_hit(Bug*, float damage) override { hits.push_back(damage); }
  void on_bug_die(Bug*) override { ++deaths; }
  void on_vegetation_pour(Vegetation*, bool by_player) override { waterings += by_player ? 100 : 1; }
  void on_product_harvest(void*, InventoryItem*) override { ++harvests; }
};

std::string pests() {
  return "<bugs><snail speed=\"50\" attack=\"2\" life=\"4\" exp=\"5\" obst_radius=\"10\" click_radius=\"20\" /></bugs>";
}

struct HelperWorld {
  FakeClock clock;
  poweruptest::HalfOpaquePictures pictures;
  planttest::PlantWorld w;
  HelperEvents events;
  std::shared_ptr<Helper> helper;

  explicit HelperWorld(const std::string& helper_keys = "")
      : w("<common><helper " + helper_keys + " /></common>" + pests()) {
    w.game->get_event_listeners().add_listener(&events);
    helper = std::make_shared<Helper>();
    w.game->set_helper(helper);
  }
  ~HelperWorld() {
    helper->leave_farm();
    w.game->get_event_listeners().remove_listener(&events);
  }
  Farm& farm() { return *w.farm; }
  // Into the farm, then to a node's point.
  void enter_at(int x, int y) {
    helper->enter_farm(w.farm.get());
    helper->set_position(static_cast<float>(x), static_cast<float>(y));
    helper->reserve_node_();
  }
  void frames(int n, float dt = 0.032f) {
    for (int i = 0; i < n; ++i) {
      g_now_ms += static_cast<int64_t>(dt * 1000.0f);
      helper->update(dt);
    }
  }
  void crates() {
    ProductStorage& storage = farm().product_storage();
    storage.clear_levels();
    storage.add_level_definition("crate_1", {10, 320}, 40, 20, 0);
    storage.add_level();
    farm().inventory().reset_group("product");  // as a new farm has it
  }
};

}  // namespace

// The first update after entering refills and raises the starve event once; the food lies
// between 25 and 70 s, ten times that on the casual difficulty.
TEST(HelperFood, RefillRangesAndTheEventOnce) {
  struct Case {
    int difficulty;
    float low, high;
  } cases[] = {{-1, 25.0f, 70.0f}, {0, 250.0f, 700.0f}, {1, 25.0f, 70.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    DifficultParams params;
    if (c.difficulty >= 0) {
      params.set_difficulty(static_cast<unsigned>(c.difficulty));
      DifficultParams::make_current(&params);
    }
    for (uint32_t seed : {1u, 7u, 99u, 12345u}) {
      HelperWorld world;
      Nimb::SeedRand15(seed);
      world.enter_at(200, 300);
      EXPECT_EQ(world.helper->food(), 0.0f);
      world.frames(1);
      EXPECT_EQ(world.events.starve, 1);
      EXPECT_GE(world.helper->food_max(), c.low);
      EXPECT_LE(world.helper->food_max(), c.high);
      EXPECT_NEAR(world.helper->food(), world.helper->food_max() - 0.032f, 1e-3f);
      world.frames(1);
      EXPECT_EQ(world.events.starve, 1);
    }
    DifficultParams::make_current(nullptr);
  }
}

// Hunger comes once, below half the food; feeding refills at the next update (the starve
// event) and a later hunger is warned of again.
TEST(HelperFood, HungerOnceFeedingRefillsAndWarnsAgain) {
  HelperWorld world("hunger_min=\"40\" hunger_max=\"40\"");
  world.enter_at(200, 300);
  world.frames(1, 0.5f);
  EXPECT_EQ(world.helper->food_max(), 40.0f);
  EXPECT_FLOAT_EQ(world.helper->food(), 39.5f);
  world.frames(39, 0.5f);  // 20 s left: not below half yet
  EXPECT_FLOAT_EQ(world.helper->food(), 20.0f);
  EXPECT_FALSE(world.helper->is_hungry());
  EXPECT_EQ(world.events.hunger, 0);
  world.frames(1, 0.5f);
  EXPECT_TRUE(world.helper->is_hungry());
  EXPECT_EQ(world.events.hunger, 1);
  EXPECT_FALSE(world.helper->can_boost());  // hungry: no boost, whatever the clock
  world.frames(10, 0.5f);
  EXPECT_EQ(world.events.hunger, 1);

  world.helper->feed();
  EXPECT_EQ(world.helper->food(), 0.0f);
  world.frames(1, 0.5f);
  EXPECT_EQ(world.events.starve, 2);
  EXPECT_FALSE(world.helper->is_hungry());
  EXPECT_FLOAT_EQ(world.helper->food(), 39.5f);
  world.frames(40, 0.5f);
  EXPECT_EQ(world.events.hunger, 2);
}

// Food runs out: starved, no task, no mark on the grid; the next update refills once; it
// walks home and becomes absent, and nothing moves it any more.
TEST(HelperFood, StarvedItWalksHomeAndIsGone) {
  HelperWorld world("hunger_min=\"10\" hunger_max=\"10\"");
  world.enter_at(200, 300);
  world.frames(1, 0.5f);
  world.frames(19, 0.5f);
  EXPECT_TRUE(world.helper->is_starved());
  EXPECT_EQ(world.helper->target(), nullptr);
  EXPECT_EQ(world.farm().way_map().obstacles().count(world.helper->grid_mark()), 0u);
  EXPECT_EQ(world.events.starve, 1);
  world.frames(1);
  EXPECT_EQ(world.events.starve, 2);
  EXPECT_TRUE(world.helper->is_starved());
  EXPECT_FALSE(world.helper->is_hungry());
  g_now_ms += 20000;
  EXPECT_FALSE(world.helper->can_boost());
  ASSERT_NE(dynamic_cast<HelperTargetGoHome*>(world.helper->target()), nullptr);
  const int home_column = dynamic_cast<HelperTargetGoHome*>(world.helper->target())->home_column();
  EXPECT_EQ(home_column, world.farm().way_map().width() - 1);
  // A whistle only plays its sound.
  ASSERT_TRUE(world.helper->can_call());
  world.helper->call();
  EXPECT_NE(world.helper->target(), nullptr);

  for (int i = 0; i < 2000 && !world.helper->is_absent(); ++i) world.frames(1);
  ASSERT_TRUE(world.helper->is_absent());
  const zorel::math::Point2I home = world.farm().way_map().node_to_world(home_column, world.farm().way_map().height() / 2);
  EXPECT_EQ(world.helper->position().x(), static_cast<float>(home.x()));
  EXPECT_EQ(world.helper->position().y(), static_cast<float>(home.y()));
  const auto at = world.helper->position();
  world.frames(50);
  EXPECT_EQ(world.helper->position().x(), at.x());
  EXPECT_EQ(world.events.starve, 2);

  // The next farm entry brings it back fed.
  world.helper->enter_farm(&world.farm());
  EXPECT_FALSE(world.helper->is_absent());
  EXPECT_FALSE(world.helper->is_starved());
  world.frames(1);
  EXPECT_EQ(world.events.starve, 3);
}

// Clicks boost at most every 15 s (strictly more), for 5 s; the first 5 s after it is made
// count as boosted too. A whistle needs more than 1 s since the last.
TEST(HelperClicks, BoostWindowAndWhistleGap) {
  HelperWorld world;
  world.enter_at(200, 300);
  world.frames(1, 0.0f);
  Helper& h = *world.helper;
  struct Case {
    int64_t ms;
    bool boosted, can_boost, can_call;
  } cases[] = {{0, true, false, false},       {999, true, false, false},    {1000, true, false, false},
               {1001, true, false, true},     {4999, true, false, true},    {5000, false, false, true},
               {15000, false, false, true},   {15001, false, true, true}};
  for (const Case& c : cases) {
    g_now_ms = c.ms;
    EXPECT_EQ(h.is_boosted(), c.boosted) << c.ms;
    EXPECT_EQ(h.can_boost(), c.can_boost) << c.ms;
    EXPECT_EQ(h.can_call(), c.can_call) << c.ms;
    EXPECT_FLOAT_EQ(h.attack_power(), c.boosted ? 2.0f : 1.0f) << c.ms;
  }
  h.boost();
  g_now_ms = 15001 + 4999;
  EXPECT_TRUE(h.is_boosted());
  EXPECT_FALSE(h.can_boost());
  g_now_ms = 15001 + 5000;
  EXPECT_FALSE(h.is_boosted());
  g_now_ms = 15001 + 15000;
  EXPECT_FALSE(h.can_boost());
  g_now_ms = 15001 + 15001;
  EXPECT_TRUE(h.can_boost());
}

// Speed 100, factor 1, dt 0.032: 3.2 px a frame; boosted 4.8.
TEST(HelperWalk, SpeedPerFrameAndBoosted) {
  for (bool boosted : {false, true}) {
    HelperWorld world;
    world.enter_at(400, 300);
    g_now_ms = boosted ? 1000 : 6000;
    const auto before = world.helper->position();
    world.helper->update(0.032f);
    ASSERT_NE(dynamic_cast<HelperTargetWalk*>(world.helper->target()), nullptr);
    const auto after = world.helper->position();
    EXPECT_NEAR(std::hypot(after.x() - before.x(), after.y() - before.y()), boosted ? 4.8f : 3.2f, 1e-3f);
  }
}

// A pest standing within reach is hit every 0.5 s for 1 (2 while boosted) until it dies.
TEST(HelperAttack, CadenceAndDamage) {
  for (bool boosted : {false, true}) {
    SCOPED_TRACE(boosted);
    HelperWorld world("start_skill_prob=\"1\"");
    auto bug = world.farm().add_bug("snail", Point2I(450, 300));
    ASSERT_TRUE(bug);
    world.enter_at(400, 300);
    g_now_ms = boosted ? 0 : 6000;
    world.frames(1, 0.1f);  // the choice: the pest
    ASSERT_NE(dynamic_cast<HelperTargetAttackBug*>(world.helper->target()), nullptr);
    EXPECT_EQ(world.helper->target_kind(), 2);
    world.frames(1, 0.1f);
    ASSERT_EQ(world.events.hits.size(), 1u);
    world.frames(4, 0.1f);  // cooldown 0.5: 0.4 s later not yet
    EXPECT_EQ(world.events.hits.size(), 1u);
    world.frames(2, 0.1f);  // the cooldown is over by 0.6 s
    const float damage = boosted ? 2.0f : 1.0f;
    EXPECT_EQ(world.events.hits, (std::vector<float>{damage, damage}));
    for (int i = 0; i < 100 && !bug->is_dead(); ++i) world.frames(1, 0.1f);
    EXPECT_TRUE(bug->is_dead());
    EXPECT_EQ(world.events.deaths, 1);
  }
}

// A whistle drops the task and nothing is chosen for 750 ms; then the choice is certain:
// the nearest kind first, and after a second whistle without the whistled kind.
TEST(HelperWhistle, PauseThenCertainChoiceWithoutTheWhistledKind) {
  HelperWorld world;
  world.w.services.flags.insert("first_vegetation_dead");  // no rescue in the long frame below
  Ridge& ridge = world.w.ridge_at(300, 300);
  auto plant = world.w.plant("tk", ridge);
  plant->update(0.0f);   // draws its 40 s of water
  plant->update(21.0f);  // past half of it
  ASSERT_TRUE(plant->needs_water());
  auto bug = world.farm().add_bug("snail", Point2I(700, 500));
  world.enter_at(400, 300);
  Helper& h = *world.helper;

  g_now_ms = 1000;
  EXPECT_FALSE(h.can_call());
  g_now_ms = 1001;
  ASSERT_TRUE(h.can_call());
  h.call();
  EXPECT_EQ(h.target(), nullptr);
  world.frames(23, 0.032f);  // 736 ms
  EXPECT_EQ(h.target(), nullptr);
  world.frames(1, 0.032f);  // 768 ms
  ASSERT_NE(dynamic_cast<HelperTargetPourVegetation*>(h.target()), nullptr);
  EXPECT_EQ(h.target_kind(), 1);

  g_now_ms += 1001;
  ASSERT_TRUE(h.can_call());
  h.call();
  world.frames(24, 0.032f);
  ASSERT_NE(dynamic_cast<HelperTargetAttackBug*>(h.target()), nullptr);
  EXPECT_EQ(h.target_kind(), 2);
}

// A day: with every chance certain the helper takes the nearest work each time. The pest is
// killed, the plant's products gathered into the crate and the plant watered by the helper.
TEST(HelperDay, GathersWatersAndFights) {
  HelperWorld world("start_skill_prob=\"1\" hunger_min=\"500\" hunger_max=\"500\"");
  world.crates();
  Ridge& ridge = world.w.ridge_at(250, 200);
  auto plant = world.w.plant("tk", ridge);
  plant->update(0.0f);
  auto bug = world.farm().add_bug("snail", Point2I(600, 450));
  world.enter_at(400, 300);
  for (int i = 0; i < 60 / 0.032; ++i) {
    g_now_ms += 32;
    plant->update(0.032f);
    world.farm().bugs().remove_if([](const std::shared_ptr<Bug>& b) { return b->is_dead(); });  // as the farm's frame
    world.helper->update(0.032f);
  }
  EXPECT_TRUE(bug->is_dead());
  EXPECT_EQ(world.events.deaths, 1);
  EXPECT_GE(world.events.harvests, 2);
  EXPECT_EQ(world.w.products_held(), world.events.harvests);
  EXPECT_GE(world.events.waterings, 1);
  EXPECT_LT(world.events.waterings, 100);  // never as the player
  EXPECT_FALSE(plant->is_dead());
}

// After the game's "has helper" byte: version 1, x, y, grid mark, direction, starved, food,
// food_max (29 bytes).
TEST(HelperRecord, BytesAndReadBack) {
  HelperWorld world("hunger_min=\"40\" hunger_max=\"40\"");
  world.enter_at(400, 300);
  world.frames(1, 0.5f);
  Helper& h = *world.helper;
  h.set_position(123.5f, 45.25f);
  h.set_direction(5);
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  write_helper(out, h);
  auto le = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto lf = [&le](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return le(bits);
  };
  const std::string expected = le(1) + lf(123.5f) + lf(45.25f) + le(static_cast<uint32_t>(h.grid_mark())) + le(5) +
                               std::string(1, '\0') + lf(39.5f) + lf(40.0f);
  ASSERT_EQ(expected.size(), 29u);
  EXPECT_EQ(buffer.str(), expected);

  Helper back;
  {
    std::stringbuf in_buffer(expected);
    zorel::io::IStream in(&in_buffer);
    read_helper(in, back);
    EXPECT_TRUE(in.good());
  }
  EXPECT_EQ(back.position().x(), 123.5f);
  EXPECT_EQ(back.position().y(), 45.25f);
  EXPECT_EQ(back.grid_mark(), h.grid_mark());
  EXPECT_EQ(back.direction(), 5);
  EXPECT_FALSE(back.is_starved());
  EXPECT_EQ(back.food(), 39.5f);
  EXPECT_EQ(back.food_max(), 40.0f);
  EXPECT_EQ(back.target(), nullptr);

  // Version 0 has no food: the next update refills and raises the starve event.
  const std::string old = le(0) + lf(10.0f) + lf(20.0f) + le(static_cast<uint32_t>(-1)) + le(3) + std::string(1, '\1');
  auto loaded = std::make_shared<Helper>();
  {
    std::stringbuf in_buffer(old);
    zorel::io::IStream in(&in_buffer);
    read_helper(in, *loaded);
  }
  EXPECT_EQ(loaded->food(), 0.0f);
  EXPECT_TRUE(loaded->is_starved());
  EXPECT_EQ(loaded->direction(), 3);
  loaded->set_farm(&world.farm());
  const int before = world.events.starve;
  loaded->update(0.032f);
  EXPECT_EQ(world.events.starve, before + 1);
  EXPECT_EQ(loaded->food_max(), 40.0f);
  // A place off any field (beyond a million pixels, or no number) or food that is no number
  // marks the record damaged; at the limit it loads.
  struct Damaged {
    float x, food;
    bool good;
  } damaged[] = {{1.0e6f, 1.0f, true},          {std::nextafter(1.0e6f, 2.0e6f), 1.0f, false}, {-1.0e6f, 1.0f, true},
                 {std::nanf(""), 1.0f, false},  {10.0f, std::nanf(""), false},      {10.0f, INFINITY, false}};
  for (const Damaged& d : damaged) {
    const std::string record = le(1) + lf(d.x) + lf(5.0f) + le(0) + le(1) + std::string(1, '\0') + lf(d.food) + lf(40.0f);
    std::stringbuf in_buffer(record);
    zorel::io::IStream in(&in_buffer);
    Helper h2;
    read_helper(in, h2);
    EXPECT_EQ(in.good(), d.good) << d.x << " " << d.food;
  }
  // A record cut short fails the stream.
  std::stringbuf cut(expected.substr(0, 28));
  zorel::io::IStream in(&cut);
  Helper partial;
  read_helper(in, partial);
  EXPECT_FALSE(in.good());
}
