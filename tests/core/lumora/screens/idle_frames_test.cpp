// A still screen costs nothing to keep: no frame is drawn while nothing changes, in software
// and on the 3-D path (which draws a frame whole once anything in it changed), and a control
// given what it already shows asks for no drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SteppedScreens.h"
#include "../gui/text_test_font.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"

namespace idle_frames_test {

namespace {

using stepped_screens::GreyScreen;

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

class Square : public Control {
 public:
  void on_draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(40, 120, 40, 255));
    g->FillRect(0, 0, dimensions().width(), dimensions().height());
  }
};

class IdleFramesTest : public ::testing::TestWithParam<bool>, public stepped_screens::SteppedScreens {
 protected:
  IdleFramesTest() : SteppedScreens(GetParam()) {}
};

// A top-level control hidden while marked (a screen's root taken off, a pop-up closed) keeps
// its mark until it shows again. The step that hides it draws what it covered; after that the
// still screen is drawn no more, also where a 3-D frame would be drawn whole.
TEST_P(IdleFramesTest, AHiddenMarkedControlDrawsNothingMore) {
  GreyScreen still(&system);
  system.push_screen(&still);
  ASSERT_EQ(drawn_steps(1), std::vector<int>{1});
  Square hidden;  // in front of the screen
  manager.AddWidget(hidden.widget());
  hidden.set_position(Point2I(10, 10));
  hidden.set_dimensions(Dimensions2I(20, 20));
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_EQ(pixel(15, 15), 0x287828u);
  hidden.mark_dirty();
  hidden.set_visible(false);
  EXPECT_EQ(drawn_steps(50), std::vector<int>{1});
  EXPECT_EQ(pixel(15, 15), 0xC8C8C8u);
  // Shown again, it is drawn once.
  hidden.set_visible(true);
  EXPECT_EQ(drawn_steps(5), std::vector<int>{1});
  EXPECT_EQ(pixel(15, 15), 0x287828u);
  manager.RemoveWidget(hidden.widget());
}

// A label set again on every update (as shop rows do) draws nothing; a new one draws once.
TEST_P(IdleFramesTest, AButtonGivenTheLabelItShowsAsksForNoDrawing) {
  GreyScreen still(&system);
  gui_test::FixedFont font;
  StringPushButton button(still.control());
  button.set_normal_font(&font);
  button.set_label(L"Buy");
  system.push_screen(&still);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  std::vector<int> drawn;
  for (int i = 1; i <= 20; ++i) {
    button.set_label(L"Buy");
    if (step()) drawn.push_back(i);
  }
  EXPECT_EQ(drawn, std::vector<int>{});
  button.set_label(L"Sold");
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_EQ(button.dimensions(), Dimensions2I(40, 12));
  button.remove_from_parent();
}

INSTANTIATE_TEST_SUITE_P(SoftwareAnd3D, IdleFramesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("ThreeD") : std::string("Software");
                         });

}  // namespace

}  // namespace idle_frames_test
