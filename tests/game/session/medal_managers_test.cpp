// Each medal manager's rule: its medal is queued at the threshold and not one short of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/session/GameRoot.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using gametest::KitItem;
using gametest::ThingRecord;

namespace {

// Drives the medal managers through game events and reads which medals they queue. A test sets
// thresholds in the property tree, fires events, and the manager counts them on the user's medal;
// when the threshold of the medal's current level is reached, the medal's name is queued in
// GameRoot, where queued() takes it. Some managers check at the day's end, those for money and
// bouquets at the event itself. The count lives on the medal, and its level stays as it is until a
// test raises it.
std::string thresholds(const std::string& medal, const std::string& attribute, int level_0, int level_1 = 50) {
  const std::string base = "<" + medal + "><level_0 " + attribute + "=\"" + std::to_string(level_0) + "\"/><level_1 " +
                           attribute + "=\"" + std::to_string(level_1) + "\"/></" + medal + ">";
  return base;
}

// The order of the members matters: events refers into game, so game must be built first, and the
// tree and services are built before the game and outlive it.
struct Managers {
  farmtest::CommonTree tree;
  gametest::RecordingServices services;
  GameRoot game;
  GameEvents& events = game.get_event_listeners();
  explicit Managers(const std::string& medals = "")
      : tree("<trophy_room_screen><medals>" + medals + "</medals></trophy_room_screen>") {
    add_missing_medals(services.medals);
    game.set_location("location_1");
  }
  template <typename Kind>
  Kind& medal(const std::string& name) {
    // A wrong Kind throws std::bad_cast, since the cast is to a reference.
    return dynamic_cast<Kind&>(*find_medal(services.medals, name));
  }
  // Takes the queued names; "" when none.
  std::string queued() {
    // Taking the names empties the queue, so each check sees only what was gained since the last
    // one. A medal queued twice would show its name twice and fail the comparison.
    std::string names;
    while (game.has_gained_medals()) names += (names.empty() ? "" : " ") + game.pop_gained_medal();
    return names;
  }
  void frame() { events.fire_update(0.032f); }
  // One press on the field, on a target or not.
  void click(bool hit) {
    // A press counts as a miss unless set_target_hit comes between begin_click and end_click.
    TargetClicksMedalManager& clicks = game.get_target_clicks_manager();
    clicks.begin_click();
    if (hit) clicks.set_target_hit();
    clicks.end_click();
  }
  void day_end() { events.fire_day_end(); }
};

TEST(MedalManagers, BugKillsAddUpOverDaysToTheDefaultThreshold) {
  Managers m;
  m.events.fire_bug_die(nullptr);  // before the first frame: no medal bound yet
  m.frame();
  // No threshold was given, so the default of 10 now stands in the property tree.
  EXPECT_EQ(m.tree.value("root/trophy_room_screen/medals/bug_kill/level_0", "bugs_kill"), "10");
  auto& medal = m.medal<BugKillMedal>("bug_kill");
  EXPECT_EQ(medal.get_count(), 0);
  for (int i = 0; i < 9; ++i) m.events.fire_bug_die(nullptr);
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  EXPECT_EQ(medal.get_count(), 9);  // kept over the day's end
  // The tenth kill, on the second day, completes the nine of the first; queueing the medal then
  // sets the count back to 0.
  m.events.fire_bug_die(nullptr);
  m.day_end();
  EXPECT_EQ(m.queued(), "bug_kill");
  EXPECT_EQ(medal.get_count(), 0);
  EXPECT_EQ(medal.get_level(), 0u);  // raised by the pop-up, not here
}

TEST(MedalManagers, GatheredProductsCountByTheDigitOfTheNextLevel) {
  Managers m(thresholds("gather_product", "products_count", 2, 1));
  m.frame();
  auto& medal = m.medal<GatherProductMedal>("gather_product");
  ThingRecord plant;  // on no farm: the skill events count nothing
  auto harvest = [&](const char* name) {
    KitItem product(name, "product", true);
    m.events.fire_product_harvest(static_cast<void*>(&plant), static_cast<InventoryItem*>(&product));
  };
  // At level 0 only names ending in 1 count, so this one is passed over and the next makes the
  // count 1 of 2.
  harvest("p_romashka_2");
  harvest("p_romashka_1");
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  EXPECT_EQ(medal.get_count(), 1);
  harvest("p_tulip_1");
  m.day_end();
  EXPECT_EQ(m.queued(), "gather_product");
  // Raised by hand, as the manager does not do it. From here names ending in 2 count, and the
  // level_1 threshold of 1 needs just one of them.
  medal.increase_level();
  harvest("p_tulip_1");
  harvest("p_tulip_2");
  m.day_end();
  EXPECT_EQ(m.queued(), "gather_product");
}

TEST(MedalManagers, AHitPlantBreaksTheDaysInARow) {
  Managers m(thresholds("dont_hit_vegetation", "care_days", 2));
  m.frame();
  auto& medal = m.medal<DontHitVegetationMedal>("dont_hit_vegetation");
  m.day_end();
  EXPECT_EQ(medal.get_count(), 1);
  m.events.fire_vegetation_hit(nullptr, 0.5f);
  EXPECT_EQ(medal.get_count(), 0);
  m.day_end();  // the broken day neither counts nor checks
  EXPECT_EQ(medal.get_count(), 0);
  // The first whole day after the hit gives 1 of 2; the day before the hit is lost.
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  m.day_end();
  EXPECT_EQ(m.queued(), "dont_hit_vegetation");
  EXPECT_EQ(medal.get_count(), 0);
}

TEST(MedalManagers, OnlyAPlantDeadOfThirstBreaksTheWateringDays) {
  Managers m(thresholds("dont_die_vegetation", "care_days", 2));
  m.frame();
  auto& medal = m.medal<DontDieVegetationMedal>("dont_die_vegetation");
  ThingRecord plant;
  // Just above zero: a plant with any water left did not die of thirst. At exactly 0 below, it
  // did.
  plant.water_time_left = 0.01f;
  m.day_end();
  m.events.fire_vegetation_die(reinterpret_cast<Vegetation*>(&plant));  // eaten, still watered
  EXPECT_EQ(medal.get_count(), 1);
  plant.water_time_left = 0.0f;
  m.events.fire_vegetation_die(reinterpret_cast<Vegetation*>(&plant));
  EXPECT_EQ(medal.get_count(), 0);
  // This day was broken by the thirst and adds nothing; the next two bring the count to 2.
  m.day_end();
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  m.day_end();
  EXPECT_EQ(m.queued(), "dont_die_vegetation");
}

// A day on a farm without plants had nothing to keep from pests or thirst: it neither adds
// to either run nor breaks it.
TEST(MedalManagers, ADayWithoutPlantsNeitherCountsNorBreaksTheCareDays) {
  for (const char* name : {"dont_hit_vegetation", "dont_die_vegetation"}) {
    SCOPED_TRACE(name);
    Managers m(thresholds(name, "care_days", 3));
    m.frame();
    // The two medals are of different kinds, so the test reaches them through their common type.
    auto& medal = m.medal<CountedMedal>(name);
    m.services.plants_on_farm = false;
    // Four days would pass the threshold of 3 if empty days counted.
    for (int day = 0; day < 4; ++day) m.day_end();
    EXPECT_EQ(medal.get_count(), 0);
    EXPECT_EQ(m.queued(), "");
    m.services.plants_on_farm = true;
    m.day_end();
    m.day_end();
    m.services.plants_on_farm = false;
    m.day_end();  // the run stands still
    EXPECT_EQ(medal.get_count(), 2);
    EXPECT_EQ(m.queued(), "");
    m.services.plants_on_farm = true;
    // The run goes on from 2 to 3. Had the empty day broken it, this would be only the first day.
    m.day_end();
    EXPECT_EQ(m.queued(), name);
  }
}

TEST(MedalManagers, ADayOfClicksThatAllHit) {
  Managers m(thresholds("target_clicks", "min_clicks", 3));
  auto click = [&](bool hit) { m.click(hit); };
  m.events.fire_day_start();
  auto& medal = m.medal<TargetClicksMedal>("target_clicks");
  click(true);
  click(true);
  m.day_end();
  EXPECT_EQ(m.queued(), "");  // one short
  // The start of the day clears the two hits of the day before, so three new ones are needed.
  m.events.fire_day_start();
  EXPECT_EQ(medal.get_clicks(), 0);
  for (int i = 0; i < 3; ++i) click(true);
  m.day_end();
  EXPECT_EQ(m.queued(), "target_clicks");
  EXPECT_EQ(medal.get_clicks(), 3);  // no reset until the next day starts

  m.events.fire_day_start();
  click(true);
  click(false);  // one miss fails the whole day
  // Five hits would meet the threshold of 3, but after a miss the clicks stay at 0 until the next
  // day starts.
  for (int i = 0; i < 5; ++i) click(true);
  EXPECT_EQ(medal.get_clicks(), 0);
  m.day_end();
  EXPECT_EQ(m.queued(), "");
}

TEST(MedalManagers, FastMovesCountWithinOneDay) {
  Managers m(thresholds("fast_reaction", "fast_moves", 2));
  m.frame();
  auto& medal = m.medal<FastReactionMedal>("fast_reaction");
  m.events.fire_fast_pour();
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  EXPECT_EQ(medal.get_count(), 0);  // lost at the day's end
  m.events.fire_fast_pour();
  // Pouring and gathering share one count, so one of each makes 2.
  m.events.fire_fast_gather();
  m.day_end();
  EXPECT_EQ(m.queued(), "fast_reaction");
}

TEST(MedalManagers, MoneyEarnedInOneDayIsCheckedAtEachEarning) {
  Managers m(thresholds("trade_medal", "money", 100, 30));
  auto& medal = m.medal<TradeMedal>("trade_medal");
  m.events.fire_money_earned(99);  // loads the levels first
  EXPECT_EQ(m.queued(), "");
  // 99 and 1 make 100, and the medal is queued at once, without a day's end.
  m.events.fire_money_earned(1);
  EXPECT_EQ(m.queued(), "trade_medal");
  EXPECT_EQ(medal.get_count(), 0);
  m.events.fire_money_earned(20);
  m.events.fire_day_start();  // the day before does not count
  EXPECT_EQ(medal.get_count(), 0);
  m.events.fire_money_earned(80);  // with yesterday's 20 it would reach 100
  EXPECT_EQ(m.queued(), "");
  // 80 and 20 make 100. If the level_1 threshold of 30 applied, the 80 alone would have queued the
  // medal.
  m.events.fire_money_earned(20);
  EXPECT_EQ(m.queued(), "trade_medal");  // still level 0: the first threshold again
}

// Only the manager of the farm the player stands on counts a sale.
TEST(MedalManagers, ABouquetSaleCountsOnceHoweverManyFarmsTheGameHolds) {
  Managers m(thresholds("bouqet_medal", "bouqet_count", 2));
  // Three managers listen to the same game. If each counted the sale, one bouquet would give 3 and
  // pass the threshold of 2. Declared after m, they are destroyed while its game still exists.
  BouqetMedalManager first(&m.game, "location_1");
  BouqetMedalManager second(&m.game, "location_2");
  BouqetMedalManager third(&m.game, "location_3");
  auto& medal = m.medal<BouqetMedal>("bouqet_medal");
  m.events.fire_bouquet_sold(nullptr);
  EXPECT_EQ(medal.get_count(), 1);
  EXPECT_TRUE(first.is_loaded());  // the first sale loads the thresholds
  EXPECT_FALSE(second.is_loaded());
  EXPECT_EQ(m.queued(), "");
  // The second farm's manager adds to the same medal, so one sale on each farm reaches 2.
  m.game.set_location("location_2");
  m.events.fire_bouquet_sold(nullptr);
  EXPECT_EQ(m.queued(), "bouqet_medal");
  EXPECT_EQ(medal.get_count(), 0);
  // An empty location matches none of the three farms, so the sale is not counted.
  m.game.set_location("");
  m.events.fire_bouquet_sold(nullptr);
  EXPECT_EQ(medal.get_count(), 0);
}

TEST(MedalManagers, AMedalAtItsLastLevelIsLeftAlone) {
  Managers m;
  auto& medal = m.medal<BugKillMedal>("bug_kill");
  // Three raises bring this medal to its last level; for target_clicks below one is enough. The 40
  // kills then leave even its count at 0.
  for (int i = 0; i < 3; ++i) medal.increase_level();
  m.frame();
  for (int i = 0; i < 40; ++i) m.events.fire_bug_die(nullptr);
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  EXPECT_EQ(medal.get_count(), 0);
  auto& target = m.medal<TargetClicksMedal>("target_clicks");
  target.increase_level();
  m.events.fire_day_start();
  for (int i = 0; i < 30; ++i) m.click(true);
  m.day_end();
  EXPECT_EQ(m.queued(), "");
}

TEST(MedalManagers, ThresholdsFollowTheirPropertyAndNoUserMeansNoProgress) {
  Managers m(thresholds("bug_kill", "bugs_kill", 5));
  m.frame();
  m.events.fire_bug_die(nullptr);
  m.events.fire_bug_die(nullptr);
  m.day_end();
  EXPECT_EQ(m.queued(), "");
  // No kill is added after this: the two already counted meet the lowered threshold, which shows
  // that it is looked up again at the check.
  m.tree.edit("root/trophy_room_screen/medals/bug_kill/level_0", "bugs_kill", "2");
  m.day_end();
  EXPECT_EQ(m.queued(), "bug_kill");

  Managers nobody;
  // Without a user there is no medal to count on, so 20 kills, twice the default threshold, queue
  // nothing.
  nobody.services.has_user = false;
  nobody.frame();
  for (int i = 0; i < 20; ++i) nobody.events.fire_bug_die(nullptr);
  nobody.events.fire_money_earned(1000);
  nobody.day_end();
  EXPECT_EQ(nobody.queued(), "");
}

}  // namespace
