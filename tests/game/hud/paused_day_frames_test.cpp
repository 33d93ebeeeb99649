// A farm day stood still under the game menu or the pause draws no new frame once the menu
// has settled, also when an effect was in flight as the farm stopped: nothing on the screen
// moves, so nothing is marked to be drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "game/day/GameScreen.h"
#include "game/farm/EffectsObject.h"
#include "game/hud/PauseScreen.h"
#include "tests/game/hud/DayScreenKit.h"

namespace {

namespace gv = zorel::green_vale;

struct PausedDay : daytest::DayWorld {
  std::unique_ptr<gv::GameScreen> screen;
  Nimb::MemoryImage window;
  void SetUp() override {
    DayWorld::SetUp();
    app.mUpdateAppStepTime = 10;  // the engine's step, as the running program has it
    window.Create(800, 600);
    app.mWidgetManager->image = &window;
    screen = std::make_unique<gv::GameScreen>(session.get());
    system().push_screen(screen.get());
    update();
  }
  void TearDown() override {
    system().pop_all_screens();
    frame();
    screen.reset();
    app.mWidgetManager->image = nullptr;
    DayWorld::TearDown();
  }
  // One update of the program, the screens' step and every control's, then the draw pass;
  // true when it drew a frame.
  bool update() {
    frame();
    app.mWidgetManager->UpdateFrame();
    return app.mWidgetManager->DrawScreen();
  }
  // The frames drawn over the given number of updates.
  int frames_over(int updates) {
    int drawn = 0;
    for (int i = 0; i < updates; ++i) drawn += update() ? 1 : 0;
    return drawn;
  }
  void fly_an_effect() {
    auto effect = std::make_shared<gv::EffectsObject>("water");
    effect->set_path(zorel::math::Vector2F(300, 200), zorel::math::Vector2F(40, 250));
    farm->effects().push_back(effect);
  }
};

TEST_F(PausedDay, AStillFarmUnderTheMenuOrThePauseAsksForNoFrame) {
  struct Case {
    const char* name;
    bool menu;    // else the pause
    bool effect;  // an effect in flight as the farm stops
  } cases[] = {{"menu", true, false}, {"menu, effect", true, true}, {"pause", false, false}, {"pause, effect", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.effect) fly_an_effect();
    update();
    // The running day marks its field and dial on every update.
    EXPECT_EQ(frames_over(1), 1);
    if (c.menu) {
      screen->on_escape();
    } else {
      press_key(screen->input_handler(), 32);
    }
    // The menu fades in over a quarter of a second; then the picture stands.
    for (int i = 0; i < 40; ++i) update();
    ASSERT_NE(top(), screen.get());
    EXPECT_EQ(farm->effects().empty(), !c.effect) << "the effect stands with the farm";
    EXPECT_EQ(frames_over(100), 0);
    // Back to the day: it moves, and is drawn, again.
    if (c.menu) {
      system().pop_screen();
    } else {
      release_select(screen->pause_screen()->input_handler());
    }
    for (int i = 0; i < 5; ++i) update();
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(frames_over(1), 1);
    farm->effects().clear();
    update();
  }
}

}  // namespace
