// The farm day's pop-ups: pause, game menu and gained medals (the level-up and day-end
// pop-ups open from the day's step).
#include "game/day/GameScreen.h"

#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "game/day/GameMenuScreen.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/GainMedalScreen.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/PauseScreen.h"
#include "game/progress/Medal.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

void GameScreen::destroy_popups_() {
  pause_screen_.reset();
  level_up_screen_.reset();
  medal_screen_.reset();
  continue_day_screen_.reset();
  game_menu_screen_.reset();
}

void GameScreen::on_escape() { open_game_menu_(); }

// Resetting first destroys any earlier menu before the new one is built; plain assignment would
// keep both alive while the new constructor runs.
void GameScreen::open_game_menu_() {
  game_menu_screen_.reset();
  game_menu_screen_ = std::make_unique<GameMenuScreen>(game_session_);
  app_->farm_screen_system().push_modal_screen(game_menu_screen_.get());
}

// The pause request alone decides: clearing it destroys the pause screen on the next call, and
// this method itself never clears it.
void GameScreen::check_pause_() {
  if (!app_->is_pause_requested()) {
    pause_screen_.reset();
    return;
  }
  // A request made while this screen is not on top is not lost: the flag stays set, and a later
  // call opens the pause screen once the day is on top again.
  if (pause_screen_ || !is_top_()) return;
  pause_screen_ = std::make_unique<PauseScreen>(app_);
  app_->farm_screen_system().push_modal_screen(pause_screen_.get());
}

void GameScreen::show_gained_medal_() {
  const std::string name = game_->pop_gained_medal();
  MedalList* medals = GameServices::get().user_medals(game_session_);
  std::shared_ptr<Medal> medal = medals != nullptr ? find_medal(*medals, name) : nullptr;
  if (!medal) return;  // a name without a medal is dropped
  // The level rises before the screen is built, so GainMedalScreen is handed the medal at its new
  // level.
  medal->increase_level();
  medal_screen_ = std::make_unique<GainMedalScreen>(game_session_, medal);
  app_->farm_screen_system().push_modal_screen(medal_screen_.get());
}

}  // namespace green_vale
}  // namespace zorel
