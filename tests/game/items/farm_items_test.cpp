// Items acting on the current farm: storage levels bought, full barns and barrels, wells
// built as they are added, the weapon made current, the product bonuses, and prizes picked
// up by a click only after the prize tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/items/DroppedItem.h"
#include "game/farm/ProductBonuses.h"
#include "game/items/QuestItem.h"
#include "game/farm/StorageItems.h"
#include "game/farm/Water.h"
#include "game/farm/WellItem.h"
#include "game/state/GameEventsListener.h"
#include "game/session/GameRoot.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/items/ItemFarmKit.h"

using namespace zorel::green_vale;
using itemfarm::FarmGame;
using itemfarm::levels;
using zorel::math::Point2I;

namespace {

// Each turn makes a separate Water, since the game takes shared ownership of what it is given.
void add_waters(Game& game, int n) {
  for (int i = 0; i < n; ++i) game.add_item(std::make_shared<Water>());
}

// Only the name is set; prices and bonuses are then found through the configuration entry of that
// name.
std::shared_ptr<Product> product(const std::string& name) {
  auto p = std::make_shared<Product>();
  p->set_name(name);
  return p;
}

// Capacities add up from level to level: 3, then 3 + 2 = 5, then 5 + 4 = 9. The price asked is
// that of the next level, 30 and then 50, and 0 once no level is left.
TEST(StorageItemsOnAFarm, EachOneAddedInstallsTheNextLevelUntilTheLast) {
  FarmGame world("items_boxes", levels("product_storage", {{3, 0}, {2, 30}, {4, 50}}));
  // This item is never added itself. It serves as the shop's sample, reading the farm through the
  // holder, while its clones are handed to the game.
  ProductStorageItem item(world.holder);
  EXPECT_EQ(world.farm().product_storage_capacity(), 3);
  EXPECT_EQ(item.buy_price(), 30);
  // For a storage item, full means that no further level can be bought; it says nothing of the
  // products lying inside.
  EXPECT_FALSE(item.is_storage_full(world.game));
  world.game.add_item(item.clone());
  EXPECT_EQ(world.farm().product_storage_capacity(), 5);
  EXPECT_EQ(item.buy_price(), 50);
  EXPECT_FALSE(item.is_storage_full(world.game));
  world.game.add_item(item.clone());
  EXPECT_EQ(world.farm().product_storage_capacity(), 9);
  EXPECT_EQ(item.buy_price(), 0);
  EXPECT_TRUE(item.is_storage_full(world.game));
  // The level the farm starts with is not counted, so three levels make two purchases.
  EXPECT_EQ(world.count(item), 2);  // the levels bought
  // One more changes no level.
  world.game.add_item(item.clone());
  EXPECT_EQ(world.farm().product_storage_capacity(), 9);
}

// Two levels of 5 give 5 + 5 = 10 after one purchase, which is also the last.
TEST(StorageItemsOnAFarm, TheWaterBarrelGrowsTheSameWay) {
  FarmGame world("items_barrels", levels("water_storage", {{5, 0}, {5, 20}}));
  WaterStorageItem item(world.holder);
  EXPECT_STREQ(item.name(), "water_storage");
  EXPECT_STREQ(item.kind(), "water_storage_inventory");
  EXPECT_TRUE(item.counts_as_level());
  EXPECT_EQ(item.buy_price(), 20);
  world.game.add_item(item.clone());
  EXPECT_EQ(world.farm().water_storage_capacity(), 10);
  EXPECT_TRUE(item.is_storage_full(world.game));
  EXPECT_EQ(item.buy_price(), 0);
  // Without a game behind the holder there is no price.
  EXPECT_EQ(WaterStorageItem(std::make_shared<GameHolder>()).buy_price(), 0);
}

TEST(FullStorages, TheBarnIsFullAtItsCapacityAndTheBarrelsAtTheirs) {
  FarmGame world("items_full", levels("product_storage", {{3, 0}}) + levels("water_storage", {{2, 0}}),
                 "<products><p_full_1 price=\"2\" /></products>");
  // The probe is never added, so it does not take up a place: with two stored of three one more
  // fits, with three none does.
  auto probe = product("p_full_1");
  for (int i = 0; i < 2; ++i) world.game.add_item(product("p_full_1"));
  EXPECT_FALSE(probe->is_storage_full(world.game));  // one short
  world.game.add_item(product("p_full_1"));
  EXPECT_TRUE(probe->is_storage_full(world.game));  // at the capacity
  Water water;
  // The water capacity is 2, so the first Water leaves a place and the second takes the last one.
  // The three products stored above do not count against it.
  add_waters(world.game, 1);
  EXPECT_FALSE(water.is_storage_full(world.game));
  add_waters(world.game, 1);
  EXPECT_TRUE(water.is_storage_full(world.game));
}

// No location is set on this game, so there is no farm to ask for a capacity, and both items
// answer full rather than reaching for a missing farm.
TEST(FullStorages, WithoutACurrentFarmNothingFits) {
  itemfarm::FarmServices services;
  farmtest::CommonTree tree;
  GameRoot game;
  EXPECT_TRUE(Water().is_storage_full(game));
  EXPECT_TRUE(Product().is_storage_full(game));
}

TEST(WellsOnAFarm, AWellIsBuiltAsSoonAsItIsAddedWithItsPail) {
  // Has to be loaded before the wells call load, which looks their entries up by name. well_bare
  // has no attributes at all, and so names no pail.
  itemdata::ItemsDocument document(
      "<items><wells><well_k price=\"150\" delay=\"3\" fill_time=\"20\" water_capacity=\"4\" pail=\"pail_k\""
      " pail_height=\"30\" /><well_bare /></wells></items>");
  // The obstacle names repeat the names of the well and its pail in the items document; that match
  // is how a bought well finds its object on the field.
  FarmGame world("items_well",
                 "<dynamic_obstacle name=\"well_k\" position=\"100; 100\" dimensions=\"40; 30\" />"
                 "<dynamic_obstacle name=\"pail_k\" position=\"150; 100\" dimensions=\"20; 20\" />"
                 "<dynamic_obstacle name=\"well_bare\" position=\"300; 300\" dimensions=\"20; 20\" />");
  Farm& farm = world.farm();
  // Counts how often the named obstacle stands in the list on the field: 0 is not shown, 1 is
  // shown, and 2 would reveal an object put there twice.
  auto shown = [&farm](const std::string& name) {
    auto o = farm.named_obstacle(name);
    return static_cast<int>(std::count(farm.obstacles().begin(), farm.obstacles().end(), o));
  };
  // Being declared in the location is not enough to be on the field; the object appears when the
  // well is added.
  EXPECT_EQ(shown("well_k"), 0);
  auto well = std::make_shared<WellItem>();
  well->load("well_k");
  world.game.add_item(well);
  EXPECT_EQ(shown("well_k"), 1);
  EXPECT_EQ(shown("pail_k"), 1);
  EXPECT_EQ(farm.well_level(), 1);
  // A second well of the name replaces the first in the inventory; the field shows it once.
  auto again = std::make_shared<WellItem>();
  // A separate object with the same name, so the replacement goes by name and not by address.
  again->load("well_k");
  world.game.add_item(again);
  EXPECT_EQ(shown("well_k"), 1);
  EXPECT_EQ(world.count(*again), 1);
  // A well without a pail shows only its own object.
  FarmGame other("items_well_bare",
                 "<dynamic_obstacle name=\"well_bare\" position=\"300; 300\" dimensions=\"20; 20\" />"
                 "<dynamic_obstacle name=\"pail_k\" position=\"150; 100\" dimensions=\"20; 20\" />");
  // This location declares pail_k too, so the pail is there to be found and its count of 0 means
  // it was left hidden.
  auto bare = std::make_shared<WellItem>();
  bare->load("well_bare");
  other.game.add_item(bare);
  Farm& second = other.farm();
  auto pail = second.named_obstacle("pail_k");
  EXPECT_EQ(std::count(second.obstacles().begin(), second.obstacles().end(), pail), 0);
  EXPECT_EQ(std::count(second.obstacles().begin(), second.obstacles().end(), second.named_obstacle("well_bare")), 1);
}

// The game's current weapon follows the latest one added, compared here by pointer, so it is the
// very object handed in and not a copy.
TEST(WeaponInTheGame, AddingOneMakesItCurrentAndReplacesTheOldOne) {
  itemdata::ItemsDocument document("<weapons><sword_g attack=\"1\" /><rake_g attack=\"1.5\" /></weapons>");
  FarmGame world("items_weapon", "");
  auto sword = std::make_shared<Weapon>();
  sword->load("sword_g");
  world.game.add_item(sword);
  EXPECT_EQ(world.game.get_weapon(), sword);
  auto rake = std::make_shared<Weapon>();
  rake->load("rake_g");
  world.game.add_item(rake);
  EXPECT_EQ(world.game.get_weapon(), rake);
  // Two weapons were added, yet the count asked for with the sword is 1.
  EXPECT_EQ(world.game.get_inventory().count(*sword), 1);
  EXPECT_EQ(world.game.get_weapon_name(), "rake_g");
}

// One Water of three places leaves room for two. The unknown name stands between the two known
// ones, so the result of 3 also shows that the rest of the list is still worked through after it.
TEST(Bonuses, AddWaterFillsOnlyFreePlacesAndUnknownNamesAreSkipped) {
  FarmGame world("items_bonus_water", levels("water_storage", {{3, 0}}));
  Water water;
  add_waters(world.game, 1);
  apply_product_bonuses(world.game, {"add_water", "no_such_bonus", "add_water"});
  EXPECT_EQ(world.count(water), 3);  // room for two: two added
  apply_product_bonuses(world.game, {"add_water"});
  EXPECT_EQ(world.count(water), 3);  // the barrel is full: the water is lost
  // The fill is a share of the capacity: 3 of 3 gives 1.
  EXPECT_FLOAT_EQ(world.farm().water_storage().fill(), 1.0f);
}

// Two bonuses meet a single free place, 1 of 2. Room has to be checked anew for each bonus;
// checking once for the whole list would end at 3.
TEST(Bonuses, WithOneFreePlaceExactlyOneWaterIsAdded) {
  FarmGame world("items_bonus_one", levels("water_storage", {{2, 0}}));
  add_waters(world.game, 1);
  apply_product_bonuses(world.game, {"add_water", "add_water"});
  EXPECT_EQ(world.count(Water()), 2);
}

// Each create hands out a new object, so two calls with one name give different pointers, and an
// unknown name gives null.
TEST(Bonuses, TheRegistryMakesTheThreeBonusesByName) {
  BonusRegistry registry;
  for (const char* name : {"pour_all", "new_product_all", "add_water"}) {
    std::shared_ptr<Bonus> a = registry.create(name), b = registry.create(name);
    ASSERT_TRUE(a && b) << name;
    EXPECT_EQ(a->name(), name);
    EXPECT_NE(a, b);
  }
  EXPECT_EQ(registry.create("unknown"), nullptr);
  // Registering a name again replaces its prototype.
  struct Louder : AddWaterBonus {
    // The name add_water is inherited, which makes this class take over that entry. Without its
    // own clone, create would return a plain AddWaterBonus and the cast below would fail.
    std::shared_ptr<Bonus> clone() const override { return std::make_shared<Louder>(); }
  };
  // The argument is a temporary that is gone after this statement, so create can only work from
  // what the registry keeps for itself.
  registry.register_bonus(Louder());
  EXPECT_TRUE(std::dynamic_pointer_cast<Louder>(registry.create("add_water")));
}

// Adding the product and applying its bonuses are separate steps. With three free places, a bonus
// applied by add_item as well would show as 2 waters instead of 1.
TEST(Bonuses, ABonusProductIsAppliedButNeverStored) {
  FarmGame world("items_bonus_product", levels("water_storage", {{3, 0}}),
                 "<products><p_rain_1 bonuses=\"add_water\" /></products>");
  auto rain = product("p_rain_1");
  world.game.add_item(rain);
  apply_product_bonuses(world.game, rain->bonuses());
  EXPECT_EQ(world.count(*rain), 0);
  EXPECT_EQ(world.count(Water()), 1);
}

// Both names are known to the registry, so the bonuses do run; with no plants on the farm they
// must neither bring in water nor send products flying.
TEST(Bonuses, PourAllAndNewProductAllOnAFarmWithoutPlantsChangeNothing) {
  FarmGame world("items_bonus_empty", levels("water_storage", {{3, 0}}));
  apply_product_bonuses(world.game, {"pour_all", "new_product_all"});
  EXPECT_EQ(world.count(Water()), 0);
  EXPECT_TRUE(world.farm().flying_products().empty());
}

// Keeps bare pointers for comparing addresses; the test's own shared pointer keeps the prize alive
// after the farm has let go of it.
struct GatherLog : GameEventsListener {
  std::vector<InventoryItem*> gathered;
  void on_dropped_item_gather(InventoryItem* item, Game*) override { gathered.push_back(item); }
};

TEST(PrizesOnAFarm, AreOnlyPickedUpOnceThePrizeTutorialWasShown) {
  // No folder is configured, so the default data/prize_items/ applies, and the picture is
  // registered below under that path before the prize is loaded.
  FarmGame world("items_prize", "", "<dropped_items><coin_p image=\"coin\" value=\"5\" /></dropped_items>");
  hudtest::Pictures pictures;
  pictures.add("data/prize_items/coin", itemdata::picture(8, 8, 0xFF00FF00u));
  world.game.attach_session(gametest::session_token());
  auto coin = std::make_shared<DroppedItem>();
  coin->load("coin_p");
  coin->move_to(Point2I(200, 200));
  Farm& farm = world.farm();
  farm.dropped_items()[7] = coin;
  GatherLog log;
  world.game.get_event_listeners().add_listener(&log);

  // The same point is clicked again after the flag is set, so the flag alone accounts for the
  // different outcome.
  farm.on_select_press(Point2I(200, 219));  // within reach, but no tutorial yet
  EXPECT_TRUE(log.gathered.empty());
  EXPECT_EQ(farm.dropped_items().size(), 1u);

  world.services.flags.insert("prize_tutorial");
  // The 8 x 8 picture around (200, 200) ends well above this point, so only the reach of 20 could
  // catch it, and a distance of exactly 20 is outside.
  farm.on_select_press(Point2I(200, 220));  // 20 away and off the picture: out of reach
  EXPECT_TRUE(log.gathered.empty());
  // At 19 the click is still off the picture but within reach, so it is the distance that picks
  // the prize up.
  farm.on_select_press(Point2I(200, 219));
  ASSERT_EQ(log.gathered.size(), 1u);
  EXPECT_EQ(log.gathered[0], coin.get());
  EXPECT_TRUE(farm.dropped_items().empty());
  // The log is declared after the world and dies first, so it has to be taken off the list before
  // its address goes stale.
  world.game.get_event_listeners().remove_listener(&log);
}

// The limit is strict: a distance of 20 misses and 19 hits. Unlike the prizes above, a quest item
// is picked up here without any tutorial flag being set.
TEST(QuestItemsOnAFarm, AClickCloserThanTwentyPicksOneUpIntoTheGlobalInventory) {
  FarmGame world("items_quest", "");
  auto shell = std::make_shared<QuestItem>();
  shell->set_name("snail_shell");
  shell->set_position(Point2I(100, 100));
  Farm& farm = world.farm();
  farm.quest_items()[3] = shell;
  farm.on_select_press(Point2I(100, 120));  // 20 away
  EXPECT_EQ(farm.quest_items().size(), 1u);
  farm.on_select_press(Point2I(119, 100));  // 19 away
  EXPECT_TRUE(farm.quest_items().empty());
  // The item has moved rather than vanished: it is gone from the field and counted once in the
  // inventory.
  EXPECT_EQ(world.game.get_inventory().count(*shell), 1);
}

}  // namespace
