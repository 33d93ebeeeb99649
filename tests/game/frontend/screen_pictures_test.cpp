// Pictures of the credits and of the best gardeners after a win, drawn with the game's own
// data and written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/Stopwatch.h"
#include "core/lumora/skins/Skin.h"
#include "game/app/ScreenHolders.h"
#include "game/frontend/CreditsScreen.h"
#include "game/frontend/HighScoresScreen.h"
#include "game/session/HighScores.h"
#include "tests/game/frontend/FrontEndPicturesKit.h"

namespace screen_pictures_test {

namespace {

namespace gv = zorel::green_vale;
using frontpictures::FrontEndPictures;

int64_t fake_now = 0;
int64_t fake_ticks() { return fake_now; }

}  // namespace

TEST_F(FrontEndPictures, TheCredits) {
  fake_now = 1'000'000'000;
  zorel::Stopwatch::set_tick_source(&fake_ticks);
  zorel::lumora::skin()->load_resources("credits");
  gv::show_credits(session_.get());
  auto& stack = app_->farm_screen_system();
  stack.calculate();
  auto* credits = dynamic_cast<gv::CreditsScreen*>(gv::front_end_screens().credits.get());
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->lines().size(), 12u);  // t0 to t11; t2 is an empty line
  // Four lines a second apart, then a while for the last to come in.
  const int per_second = static_cast<int>(1000 / app_->update_step_ms());
  for (int line = 0; line < 4; ++line) {
    for (int i = 0; i < per_second; ++i) credits->on_calculate();
    fake_now += zorel::Stopwatch::frequency() + zorel::Stopwatch::frequency() / 1000;
  }
  for (int i = 0; i < per_second / 2; ++i) credits->on_calculate();
  EXPECT_EQ(credits->chunks().size(), 5u);
  Nimb::MemoryImage picture;
  picture.Create(800, 600);
  Nimb::Graphics g(&picture);
  credits->draw(&g);
  write_png(picture, "credits");
  credits->on_escape();
  stack.calculate();
  EXPECT_EQ(gv::front_end_screens().credits.get(), nullptr);
  zorel::Stopwatch::set_tick_source(nullptr);
}

TEST_F(FrontEndPictures, TheBestGardenersAfterAWin) {
  gv::HighScores::reset();
  gv::ScoreTable& hard = gv::HighScores::get_table("adventure_hardcore");
  const char* names[] = {"Posy", "Oskar", "Tilda", "Bram", "Ivy"};
  for (int i = 0; i < 5; ++i) {
    gv::ScoreEntry row;
    row.name = names[i];
    row.days = 20 + 4 * i;
    row.money = 2400 - 150 * i;
    hard.insert(row);
  }
  gv::ScoreEntry won;
  won.name = "Wren";
  won.days = 27;
  won.money = 2100;
  const int row = hard.insert(won);
  show(std::make_unique<gv::HighScoresScreen>(app_.get(), "adventure", row, won, 1));
  EXPECT_EQ(shoot(*screen_, "high_scores_won"), zorel::math::Dimensions2I(800, 600));
  gv::HighScores::reset();
}

}  // namespace screen_pictures_test
