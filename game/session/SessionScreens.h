#pragma once
// What the session and the game starters show: the front-end and in-game screens they push.
// The program installs the screens of its front end; tests record the calls.
#include <functional>
#include <string>

namespace zorel {
namespace green_vale {

class GameSession;

class SessionScreens {
 public:
  virtual ~SessionScreens() = default;
  // The new-or-continue choice, pushed modally; result 0 new game, 1 continue, 2 cancel.
  virtual void ask_new_or_continue(GameSession& session, std::function<void(int)> result) = 0;
  // A one-button message box of the text key, pushed modally.
  virtual void show_message(GameSession& session, const std::string& text_key) = 0;
  // A one-button message box with a text of its own (notices about damaged files).
  virtual void show_notice(GameSession& session, const std::string& text) = 0;
  // Pops every screen and pushes the registered main menu.
  virtual void return_to_main_menu(GameSession& session) = 0;
  // The difficulty choice, pushed modally; chosen runs once the player has chosen.
  virtual void choose_difficulty(GameSession& session, std::function<void()> chosen) = 0;
  // The global map, pushed.
  virtual void open_global_map(GameSession& session) = 0;
  // Deletes the global map and the town and farm screens under it: they point into the
  // running game, so they go before that game is replaced or dropped.
  virtual void close_game_screens(GameSession& session) = 0;
};

}  // namespace green_vale
}  // namespace zorel
