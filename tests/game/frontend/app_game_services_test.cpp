// The program's game services: a farm's day start saves the progress through the session
// (a fresh autosave every day), the item prototypes of each game, the quest items it
// registers, and the user's flags and medals reached through the session.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/AppGameServices.h"
#include "game/farm/Farm.h"
#include "game/items/QuestItem.h"
#include "game/pests/BugAnimationSet.h"
#include "game/session/GameRoot.h"
#include "game/session/SavedGames.h"
#include "game/session/User.h"
#include "game/session/UserList.h"
#include "game/shop/ShopItemRegistry.h"
#include "platform/MessageBox.h"
#include "tests/game/farm/FarmFixture.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

struct ProgramServices : fronttest::FrontEnd {
  gv::AppGameServices program;
  std::shared_ptr<gv::User> user;
  void log_in() {
    gv::UserList users;
    user = users.create_user("Ann");
    session->set_user(user);
  }
};

}  // namespace

TEST_F(ProgramServices, AFarmsDayStartWritesTheAutosave) {
  log_in();
  session->get_saved_games()->new_game("adventure");
  gv::Game& game = *session->get_game();
  std::filesystem::create_directories("xml/locations");
  farmtest::write_location("day_start_farm", "time=\"60\"");
  gv::Farm farm(&game, "day_start_farm");

  program.start_farm_day(farm);  // no session yet: the day starts, nothing is saved
  EXPECT_EQ(farm.days_on_farm(), 1);
  EXPECT_FALSE(session->get_saved_games()->has_autosave("adventure"));

  program.set_session(session.get());
  program.start_farm_day(farm);
  EXPECT_EQ(farm.days_on_farm(), 2);
  EXPECT_TRUE(session->get_saved_games()->has_autosave("adventure"));
}

TEST_F(ProgramServices, QuestItemsBecomePrototypesOfTheirOwnGame) {
  log_in();
  session->get_saved_games()->new_game("adventure");
  gv::Game& game = *session->get_game();
  EXPECT_FALSE(program.has_item(game, "snail_shell"));
  EXPECT_EQ(program.create_item(game, "snail_shell"), nullptr);
  program.register_quest_item(game, "snail_shell");
  ASSERT_TRUE(program.has_item(game, "snail_shell"));
  auto made = program.create_item(game, "snail_shell");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->kind(), "quest_item");
  EXPECT_STREQ(made->name(), "snail_shell");
  EXPECT_NE(made, program.create_item(game, "snail_shell"));  // a fresh copy each time

  gv::GameRoot other("adventure");
  EXPECT_FALSE(program.has_item(other, "snail_shell"));
}

TEST_F(ProgramServices, TheUsersFlagsAndMedalsNeedALoggedInUser) {
  EXPECT_EQ(program.user_medals(nullptr), nullptr);
  EXPECT_FALSE(program.user_has_flag(nullptr, "water"));
  program.set_user_flag(nullptr, "water");  // nobody to hold it: nothing happens
  EXPECT_EQ(program.user_medals(session.get()), nullptr);
  EXPECT_FALSE(program.user_has_flag(session.get(), "water"));

  log_in();
  EXPECT_EQ(program.user_medals(session.get()), &user->get_medals());
  EXPECT_FALSE(program.user_has_flag(session.get(), "water"));
  program.set_user_flag(session.get(), "water");
  EXPECT_TRUE(user->has_flag("water"));
  EXPECT_TRUE(program.user_has_flag(session.get(), "water"));
}

TEST_F(ProgramServices, BugAnimationsAndTheWaterItemByName) {
  EXPECT_EQ(program.water_item_name(), "water");
  std::shared_ptr<gv::BugAnimationSet> set = program.make_bug_animations("snail");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->set_name(), "snail");
}

// A model's error reaches the player through the installed table: the program shows it in a
// message box with the model's title and text, as an information box where the model asks
// for one; with no table installed it goes nowhere.
TEST_F(ProgramServices, AModelsErrorIsShownInAMessageBox) {
  std::vector<platform::MessageBoxRequest> shown;
  platform::SetMessageBoxHandler([&shown](const platform::MessageBoxRequest& box) {
    shown.push_back(box);
    return 1;
  });
  gv::GameServices::install(nullptr);
  gv::GameServices::report_error("Error", "unseen", true);
  gv::GameServices::install(&program);
  gv::GameServices::report_error("Error", "Can't init bug: snail", true);
  gv::GameServices::report_error("Can't find quest action", "Add_items");
  gv::GameServices::install(nullptr);
  platform::SetMessageBoxHandler(nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Error");
  EXPECT_EQ(shown[0].text, "Can't init bug: snail");
  EXPECT_EQ(shown[0].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
  EXPECT_EQ(shown[1].title, "Can't find quest action");
  EXPECT_EQ(shown[1].text, "Add_items");
  EXPECT_EQ(shown[1].flags, platform::MB_OK);
}

// The farm shop's entries of a game are the program's to make: every kind the shop lists.
TEST_F(ProgramServices, TheShopsEntriesAreMadeForTheirGame) {
  log_in();
  session->get_saved_games()->new_game("adventure");
  std::shared_ptr<gv::ShopItemRegistry> entries = program.make_shop_items(*session->get_game());
  ASSERT_NE(entries, nullptr);
  for (const char* kind : {"ridges", "well", "product_storage", "water_storage"}) EXPECT_TRUE(entries->has_kind(kind)) << kind;
  EXPECT_FALSE(entries->has_kind("Ridges"));
}
