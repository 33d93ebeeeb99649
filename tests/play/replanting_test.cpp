// The scripted player replants for a delivery that no plant of the farm bears any more.
// Watering raises a plant a tier (a daisy becomes a golden, then a star daisy), and a plant
// never goes back: a farm whose beds all grew past the first tier can never bring Posy the
// six plain daisies she asks for on the first visit. A player sells one plant back and sows
// a plain daisy in its bed. Here every bed holds a star daisy when the first shop opens.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/state/Game.h"
#include "tests/play/PlayNewGame.h"

namespace {

namespace gv = zorel::green_vale;

TEST(ScriptedPlayerInShop, SellsAPlantThatGrewPastWhatADeliveryAsksForAndSowsItsFirstTier) {
  std::ostringstream out;
  play::PlayOptions options;
  options.stuck_seconds = 20;
  options.stop_at_screen = "root/game_screen";
  options.set_up_screen = "root/shop_screen_farm";
  options.set_up = [](gv::Game& game) {
    game.set_mark("shop_vegetation");
    std::shared_ptr<gv::Farm> farm = game.get_current_farm();
    ASSERT_TRUE(farm);
    for (const std::shared_ptr<gv::Ridge>& ridge : farm->installed_ridges()) {
      if (std::shared_ptr<gv::Vegetation> grown = ridge->vegetation()) {
        grown->set_kind("romashka_3");
        continue;
      }
      auto star = std::make_shared<gv::Vegetation>();
      star->set_kind("romashka_3");
      game.add_item(star);
      ridge->set_vegetation(star);
      star->set_ridge(ridge.get());
    }
  };
  int plain = -1, stars = -1;
  options.at_end = [&plain, &stars](gv::Game& game) {
    plain = stars = 0;
    if (std::shared_ptr<gv::Farm> farm = game.get_current_farm())
      for (const std::shared_ptr<gv::Ridge>& ridge : farm->installed_ridges())
        if (ridge->vegetation()) {
          const std::string kind = ridge->vegetation()->name();
          plain += kind == "romashka";
          stars += kind == "romashka_3";
        }
  };
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  EXPECT_FALSE(played.result.stuck) << out.str();
  ASSERT_TRUE(played.result.finished) << out.str();
  EXPECT_EQ(played.result.plants_sold, 1) << out.str();
  EXPECT_EQ(plain, 1) << out.str();
  EXPECT_EQ(stars, 2) << out.str();
}

}  // namespace
