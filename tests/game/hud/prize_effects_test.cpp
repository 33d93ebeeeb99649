// Picked-up prizes fly to their own spots of the statistics panel on the 3-D path: a coin to
// the money number's position, experience to the centre of the farm girl's portrait. The
// panel of the shipped skin lies at (0, 0); its money number at (133, 42); the girl at
// (6, 2), 60 by 60, so her centre is (36, 32).
#include <gtest/gtest.h>

#include <memory>

#include "engine/swrender/DDInterface.h"
#include "game/day/GameScreen.h"
#include "game/farm/EffectsObject.h"
#include "tests/game/hud/DayScreenKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

struct PrizeEffects : daytest::DayWorld {
  std::unique_ptr<gv::GameScreen> screen;
  void SetUp() override {
    DayWorld::SetUp();
    screen = std::make_unique<gv::GameScreen>(session.get());
    system().push_screen(screen.get());
    frame();
    if (app.mDDInterface == nullptr) app.mDDInterface = new Nimb::DDInterface(&app);  // the app's own
    app.mDDInterface->mIs3D = true;  // effects are only made on the 3-D path
  }
  void TearDown() override {
    app.mDDInterface->mIs3D = false;
    farm->effects().clear();
    system().pop_all_screens();
    frame();
    screen.reset();
    DayWorld::TearDown();
  }
};

TEST_F(PrizeEffects, CoinsFlyToTheMoneyNumberAndExperienceToThePortrait) {
  farm->add_prize_effect(Point2I(300, 200), "gold_coin");
  farm->add_item_effect(Point2I(310, 210), "exp_star");
  ASSERT_EQ(farm->effects().size(), 2u);
  const auto& coin = farm->effects().front();
  const auto& exp = farm->effects().back();
  EXPECT_EQ(coin->kind(), "prizes");
  EXPECT_EQ(coin->position().x(), 300.0f);
  EXPECT_EQ(coin->target().x(), 133.0f);
  EXPECT_EQ(coin->target().y(), 42.0f);
  EXPECT_EQ(exp->kind(), "prizes");
  EXPECT_EQ(exp->target().x(), 36.0f);
  EXPECT_EQ(exp->target().y(), 32.0f);
}

}  // namespace
