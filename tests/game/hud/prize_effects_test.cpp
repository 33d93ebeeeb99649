// Picked-up prizes fly to their own spots of the statistics panel on the 3-D path: a coin to
// the money number's position, experience to the centre of the farm girl's portrait. The
// panel of the shipped skin lies at (0, 0); its money number at (133, 42); the girl at
// (6, 2), 60 by 60, so her centre is (36, 32).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/DataFileReport.h"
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

// The trails are the common skin's, which the program's start gives the main skin's resource
// manager, naming their files from the working folder.
struct CommonSkin {
  const std::string data_folder = zorel::lumora::data_folder();
  CommonSkin() {
    zorel::lumora::set_data_folder("");
    zorel::lumora::set_common_skin_file("xml/common_skin.xml");
    zorel::lumora::create_common_skin(zorel::lumora::skin()->resource_manager());
  }
  ~CommonSkin() {
    zorel::lumora::release_common_skin();
    zorel::lumora::set_data_folder(data_folder);
  }
};

// The shipped data gives every kind a flight of some length and a trail; a product's and a
// prize's trail are drawn with the item's own picture, which the data has.
TEST_F(PrizeEffects, EveryKindFliesForATimeWithATrailOfTheItemsPicture) {
  CommonSkin common;
  Nimb::TakeReportedDataFiles();
  const struct {
    const char* kind;
    const char* item;
  } cases[] = {{"product", "p_romashka_1"}, {"product", "p_carrot_1"}, {"water", ""}, {"prizes", "gold_coin"},
               {"prizes", "exp_star"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.item);
    gv::EffectsObject effect(c.kind);
    EXPECT_GT(effect.time(), 0.0f);
    EXPECT_NE(effect.system(), nullptr);
    if (*c.item) effect.set_picture(c.item);
    EXPECT_NE(effect.system(), nullptr);
  }
  EXPECT_EQ(Nimb::TakeReportedDataFiles(), std::vector<std::string>());
}

// A trail fires for its flight; once its last particle has died its manager frees it, and the
// effect must let go of it rather than steer or draw freed memory for the rest of the day.
TEST_F(PrizeEffects, ACoinsTrailIsLetGoOnceItHasDied) {
  CommonSkin common;
  farm->add_prize_effect(Point2I(300, 200), "gold_coin");
  ASSERT_EQ(farm->effects().size(), 1u);
  auto& coin = farm->effects().front();
  ASSERT_NE(coin->system(), nullptr);
  for (int step = 0; step < 500 && coin->system() != nullptr; ++step) {
    coin->animate(0.01f);
    coin->draw(nullptr);
  }
  EXPECT_GT(coin->elapsed(), coin->time());
  EXPECT_EQ(coin->system(), nullptr);
  coin->animate(0.01f);  // idle now: nothing left to move
  coin->draw(nullptr);
}

}  // namespace
