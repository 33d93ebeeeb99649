/*
 * Builds the session's screens, owns them and hands the application's screen system plain pointers
 * only. A screen therefore has to stay held here while that system may still use it. The two
 * choice dialogs and the global map have one slot each, while message boxes share a list because
 * several can wait at once. Choices come back through the caller's callbacks.
 */
#include "game/shell/AppSessionScreens.h"

#include <algorithm>

#include "core/TextConvert.h"
#include "game/app/App.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/NewOrContinueGameScreen.h"
#include "game/frontend/SelectDifficultScreen.h"
#include "game/session/GameSession.h"
#include "game/road/GlobalMapScreen.h"

namespace zorel {
namespace green_vale {

AppSessionScreens::AppSessionScreens() = default;

AppSessionScreens::~AppSessionScreens() { clear(); }

// A second call finds everything empty, so the destructor may follow an earlier clear().
void AppSessionScreens::clear() {
  messages_.clear();
  global_map_.reset();
  difficulty_.reset();
  new_or_continue_.reset();
}

void AppSessionScreens::ask_new_or_continue(GameSession& session, std::function<void(int)> result) {
  // Deletes the old dialog before the new one is built; assignment alone would let both exist for
  // a moment. The difficulty and map slots do the same.
  new_or_continue_.reset();
  new_or_continue_ = std::make_unique<NewOrContinueGameScreen>(
      &session, [result = std::move(result)](NewOrContinueGameScreen::Result choice) {
        // An empty callback would throw std::bad_function_call, hence the test.
        if (result) result(static_cast<int>(choice));
      });
  session.get_app()->farm_screen_system().push_modal_screen(new_or_continue_.get());
}

void AppSessionScreens::push_message_(GameSession& session, std::unique_ptr<MessageScreen> message) {
  // Answered boxes are swept only when another arrives: with two held and one answered, a third
  // makes the list go from 2 to 1 and back to 2.
  messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                 [](const std::unique_ptr<MessageScreen>& held) { return held->has_result(); }),
                  messages_.end());
  // The push must precede the move, which leaves message null. Growth of the vector moves only the
  // pointers, so the address given here stays valid.
  session.get_app()->farm_screen_system().push_modal_screen(message.get());
  messages_.push_back(std::move(message));
}

void AppSessionScreens::show_message(GameSession& session, const std::string& text_key) {
  push_message_(session, std::make_unique<MessageScreen>(session.get_app(), MessageScreen::ok_button_set, text_key));
}

// The wide string selects a different MessageScreen constructor from the one show_message reaches
// with its key.
void AppSessionScreens::show_notice(GameSession& session, const std::string& text) {
  push_message_(session,
                std::make_unique<MessageScreen>(session.get_app(), MessageScreen::ok_button_set, to_wstring(text)));
}

void AppSessionScreens::return_to_main_menu(GameSession& session) {
  FarmScreenSystem& screens = session.get_app()->farm_screen_system();
  screens.pop_all_screens();
  if (MainMenuScreen* menu = kept_main_menu())
    screens.push_screen(menu);
  else
    show_main_menu(&session);
}

void AppSessionScreens::choose_difficulty(GameSession& session, std::function<void()> chosen) {
  difficulty_.reset();
  difficulty_ = std::make_unique<SelectDifficultScreen>(&session);
  difficulty_->set_on_done(std::move(chosen));
  session.get_app()->farm_screen_system().push_modal_screen(difficulty_.get());
}

void AppSessionScreens::open_global_map(GameSession& session) {
  FarmScreenSystem& screens = session.get_app()->farm_screen_system();
  global_map_.reset();
  global_map_ = std::make_unique<GlobalMapScreen>(&session);
  screens.push_screen(global_map_.get());
}

// Drops the map alone; message boxes and choice dialogs stay held.
void AppSessionScreens::close_game_screens(GameSession&) { global_map_.reset(); }

}  // namespace green_vale
}  // namespace zorel
