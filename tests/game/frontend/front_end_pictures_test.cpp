// Pictures of the front-end dialogs drawn with the game's own data (skin, layout values,
// texts, fonts and the pictures of the data pipeline), each over the main menu's backdrop as
// the player meets it, written as PNG for a person to look at. Without the pipeline's
// pictures the test says so and skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceManager.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/frontend/LoadGameScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/NewOrContinueGameScreen.h"
#include "game/frontend/NewUserScreen.h"
#include "game/frontend/OptionsScreen.h"
#include "game/frontend/SelectDifficultScreen.h"
#include "game/frontend/TrophyRoomScreen.h"
#include "game/frontend/SaveGameScreen.h"
#include "game/frontend/SelectUserScreen.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"
#include "game/session/UserList.h"
#include "game/progress/Medal.h"
#include "tests/game/frontend/FrontEndPicturesKit.h"

namespace {

namespace gv = zorel::green_vale;
using frontpictures::FrontEndPictures;

}  // namespace

TEST_F(FrontEndPictures, TheMessageBox) {
  show(std::make_unique<gv::MessageScreen>(app_.get(), gv::MessageScreen::yes_no_button_set,
                                           std::string("root/load_slot/@confirm")));
  EXPECT_EQ(shoot(*screen_, "message_yes_no"), zorel::math::Dimensions2I(640, 420));
}

TEST_F(FrontEndPictures, TheProfileChoice) {
  {
    gv::UserList users;
    for (const char* name : {"Wren", "Tilda", "Oskar", "Posy"}) users.create_user(name);
    users.set_last_user("Posy");
  }
  session_ = std::make_unique<gv::GameSession>(app_.get(), screens_);
  show(std::make_unique<gv::SelectUserScreen>(session_.get(), false));
  EXPECT_EQ(shoot(*screen_, "select_user"), zorel::math::Dimensions2I(560, 440));
}

TEST_F(FrontEndPictures, TheNewProfile) {
  auto screen = std::make_unique<gv::NewUserScreen>(&app_->farm_screen_system(), session_.get(), false);
  show(std::move(screen));
  for (wchar_t c : std::wstring(L"Wren")) dynamic_cast<gv::NewUserScreen&>(*screen_).edit_box().KeyChar(c);
  app_->farm_screen_system().calculate();  // the name is judged in the next frame
  EXPECT_EQ(shoot(*screen_, "new_user"), zorel::math::Dimensions2I(460, 240));
}

// Whether a channel of two pixels differs by more than the rounding of drawing.
static bool differs(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 8 || d < -8) return true;
  }
  return false;
}

// Whether each row of the list draws its button and its short text, in their rectangles: elsewhere
// across the row's height the screen shows its background picture (to the rounding of drawing),
// and the text's rectangle shows words.
static void expect_rows_in_their_places(zorel::lumora::BasicScreen& screen) {
  auto& list = dynamic_cast<gv::SlotListScreen&>(screen);
  std::unique_ptr<Nimb::MemoryImage> face(zorel::lumora::create_screen_image(&list));
  std::unique_ptr<Nimb::MemoryImage> background = frontpictures::load_picture("data/frontend/slots_background");
  ASSERT_TRUE(face && background);
  ASSERT_EQ(face->GetWidth(), background->GetWidth());
  const uint32_t* drawn = face->GetBits();
  const uint32_t* plain = background->GetBits();
  const int width = face->GetWidth();
  ASSERT_EQ(list.slot_texts().size(), list.slot_buttons().size());
  for (size_t i = 0; i < list.slot_buttons().size(); ++i) {
    const auto& button = list.slot_buttons()[i];
    const zorel::lumora::TextSpot& text = *list.slot_texts()[i]->spot();
    const zorel::math::Point2I at = button->get_position();
    const zorel::math::Dimensions2I size = button->get_dimensions();
    const zorel::math::Point2I text_at = text.position();
    const zorel::math::Dimensions2I text_size = text.dimensions();
    int stray = 0, words = 0;
    for (int y = at.y(); y < at.y() + size.height(); ++y)
      for (int x = 0; x < width; ++x) {
        const bool on_button = x >= at.x() && x < at.x() + size.width();
        const bool on_text = x >= text_at.x() && x < text_at.x() + text_size.width() && y >= text_at.y() &&
                             y < text_at.y() + text_size.height();
        if (!differs(drawn[y * width + x], plain[y * width + x])) continue;
        if (on_text) ++words;
        if (!on_button && !on_text) ++stray;
      }
    EXPECT_EQ(stray, 0) << button->path();
    EXPECT_GT(words, 0) << button->path();
  }
}

TEST_F(FrontEndPictures, TheSlotLists) {
  session_->set_user(session_->get_user_list().create_user("Wren"));
  gv::SavedSlots& slots = session_->get_saved_games()->get_slots();
  // Saved on 3 March 2010 at 09:05 UTC and on 31 December 2009 at 23:59 UTC.
  const uint64_t times[] = {129120807000000000ull, 129067775400000000ull};
  slots.records[1] = {0, 4, static_cast<uint32_t>(times[0]), static_cast<uint32_t>(times[0] >> 32)};
  slots.records[3] = {1, 11, static_cast<uint32_t>(times[1]), static_cast<uint32_t>(times[1] >> 32)};
  show(std::make_unique<gv::SaveGameScreen>(session_.get()));
  EXPECT_EQ(shoot(*screen_, "save_game"), zorel::math::Dimensions2I(600, 510));
  expect_rows_in_their_places(*screen_);
  app_->farm_screen_system().pop_screen();
  app_->farm_screen_system().calculate();
  show(std::make_unique<gv::LoadGameScreen>(session_.get()));
  EXPECT_EQ(shoot(*screen_, "load_game"), zorel::math::Dimensions2I(600, 510));
  expect_rows_in_their_places(*screen_);
}

TEST_F(FrontEndPictures, NothingToLoad) {
  session_->set_user(session_->get_user_list().create_user("Wren"));
  show(std::make_unique<gv::LoadGameScreen>(session_.get()));
  EXPECT_EQ(shoot(*screen_, "load_game_empty"), zorel::math::Dimensions2I(600, 510));
}

// The main menu and every screen it opens are built and drawn over "Common" alone, the group
// loaded before the main menu shows; the kit then finds nothing asked for from a group not
// loaded yet (the field's pictures load behind the menu).
TEST_F(FrontEndPictures, TheMainMenuAndItsScreensNeedOnlyWhatIsLoadedBeforeIt) {
  session_->set_user(session_->get_user_list().create_user("Wren"));
  const auto show_and_close = [this](std::unique_ptr<zorel::lumora::BasicScreen> screen, const std::string& name) {
    show(std::move(screen));
    shoot(*screen_, name);
    app_->farm_screen_system().pop_screen();
    app_->farm_screen_system().calculate();
  };
  show_and_close(std::make_unique<gv::MainMenuScreen>(session_.get(), std::string()), "main_menu_over_common");
  show_and_close(std::make_unique<gv::OptionsScreen>(session_.get()), "options_over_common");
  show_and_close(std::make_unique<gv::TrophyRoomScreen>(session_.get(), gv::MedalList()), "trophy_room_over_common");
  show_and_close(std::make_unique<gv::SelectDifficultScreen>(session_.get()), "difficulty_over_common");
  show_and_close(std::make_unique<gv::NewOrContinueGameScreen>(session_.get(), [](gv::NewOrContinueGameScreen::Result) {}),
                 "new_or_continue_over_common");
}
