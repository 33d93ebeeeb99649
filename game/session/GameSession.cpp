/*
 * Drives a player's session from login to exit. Logging in opens the saved games of the user's
 * folder; play, start_game and load_slot then put a game into that store, and a starter opens its
 * first screen. Saving gathers the profile and the running game's autosave into one group write.
 * Failures are queued as notices, which show_notices later passes to the screens, so the writing
 * code itself opens no screen.
 */
#include "game/session/GameSession.h"

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/lumora/config/Config.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/GameSounds.h"
#include "game/app/ResourceGroups.h"
#include "game/app/DataPaths.h"
#include "game/session/GameRoot.h"
#include "game/session/GameStarter.h"
#include "game/session/HighScores.h"
#include "game/state/SaveFiles.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"
#include "game/session/UserList.h"

namespace zorel {
namespace green_vale {

GameSession::GameSession(App* app, SessionScreens& screens)
    : app_(app), screens_(screens), users_(std::make_unique<UserList>()) {
  // What the start found wrong with the configuration files waits, with what the profiles
  // found, for the main menu to tell the player.
  for (lumora::Config* store : {&lumora::Config::app(), &lumora::Config::user()})
    for (const std::string& notice : store->take_notices()) add_save_notice(notice);
}

GameSession::~GameSession() {
  // The starter goes first and the saved games, through which the running game is reached, go
  // last. Resetting user_ only gives up this session's share of the user.
  starter_.reset();
  users_.reset();
  user_.reset();
  saved_games_.reset();
}

Game* GameSession::get_game() const { return saved_games_ ? saved_games_->get_game() : nullptr; }

// The game screens are closed while the previous user and saved games still exist. Nothing is
// saved here, so progress has to be written before a switch or a logout.
void GameSession::set_user(std::shared_ptr<User> user) {
  screens_.close_game_screens(*this);
  user_ = std::move(user);
  if (!user_) {
    saved_games_.reset();
    return;
  }
  const std::string folder = UserList::user_folder_path(user_->get_folder());
  // Older versions kept the game in the legacy profile folder: copied over, never over a file.
  const std::string file = std::string("/") + mode_name + ".game";
  const std::string legacy = legacy_profiles_folder() + "/" + user_->get_folder() + file;
  // The copy is made only when the user's folder is known, holds no game file yet and the legacy
  // one exists, so later logins leave the newer file alone.
  if (!folder.empty() && !file_exists((folder + file).c_str()) && file_exists(legacy.c_str()))
    copy_file(legacy.c_str(), (folder + file).c_str(), false);
  saved_games_ = std::make_unique<SavedGames>(folder);
}

void GameSession::start_starter_(const std::string& mode, bool new_game) {
  // The game is used without a null check: callers must have made or loaded one first. A mode
  // without a registered starter leaves starter_ null, and no screen is opened.
  get_game()->attach_session(this);
  starter_ = GameStarterRegistry::create(mode);
  if (starter_) starter_->start(*this, new_game);
}

void GameSession::load_game_pictures_() {
  if (lumora::Skin* skin = lumora::skin()) skin->load_resources(game_group);
  load_game_sounds();
}

void GameSession::play(const std::string& mode) {
  if (!saved_games_) return;
  // Without an autosave there is nothing to lose, so the game begins at once; otherwise the
  // player's answer arrives through on_new_or_continue.
  if (!saved_games_->has_autosave(mode)) {
    load_game_pictures_();
    screens_.close_game_screens(*this);
    saved_games_->new_game(mode);
    if (saved_games_->has_game()) start_starter_(mode, true);
    return;
  }
  // The mode is captured by copy because the callback may run after the caller's string is gone.
  screens_.ask_new_or_continue(*this, [this, mode](int result) { on_new_or_continue(mode, result); });
}

void GameSession::on_new_or_continue(const std::string& mode, int result) {
  // 0 starts afresh, 1 continues the autosave, and 2 backs out with the current state untouched.
  switch (result) {
    case 0:
      start_game(mode, true);
      return;
    case 1:
      start_game(mode, false);
      return;
    case 2:
      return;
    default:
      throw Exception("Unknown new_or_continue_game_result");
  }
}

void GameSession::start_game(const std::string& mode, bool new_game) {
  if (!saved_games_) return;
  load_game_pictures_();
  screens_.close_game_screens(*this);
  if (new_game)
    saved_games_->new_game(mode);
  else
    saved_games_->load_autosave(mode);
  // A failed load or creation ends here with the notices shown; the game screens have already been
  // closed by then.
  if (!saved_games_->has_game()) {
    show_notices();
    return;
  }
  start_starter_(mode, new_game);
}

void GameSession::load_slot(int n) {
  if (!saved_games_) return;
  starter_.reset();
  load_game_pictures_();
  screens_.close_game_screens(*this);
  // Slot numbers are shifted by one to leave 0 for the autosave: n = 3 loads stored slot 2.
  const bool loaded = n == 0 ? saved_games_->load_autosave(mode_name) : saved_games_->load_slot(mode_name, n - 1);
  if (!loaded) {
    show_notices();
    return;
  }
  start_starter_(mode_name, false);
}

// Without a running game the group holds the profile alone. A missing user or an empty folder path
// returns false without queuing a notice; a failed write queues one that says which of the two
// cases it was.
bool GameSession::write_progress_() {
  if (!user_) return false;
  const std::string folder = UserList::user_folder_path(user_->get_folder());
  if (folder.empty()) return false;
  // The profile and the autosave change together: a stop between their writes loses neither.
  std::vector<GroupFile> files{UserList::user_file(*user_)};
  const bool with_game = saved_games_ && saved_games_->has_game();
  if (with_game) files.push_back(saved_games_->autosave_file());
  if (write_file_group(progress_journal_path(folder), files)) return true;
  add_save_notice(with_game ? "The game could not be saved; the previous autosave is kept."
                            : "The profile could not be saved.");
  return false;
}

bool GameSession::save_progress() {
  if (!user_) return false;
  const bool saved = write_progress_();
  if (!saved) show_notices();
  return saved;
}

void GameSession::close_game() {
  if (!user_) return;
  // The result is not looked at: after a failed save the player sees the notices and the game is
  // closed all the same.
  save_progress();
  if (saved_games_) saved_games_->close_game();
}

void GameSession::return_to_main_menu() {
  if (main_menu_registered_) screens_.return_to_main_menu(*this);
}

void GameSession::show_saved_message(bool saved) {
  if (saved)
    screens_.show_message(*this, "root/save_slot/@successfully_saved");
  else
    show_notices();
}

void GameSession::show_notices() {
  for (const std::string& notice : take_save_notices()) screens_.show_notice(*this, notice);
}

void GameSession::save_on_exit() {
  // The bare write is used instead of save_progress, so a failure at exit does not open a notice
  // screen.
  write_progress_();
  HighScores::save_all();
}

}  // namespace green_vale
}  // namespace zorel
