// The filled rectangle static, the spot property holder and the visual editor's listener.
#include <gtest/gtest.h>

#include "core/lumora/gui/BasicSpot.h"
#include "core/lumora/properties/LumoraVisualHoldersEventListener.h"
#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/screens/ScreenControl.h"
#include "core/lumora/gui/StaticFillRect.h"
#include "core/lumora/screens/Screen.h"
#include "core/lumora/screens/ScreenSystem.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "gui_test_util.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

TEST(StaticFillRectTest, TheFillIsNotClippedToTheWidget) {
  gui_test::Managers store;
  Control root;
  root.set_dimensions(Dimensions2I(50, 50));
  StaticFillRect shade(&root);
  EXPECT_EQ(shade.color(), Nimb::Color(0, 0, 0, 255));
  EXPECT_EQ(shade.rect_size(), Point2I(0, 0));
  shade.set_position(Point2I(10, 10));
  shade.set_color(Nimb::Color(200, 100, 50, 255));
  // The rectangle's corner is relative to the widget's position, so the fill starts at 10 - 5 = 5
  // on both axes. Only its size goes to the widget, whose position stays at (10, 10).
  shade.set_rect(Nimb::Rect(-5, -5, 30, 30));
  EXPECT_EQ(shade.dimensions(), Dimensions2I(30, 30));
  EXPECT_EQ(shade.position(), Point2I(10, 10));
  EXPECT_EQ(shade.rect_size(), Point2I(30, 30));

  Nimb::MemoryImage canvas;
  canvas.Create(50, 50);
  Nimb::Graphics g(&canvas);
  root.draw_to(&g, 0, 0);
  const uint32_t* bits = canvas.GetBits();
  auto pixel = [&](int x, int y) { return bits[y * 50 + x]; };
  // The rectangle spans (5, 5) to (34, 34) on the canvas, outside the widget's (10, 10) corner.
  EXPECT_EQ(pixel(5, 5), 0xFFC86432u);
  // The last filled pixel is 5 + 30 - 1 = 34. The widget's own area runs from 10 to 39, so (35,
  // 34) and (20, 35) lie inside it and still stay clear: the fill follows the rectangle, not the
  // widget's bounds.
  EXPECT_EQ(pixel(34, 34), 0xFFC86432u);
  EXPECT_EQ(pixel(4, 5), 0u);
  EXPECT_EQ(pixel(35, 34), 0u);
  EXPECT_EQ(pixel(20, 35), 0u);
}

TEST(StaticFillRectTest, APathReadsTheLanguageTree) {
  gui_test::Managers store;
  store.set(lang_property_manager_id, "root/shade", "position", "4; 5");
  StaticFillRect shade("root/shade");
  EXPECT_EQ(shade.position(), Point2I(4, 5));
  // The node stores only a position, so this size is the default for a missing "dimensions" value.
  EXPECT_EQ(shade.dimensions(), Dimensions2I(50, 50));
}

// Counts the calls of the two change hooks, because the position and size alone cannot show
// whether setting an equal value was announced.
class CountingSpot : public BasicSpot {
 public:
  int moves = 0, resizes = 0;
  void on_position_changed() override { ++moves; }
  void on_dimensions_changed() override { ++resizes; }
};

TEST(PropertySpotHolderTest, TheSpotFollowsItsNodeAndAPositionOnlyHolderLeavesTheSize) {
  gui_test::Managers store;
  Control control;
  control.set_position(Point2I(100, 200));
  CountingSpot spot;
  spot.set_dimensions(Dimensions2I(8, 9));
  store.set(lang_property_manager_id, "root/spot", "position", "3; 4");
  // With true as the fourth argument the holder handles the position only. It applies the stored
  // "3; 4" during construction and passes on later position writes, while the "70; 70" written
  // below never reaches the spot, which keeps its 8 x 9.
  PropertySpotHolder holder(&spot, &control, "root/spot", true, false);
  EXPECT_EQ(spot.position(), Point2I(3, 4));
  EXPECT_EQ(spot.dimensions(), Dimensions2I(8, 9));
  store.set(lang_property_manager_id, "root/spot", "dimensions", "70; 70");
  EXPECT_EQ(spot.dimensions(), Dimensions2I(8, 9));
  store.set(lang_property_manager_id, "root/spot", "position", "6; 7");
  EXPECT_EQ(spot.position(), Point2I(6, 7));
  // The control's position is added to the spot's: 100 + 6 and 200 + 7. Moving the control to (0,
  // 0) changes the result without any write to the node.
  EXPECT_EQ(holder.screen_position(), Point2I(106, 207));
  control.set_position(Point2I(0, 0));
  EXPECT_EQ(holder.screen_position(), Point2I(6, 7));
}

TEST(PropertySpotHolderTest, AFullHolderSizesTheSpotAndOnlyTheScreenDecidesSelection) {
  gui_test::Managers store;
  // The system is declared before the screen, and the screen before the controls, so destruction
  // runs in reverse and each outlives what was built on it.
  zorel::screens::ScreenSystem system;
  zorel::screens::Screen screen(&system);
  ScreenControl root(&screen);
  Control control(&root, "", lang_property_manager_id);
  control.hide();  // visibility does not matter for a spot
  CountingSpot spot;
  PropertySpotHolder holder(&spot, &control, "root/spot2", false, std::string("other"));
  // Nothing is stored for this node, so a full holder gives the spot the default 50 x 50, where a
  // position-only holder would have left its size alone.
  EXPECT_EQ(spot.dimensions(), Dimensions2I(50, 50));
  EXPECT_FALSE(holder.is_selectable());
  // Between the two selection checks only the screen's state changes, through the push and the
  // calculate. The control stays hidden throughout.
  system.push_screen(&screen);
  system.calculate();
  EXPECT_TRUE(holder.is_selectable());
}

TEST(BasicSpotTest, PositionIsAnnouncedEveryTimeAndSizeOnlyOnChange) {
  CountingSpot spot;
  // A new spot is already at (0, 0) with size 0 x 0, so both calls set equal values: the position
  // hook runs anyway, the size hook does not.
  spot.set_position(Point2I(0, 0));
  spot.set_dimensions(Dimensions2I(0, 0));
  EXPECT_EQ(spot.moves, 1);
  EXPECT_EQ(spot.resizes, 0);
  // Unlike set_position, set_rect compares the position first. The first call moves x from 0 to 1,
  // the second changes nothing and the third only widens the spot from 0 to 2, so moves goes from
  // 1 to 2 and resizes from 0 to 1.
  spot.set_rect(Nimb::Rect(1, 0, 0, 0));
  spot.set_rect(Nimb::Rect(1, 0, 0, 0));
  spot.set_rect(Nimb::Rect(1, 0, 2, 0));
  EXPECT_EQ(spot.moves, 2);
  EXPECT_EQ(spot.resizes, 1);
}

TEST(VisualHoldersListenerTest, TheBaseIgnoresEverythingAndKeepsItsFlags) {
  LumoraVisualHoldersEventListener listener;
  EXPECT_FALSE(listener.is_ctrl_down());
  // The handlers have to accept a null holder, since press() and type() in edit_kit.h pass one
  // too.
  listener.on_key_down(nullptr, 'C');
  listener.on_key_char(nullptr, L'c');
  listener.on_select(nullptr);
  listener.on_deselect(nullptr);
  // The modifier flags are set from outside, not worked out from the keys: press() sets both
  // before it sends a key.
  listener.set_ctrl_down(true);
  listener.set_shift_down(true);
  EXPECT_TRUE(listener.is_ctrl_down());
  EXPECT_TRUE(listener.is_shift_down());
}

}  // namespace
