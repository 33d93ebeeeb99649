// The game's root state: money, experience and skill points, difficulty, locations, towns,
// marks, items and task counters, the medal queue, the combo table and the day change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/state/DifficultParams.h"
#include "game/session/GameRoot.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using gametest::KitItem;
using gametest::ThingRecord;

namespace {

// A plain struct made inside each test, so that every test can pass its own property text. The
// member order matters: the tree and the services are built before the game and destroyed after
// it. Tests act on the game and then read what reached the services, such as the log, the screen
// pops, the cursors and the farm and town records.
struct GameFixture {
  farmtest::CommonTree tree;
  gametest::RecordingServices services;
  std::unique_ptr<GameRoot> game;
  explicit GameFixture(const std::string& properties = "") : tree(properties), game(std::make_unique<GameRoot>()) {}
  // Counts by comparing with a temporary item, so a stored item is found by its values and not by
  // being the same object.
  int held(InventoryManager& inventory, const std::string& name, const std::string& kind, bool farm) {
    return inventory.count(KitItem(name, kind, farm));
  }
};

// Crystals at "location_5" only; spending more than the balance leaves 0.
TEST(Game, MoneyIsTheCurrencyOfTheLocation) {
  GameFixture f;
  Game& game = *f.game;
  game.set_money(500);
  game.set_location("location_5");
  game.set_money(10);
  // The result is the amount asked for, -25, although only 10 crystals were there to take.
  EXPECT_EQ(game.add_money(-25), -25);
  EXPECT_EQ(game.get_money(), 0);
  EXPECT_EQ(game.get_earned_money(), 0);
  game.set_location("");
  EXPECT_EQ(game.get_money(), 500);
  EXPECT_EQ(game.get_earned_money(), 0);

  // "location_4" uses gold just as "" does: 500 + 40 = 540. A gain through add_money raises the
  // earned total, while set_money, used before and after, leaves it alone.
  game.set_location("location_4");
  EXPECT_EQ(game.add_money(40), 40);
  EXPECT_EQ(game.get_money(), 540);
  EXPECT_EQ(game.get_earned_money(), 40);
  game.set_money(7);
  EXPECT_EQ(game.get_money(), 7);
  EXPECT_EQ(game.get_earned_money(), 40);
  // One below the balance, exactly the balance, one above it, and nothing at all. Only the third
  // would go negative, and it stops at 0.
  struct Case {
    int balance, amount, left;
  } cases[] = {{7, -6, 1}, {7, -7, 0}, {7, -8, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    game.set_money(c.balance);
    game.add_money(c.amount);
    EXPECT_EQ(game.get_money(), c.left) << c.balance << " " << c.amount;
  }
  EXPECT_EQ(game.get_earned_money(), 40);
  game.set_location("location_5");
  game.add_money(3);
  // Crystals have an earned total of their own: it is 3 here, not 43.
  EXPECT_EQ(game.get_earned_money(), 3);
}

// The game's own table: 60, then 150 (60 + 90), 280, ...
TEST(Game, ExperienceRaisesTheLevelAndGivesSkillPoints) {
  GameFixture f;
  Game& game = *f.game;
  ASSERT_EQ(game.get_exp_levels().threshold_of(2), 150);
  // The result is the level reached, not the experience: 59 is one short of the first threshold,
  // and the next point gives level 1.
  EXPECT_EQ(game.add_experience(59), 0);
  EXPECT_EQ(game.get_skill_points(), 0);
  EXPECT_EQ(game.add_experience(1), 1);
  EXPECT_EQ(game.get_skill_points(), 1);
  EXPECT_EQ(game.add_experience(89), 1);  // 149: one short of level 2
  EXPECT_EQ(game.add_experience(131), 3);  // 280: two thresholds at once, 280 exactly reached
  EXPECT_EQ(game.get_level(), 3);
  EXPECT_EQ(game.get_skill_points(), 3);
  // 280 - 131 = 149, below the second threshold, so the level falls from 3 to 1 and the two points
  // gained with those levels go too.
  EXPECT_EQ(game.add_experience(-131), 1);  // back down: points taken back
  EXPECT_EQ(game.get_skill_points(), 1);
  EXPECT_EQ(game.get_experience(), 149);

  EXPECT_EQ(game.add_experience(1), 2);
  // Asking for more points than there are returns -1 and takes none, so 2 are still there for the
  // next call.
  EXPECT_EQ(game.spend_skill_points(3), -1);
  EXPECT_EQ(game.get_skill_points(), 2);
  EXPECT_EQ(game.spend_skill_points(2), 0);
  EXPECT_EQ(game.get_skill_points(), 0);
}

TEST(Game, TheDifficultyIsAMarkAndRebuildsTheLevelTable) {
  GameFixture f("<difficult><dif_1_hardcore exp_k=\"1.3\"/></difficult>");
  DifficultParams params;
  // Made current before the difficulty is set, so that the choice reaches this object, as the
  // check on params shows. It is a local, so the last line of the test clears the pointer before
  // it goes out of scope.
  DifficultParams::make_current(&params);
  Game& game = *f.game;
  game.set_difficulty(0);
  EXPECT_TRUE(game.has_mark("casual"));
  // 77 lies between the two first thresholds, 60 and 78: it is level 1 in the casual table and
  // level 0 in the hardcore one.
  game.add_experience(77);
  game.set_difficulty(1);
  EXPECT_EQ(params.get_difficulty(), 1u);
  EXPECT_TRUE(game.has_mark("hardcore"));
  EXPECT_FALSE(game.has_mark("casual"));
  EXPECT_EQ(game.get_exp_levels().threshold_of(1), 78);  // 60 x 1.3
  EXPECT_EQ(game.get_level(), 1);  // experience and level stay until the next gain
  // Adding 0 still works out the level again, now with the new table: 77 is below 78, so the level
  // drops to 0, and one more point brings it back.
  EXPECT_EQ(game.add_experience(0), 0);
  EXPECT_EQ(game.add_experience(1), 1);
  DifficultParams::make_current(nullptr);
}

TEST(Game, FarmsAndTownsAreMadeOnFirstRequest) {
  GameFixture f;
  Game& game = *f.game;
  game.set_location("location_2");
  std::shared_ptr<Farm> farm = game.get_current_farm();
  EXPECT_EQ(game.get_farm("location_2"), farm);
  EXPECT_EQ(f.services.farm_records.size(), 1u);

  auto helper_record = std::make_shared<ThingRecord>();
  game.set_helper(std::shared_ptr<Helper>(helper_record, gametest::token<Helper>(*helper_record)));
  f.services.log.clear();
  EXPECT_EQ(game.enter_farm(), farm);
  EXPECT_TRUE(game.get_current_location().on_farm);
  game.leave_farm();
  EXPECT_FALSE(game.get_current_location().on_farm);
  // The log was cleared after the farm was made, so entering shows only the helper's two calls and
  // no second making of the farm.
  EXPECT_EQ(f.services.log, (std::vector<std::string>{"helper_enter location_2", "helper_leave"}));

  std::shared_ptr<SimpleTown> town = game.enter_town();
  EXPECT_TRUE(game.get_current_location().in_town);
  EXPECT_EQ(game.get_town("location_2"), town);
  game.leave_town();
  EXPECT_FALSE(game.get_current_location().in_town);
}

TEST(Game, DisablingTheTownThePlayerStandsInPopsItsScreenOnce) {
  GameFixture f;
  Game& game = *f.game;
  game.attach_session(gametest::session_token());
  game.enable_town("location_1");
  game.enable_town("location_2");
  game.clear_new_town();
  game.enable_town("location_2");  // again: the flag is set again
  EXPECT_TRUE(game.has_new_town());
  game.set_location("location_1");
  game.enter_town();
  // The player is in the other town, so disabling this one pops no screen.
  game.disable_town("location_2");
  EXPECT_EQ(f.services.pops, 0);
  EXPECT_FALSE(game.is_town_enabled("location_2"));
  game.disable_town("location_1");
  EXPECT_EQ(f.services.pops, 1);
  EXPECT_FALSE(game.get_current_location().in_town);
  // The first call already took the player out of the town, so repeating it finds no town screen
  // to pop and the count stays at 1.
  game.disable_town("location_1");
  EXPECT_EQ(f.services.pops, 1);
}

TEST(Game, AllTownsAreDoneUntilTheFirstUnfinishedInNameOrder) {
  GameFixture f;
  Game& game = *f.game;
  EXPECT_TRUE(game.are_all_towns_done());
  // Asked for out of order on purpose: the log below shows that the walk follows the names, not
  // the order of making.
  for (const char* name : {"location_3", "location_1", "location_2"}) game.get_town(name);
  f.services.town_records["location_2"]->done = false;
  f.services.town_records["location_3"]->done = false;
  f.services.log.clear();
  EXPECT_FALSE(game.are_all_towns_done());
  // "location_3" is unfinished too but is not asked, because the walk stops at "location_2".
  EXPECT_EQ(f.services.log, (std::vector<std::string>{"town_done? location_1", "town_done? location_2"}));
}

TEST(Game, ItemsGoToTheInventoryOfTheirKind) {
  GameFixture f;
  Game& game = *f.game;
  game.set_location("location_1");
  // The last argument marks a farm item: true sends it to the inventory of the current farm, false
  // to the game's own.
  game.add_item(std::make_shared<KitItem>("water", "water", true));
  game.add_item(std::make_shared<KitItem>("key", "quest", false));
  game.add_item(std::make_shared<KitItem>("bonus_gold", "product", true));  // applied, never stored
  InventoryManager& farm = *f.services.farm("location_1")->inventory;
  EXPECT_EQ(f.held(farm, "water", "water", true), 1);
  EXPECT_EQ(f.held(game.get_inventory(), "key", "quest", false), 1);
  EXPECT_EQ(f.held(farm, "bonus_gold", "product", true), 0);

  KitItem water("water", "water", true);
  // Five are asked for and one is there; the result is the number really removed.
  EXPECT_EQ(game.remove_item(water, 5), 1);
  EXPECT_EQ(f.held(farm, "water", "water", true), 0);
  game.set_location("");
  game.purge_inventories();  // on the map: the farm is not asked for
  // The one record is the farm of "location_1" made earlier. A purge that asked for a farm at ""
  // would have made a second.
  EXPECT_EQ(f.services.farm_records.size(), 1u);
}

TEST(Game, TaskItemsCountDownToTheirEnd) {
  GameFixture f;
  Game& game = *f.game;
  game.add_task_items("key", 2);
  // Adding under the same name extends the count to 2 + 1 = 3 without registering the item again.
  game.add_task_items("key", 1);
  EXPECT_EQ(f.services.log, (std::vector<std::string>{"quest_item key"}));  // registered once
  EXPECT_TRUE(game.is_task_item("key"));
  EXPECT_EQ(game.get_task_items_total("key"), 3);
  // This product doesn't count towards "key". With the two real keys after it, 3 - 2 = 1 is left;
  // had it counted, the task would already be over.
  game.add_item(std::make_shared<KitItem>("bonus_key", "product", false));
  game.add_item(std::make_shared<KitItem>("key", "quest", false));
  game.add_item(std::make_shared<KitItem>("key", "quest", false));
  EXPECT_EQ(game.get_task_items_left("key"), 1);  // one short
  EXPECT_EQ(game.get_task_items_total("key"), 3);
  // The third key brings the count to 0, and the entry goes away whole: the total reads 0 as well,
  // not 3.
  game.add_item(std::make_shared<KitItem>("key", "quest", false));
  EXPECT_FALSE(game.is_task_item("key"));
  EXPECT_EQ(game.get_task_items_left("key"), 0);
  EXPECT_EQ(game.get_task_items_total("key"), 0);
  EXPECT_FALSE(game.is_task_item("never"));

  game.add_task_items("key", 4);
  // Clearing drops the counter before it has run down, and leaves no "key" in the game's inventory
  // either.
  game.clear_task_items("key");
  EXPECT_EQ(f.held(game.get_inventory(), "key", "quest", false), 0);
  EXPECT_EQ(game.get_task_items_total("key"), 0);
}

TEST(Game, GainedMedalsWaitInOrder) {
  GameFixture f;
  Game& game = *f.game;
  EXPECT_FALSE(game.has_gained_medals());
  // Taking from an empty queue gives an empty name, so callers can ask without checking first.
  EXPECT_EQ(game.pop_gained_medal(), "");
  game.add_gained_medal("bug_kill");
  game.add_gained_medal("trade_medal");
  EXPECT_EQ(game.pop_gained_medal(), "bug_kill");
  EXPECT_TRUE(game.has_gained_medals());
  EXPECT_EQ(game.pop_gained_medal(), "trade_medal");
  EXPECT_FALSE(game.has_gained_medals());
}

TEST(Game, TheWeaponsCursorFollowsOnceASessionIsAttached) {
  GameFixture f;
  Game& game = *f.game;
  auto rake = std::make_shared<ThingRecord>();
  rake->name = "rake";
  game.set_weapon(std::shared_ptr<Weapon>(rake, gametest::token<Weapon>(*rake)));
  EXPECT_TRUE(f.services.cursors.empty());
  // Attaching sets the cursor of the weapon already held, so a weapon chosen before the session
  // isn't lost.
  game.attach_session(gametest::session_token());
  EXPECT_EQ(f.services.cursors, (std::vector<std::string>{"cursor_rake"}));
  EXPECT_EQ(game.get_weapon_name(), "rake");
  // Having no weapon is allowed and sets no further cursor.
  game.set_weapon(nullptr);
  EXPECT_EQ(f.services.cursors.size(), 1u);
}

TEST(Game, BugAnimationsAreMadeOncePerName) {
  GameFixture f;
  Game& game = *f.game;
  BugAnimationSet* ant = &game.get_bug_animations("ant");
  // The same address, so the second request returned the kept set; the log below has one line for
  // each name.
  EXPECT_EQ(&game.get_bug_animations("ant"), ant);
  game.get_bug_animations("snail");
  EXPECT_EQ(f.services.log, (std::vector<std::string>{"animations ant", "animations snail"}));
}

// Equal hits keep their configured order; the table follows edits of the count.
TEST(Game, TheComboTableIsSortedByHitsAndFollowsItsProperty) {
  // Four entries are given but the count is 3, so the last, with 1 hit, stays out at first.
  GameFixture f(
      "<combo_set combos_count=\"3\"><combo. comobos_count=\"5\" damage=\"1.5\"/>"
      "<combo. comobos_count=\"2\" damage=\"3\"/><combo. comobos_count=\"5\" damage=\"2\"/>"
      "<combo. comobos_count=\"1\" damage=\"9\"/></combo_set>");
  Game& game = *f.game;
  EXPECT_TRUE(game.get_combo_steps().empty());
  // The table is empty until this call, which reads the property and goes on following it.
  game.bind_combo_set();
  const std::vector<ComboStep>& steps = game.get_combo_steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].hits, 2);
  EXPECT_FLOAT_EQ(steps[0].damage, 3.0f);
  EXPECT_EQ(steps[1].hits, 5);
  EXPECT_FLOAT_EQ(steps[1].damage, 1.5f);
  EXPECT_EQ(steps[2].hits, 5);
  EXPECT_FLOAT_EQ(steps[2].damage, 2.0f);
  // The fourth entry now counts and, with 1 hit, sorts to the front. The steps are fetched from
  // the game again after each edit.
  f.tree.edit("root/combo_set", "combos_count", "4");
  EXPECT_EQ(game.get_combo_steps().size(), 4u);
  EXPECT_EQ(game.get_combo_steps()[0].hits, 1);
  f.tree.edit("root/combo_set", "combos_count", "0");
  EXPECT_TRUE(game.get_combo_steps().empty());
}

