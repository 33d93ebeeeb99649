// The farm's bouquet orders, prize drops and automatic bouquet level, with the shared 15-bit
// generator seeded so that every weighted draw repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/DroppedItem.h"
#include "game/farm/Product.h"
#include "tests/game/farm/FarmFixture.h"

namespace {

using farmtest::FarmWorld;
using farmtest::write_location;
namespace gv = zorel::green_vale;
using zorel::math::Point2I;

std::vector<std::string> order_products(gv::Farm& farm, int index) {
  std::vector<std::string> names;
  const gv::FarmBouquets& order = farm.bouquet(index);
  for (int slot = 0; slot < order.item_count(); ++slot) names.push_back(std::dynamic_pointer_cast<gv::ProductBouquetItem>(order.item(slot))->product()->name());
  return names;
}

// Fixed sets "a1", "a2", ... of one product each, with the random sets given.
std::string bouquet_tree(const std::string& location, int fixed, const std::string& random = "") {
  std::string sets = "<bouquet_set bouquet_count=\"" + std::to_string(fixed) + "\">";
  // Records named "bouquet." are numbered by the loader in document order.
  for (int n = 1; n <= fixed; ++n) sets += "<bouquet. bouquet=\"a" + std::to_string(n) + "\"/>";
  return "<locations><" + location + ">" + sets + "</bouquet_set>" + random + "</" + location + "></locations>";
}

float fraction() { return static_cast<float>(Nimb::Rand15()) / 32767.0f; }

TEST(BouquetOrders, FixedSetsComeRoundAgainFromTheirMiddle) {
  FarmWorld world(bouquet_tree("orders_fixed", 6));
  write_location("orders_fixed", "time=\"10\"");
  auto farm = world.farm("orders_fixed");
  // Binding the sets made the first four orders from sets 1 to 4.
  ASSERT_EQ(farm->bouquets_count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(order_products(*farm, i), std::vector<std::string>({"a" + std::to_string(i + 1)}));
  std::vector<std::string> taken;
  for (int i = 0; i < 8; ++i) {
    farm->refill_bouquet(i % 4);
    taken.push_back(order_products(*farm, i % 4).front());
  }
  EXPECT_EQ(taken, std::vector<std::string>({"a5", "a6", "a4", "a5", "a6", "a4", "a5", "a6"}));
}

TEST(BouquetOrders, WithoutSetsTheOrdersStayEmpty) {
  FarmWorld world;
  write_location("orders_none", "time=\"10\"");
  auto farm = world.farm("orders_none");
  EXPECT_EQ(farm->bouquets_count(), 0);
  farm->prepare_bouquets();
  ASSERT_EQ(farm->bouquets_count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(farm->bouquet(i).item_count(), 0);
  EXPECT_THROW(farm->bouquet(4), std::out_of_range);
}

struct RandomOrders : ::testing::Test {
  // Two fixed sets; random sets listed day 10 first, then day 0.
  FarmWorld world{bouquet_tree("orders_random", 2,
                               "<bouquet_random_set products=\"p_x;p_y;p_z\" bouquet_count=\"2\">"
                               "<bouquet. day=\"10\" p_size3=\"0\" p_size4=\"0\" p_size5=\"1\" p_x=\"1\" p_y=\"0\" p_z=\"0\"/>"
                               "<bouquet. day=\"0\" p_size3=\"2\" p_size4=\"1\" p_size5=\"1\" p_x=\"3\" p_y=\"1\" p_z=\"2\"/>"
                               "</bouquet_random_set>")};
  std::unique_ptr<gv::Farm> farm;
  void SetUp() override {
    for (const char* name : {"p_x", "p_y", "p_z"}) world.services.prototypes[name] = "product";
    write_location("orders_random", "time=\"10\"");
    farm = world.farm("orders_random");
  }
  void own(const std::string& name) { world.game.add_item(world.services.create_item(world.game, name)); }
};

TEST_F(RandomOrders, NoKnownProductFallsBackToTheFixedSets) {
  ASSERT_EQ(farm->bouquets_count(), 2);
  farm->refill_bouquet(0);
  // Both fixed sets were used at binding; with nothing known the random draw fails and the
  // fixed sets start again from the middle (index 1).
  EXPECT_EQ(order_products(*farm, 0), std::vector<std::string>({"a2"}));
  EXPECT_TRUE(farm->known_products().empty());
}

TEST_F(RandomOrders, DrawsSizeAndProductsByWeight) {
  own("p_x");
  own("p_z");
  Nimb::SeedRand15(1234);
  // Expected from the rules: the day-0 set (the day-10 set is listed first but not due);
  // size from m = r x 4 against 2 and 3; each product from t = r x (3 + 2) over x then z.
  const float m = fraction() * 4.0f;
  const int size = m <= 2.0f ? 3 : m <= 3.0f ? 4 : 5;
  std::vector<std::string> expected;
  for (int i = 0; i < size; ++i) expected.push_back(fraction() * 5.0f <= 3.0f ? "p_x" : "p_z");
  Nimb::SeedRand15(1234);
  ASSERT_TRUE(farm->make_random_bouquet(1));
  EXPECT_EQ(order_products(*farm, 1), expected);
  EXPECT_EQ(farm->known_products(), std::set<std::string>({"p_x", "p_z"}));
  // The same seed gives the same order again.
  Nimb::SeedRand15(1234);
  ASSERT_TRUE(farm->make_random_bouquet(0));
  EXPECT_EQ(order_products(*farm, 0), expected);
}

TEST_F(RandomOrders, ALaterDaySetListedFirstWinsFromItsDay) {
  own("p_y");
  own("p_z");
  for (int day = 0; day < 10; ++day) farm->start_day();
  // The day-10 set: size 5; its weights of the known products are 0, so t = 0 takes the
  // first known entry every time.
  ASSERT_TRUE(farm->make_random_bouquet(0));
  EXPECT_EQ(order_products(*farm, 0), std::vector<std::string>(5, "p_y"));
}

TEST_F(RandomOrders, SubmittingPaysRefillsAndCountsPoints) {
  own("p_x");
  gv::FarmBouquets& order = farm->bouquet(0);
  const int slots = order.item_count();
  const int price = order.price();
  const int money = world.game.get_money();
  farm->submit_bouquet(order);
  EXPECT_EQ(world.game.get_money(), money + price);
  EXPECT_EQ(farm->auto_bouquet_level().points(), slots);
  // An order that is not the farm's pays nothing but still counts.
  gv::FarmBouquets stranger;
  farm->submit_bouquet(stranger);
  EXPECT_EQ(world.game.get_money(), money + price);
}

TEST(AutoBouquetLevel, ThresholdsGiveLevelAndProgress) {
  FarmWorld world("<auto_bouquet_level><level_a levels_array=\"10;20;40\"/><level_b levels_array=\"0;5\"/>"
                  "<level_c levels_array=\"\"/></auto_bouquet_level>");
  gv::AutoBouquetLevel level(nullptr, "level_a");
  level.add_points(35);
  EXPECT_EQ(level.level(), 2);
  EXPECT_EQ(level.points_to_next_level(), 35);
  EXPECT_FLOAT_EQ(level.progress(), 0.125f);
  EXPECT_FALSE(level.is_max_level());
  level.add_points(35);
  EXPECT_EQ(level.level(), 3);
  EXPECT_TRUE(level.is_max_level());
  EXPECT_EQ(level.points_to_next_level(), 0);
  EXPECT_EQ(level.progress(), 0.0f);
  // Exactly at a threshold, and one short of it.
  gv::AutoBouquetLevel edge(nullptr, "level_a");
  edge.add_points(29);
  EXPECT_EQ(edge.level(), 1);
  edge.add_points(1);
  EXPECT_EQ(edge.level(), 2);

  gv::AutoBouquetLevel zero(nullptr, "level_b");
  EXPECT_EQ(zero.level(), 1);  // a threshold of 0 passes without points
  EXPECT_EQ(zero.points_to_next_level(), 5);
  gv::AutoBouquetLevel none(nullptr, "level_c");
  EXPECT_EQ(none.level(), 0);
  EXPECT_TRUE(none.is_max_level());

  // A change of the thresholds applies at once and keeps the points.
  world.tree.edit("root/auto_bouquet_level/level_a", "levels_array", "100");
  EXPECT_EQ(level.level(), 0);
  EXPECT_EQ(level.points(), 70);
  EXPECT_FLOAT_EQ(level.progress(), 0.7f);
}

TEST(AutoBouquetLevel, EveryFarmCountsByItsOwnLocation) {
  FarmWorld world("<auto_bouquet_level><level_own levels_array=\"1\"/><level_current levels_array=\"5\"/>"
                  "</auto_bouquet_level>");
  write_location("level_own", "time=\"10\"");
  world.game.set_location("level_current");
  auto farm = world.farm("level_own");
  EXPECT_EQ(farm->auto_bouquet_level().path(), "root/auto_bouquet_level/level_own");
  // A farm read from a save learns its location from the record.
  gv::Farm loaded(&world.game);
  loaded.set_location("level_own");
  loaded.auto_bouquet_level().add_points(1);
  EXPECT_EQ(loaded.auto_bouquet_level().level(), 1);
}

struct Prizes : ::testing::Test {
  FarmWorld world{
      "<locations><prizes_a><farm><prizes_set prizes_count=\"3\">"
      "<prize. prize_k=\"3\" prizes=\"\"/><prize. prize_k=\"1\" prizes=\"gold\"/>"
      "<prize. prize_k=\"0\" prizes=\"gold;casual_only\"/></prizes_set></farm></prizes_a></locations>"
      "<dropped_items><casual_only difficults=\"casual\"/></dropped_items>"};
  std::unique_ptr<gv::Farm> farm;
  void SetUp() override {
    write_location("prizes_a", "time=\"10\"");
    farm = world.farm("prizes_a");
  }
};

TEST_F(Prizes, TheEntriesAreRead) {
  ASSERT_EQ(farm->prizes().size(), 3u);
  EXPECT_EQ(farm->prizes()[1].prizes, "gold");
  EXPECT_FLOAT_EQ(farm->prizes()[0].prize_k, 3.0f);
}

TEST_F(Prizes, ThePestsFactorWeighsOnlyEntriesThatNamePrizes) {
  for (float k : {1.0f, 3.0f, 0.0f}) {
    Nimb::SeedRand15(99);
    std::vector<std::string> expected;
    const float total = 3.0f + k * 1.0f;
    for (int i = 0; i < 200; ++i) {
      const float t = total * fraction();
      if (t < 3.0f) {
        expected.push_back("");
      } else {
        Nimb::Rand15();  // the candidate draw among one name
        expected.push_back("gold");
      }
    }
    Nimb::SeedRand15(99);
    std::vector<std::string> drawn;
    for (int i = 0; i < 200; ++i) drawn.push_back(farm->draw_prize(k, false));
    EXPECT_EQ(drawn, expected) << "k " << k;
    const auto golds = std::count(drawn.begin(), drawn.end(), "gold");
    if (k == 0.0f) {
      EXPECT_EQ(golds, 0);
    }
  }
}

TEST_F(Prizes, AllCarriedItemsDrawFromEveryNameAndTheDifficultyFilters) {
  EXPECT_EQ(world.game.get_difficulty(), 0u);  // casual
  Nimb::SeedRand15(7);
  std::vector<std::string> drawn;
  for (int i = 0; i < 60; ++i) drawn.push_back(farm->draw_prize(1.0f, true));
  EXPECT_EQ(farm->prize_candidates(), std::vector<std::string>({"gold", "gold", "casual_only"}));
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), "casual_only"), 0);
  world.game.set_difficulty(1);  // hardcore: the casual prize never drops
  drawn.clear();
  for (int i = 0; i < 60; ++i) drawn.push_back(farm->draw_prize(1.0f, true));
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "casual_only"), 0);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "gold"), 60);
}

