// A game that the player quits and continues is the same game: what it holds can be made
// again by name (the products and quest objects held, the power-ups), from the autosave and
// from a numbered slot alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/farm/ItemCreator.h"
#include "game/farm/Product.h"
#include "game/items/InventoryManager.h"
#include "game/items/QuestItem.h"
#include "game/day/GameScreen.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/session/GameRoot.h"
#include "game/state/SaveFiles.h"
#include "game/towns/Town.h"
#include "tests/game/hud/ProgramDayKit.h"

namespace gv = zorel::green_vale;

namespace {

struct ContinuedGame : programday::ProgramDay, ::testing::WithParamInterface<bool> {
  // The autosave, or slot 0 loaded as the load screen does.
  void save_and_load(bool from_slot) {
    if (!from_slot) {
      save_and_continue();
      return;
    }
    gv::SavedGames& saved = *session->get_saved_games();
    saved.get_slots();
    ASSERT_TRUE(saved.save_slot(0));
    ASSERT_TRUE(saved.load_slot(gv::GameSession::mode_name, 0));
    adopt_game();
  }
};

TEST_P(ContinuedGame, KnowsEveryItemItHoldsByName) {
  game->set_location("location_1");
  for (int i = 0; i < 3; ++i) {
    auto rose = std::make_shared<gv::Product>();
    rose->set_name("p_rose_1");
    game->add_item(rose);
  }
  auto shell = std::make_shared<gv::QuestItem>();
  shell->set_name("snail_shell");
  game->add_item(shell);
  ASSERT_FALSE(program.has_item(*game, "p_rose_1"));  // never grown in this game

  save_and_load(GetParam());
  game->set_location("location_1");
  for (const char* name : {"p_rose_1", "snail_shell", "owl", "altar", "neptun", "horn", "clock", "water",
                           "simple_sword"}) {
    ASSERT_TRUE(program.has_item(*game, name)) << name;
    std::shared_ptr<gv::InventoryItem> made = program.create_item(*game, name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->name(), name);
  }
  EXPECT_STREQ(program.create_item(*game, "p_rose_1")->kind(), gv::Product().kind());
  EXPECT_STREQ(program.create_item(*game, "snail_shell")->kind(), "quest_item");
  // The held ones are counted by a copy made by name, as the quests' conditions count them.
  std::shared_ptr<gv::InventoryItem> rose = program.create_item(*game, "p_rose_1");
  EXPECT_EQ(game->get_inventory_for(*rose).count(*rose), 3);
  std::shared_ptr<gv::InventoryItem> held_shell = program.create_item(*game, "snail_shell");
  EXPECT_EQ(game->get_inventory_for(*held_shell).count(*held_shell), 1);
}

INSTANTIATE_TEST_SUITE_P(FromTheAutosaveOrASlot, ContinuedGame, ::testing::Bool());

using OneStore = programday::ProgramDay;

// Each game holds one store of item prototypes, which goes with the game: forty loads and
// forty new games in one run leave only the running game's store.
TEST_F(OneStore, EveryGameHasItsOwnStoreWhichGoesWithIt) {
  gv::SavedGames& saved = *session->get_saved_games();
  std::weak_ptr<gv::ItemCreator> store = game->item_store();
  ASSERT_FALSE(store.expired());
  ASSERT_TRUE(session->save_progress());
  for (int i = 0; i < 80; ++i) {
    if (i % 2 == 0) {
      ASSERT_TRUE(saved.load_autosave(gv::GameSession::mode_name)) << i;
    } else {
      saved.new_game(gv::GameSession::mode_name);
    }
    adopt_game();
    EXPECT_TRUE(store.expired()) << i;  // the game before went with its store
    store = game->item_store();
    ASSERT_FALSE(store.expired()) << i;
    EXPECT_EQ(game->get_item_creator(), store.lock().get()) << i;
    EXPECT_TRUE(program.has_item(*game, "owl")) << i;
  }
}

}  // namespace
