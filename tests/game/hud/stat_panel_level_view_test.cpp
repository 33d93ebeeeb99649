// The level panel opened from the statistics panel's level badge on the farm day, clicked as
// the window's messages bring it over a screen with a statistics panel of its own: one click
// opens one panel, which its OK closes, and a click on the badge while it is open is the
// panel's sheet's.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/MemoryImage.h"
#include "game/day/GameScreen.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/LevelUpScreen.h"
#include "platform/WinMessages.h"
#include "tests/game/hud/DayScreenKit.h"

namespace {

namespace gv = zorel::green_vale;

// A screen with a statistics panel of its own, as the town and the farm shop have.
struct PanelScreen : zorel::lumora::BasicScreen {
  std::unique_ptr<gv::ItemStatControl> panel;
  explicit PanelScreen(gv::App& app, gv::Game* game) : BasicScreen(&app.farm_screen_system(), "") {
    panel = std::make_unique<gv::ItemStatControl>(control(), game);
  }
};

struct LevelView : daytest::DayWorld {
  Nimb::MemoryImage window;
  std::unique_ptr<PanelScreen> under;
  std::unique_ptr<gv::GameScreen> day;

  void SetUp() override {
    DayWorld::SetUp();
    app.mUpdateAppStepTime = 10;
    window.Create(800, 600);
    app.mWidgetManager->image = &window;
    under = std::make_unique<PanelScreen>(app, game);
    system().push_screen(under.get());
    day = std::make_unique<gv::GameScreen>(session.get());
    system().push_screen(day.get());
    updates(2);
  }
  void TearDown() override {
    system().pop_all_screens();
    frame();
    day.reset();
    under.reset();
    app.mWidgetManager->image = nullptr;
    DayWorld::TearDown();
  }
  // Updates of the program with their drawn frames (a pop-up fades in over drawn frames).
  void updates(int count) {
    for (int i = 0; i < count; ++i) {
      frame();
      app.mWidgetManager->UpdateFrame();
      app.mWidgetManager->DrawScreen();
    }
  }
  void click(int x, int y) {
    const auto at = static_cast<int32_t>(platform::MakeLParam(x, y));
    // The pointer is put there without a move: a move would load the hand cursor's pictures.
    system().input().set_cursor_position(zorel::math::Point2I(x, y));
    system().process_message(platform::WM_LBUTTONDOWN, 1, at);
    system().process_message(platform::WM_LBUTTONUP, 0, at);
  }
};

}  // namespace

// The badge is the panel's view button (520, 4, 150 x 56); the level panel is centred, its OK
// button at (18, 378) in it, 110 x 34.
TEST_F(LevelView, OneClickOnTheBadgeOpensOnePanelAndItsOkClosesIt) {
  click(548, 30);
  updates(40);  // the fade-in's quarter of a second and more
  ASSERT_EQ(system().modal_count(), 1);
  auto* panel = dynamic_cast<gv::LevelUpScreen*>(top());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->panel().is_view_mode());
  const auto ok = panel->panel().ok_button().absolute_position();
  click(ok.x() + 55, ok.y() + 17);
  updates(2);
  EXPECT_EQ(system().modal_count(), 0);
  EXPECT_EQ(top(), day.get());
}

// A press on the badge while the level panel is open belongs to the panel's sheet: the panel
// stays the one it was.
TEST_F(LevelView, TheBadgeUnderAnOpenPanelOpensNoOther) {
  click(548, 30);
  updates(40);
  ASSERT_EQ(system().modal_count(), 1);
  zorel::screens::Screen* first = top();
  click(548, 30);
  updates(40);
  EXPECT_EQ(system().modal_count(), 1);
  EXPECT_EQ(top(), first);
}

// The farm day stands still while the panel is open over it (the day screen is not the top
// screen), and goes on from where it stood once the panel's OK closes it.
TEST_F(LevelView, TheDayStandsStillUnderThePanel) {
  const float running = farm->day_time_left();
  updates(10);
  ASSERT_LT(farm->day_time_left(), running);  // the day runs before the panel opens
  click(548, 30);
  updates(40);
  ASSERT_EQ(system().modal_count(), 1);
  const float opened = farm->day_time_left();
  updates(300);  // three seconds of the program's updates
  EXPECT_EQ(farm->day_time_left(), opened);
  auto* panel = dynamic_cast<gv::LevelUpScreen*>(top());
  ASSERT_NE(panel, nullptr);
  const auto ok = panel->panel().ok_button().absolute_position();
  click(ok.x() + 55, ok.y() + 17);
  updates(10);
  EXPECT_LT(farm->day_time_left(), opened);
}
