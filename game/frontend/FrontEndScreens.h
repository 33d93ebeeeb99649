#pragma once
// What the shell, the session and the in-game screens call of the front-end screens. Their
// issue fills in the members and the behaviour; until then these are declarations.
#include <functional>
#include <set>
#include <string>

#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/BugsLoadingScreen.h"
#include "game/frontend/CreditsScreen.h"
#include "game/frontend/HighScoresScreen.h"
#include "game/frontend/LoadGameScreen.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LogoScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/NewOrContinueGameScreen.h"
#include "game/frontend/OptionsScreen.h"
#include "game/frontend/SaveGameScreen.h"
#include "game/frontend/SelectDifficultScreen.h"
#include "game/frontend/TrophyRoomScreen.h"

namespace zorel {
namespace green_vale {

class App;
class GameSession;











}  // namespace green_vale
}  // namespace zorel
