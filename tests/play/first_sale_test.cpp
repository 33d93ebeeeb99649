// The scripted player plays a new gardener's first day and takes the crate's products to the
// bouquets screen, where it fills orders and sells loose products, keeping what Posy's
// delivery asks for. Prices are the content's: a daisy sells for 3 gold, and the cheapest of
// the first orders (three daisies) pays 1.3 x 9 = 11.7, so 12.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/play/PlayNewGame.h"

namespace {

TEST(ScriptedPlayerSells, TheFirstDaysFlowersBecomeBouquetsAndGold) {
  std::ostringstream out;
  play::PlayOptions options;
  options.last_day = 3;
  options.stuck_seconds = 60;
  options.stop_after_first_sale = true;
  const playtest::PlayedGame played = playtest::play_new_game(options, out);
  EXPECT_EQ(played.status, 0);
  const play::PlayResult& result = played.result;
  ASSERT_TRUE(result.finished) << out.str();
  EXPECT_FALSE(result.stuck) << out.str();
  ASSERT_EQ(result.days.size(), 1u) << out.str();
  // Day 1 fills the crate with far more than three daisies: at least one order is filled.
  EXPECT_GE(result.bouquets_made, 1) << out.str();
  // Every order pays at least 12 and every loose daisy 3.
  EXPECT_GE(result.money_after_sale - result.money_before_sale, 12 * result.bouquets_made + 3 * result.products_sold)
      << out.str();
  // Nothing was spent between the day's end and the sale (Posy's 40 gold may come first).
  EXPECT_GE(result.money_before_sale, result.days.front().figures.money) << out.str();
}

}  // namespace
