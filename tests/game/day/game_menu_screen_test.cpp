// The in-game menu: back and Escape close it, exit asks every game screen to go, the
// journal opens over it (a second opening replaces the first), and the background picture
// gives the menu its size.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/gui/text/StringButton.h"
#include "game/day/GameMenuScreen.h"
#include "game/hud/QuestScreen.h"
#include "game/session/QuestInfoStore.h"
#include "tests/game/hud/DayScreenKit.h"

using zorel::green_vale::GameMenuScreen;
using zorel::math::Dimensions2I;

namespace {

struct GameMenu : daytest::DayWorld {
  hudtest::Pictures pictures;
  std::unique_ptr<GameMenuScreen> open() {
    auto menu = std::make_unique<GameMenuScreen>(session.get());
    system().push_modal_screen(menu.get());
    frame();
    return menu;
  }
};

TEST_F(GameMenu, BackAndEscapeCloseTheMenu) {
  for (int how = 0; how < 2; ++how) {
    auto menu = open();
    ASSERT_EQ(top(), menu.get());
    if (how == 0)
      menu->back_button().set_selected(true);  // a click
    else
      menu->on_escape();
    frame();
    EXPECT_NE(top(), menu.get()) << how;
    EXPECT_FALSE(session->is_exit_requested());
  }
}

TEST_F(GameMenu, ExitAsksTheGameScreensToGoAndClosesTheMenu) {
  auto menu = open();
  menu->exit_button().set_selected(true);
  EXPECT_TRUE(session->is_exit_requested());
  frame();
  EXPECT_NE(top(), menu.get());
}

TEST_F(GameMenu, TheJournalOpensOverTheMenuAndASecondOpeningReplacesIt) {
  auto menu = open();
  game->get_quest_info().set_changed(true);
  menu->quest_button().set_selected(true);
  zorel::green_vale::QuestScreen* first = menu->quest_screen();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(game->get_quest_info().changed());  // the quest button stops blinking
  frame();
  EXPECT_EQ(top(), first);
  first->close();
  frame();
  EXPECT_EQ(top(), menu.get());
  EXPECT_EQ(menu->quest_screen(), first);  // kept until replaced
  menu->on_quest();
  EXPECT_NE(menu->quest_screen(), nullptr);
  frame();
  EXPECT_EQ(top(), menu->quest_screen());
}

TEST_F(GameMenu, TheBackgroundGivesTheMenuItsSize) {
  {
    auto plain = open();
    const Dimensions2I size = plain->control()->dimensions();
    EXPECT_NE(size, Dimensions2I(300, 420));
    plain->on_escape();
    frame();
  }
  pictures.add("data/game/game_menu", hudtest::solid(300, 420, 0xFF806040));
  auto menu = open();
  EXPECT_EQ(menu->control()->dimensions(), Dimensions2I(300, 420));
}

}  // namespace
