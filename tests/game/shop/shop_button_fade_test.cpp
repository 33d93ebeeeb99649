// The farm shop's bed button, moved to another bed, fades out, jumps and fades in through the
// widget manager's frames, which draw only what was marked as changed: the button as it stands
// after the fade must reach the window whole. When only the label asked to be drawn again, the
// back kept its faded picture beside it, cut straight at the label's edge, with a pale coin.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopButtonCtrl.h"
#include "game/shop/ShopControl.h"
#include "tests/game/shop/ShopFramesKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

struct ShopButtonFade : shoptest::FramedFarmDay {
  void SetUp() override {
    manager.image = &frame;
    manager.AddWidget(day.root.widget());
  }
  void TearDown() override {
    manager.RemoveWidget(day.root.widget());
    manager.image = nullptr;
  }
};

TEST_F(ShopButtonFade, AfterTheMoveTheBackAndItsCoinReachTheWindowWhole) {
  day.game->set_money(120);
  gv::Farm& farm = *day.farm;
  ASSERT_FALSE(farm.buy_vegetation_set().empty());
  auto shop = std::make_unique<gv::ShopControl>(day.root, farm);
  gv::RidgesShopItem& ridges = *shop->ridges_item();
  // Two empty beds: the Plant button stands at the first and moves to the other.
  std::vector<gv::ShopRidgeNode*> empty;
  for (const auto& node : ridges.nodes())
    if (node->installed && !node->ridge->vegetation()) empty.push_back(node.get());
  ASSERT_GE(empty.size(), 2u);
  gv::ShopButtonCtrl* button = ridges.buy_vegetation_holder();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(ridges.hit_test(empty[0]->center));
  ridges.on_activate();
  for (int i = 0; i < 10; ++i) {
    shop->update(0.032f);
    manager.DrawScreen();
  }
  ASSERT_FALSE(button->has_snapshot());
  ASSERT_TRUE(ridges.hit_test(empty[1]->center));
  ridges.on_activate();
  ASSERT_NE(button->target(), button->position()) << "the move starts a fade";
  // Out at 8 a second, in at 8 a second: a quarter of a second at 32 ms a step, and some more.
  for (int i = 0; i < 12; ++i) {
    shop->update(0.032f);
    manager.DrawScreen();
  }
  ASSERT_FALSE(button->has_snapshot());
  // The window now equals the whole scene drawn afresh over the button's coin end (the last 30
  // columns of its back, where the coin sits, 4 rows in from top and foot): it showed there the
  // last faded frame, cut straight at the label's right edge.
  Nimb::MemoryImage fresh;
  fresh.Create(800, 600);
  {
    Nimb::Graphics g(&fresh);
    day.root.draw_to(&g, 0, 0);
  }
  const Point2I at = button->absolute_position();
  const auto size = button->dimensions();
  int differing = 0, compared = 0;
  for (int y = at.y() + 4; y < at.y() + size.height() - 4; ++y)
    for (int x = at.x() + size.width() - 30; x < at.x() + size.width(); ++x) {
      ++compared;
      if (shoptest::frame_pixel(frame, x, y) != shoptest::frame_pixel(fresh, x, y)) ++differing;
    }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(differing, 0) << "at " << at.x() << ", " << at.y() << " " << size.width() << "x" << size.height();
  EXPECT_FALSE(button->has_snapshot());
  EXPECT_EQ(button->position(), button->target());
  EXPECT_FLOAT_EQ(button->alpha(), 1.0f);
  shoptest::write_png(frame, "shop_button_after_fade.png");
}

}  // namespace