TEST_F(Prizes, ADroppedPrizeTakesAFreeSpotOrIsNotDropped) {
  // Find a seed whose first draw picks the prize entry.
  uint32_t seed = 1;
  for (;; ++seed) {
    Nimb::SeedRand15(seed);
    if (farm->draw_prize(1.0f, false) == "gold") break;
  }
  gv::WayMap& map = farm->way_map();
  map.add_rect(Point2I(0, 0), zorel::math::Dimensions2I(800, 600));
  Nimb::SeedRand15(seed);
  farm->drop_prize(1.0f, Point2I(400, 300), false);
  EXPECT_TRUE(farm->dropped_items().empty());
  EXPECT_FALSE(farm->prize_dropped());
  map.remove_rect(Point2I(0, 0), zorel::math::Dimensions2I(800, 600));
  Nimb::SeedRand15(seed);
  farm->drop_prize(1.0f, Point2I(400, 300), false);
  ASSERT_EQ(farm->dropped_items().size(), 1u);
  EXPECT_TRUE(farm->prize_dropped());
  EXPECT_EQ(farm->last_prize_node(), farm->dropped_items().begin()->first);
  EXPECT_EQ(farm->controllers().size(), 1u);
  EXPECT_EQ(std::string(farm->dropped_items().begin()->second->name()), "gold");
}

TEST_F(Prizes, ThePrizeHintIsQueuedOnceForTheFarmsOwnLocation) {
  uint32_t seed = 1;
  for (;; ++seed) {
    Nimb::SeedRand15(seed);
    if (farm->draw_prize(1.0f, false) == "gold") break;
  }
  Nimb::SeedRand15(seed);
  farm->drop_prize(1.0f, Point2I(400, 300), false);
  ASSERT_TRUE(farm->prize_dropped());
  gv::TutorialManager& hints = world.game.get_tutorial_manager();
  // The delay of 1.5 s runs out first; the frame after it queues the hint.
  farm->update(1.0f);
  farm->update(1.0f);
  EXPECT_FALSE(world.services.flags.count("prize_tutorial"));
  farm->update(0.1f);
  ASSERT_TRUE(hints.queues().count("farm_prizes_a"));
  EXPECT_EQ(hints.queues().at("farm_prizes_a"), std::list<std::string>({"prize"}));
  EXPECT_FALSE(hints.queues().count("farm_location_1"));
  Point2I at;
  EXPECT_TRUE(hints.find_position("farm_prizes_a", "prize", at));
  EXPECT_TRUE(world.services.flags.count("prize_tutorial"));
}

}  // namespace
