// The scripted player clicks a quest giver on the giver's figure. A giver's small picture in
// a town takes a click only on its opaque pixels, and Nell's figure (in her boat) stands in
// the lower half of her picture, its middle see-through: a player who clicked the middle of
// the picture's box called on her for ever, with her ten tomatoes in the crates, once the
// large picture had turned to Pip (the casual game's stop on Willowford's first day).
// Here Willowford is open from the start and the plot there already holds the tomatoes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/farm/Farm.h"
#include "game/farm/Product.h"
#include "game/items/InventoryManager.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"
#include "tests/play/PlayNewGame.h"

namespace {

namespace gv = zorel::green_vale;

TEST(ScriptedPlayerInTown, HandsNellHerTomatoesByClickingHerFigure) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.stop_at_screen = "root/shop_screen_farm";
  options.set_up = [](gv::Game& game) {
    game.enable_town("location_2");
    std::shared_ptr<gv::Farm> plot = game.get_farm("location_2");
    ASSERT_TRUE(plot);
    // As the plot's first grown tomato would: the kind becomes known to the quests' checks.
    for (int i = 0; i < 10; ++i) {
      auto tomato = std::make_shared<gv::Product>();
      tomato->set_name("p_tomato_1");
      if (i == 0) gv::GameServices::get().register_prototype(game, *tomato);
      plot->inventory().add(tomato);
    }
  };
  bool well_done = false;
  options.at_end = [&well_done](gv::Game& game) { well_done = game.has_mark("q2_well_done"); };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  const play::PlayResult& result = played.result;
  EXPECT_FALSE(result.stuck) << out.str();
  ASSERT_TRUE(result.finished) << out.str();
  // The mayor's welcome, Pip's and Nell's stories, and Nell's delivery.
  EXPECT_EQ(result.deliveries, 1) << out.str();
  EXPECT_GE(result.talks, 4) << out.str();
  EXPECT_TRUE(well_done) << out.str();
}

}  // namespace
