/*
 * Runs the end-of-day prompt until it closes. The constructor builds the button and registers a
 * shutdown callback. A click, Escape or accept only sets a flag, and the next on_calculate turns
 * it into leaving the farm and popping two screens, outside the button's own callback.
 */
#include "game/hud/ContinueDayScreen.h"

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

ContinueDayScreen::ContinueDayScreen(GameSession* session, bool to_village)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), "root/continue_day_screen"),
      game_session_(session),
      app_(session->get_app()),
      show_effect_(this, app_, 0.25f) {
  cancel_button_ = std::make_unique<lumora::StringButton>(control(), skin_path() + "/cancel", "root/button/normal");
  cancel_button_->set_text(
      lumora::skin_text(to_village ? "root/button/cancel_day/@village_label" : "root/button/cancel_day/@label"));
  cancel_button_->update_layout();
  cancel_button_->set_on_click([this] { close_requested_ = true; });
  // A program closed while the prompt is open saves the game off the farm.
  shutdown_callback_id_ = app_->add_shutdown_callback([this] {
    if (Game* game = game_session_->get_game()) game->leave_farm();
  });
}

// The callback captures this screen, so it must be unregistered before the screen is gone.
ContinueDayScreen::~ContinueDayScreen() { app_->remove_shutdown_callback(shutdown_callback_id_); }

void ContinueDayScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  if (!close_requested_) return;
  // Cleared first, so one request pops the screens once. Without a game, the two pops still
  // happen.
  close_requested_ = false;
  if (Game* game = game_session_->get_game()) game->leave_farm();
  app_->farm_screen_system().pop_screen();
  app_->farm_screen_system().pop_screen();
}

}  // namespace green_vale
}  // namespace zorel
