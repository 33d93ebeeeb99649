// Choosing, creating and deleting the player profile: the start-up matrix (no profiles, one,
// several with the last user listed or not), the change-user choice, the delete question, and
// the names the new-user screen accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextConvert.h"
#include "core/lumora/gui/TextSpot.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/NewUserScreen.h"
#include "game/frontend/SelectUserScreen.h"
#include "game/session/User.h"
#include "tests/game/frontend/FrontEndKit.h"

using zorel::green_vale::MessageScreen;
using zorel::green_vale::NewUserScreen;
using zorel::green_vale::SelectUserScreen;
namespace fs = std::filesystem;

namespace {

struct SelectUser : fronttest::FrontEnd {
  std::unique_ptr<zorel::lumora::BasicScreen> menu;
  std::unique_ptr<SelectUserScreen> screen;
  void TearDown() override {
    while (!system().is_stack_empty()) {
      system().pop_screen();
      settle();
    }
    screen.reset();
    menu.reset();
    FrontEnd::TearDown();
  }
  // The program started again: no screens, the same profiles folder, a new session.
  void restart() {
    while (!system().is_stack_empty()) {
      system().pop_screen();
      settle();
    }
    screen.reset();
    menu.reset();
    session = std::make_unique<zorel::green_vale::GameSession>(app.get(), screens);
  }
  // A fresh profiles folder.
  void wipe_profiles() {
    restart();
    session.reset();
    ProfilesTest::TearDown();
    ProfilesTest::SetUp();
  }
  // The screen pushed over a stand-in main menu, as the main menu pushes it.
  void open(bool auto_login) {
    menu = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/main_menu");
    system().push_screen(menu.get());
    screen = std::make_unique<SelectUserScreen>(session.get(), auto_login);
    system().push_modal_screen(screen.get());
    settle();
  }
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (int i = 0; i < screen->list_box().line_count(); ++i) names.push_back(zorel::narrow(screen->list_box().line(i)));
    return names;
  }
  std::string logged_in() { return session->has_user() ? session->get_user()->get_name() : "<nobody>"; }
  std::string selected() {
    const int index = screen->list_box().selected_index();
    return index < 0 ? "<none>" : zorel::narrow(screen->list_box().line(index));
  }
  MessageScreen* question() { return dynamic_cast<MessageScreen*>(screen->sub_screen()); }
  NewUserScreen* new_user() { return dynamic_cast<NewUserScreen*>(screen->sub_screen()); }
  std::string last_user() {
    zorel::green_vale::UserList users;
    return users.get_last_user();
  }
};

}  // namespace

// Start-up: the only profile, else the last user when listed, is logged in at once and the
// screen closes; otherwise nothing is chosen and the player is asked.
TEST_F(SelectUser, StartUpLogsTheObviousUserInOrWaits) {
  struct Case {
    std::vector<std::string> profiles;
    std::string last;
    std::string want_user;
  };
  const Case cases[] = {
      {{"Ann"}, "", "Ann"},
      {{"Ann"}, "Zed", "Ann"},  // one profile, whatever the last-user file says
      {{"Ann", "Bob", "Cid"}, "Bob", "Bob"},
      {{"Ann", "Bob", "Cid"}, "Cid", "Cid"},
      {{"Ann", "Bob", "Cid"}, "Dan", "<nobody>"},  // the last user no longer exists
      {{"Ann", "Bob"}, "", "<nobody>"},
      {{"Ann", "Bob"}, "ann", "<nobody>"},  // names compare byte for byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profiles.size());
    SCOPED_TRACE(c.last);
    wipe_profiles();
    make_profiles(c.profiles, c.last);
    open(true);
    EXPECT_EQ(logged_in(), c.want_user);
    if (c.want_user != "<nobody>") {
      EXPECT_EQ(system().top_screen(), menu.get());
      EXPECT_EQ(last_user(), c.want_user);
    } else {
      EXPECT_EQ(system().top_screen(), screen.get());
      EXPECT_EQ(selected(), "<none>");
      EXPECT_FALSE(screen->ok_button().is_enabled());
      EXPECT_FALSE(screen->delete_button().is_enabled());
      EXPECT_EQ(listed(), c.profiles);
    }
  }
}

TEST_F(SelectUser, WithoutProfilesTheNewUserScreenOpensAtOnceWithoutItsFade) {
  open(true);
  ASSERT_NE(new_user(), nullptr);
  EXPECT_EQ(system().top_screen(), new_user());
  EXPECT_TRUE(new_user()->opened_automatically());
  EXPECT_EQ(new_user()->create_show_effect(), nullptr);
  // Cancelling leaves the empty choice: only "new" can be pressed.
  new_user()->on_escape();
  settle();
  EXPECT_EQ(system().top_screen(), screen.get());
  EXPECT_EQ(listed(), std::vector<std::string>{});
  EXPECT_FALSE(screen->ok_button().is_enabled());
  EXPECT_FALSE(screen->delete_button().is_enabled());
  EXPECT_TRUE(screen->new_button().is_enabled());
  EXPECT_EQ(logged_in(), "<nobody>");
  EXPECT_TRUE(session->get_user_list().get_users().empty());
}

