// The Load button of the new-or-continue choice: it opens the load-game screen over the
// choice, without the load screen's own question; closing that screen brings the choice back
// (which lets the closed screen go), and choosing a slot there leaves for the main menu with
// the slot pending while the choice reports nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/LoadGameScreen.h"
#include "game/frontend/NewOrContinueGameScreen.h"
#include "game/session/SavedGames.h"
#include "game/session/UserList.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;
using Result = gv::NewOrContinueGameScreen::Result;

namespace {

struct LoadFromTheChoice : fronttest::FrontEnd {
  std::unique_ptr<zorel::lumora::BasicScreen> base_screen;
  std::unique_ptr<gv::NewOrContinueGameScreen> dialog;
  std::vector<Result> results;

  void SetUp() override {
    FrontEnd::SetUp();
    session->set_user(session->get_user_list().create_user("Ann"));
    gv::SavedGames& games = *session->get_saved_games();
    games.new_game("adventure");
    ASSERT_TRUE(games.save_slot(1));
    ASSERT_TRUE(games.autosave());
    base_screen = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/main_menu");
    system().push_screen(base_screen.get());
    dialog = std::make_unique<gv::NewOrContinueGameScreen>(session.get(), [this](Result r) { results.push_back(r); });
    system().push_modal_screen(dialog.get());
    settle();
  }
  void TearDown() override {
    while (!system().is_stack_empty()) {
      system().pop_screen();
      settle();
    }
    dialog.reset();
    base_screen.reset();
    FrontEnd::TearDown();
  }
  gv::LoadGameScreen* load_screen() { return dynamic_cast<gv::LoadGameScreen*>(dialog->load_screen()); }
};

}  // namespace

TEST_F(LoadFromTheChoice, ClosingTheLoadScreenComesBackToTheChoiceAndAFreshOneOpensNext) {
  click(dialog->load_button());
  settle();
  gv::LoadGameScreen* first = load_screen();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(system().top_screen(), first);
  EXPECT_TRUE(first->no_confirmation());

  click(first->back_button());
  settle();
  EXPECT_EQ(system().top_screen(), dialog.get());
  EXPECT_EQ(dialog->load_screen(), nullptr);  // let go as the choice came back
  EXPECT_TRUE(results.empty());

  click(dialog->load_button());
  settle();
  ASSERT_NE(load_screen(), nullptr);
  EXPECT_EQ(system().top_screen(), load_screen());
}

TEST_F(LoadFromTheChoice, ASlotChosenThereIsPendingWithoutAQuestionOrAResult) {
  click(dialog->load_button());
  settle();
  ASSERT_NE(load_screen(), nullptr);
  // The rows are the autosave, then slot index 1.
  ASSERT_EQ(load_screen()->slot_buttons().size(), 2u);
  click(*load_screen()->slot_buttons()[1]);
  settle();
  EXPECT_EQ(load_screen()->confirmation_screen(), nullptr);
  EXPECT_EQ(screens.shown, std::vector<std::string>{"main_menu"});
  EXPECT_EQ(session->get_pending_slot(), 2);
  EXPECT_TRUE(results.empty());
}