// A quest item that counts the days it is told of. It isn't a farm item, so it lies in the game's
// own inventory and shows that the day change reaches that one.
struct DayCounter : KitItem {
  DayCounter() : KitItem("lantern", "quest", false) {}
  void on_new_day(Game&) override { ++days; }
  int days = 0;
};

TEST(Game, TheNextDayAppliesTheScheduleAndStartsTheCurrentFarm) {
  GameFixture f;
  Game& game = *f.game;
  auto lantern = std::make_shared<DayCounter>();
  game.add_item(lantern);
  game.set_location("location_1");
  f.services.log.clear();
  game.next_day();
  EXPECT_EQ(game.get_day(), 1);
  // The order is part of the check: the marks of the new day come before the farm starts its day.
  // The farm is made here because setting the location alone doesn't make it.
  EXPECT_EQ(f.services.log,
            (std::vector<std::string>{"marks_for_day 1", "make_farm location_1", "start_day location_1"}));
  EXPECT_EQ(lantern->days, 1);
  game.next_day();
  EXPECT_EQ(game.get_day(), 2);
  EXPECT_EQ(f.services.farm("location_1")->day_starts, 2);
}

// Games made and dropped in a loop leave no listener behind, also when a farm's bouquet
// manager outlives its game; a listener may leave the list while an event is delivered.
TEST(Game, NoListenerOutlivesItsGame) {
  // One tree and one set of services serve all the games of the loop, so anything a dropped game
  // left behind would be met by a later round.
  farmtest::CommonTree tree("<combo_set combos_count=\"0\"/>");
  gametest::RecordingServices services;
  std::vector<std::unique_ptr<BouqetMedalManager>> outliving;
  for (int i = 0; i < 20; ++i) {
    auto game = std::make_unique<GameRoot>(i % 2 ? "adventure" : "");
    auto manager = std::make_unique<BouqetMedalManager>(game.get(), "location_1");
    // The game brings 8 listeners of its own and the manager is the ninth; the same 8 remain when
    // the manager goes first.
    EXPECT_EQ(game->get_event_listeners().listeners().size(), 9u);
    game->get_event_listeners().fire_day_end();
    if (i % 2) {
      manager.reset();  // leaves the list
      EXPECT_EQ(game->get_event_listeners().listeners().size(), 8u);
    }
    // In even rounds the manager is still alive here, so the game goes first and the manager must
    // later be destroyed without reaching for it.
    game.reset();
    // The game's bound values leave the property tree with it.
    tree.edit("root/combo_set", "combos_count", std::to_string(i % 3));
    if (manager) outliving.push_back(std::move(manager));
  }
  // The ten managers kept from even rounds are destroyed now, long after their games.
  outliving.clear();

  struct Leaver : GameEventsListener {
    // Points to the owning pointer and not to the manager, so the reset both destroys the manager
    // and leaves a null for the test to see. It must be set before the event is fired, as the
    // handler doesn't check it.
    std::unique_ptr<BugKillMedalManager>* target = nullptr;
    void on_day_end() override { target->reset(); }
  };
  GameRoot game;
  Leaver leaver;
  game.get_event_listeners().add_listener(&leaver);
  // Removed by the leaver before its turn: it must not be called once gone.
  std::unique_ptr<BugKillMedalManager> extra = std::make_unique<BugKillMedalManager>(&game);
  leaver.target = &extra;
  // Added after the one that is removed, so delivery still has a listener to reach beyond the gap.
  auto late = std::make_unique<BugKillMedalManager>(&game);
  game.get_event_listeners().fire_day_end();
  EXPECT_FALSE(extra);
  // The game's own 8, the leaver and the late manager; the removed one took itself off the list
  // when destroyed.
  EXPECT_EQ(game.get_event_listeners().listeners().size(), 10u);
  // The leaver is declared after the game and so is destroyed before it; it is taken off the list
  // by hand first.
  game.get_event_listeners().remove_listener(&leaver);
}

}  // namespace