TEST_F(SelectUser, ANewProfileIsLoggedInRecordedAsLastUserAndBothScreensClose) {
  open(true);
  ASSERT_NE(new_user(), nullptr);
  new_user()->edit_box().set_text(L"Wren");
  settle();
  click(new_user()->ok_button());
  settle();
  EXPECT_EQ(logged_in(), "Wren");
  EXPECT_EQ(last_user(), "Wren");
  EXPECT_EQ(system().top_screen(), menu.get());
  EXPECT_EQ(session->get_user_list().get_users(), std::set<std::string>{"Wren"});
}

TEST_F(SelectUser, ChangeUserPreselectsTheLastUserAndWaitsForOk) {
  make_profiles({"Ann", "Bob", "Cid"}, "Bob");
  open(false);
  EXPECT_EQ(selected(), "Bob");
  EXPECT_EQ(logged_in(), "<nobody>");
  EXPECT_TRUE(screen->ok_button().is_enabled());
  EXPECT_TRUE(screen->delete_button().is_enabled());
  // Escape and Enter do nothing: a profile must be chosen.
  screen->on_escape();
  screen->on_accept();
  settle();
  EXPECT_EQ(system().top_screen(), screen.get());
  screen->list_box().SetSelect(2);
  click(screen->ok_button());
  click(screen->ok_button());  // a second press before the pop logs nobody else in
  screen->list_box().SetSelect(0);
  screen->log_in_selected();
  settle();
  EXPECT_EQ(logged_in(), "Cid");
  EXPECT_EQ(last_user(), "Cid");
  EXPECT_EQ(system().top_screen(), menu.get());
}

TEST_F(SelectUser, DeletingAsksFirstAndNoKeepsTheProfile) {
  make_profiles({"Ann", "Bob", "Cid"}, "Cid");
  open(false);
  screen->list_box().SetSelect(1);
  click(screen->delete_button());
  settle();
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(system().top_screen(), question());
  EXPECT_EQ(question()->text().spot()->text(), L"Delete the gardener Bob and all of their saved games?");
  EXPECT_TRUE(question()->yes_button().is_visible());
  question()->on_escape();  // Escape is "no"
  settle();
  EXPECT_EQ(system().top_screen(), screen.get());
  EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  EXPECT_EQ(session->get_user_list().get_users().size(), 3u);
  EXPECT_EQ(selected(), "Cid");  // back on the last user
}

TEST_F(SelectUser, YesDeletesTheProfileAndItsFolderWithoutRebuildingTheList) {
  make_profiles({"Ann", "Bob", "Cid"}, "Ann");
  const std::string bob_folder = session->get_user_list().entries()[1].folder;
  const fs::path bob_path = zorel::green_vale::UserList::user_folder_path(bob_folder);
  fs::create_directories(bob_path / "saved_games");
  open(false);
  screen->list_box().SetSelect(1);
  click(screen->delete_button());
  settle();
  ASSERT_NE(question(), nullptr);
  click(question()->yes_button());
  settle();
  EXPECT_EQ(system().top_screen(), screen.get());
  EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Cid"}));
  EXPECT_EQ(session->get_user_list().get_users(), (std::set<std::string>{"Ann", "Cid"}));
  EXPECT_FALSE(fs::exists(bob_path));
  EXPECT_EQ(selected(), "Ann");
}

// The last logged user deleted: the entry that takes its place stays selected; at the next
// start with several profiles nobody is logged in, since the file still names the deleted one.
TEST_F(SelectUser, DeletingTheLastUserThenStartingAgain) {
  make_profiles({"Ann", "Bob", "Cid"}, "Cid");
  open(false);
  ASSERT_EQ(selected(), "Cid");
  click(screen->delete_button());
  settle();
  click(question()->yes_button());
  settle();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(selected(), "Bob");  // the new last entry
  EXPECT_EQ(last_user(), "Cid");

  restart();
  open(true);
  EXPECT_EQ(logged_in(), "<nobody>");
  EXPECT_EQ(system().top_screen(), screen.get());
}

TEST_F(SelectUser, DeletingTheOnlyProfileLeavesAnEmptyList) {
  make_profiles({"Ann"}, "Ann");
  open(false);
  click(screen->delete_button());
  settle();
  click(question()->yes_button());
  settle();
  EXPECT_EQ(listed(), std::vector<std::string>{});
  EXPECT_EQ(selected(), "<none>");
  EXPECT_FALSE(screen->ok_button().is_enabled());
  EXPECT_FALSE(screen->delete_button().is_enabled());
  EXPECT_TRUE(screen->new_button().is_enabled());
  EXPECT_TRUE(session->get_user_list().get_users().empty());
}
