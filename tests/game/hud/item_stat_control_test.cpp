// The statistics panel over the farm of "location_1": its numbers with and without the
// capacities, bursts only after the first fill, the day at least 1, the quest glyph's blink
// and the capacity key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/ProgressAnimSpot.h"
#include "game/farm/Water.h"
#include "game/session/QuestInfoStore.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;
namespace keys = zorel::lumora::config_keys;

struct Panel : ::testing::Test {
  hudfarm::FarmDay day;
  zorel::lumora::Input input;
  Panel() { keys::show_capacity.set(1); }
  ~Panel() override { keys::show_capacity.set(1); }
  void draw(gv::ItemStatControl& panel) {
    Nimb::MemoryImage canvas;
    canvas.Create(800, 600);
    Nimb::Graphics g(&canvas);
    panel.on_draw(&g);
  }
  void give_water(int count) {
    for (int i = 0; i < count; ++i) day.game->add_item(std::make_shared<gv::Water>());
  }
};

}  // namespace

TEST_F(Panel, NumbersWithAndWithoutCapacity) {
  give_water(12);
  gv::ItemStatControl panel(&day.root, day.game.get());
  EXPECT_EQ(panel.water_text(), L"12/15");
  EXPECT_EQ(panel.product_text(), L"0/24");
  EXPECT_EQ(panel.bursts("root/particles/water-changes"), 0);  // the first fill bursts nothing
  give_water(1);
  EXPECT_EQ(panel.water_text(), L"13/15");
  EXPECT_EQ(panel.bursts("root/particles/water-changes"), 1);
  // C hides the capacities (a change, so it bursts), C again shows them.
  zorel::lumora::KeyPressEvent c(input, 67, false);
  panel.process_event(c);
  EXPECT_EQ(keys::show_capacity.get(), 0);
  EXPECT_EQ(panel.water_text(), L"13");
  EXPECT_EQ(panel.product_text(), L"0");
  EXPECT_EQ(panel.bursts("root/particles/water-changes"), 2);
  EXPECT_EQ(panel.bursts("root/particles/products-changes"), 1);
  panel.process_event(c);
  EXPECT_EQ(panel.water_text(), L"13/15");
}

// The panel is drawn only for the changed parts of the screen it meets, so it follows the game
// at its steps, and drawing it changes nothing.
TEST_F(Panel, MoneyAndDayFollowTheGameAtEachStepNotAtDraw) {
  day.game->set_money(1234);
  gv::ItemStatControl panel(&day.root, day.game.get());
  EXPECT_EQ(panel.money_text(), L"1,234");
  EXPECT_EQ(panel.day_text(), std::wstring(L"1"));  // day 0 shows 1
  day.game->set_money(1235);
  draw(panel);
  EXPECT_EQ(panel.money_text(), L"1,234");
  EXPECT_EQ(panel.bursts("root/particles/money-changes"), 0);
  panel.on_calculate(0.01f);
  EXPECT_EQ(panel.money_text(), L"1,235");
  EXPECT_EQ(panel.bursts("root/particles/money-changes"), 1);
  draw(panel);
  EXPECT_EQ(panel.bursts("root/particles/money-changes"), 1);
}

// While the journal has news the glyph alternates every 0.2 s; without news it rests on q.
TEST_F(Panel, QuestGlyphBlinksWhileThereIsNews) {
  gv::ItemStatControl panel(&day.root, day.game.get());
  panel.update(0.5f);
  EXPECT_EQ(panel.quest_label(), L"q");
  day.game->get_quest_info().set_changed(true);
  panel.update(0.1f);
  EXPECT_EQ(panel.quest_label(), L"q");
  panel.update(0.1f);
  EXPECT_EQ(panel.quest_label(), L"w");
  panel.update(0.15f);
  EXPECT_EQ(panel.quest_label(), L"w");
  panel.update(0.05f);
  EXPECT_EQ(panel.quest_label(), L"q");
  panel.update(0.2f);
  EXPECT_EQ(panel.quest_label(), L"w");
  day.game->get_quest_info().set_changed(false);
  panel.update(0.01f);
  EXPECT_EQ(panel.quest_label(), L"q");
}


namespace {

// The box of the pixels drawn (alpha above 0) on a cleared canvas: left, top, right, bottom.
std::array<int, 4> drawn_box(Nimb::MemoryImage& canvas) {
  std::array<int, 4> box{canvas.mWidth, canvas.mHeight, -1, -1};
  for (int y = 0; y < canvas.mHeight; ++y)
    for (int x = 0; x < canvas.mWidth; ++x)
      if ((canvas.GetBits()[y * canvas.mWidth + x] >> 24) != 0)
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  return box;
}

bool drawn_at(Nimb::MemoryImage& canvas, int x, int y) { return (canvas.GetBits()[y * canvas.mWidth + x] >> 24) != 0; }

}  // namespace

// The level badge's shine and experience bar stay where the panel's layout puts them, though
// their spot is the skill rows' kind: the 72-pixel shine at (515, 3), its white oval (centre
// 28, 22, radii 20 and 12) covering x 523..563 and y 13..37, and the 120x14 bar from (572, 26).
TEST_F(Panel, TheLevelBadgeKeepsItsShineAndBar) {
  gv::ProgressAnimSpot badge(&day.root, "experience_progress");
  EXPECT_EQ(badge.position(), zorel::math::Point2I(515, 3));
  Nimb::MemoryImage canvas;
  canvas.Create(800, 64);
  canvas.Clear();
  {
    Nimb::Graphics g(&canvas);
    badge.draw(&g);  // no experience: the shine alone
  }
  const std::array<int, 4> shine = drawn_box(canvas);
  EXPECT_NEAR(shine[0], 523, 1);
  EXPECT_NEAR(shine[1], 13, 1);
  EXPECT_NEAR(shine[2], 562, 1);
  EXPECT_NEAR(shine[3], 36, 1);
  badge.set_value(1.0f);
  badge.reset_next_value();
  {
    Nimb::Graphics g(&canvas);
    badge.draw(&g);
  }
  EXPECT_FALSE(drawn_at(canvas, 571, 33));
  EXPECT_TRUE(drawn_at(canvas, 573, 33));
  EXPECT_TRUE(drawn_at(canvas, 690, 33));
  EXPECT_FALSE(drawn_at(canvas, 692, 33));
  EXPECT_FALSE(drawn_at(canvas, 630, 25));
  EXPECT_TRUE(drawn_at(canvas, 630, 26));
  EXPECT_TRUE(drawn_at(canvas, 630, 39));
  EXPECT_FALSE(drawn_at(canvas, 630, 40));
}
