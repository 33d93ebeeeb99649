// The exact state of a new game. The start values are read once per run and kept after
// the first game ends, so this program builds its games from one property tree, edited
// while the first game lives.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "game/session/GameRoot.h"
#include "game/state/GameHolder.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using gametest::KitItem;

namespace {

// Counts through a probe item built from the name, kind and farm flag, so callers must give the
// flag that suits the item: false for the sword, true for water and plants.
int held(InventoryManager& inventory, const std::string& name, const std::string& kind, bool farm) {
  return inventory.count(KitItem(name, kind, farm));
}

// The tree, the services and the debug switch are all set up before the first GameRoot, since its
// constructor already reads the start values and calls the services.
TEST(NewGame, StartsWithTheConfiguredPositionOnTheMap) {
  farmtest::CommonTree tree(
      "<common gold_at_start=\"0\" water_at_start=\"5\" vegetations_at_start=\"\" />"
      "<combo_set combos_count=\"2\"><combo. comobos_count=\"6\" damage=\"2\"/><combo. comobos_count=\"3\" "
      "damage=\"1.5\"/></combo_set>");
  gametest::RecordingServices services;
  zorel::lumora::Config::app().set("debug/@debug_quests", true);
  // The key holds its own value, so a change in the configuration needs this sync before the games
  // built below can see it.
  zorel::lumora::config_keys::debug_quests.sync();

  GameRoot game("adventure");
  EXPECT_EQ(game.get_mode(), "adventure");
  EXPECT_EQ(game.get_money(), 0);
  EXPECT_EQ(game.get_earned_money(), 0);
  EXPECT_EQ(game.get_day(), 0);
  EXPECT_EQ(game.get_experience(), 0);
  EXPECT_EQ(game.get_level(), 0);
  EXPECT_EQ(game.get_skill_points(), 0);
  EXPECT_EQ(game.get_difficulty(), 0u);
  EXPECT_FALSE(game.get_weapon());
  EXPECT_FALSE(game.get_helper());
  ASSERT_TRUE(game.get_game_holder());
  // The holder points back to the game that made it.
  EXPECT_EQ(game.get_game_holder()->get_game(), &game);
  EXPECT_EQ(game.enabled_towns(), (std::set<std::string>{"location_1"}));
  EXPECT_TRUE(game.enabled_farms().empty());
  EXPECT_TRUE(game.has_new_town());
  EXPECT_FALSE(game.is_intro_shown());
  EXPECT_EQ(game.get_current_location().name, "");
  EXPECT_FALSE(game.get_current_location().on_farm);
  EXPECT_FALSE(game.get_current_location().in_town);
  // No "debug" mark in a new game, whatever the switch says.
  EXPECT_EQ(game.marks(), (std::set<std::string>{"shop_well_1", "shop_well_2", "shop_well_3", "treemark_1"}));
  EXPECT_EQ(game.get_quest_info_group(), "");
  EXPECT_EQ(game.get_tutorial_manager().queues().at("town_location_1"), (std::list<std::string>{"town_talker"}));
  ASSERT_EQ(game.get_combo_steps().size(), 2u);
  // The steps come out ordered by hits, not as written: the tree lists 6 and then 3, the game
  // holds 3 and then 6.
  EXPECT_EQ(game.get_combo_steps()[0].hits, 3);
  EXPECT_EQ(game.get_combo_steps()[1].hits, 6);

  EXPECT_EQ(held(game.get_inventory(), "simple_sword", "weapon", false), 1);
  ASSERT_EQ(game.farms().size(), 1u);
  gametest::FarmRecord* farm = services.farm("location_1");
  // Stops the test here if no farm was made, as the lines below dereference the record.
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(held(*farm->inventory, "water", "water", true), 5);
  EXPECT_TRUE(farm->planted.empty());
  // The order matters: the location is set to location_1 before its farm is made and emptied
  // afterwards, which agrees with the empty current location checked above.
  EXPECT_EQ(services.log, (std::vector<std::string>{"quest_group 0", "load_items", "location location_1",
                                                    "make_farm location_1", "location "}));

  // Start values edited while the first game lives reach the next new game.
  tree.edit("root/common", "vegetations_at_start", "romashka; tulip");
  tree.edit("root/common", "gold_at_start", "60");
  tree.edit("root/common", "water_at_start", "0");
  // Drops the first game's record, so that the lookup by the same location name below can only
  // find the farm of the second game. The farm pointer must be fetched again before it is used.
  services.farm_records.clear();
  GameRoot second("adventure");
  EXPECT_EQ(second.get_money(), 60);
  // Gold given at the start counts as earned too, so both sums are 60.
  EXPECT_EQ(second.get_earned_money(), 60);
  ASSERT_EQ(second.farms().size(), 1u);
  farm = services.farm("location_1");
  ASSERT_NE(farm, nullptr);
  // The list is split at the semicolon and the blank after it is dropped, giving "tulip" and not "
  // tulip".
  EXPECT_EQ(farm->planted, (std::vector<std::string>{"romashka", "tulip"}));
  // Each starting kind is planted and also held once as a plant item in the farm's inventory.
  EXPECT_EQ(held(*farm->inventory, "romashka", "plant", true), 1);
  EXPECT_EQ(held(*farm->inventory, "tulip", "plant", true), 1);
  EXPECT_EQ(held(*farm->inventory, "water", "water", true), 0);

  // A game about to be loaded follows the switch.
  GameRoot loaded;
  EXPECT_TRUE(loaded.has_mark("debug"));
  // The constructor without a mode leaves the holder and the combo steps empty, unlike the one
  // used for a new game.
  EXPECT_FALSE(loaded.get_game_holder());
  EXPECT_TRUE(loaded.get_combo_steps().empty());
  // The configuration is shared by the whole program, so switching it off here also keeps the
  // setting from leaking into the next test.
  zorel::lumora::Config::app().set("debug/@debug_quests", false);
  zorel::lumora::config_keys::debug_quests.sync();
  GameRoot plain;
  EXPECT_FALSE(plain.has_mark("debug"));
}

// The seven medal managers in their order, then the skill events, after either constructor.
TEST(NewGame, ListenersAreTheMedalManagersThenTheSkillEvents) {
  farmtest::CommonTree tree;
  gametest::RecordingServices services;
  GameRoot fresh("adventure");
  GameRoot empty;
  // The base pointer lets one loop check both games, whichever constructor built them.
  for (Game* game : {&fresh, &empty}) {
    std::vector<GameEventsListener*> listeners = game->get_event_listeners().listeners();
    // An assertion rather than an expectation, because the fixed indexes below would run past a
    // shorter list.
    ASSERT_EQ(listeners.size(), 8u);
    EXPECT_NE(dynamic_cast<GatherProductMedalManager*>(listeners[0]), nullptr);
    EXPECT_NE(dynamic_cast<DontHitVegetationMedalManager*>(listeners[1]), nullptr);
    EXPECT_NE(dynamic_cast<DontDieVegetationMedalManager*>(listeners[2]), nullptr);
    // Compared by address: the listener must be the very object the game hands out, not just one
    // of the same type. The dynamic_cast checks around it prove the type only.
    EXPECT_EQ(listeners[3], &game->get_target_clicks_manager());
    EXPECT_NE(dynamic_cast<BugKillMedalManager*>(listeners[4]), nullptr);
    EXPECT_NE(dynamic_cast<FastReactionMedalManager*>(listeners[5]), nullptr);
    EXPECT_NE(dynamic_cast<TradeMedalManager*>(listeners[6]), nullptr);
    // The skill events come last, after the seven managers at indexes 0 to 6.
    EXPECT_EQ(listeners[7], &game->get_skill_events());
  }
}

}  // namespace
