#pragma once
// The one object through which the screens reach the application, the logged-in user, the
// user list, the user's saved games and the running game. It starts new and continued
// games, loads saved ones for the main menu, saves the progress and carries the small
// hand-over state between screens.
#include <memory>
#include <string>

namespace zorel {
namespace green_vale {

class App;
class Game;
class GameStarter;
class SavedGames;
class SessionScreens;
class User;
class UserList;

class GameSession {
 public:
  // Reads the user list; nobody is logged in. The screens are not owned.
  GameSession(App* app, SessionScreens& screens);
  // Frees everything without saving: the program saves first with save_on_exit, and only
  // after a run that went well.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  App* get_app() const { return app_; }
  SessionScreens& get_screens() const { return screens_; }
  std::shared_ptr<User> get_user() const { return user_; }
  bool has_user() const { return user_ != nullptr; }
  UserList& get_user_list() const { return *users_; }
  SavedGames* get_saved_games() const { return saved_games_.get(); }
  Game* get_game() const;

  void set_main_menu_registered(bool registered) { main_menu_registered_ = registered; }
  bool is_exit_requested() const { return exit_requested_; }
  void set_exit_requested(bool requested) { exit_requested_ = requested; }
  int get_pending_slot() const { return pending_slot_; }
  void set_pending_slot(int slot) { pending_slot_ = slot; }

  // Logs a user in (a new saved-games store for the profile folder) or out (null).
  void set_user(std::shared_ptr<User> user);
  // The main menu's play button: a new game at once without an autosave, else the choice.
  void play(const std::string& mode);
  // 0: the autosave; n > 0: slot n - 1. Continues the loaded game.
  void load_slot(int n);
  // Writes the user's profile and the autosave; true when both were written.
  bool save_progress();
  // Saves like save_progress, then closes the running game.
  void close_game();
  void return_to_main_menu();
  // The "saved" message, shown only for a save that succeeded.
  void show_saved_message(bool saved);
  // Shows the waiting notices about damaged or unreadable files.
  void show_notices();
  // Saves the user, the autosave and the score tables at the end of a run that went well.
  void save_on_exit();

  // The new-or-continue screen's result; anything but 0, 1 and 2 throws.
  void on_new_or_continue(const std::string& mode, int result);
  void start_game(const std::string& mode, bool new_game);

  static constexpr char mode_name[] = "adventure";

 private:
  // The profile and the autosave of the running game, written as one group; false (with the
  // player's notice queued) when they could not be.
  bool write_progress_();
  void start_starter_(const std::string& mode, bool new_game);
  // The game's pictures (the group "Game", loading ahead since the main menu showed) are
  // loaded before a game is made or read: its objects take their pictures as they are built.
  // Its sounds too, so that none is first decoded in the middle of a farm frame.
  void load_game_pictures_();

  App* app_;
  SessionScreens& screens_;
  std::unique_ptr<UserList> users_;
  std::shared_ptr<User> user_;
  std::unique_ptr<SavedGames> saved_games_;
  std::unique_ptr<GameStarter> starter_;
  bool main_menu_registered_ = false;
  bool exit_requested_ = false;
  int pending_slot_ = -1;
};

}  // namespace green_vale
}  // namespace zorel
