#pragma once
// What the shell, the session and the in-game screens call of the front-end screens. Their
// issue fills in the members and the behaviour; until then these are declarations (the
// program's first screen is FirstScreen meanwhile).
#include <functional>
#include <set>
#include <string>

#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/LoadGameScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/SaveGameScreen.h"

namespace zorel {
namespace green_vale {

class App;
class GameSession;

class LogoScreen : public lumora::BasicScreen {
 public:
  explicit LogoScreen(GameSession* session);
};

// When its loading has finished it pops itself, pushes the main menu and applies the
// custom cursor.
class LoadingScreen : public lumora::BasicScreen {
 public:
  explicit LoadingScreen(GameSession* session);
};

// Takes the game image cache's instance for its worker thread.
class BugsLoadingScreen : public lumora::BasicScreen {
 public:
  explicit BugsLoadingScreen(GameSession* session);
};

void open_bugs_loading_screen(GameSession* session, const std::set<std::string>& bug_kinds);
bool is_bugs_loading_screen_open();

class MainMenuScreen : public lumora::BasicScreen {
 public:
  explicit MainMenuScreen(GameSession* session);
};

class CreditsScreen : public lumora::BasicScreen {
 public:
  explicit CreditsScreen(GameSession* session);
};

#include "game/frontend/SelectDifficultScreen.h"

#include "game/frontend/NewOrContinueGameScreen.h"

class TrophyRoomScreen : public lumora::BasicScreen {
 public:
  explicit TrophyRoomScreen(GameSession* session);
};

class HighScoresScreen : public lumora::BasicScreen {
 public:
  HighScoresScreen(App* app, const std::string& game_mode, int row, int entry);
};

class OptionsScreen : public lumora::BasicScreen {
 public:
  explicit OptionsScreen(GameSession* session);
};

}  // namespace green_vale
}  // namespace zorel
