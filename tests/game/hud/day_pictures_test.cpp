// Pictures of a farm day for looking at, written when GV_PICTURES names a folder: the day
// in progress, the end-of-day prompt over it, the level-up panel and the game menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/WidgetManager.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/day/GameMenuScreen.h"
#include "game/day/GameScreen.h"
#include "game/hud/LevelUpScreen.h"
#include "tests/game/hud/DayScreenKit.h"

namespace {

struct DayPictures : daytest::DayWorld {
  // Frames as the running program makes them: the screens' step, the widgets' update and
  // a drawing (the fade-in effects advance only after one).
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      app.mWidgetManager->UpdateFrame();
      auto scratch = hudtest::solid(800, 600, 0xFF000000);
      Nimb::Graphics g(scratch.get());
      app.mWidgetManager->DrawWidgetsTo(&g);
    }
  }
  // Every widget of the window drawn into a picture.
  void write(const std::string& name) {
    auto window = hudtest::solid(800, 600, 0xFF000000);
    Nimb::Graphics g(window.get());
    app.mWidgetManager->DrawWidgetsTo(&g);
    Nimb::ImageLib::Image out(800, 600);
    std::copy(window->GetBits(), window->GetBits() + 800 * 600, out.GetBits());
    EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(folder + "/" + name + ".png", &out));
  }
  std::string folder;
};

TEST_F(DayPictures, AFarmDayForLookingAt) {
  const char* where = std::getenv("GV_PICTURES");
  if (where == nullptr) GTEST_SKIP() << "GV_PICTURES not set";
  folder = where;
  zorel::green_vale::GameScreen screen(session.get());
  system().push_screen(&screen);
  play(300);
  write("day_in_progress");

  screen.on_escape();
  play(40);
  write("game_menu");
  screen.game_menu_screen()->on_escape();
  frame();
  frame();

  give_skill_points(1);
  play(40);
  ASSERT_NE(screen.level_up_screen(), nullptr);
  write("level_up");
  screen.level_up_screen()->panel().on_level_up_pressed();
  frame();
  frame();

  farm->end_day_now();
  play(40);
  ASSERT_NE(screen.continue_day_screen(), nullptr);
  write("day_end");
  system().pop_all_screens();
  frame();
}

}  // namespace
