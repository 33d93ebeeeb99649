// The main menu's Options and Medals buttons: each opens its screen over the menu, the
// medals of the user logged in, and the menu lets go of it once it is on top again; the
// credits opened from the options leave both showing again. The greeting of the gardener
// logged in.
#include <gtest/gtest.h>

#include "core/lumora/gui/text/StringButton.h"
#include "game/app/ScreenHolders.h"
#include "game/frontend/CreditsScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/frontend/OptionsScreen.h"
#include "game/frontend/TrophyRoomScreen.h"
#include "game/session/User.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

struct MenuButtons : fronttest::FrontEnd {
  std::unique_ptr<gv::MainMenuScreen> menu;

  void SetUp() override {
    FrontEnd::SetUp();
    for (const char* slider : {"root/options/music_volume", "root/options/sound_volume"})
      resources->add_image(std::string(slider) + "/thumb", 20, 20);
    resources->add_font("root/tooltip/font");
    session->set_user(session->get_user_list().create_user("Wren"));
    menu = std::make_unique<gv::MainMenuScreen>(session.get());
    system().push_screen(menu.get());
    settle();
  }
  void TearDown() override {
    pop_all();
    menu.reset();
    // The slider pictures are images of the application: they go before it.
    for (const auto& entry : resources->GetImageMap()) entry.second->FreeLoaded();
    FrontEnd::TearDown();
  }
};

// The options opened from the menu and closed: true when they stood over it.
bool open_and_close_options(MenuButtons& test) {
  test.click(test.menu->options_button());
  test.settle();
  auto* options = dynamic_cast<gv::OptionsScreen*>(test.stack().back());
  if (!options) return false;
  options->on_escape();
  test.settle();
  return true;
}

TEST_F(MenuButtons, OptionsOpenOverTheMenuAndCloseBackToIt) {
  ASSERT_TRUE(open_and_close_options(*this));
  EXPECT_EQ(stack().back(), menu.get());
}

// A gardener who has not started a game yet is welcomed; once a game was started, welcomed
// back (the menu shows again after the options, as after a game).
TEST_F(MenuButtons, TheGreetingSaysBackOnlyAfterAGameWasStarted) {
  EXPECT_EQ(menu->change_user_button().label_text(), L"Welcome, Wren! Not you?");
  session->get_user()->add_played_mode("adventure");
  ASSERT_TRUE(open_and_close_options(*this));
  ASSERT_EQ(stack().back(), menu.get());
  EXPECT_EQ(menu->change_user_button().label_text(), L"Welcome back, Wren! Not you?");
}

TEST_F(MenuButtons, MedalsShowTheUsersMedals) {
  gv::MedalList& medals = session->get_user()->get_medals();
  ASSERT_FALSE(medals.empty());
  medals.front()->increase_level();
  click(menu->trophy_room_button());
  settle();
  auto* room = dynamic_cast<gv::TrophyRoomScreen*>(stack().back());
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->medals().size(), medals.size());
  EXPECT_EQ(room->medals().front()->medal, medals.front());
  EXPECT_FALSE(medals.front()->is_new());  // looked at
  room->on_accept();
  settle();
  EXPECT_EQ(stack().back(), menu.get());
}

}  // namespace

TEST_F(MenuButtons, CreditsFromTheOptionsCloseBackToTheOptionsOverTheMenu) {
  resources->add_font("root/credits/font");
  click(menu->options_button());
  settle();
  auto* options = dynamic_cast<gv::OptionsScreen*>(stack().back());
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(menu->is_active());
  click(options->credits_button());
  settle();
  ASSERT_NE(gv::front_end_screens().credits.get(), nullptr);
  auto* credits = dynamic_cast<gv::CreditsScreen*>(stack().back());
  ASSERT_NE(credits, nullptr);
  credits->on_escape();
  settle();
  ASSERT_EQ(stack().size(), 2u);
  EXPECT_EQ(stack()[0], menu.get());
  EXPECT_EQ(stack()[1], options);
  // The menu shows under the options again, as before the credits; the options take the input.
  EXPECT_TRUE(menu->is_active());
  EXPECT_FALSE(menu->is_enabled());
  EXPECT_TRUE(options->is_active());
  EXPECT_TRUE(options->is_enabled());
  EXPECT_EQ(gv::front_end_screens().credits.get(), nullptr);
}
