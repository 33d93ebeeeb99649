// The end-of-day prompt: Escape and a confirm request close it like its button, and a
// program closed while it is open leaves the farm before saving; once it is gone, the
// shutdown runs nothing of it.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/gui/text/StringButton.h"
#include "game/hud/ContinueDayScreen.h"
#include "tests/game/hud/DayScreenKit.h"

using zorel::green_vale::ContinueDayScreen;

namespace {

using ContinueDay = daytest::DayWorld;

TEST_F(ContinueDay, EscapeAcceptAndTheButtonAllLeaveTheFarmAndPopTwoScreens) {
  for (int how = 0; how < 3; ++how) {
    game->enter_farm();
    zorel::lumora::BasicScreen below(&system(), "");
    system().push_screen(&below);
    frame();
    ContinueDayScreen prompt(session.get());
    system().push_modal_screen(&prompt);
    frame();
    frame();
    EXPECT_TRUE(game->get_current_location().on_farm);
    if (how == 0) prompt.on_escape();
    if (how == 1) prompt.on_accept();
    if (how == 2) prompt.cancel_button().set_selected(true);  // a click
    EXPECT_TRUE(prompt.is_close_requested()) << how;
    frame();
    frame();
    EXPECT_FALSE(game->get_current_location().on_farm) << how;
    EXPECT_FALSE(system().contains_screen(&prompt)) << how;
    EXPECT_FALSE(system().contains_screen(&below)) << how;
  }
}

TEST_F(ContinueDay, ClosingTheProgramWhileItIsOpenLeavesTheFarm) {
  {
    ContinueDayScreen prompt(session.get());
    EXPECT_TRUE(game->get_current_location().on_farm);
    app.ShutdownHook();
    EXPECT_FALSE(game->get_current_location().on_farm);
  }
  game->enter_farm();
  app.ShutdownHook();  // the prompt is gone: its callback went with it
  EXPECT_TRUE(game->get_current_location().on_farm);
}

}  // namespace
