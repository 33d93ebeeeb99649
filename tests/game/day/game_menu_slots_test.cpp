// The in-game menu's save and load: saving closes the menu and tells the player, leaving the
// save screen keeps the menu, and a game saved from the menu is loaded back from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/text/StringButton.h"
#include "game/shell/AppGameServices.h"
#include "game/frontend/LoadGameScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/SaveGameScreen.h"
#include "game/day/GameMenuScreen.h"
#include "game/state/SavedClasses.h"
#include "tests/game/hud/DayScreenKit.h"

namespace gv = zorel::green_vale;

namespace {

struct MenuSlots : daytest::DayWorld {
  gv::AppGameServices saving;  // the program's own records, so that a game can be written
  std::unique_ptr<zorel::lumora::BasicScreen> below;
  std::unique_ptr<gv::GameMenuScreen> menu;

  void SetUp() override {
    DayWorld::SetUp();
    session->set_main_menu_registered(true);  // as the program's main menu does
    play_with_program_services(saving);
  }
  void TearDown() override {
    gv::GameServices::install(&services);
    app.farm_screen_system().pop_all_screens();
    app.farm_screen_system().calculate();
    menu.reset();
    below.reset();
    DayWorld::TearDown();
  }
  // The menu over a screen of the game, as the farm day opens it.
  void open_menu() {
    if (!below) {
      below = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/game_screen");
      system().push_screen(below.get());
    }
    menu = std::make_unique<gv::GameMenuScreen>(session.get());
    system().push_modal_screen(menu.get());
    settle();
  }
  void settle() {
    for (int i = 0; i < 3; ++i) frame();
  }
  static void click(zorel::lumora::BasicButton& button) {
    button.set_selected(true);
    button.set_selected(false);
  }
  std::filesystem::path slot_file(int index) {
    return std::filesystem::path(session->get_saved_games()->slot_path(gv::GameSession::mode_name, index));
  }
};

TEST_F(MenuSlots, SavingClosesTheMenuAndTellsThePlayer) {
  game->set_money(123);
  open_menu();
  click(menu->save_button());
  settle();
  gv::SaveGameScreen* save = menu->save_screen();
  ASSERT_NE(save, nullptr);
  ASSERT_EQ(top(), save);
  click(*save->slot_buttons()[2]);  // an empty slot: written at once
  settle();
  EXPECT_TRUE(std::filesystem::exists(slot_file(2)));
  EXPECT_EQ(top(), below.get());  // the menu went with the save screen
  EXPECT_EQ(menu->save_screen(), nullptr);
  EXPECT_EQ(screens.shown, std::vector<std::string>{"root/save_slot/@successfully_saved"});
}

TEST_F(MenuSlots, LeavingTheSaveScreenReturnsToTheMenu) {
  open_menu();
  click(menu->save_button());
  settle();
  ASSERT_NE(menu->save_screen(), nullptr);
  menu->save_screen()->on_escape();
  settle();
  EXPECT_EQ(top(), menu.get());
  EXPECT_EQ(menu->save_screen(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(slot_file(0)));
  EXPECT_TRUE(screens.shown.empty());
}

// Saved on day 3 with 123 gold into the second slot; then the money is spent, and the menu's
// load brings the saved game back through the main menu's pending slot.
TEST_F(MenuSlots, AGameSavedFromTheMenuLoadsBack) {
  game->next_day();
  game->next_day();
  game->next_day();
  const int day = game->get_day();
  game->set_money(123);
  open_menu();
  click(menu->save_button());
  settle();
  ASSERT_NE(menu->save_screen(), nullptr);
  click(*menu->save_screen()->slot_buttons()[1]);
  settle();
  ASSERT_EQ(top(), below.get());
  game->set_money(5);
  game->next_day();

  open_menu();
  click(menu->load_button());
  settle();
  auto* load = dynamic_cast<gv::LoadGameScreen*>(top());
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->slot_buttons().size(), 2u);  // the autosave of the day start, then the slot
  click(*load->slot_buttons()[1]);
  settle();
  ASSERT_NE(load->confirmation_screen(), nullptr);
  EXPECT_EQ(session->get_pending_slot(), -1);  // nothing is left before the answer
  click(load->confirmation_screen()->yes_button());
  settle();
  EXPECT_EQ(screens.shown.back(), "main_menu");
  ASSERT_EQ(session->get_pending_slot(), 2);  // slot index 1

  // What the main menu then does with the pending slot.
  game->get_event_listeners().remove_listener(&counter);
  farm->detach_view();
  game = nullptr;
  farm = nullptr;
  session->load_slot(session->get_pending_slot());
  ASSERT_NE(session->get_game(), nullptr);
  EXPECT_EQ(session->get_game()->get_money(), 123);
  EXPECT_EQ(session->get_game()->get_day(), day);
}

TEST_F(MenuSlots, LeavingTheLoadScreenKeepsTheGame) {
  ASSERT_TRUE(session->get_saved_games()->save_slot(0));
  open_menu();
  click(menu->load_button());
  settle();
  auto* load = dynamic_cast<gv::LoadGameScreen*>(top());
  ASSERT_NE(load, nullptr);
  load->on_escape();
  settle();
  EXPECT_EQ(top(), menu.get());
  EXPECT_EQ(session->get_pending_slot(), -1);
  EXPECT_TRUE(screens.shown.empty());
}

}  // namespace
