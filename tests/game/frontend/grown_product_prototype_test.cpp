// A product first grown becomes the prototype of its name in the program's services, so a
// delivery's "have_items" condition can count it: before, no product name was known to the
// item creator and no product delivery could ever be handed over.
#include <gtest/gtest.h>

#include <memory>

#include "game/farm/Product.h"
#include "game/session/GameRoot.h"
#include "game/session/SavedGames.h"
#include "game/session/User.h"
#include "game/session/UserList.h"
#include "game/shell/AppGameServices.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

struct GrownProducts : fronttest::FrontEnd {
  gv::AppGameServices program;
};

TEST_F(GrownProducts, ARegisteredProductIsMadeByNameForItsOwnGameOnly) {
  gv::UserList users;
  session->set_user(users.create_user("Ann"));
  session->get_saved_games()->new_game("adventure");
  gv::Game& game = *session->get_game();
  EXPECT_FALSE(program.has_item(game, "p_romashka_1"));

  gv::Product daisy;
  daisy.set_name("p_romashka_1");
  program.register_prototype(game, daisy);
  ASSERT_TRUE(program.has_item(game, "p_romashka_1"));
  auto made = program.create_item(game, "p_romashka_1");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->name(), "p_romashka_1");
  EXPECT_STREQ(made->kind(), daisy.kind());

  gv::GameRoot other("adventure");
  EXPECT_FALSE(program.has_item(other, "p_romashka_1"));
}

}  // namespace
