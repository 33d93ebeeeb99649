// The scripted player buys the day's water before seeds. A plant left dry dies within the
// day, and the gold it cost with it: a player who sowed every empty bed first and then bought
// water with what was left (hardcore's dear seeds left nothing) lost its plants day after
// day, so no daisy was ever watered golden and Dewmoor's branch never came. Here the first
// shop opens with dry barrels and 40 gold: three beds (one planted) want twelve units at
// 2 gold, which leaves 16 gold, enough for one 15-gold daisy.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/farm/Farm.h"
#include "game/items/InventoryItem.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"
#include "tests/play/PlayNewGame.h"

namespace {

namespace gv = zorel::green_vale;

int water_of(gv::Game& game) {
  std::shared_ptr<gv::InventoryItem> water = gv::GameServices::get().create_item(game, "water");
  return water ? game.get_inventory_for(*water).count(*water) : -1;
}

void drain_barrels(gv::Game& game) {
  std::shared_ptr<gv::InventoryItem> water = gv::GameServices::get().create_item(game, "water");
  ASSERT_TRUE(water);
  game.remove_item(*water, water_of(game));
}

TEST(ScriptedPlayerInShop, BuysTheDaysWaterBeforeSeeds) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.stop_at_screen = "root/game_screen";
  options.set_up_screen = "root/town_screen";  // before the farm shop is built
  int water_before = -1;
  options.set_up = [&water_before](gv::Game& game) {
    drain_barrels(game);
    water_before = water_of(game);
    game.set_money(40);
  };
  int water = -1, planted = -1, money = -1;
  options.at_end = [&](gv::Game& game) {
    water = water_of(game);
    money = game.get_money();
    if (std::shared_ptr<gv::Farm> farm = game.get_current_farm()) planted = farm->planted_ridges_count();
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  EXPECT_FALSE(played.result.stuck) << out.str();
  ASSERT_TRUE(played.result.finished) << out.str();
  EXPECT_EQ(water_before, 0);
  EXPECT_EQ(water, 12) << out.str();
  EXPECT_EQ(planted, 2) << out.str();
  EXPECT_EQ(money, 1) << out.str();
}

// With gold enough, water is bought and then a new bed and its seed: closing the water panel
// leaves the shop open to the bed's purchase (the first shop with beds for sale: 15-gold
// daisies, a 40-gold bed, water at 2 gold).
TEST(ScriptedPlayerInShop, BuysABedAfterTheWater) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.stop_at_screen = "root/game_screen";
  options.set_up_screen = "root/town_screen";  // before the farm shop is built
  options.set_up = [](gv::Game& game) {
    drain_barrels(game);
    game.set_mark("shop_ridges");
    game.set_money(200);
  };
  int water = -1, planted = -1, beds = -1;
  options.at_end = [&](gv::Game& game) {
    water = water_of(game);
    if (std::shared_ptr<gv::Farm> farm = game.get_current_farm()) {
      planted = farm->planted_ridges_count();
      beds = farm->installed_ridges_count();
    }
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  EXPECT_FALSE(played.result.stuck) << out.str();
  ASSERT_TRUE(played.result.finished) << out.str();
  // 200 gold: the day's water (12 units, 24 gold), then beds (40 gold the first) and seeds.
  EXPECT_GE(played.result.beds_bought, 1) << out.str();
  EXPECT_EQ(beds, 3 + played.result.beds_bought) << out.str();
  EXPECT_EQ(planted, beds) << out.str();
  EXPECT_GE(water, 12) << out.str();
}

}  // namespace
