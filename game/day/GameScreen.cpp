// The farm day's cycle: the screen's life, what each enable resets, the step of each frame and
// the day's end. Its other jobs have files of their own: GameScreenInput (keys),
// GameScreenPopups, GameScreenHints (tutorial balloons), GameScreenSigns, SkillUpNotices and
// GameScreenMusic (coming and going).
#include "game/day/GameScreen.h"

#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "game/day/FarmDayControls.h"
#include "game/day/GameMenuScreen.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/frontend/BugsLoadingScreen.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/GainMedalScreen.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/PauseScreen.h"
#include "game/hud/StorageFullSignControl.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/state/Game.h"
#include "game/state/GameEvents.h"
#include "game/state/GameServices.h"
#include "game/state/Locations.h"
#include "game/towns/Town.h"

namespace zorel {
namespace green_vale {

GameScreen::GameScreen(GameSession* session)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), "root/game_screen"),
      game_session_(session),
      game_(session->get_game()),
      farm_(game_->get_current_farm().get()),
      app_(session->get_app()),
      dt_(static_cast<float>(app_->update_step_ms()) / 1000.0f) {
  input_handler_ = std::make_shared<InputHandler>(app_);
  control()->add_child(input_handler_.get());
  app_->set_pause_requested(false);
  if (farm_ != nullptr) FarmDayControls::attach(*farm_, control());
}

GameScreen::~GameScreen() {
  // A day closed while enabled (the program ends, a game is dropped) never hears on_disable.
  set_game_screen_enabled(false);
  destroy_well_hint_();
  destroy_flower_hint_();
  remove_signs_();
  if (farm_ != nullptr) farm_->detach_view();
  skill_up_queue_.clear();
  game_menu_screen_.reset();
  input_handler_.reset();
  medal_screen_.reset();
  level_up_screen_.reset();
  continue_day_screen_.reset();
  pause_screen_.reset();
}

bool GameScreen::is_top_() const { return app_->farm_screen_system().top_screen() == this; }

void GameScreen::on_enable() {
  lumora::BasicScreen::on_enable();
  set_game_screen_enabled(true);
  if (game_session_->get_pending_slot() != -1) return;
  destroy_popups_();
  day_ended_ = false;
  if (game_session_->is_exit_requested()) app_->farm_screen_system().pop_screen();
  destroy_well_hint_();
  destroy_flower_hint_();

  GameServices& services = GameServices::get();
  if (game_->get_current_location().name != kFirstLocation) {
    for (const char* flag : {"first_no_water", "first_no_room", "first_vegetation_dead"})
      services.set_user_flag(game_session_, flag);
  }
  const bool flower_hint_given = game_->get_day() > 1 || !game_->get_tutorial_manager().is_enabled();
  if (flower_hint_given) services.set_user_flag(game_session_, "first_flower");
  std::shared_ptr<User> user = game_session_->get_user();
  if (!flower_hint_given && user && !user->has_flag("first_flower")) show_first_flower_hint_();
}

void GameScreen::on_disable() {
  lumora::BasicScreen::on_disable();
  destroy_flower_hint_();
  destroy_well_hint_();
  set_game_screen_enabled(false);
}

void GameScreen::end_day_() {
  for (auto& entry : skill_up_queue_) entry.first->remove_from_parent();
  skill_up_queue_.clear();
  game_->get_event_listeners().fire_day_end();
  game_->purge_inventories();
  // The farm closes the day that ended: the next day's time, no pests left, plants renewed,
  // the coming weather. Without it the next day would start with no time left and end at once.
  // The next day starts where the player starts it (Game::next_day), once: its wave, its count
  // on the farm and its marks.
  farm_->end_day();
  day_ended_ = true;
  // The quest pass comes first: the town screen below goes back to the farm shop unless it
  // changed the town's quests, and the prompt's label names that place.
  bool to_village = false;
  if (std::shared_ptr<SimpleTown> town = game_->get_current_town()) {
    QuestManager& quests = town->quest_manager();
    quests.update_quests();
    quests.run_automatic_answers();
    quests.check_quest_items("on_end_day");
    to_village = quests.has_changed();
  }
  // The finished day is on disk before its prompt shows, as the prompt leaves the game: off
  // the farm, the next day to be started. A program stopped now continues from this day.
  game_->leave_farm();
  game_session_->save_progress();
  continue_day_screen_ = std::make_unique<ContinueDayScreen>(game_session_, to_village);
  app_->farm_screen_system().push_modal_screen(continue_day_screen_.get());
}

void GameScreen::on_calculate() {
  lumora::BasicScreen::on_calculate();
  if (pause_screen_ || continue_day_screen_ || game_menu_screen_ || lumora::is_visual_editing_active() ||
      is_bugs_loading_shown())
    return;
  check_pause_();
  if (level_up_screen_ || medal_screen_ || pause_screen_ || !is_top_()) return;

  if (farm_->game_menu_requested()) {
    farm_->clear_game_menu_request();
    open_game_menu_();
    return;
  }
  // Once the day's clock has run out its result is decided: the day ends, and is saved, in
  // this frame. A tip or a medal the day brought shows after it, not before: the player would
  // see the result of a day that a stop then would replay.
  const bool day_over = !day_ended_ && farm_->is_day_over();
  if (!day_over &&
      game_->get_tutorial_manager().show_next(game_session_, "farm_" + game_->get_current_location().name))
    return;

  if (!day_over && game_->has_gained_medals() && is_top_()) {
    show_gained_medal_();
    if (medal_screen_) return;
  }

  // A skill point is spent where the player confirms a choice (the level-up panel); only a
  // point that no skill can take any more is spent here.
  if (game_->get_skill_points() > 0) {
    if (game_->get_skills().can_take_any()) {
      level_up_screen_ = std::make_unique<LevelUpScreen>(game_session_, LevelUpControl::level_up_mode);
      app_->farm_screen_system().push_modal_screen(level_up_screen_.get());
    } else {
      game_->spend_skill_points(1);
    }
  } else {
    update_skill_up_queue_(dt_);
  }

  if (day_ended_) return;
  if (farm_->is_day_over()) {
    end_day_();
    return;
  }
  update_no_water_sign_();
  update_storage_full_sign_();
  farm_->update(dt_);
  update_well_hint_();
  // A step in which no screen comes or goes is the day's steady play (the loop's figures).
  if (app_ != nullptr && app_->farm_screen_system().is_queue_empty()) app_->NoteSteadyPlay();
}

}  // namespace green_vale
}  // namespace zorel
