// The program hands out each game's own store of item prototypes (the traders make their
// goods from it): none before the game has prototypes, and the very store whose copies the
// game's items are made from after.
#include <gtest/gtest.h>

#include <memory>

#include "game/shell/AppGameServices.h"
#include "game/farm/ItemCreator.h"
#include "game/session/GameRoot.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

struct GameItemCreator : fronttest::FrontEnd {
  gv::AppGameServices program;
};

}  // namespace

TEST_F(GameItemCreator, IsTheStoreOfItsOwnGameOnly) {
  gv::GameRoot game("adventure");
  gv::GameRoot other("adventure");
  EXPECT_EQ(program.item_creator(game), nullptr);
  program.register_quest_item(game, "snail_shell");
  const gv::ItemCreator* creator = program.item_creator(game);
  ASSERT_NE(creator, nullptr);
  auto made = creator->create_item("snail_shell");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->name(), "snail_shell");
  EXPECT_EQ(program.item_creator(other), nullptr);
  program.register_quest_item(other, "kite_spool");
  ASSERT_NE(program.item_creator(other), nullptr);
  EXPECT_NE(program.item_creator(other), creator);
  EXPECT_EQ(program.item_creator(other)->create_item("snail_shell"), nullptr);
}
