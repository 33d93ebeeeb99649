#pragma once
// What the game's state, the farm, the shop and the front end call of the in-game screens
// and the heads-up controls (the custom cursor is in CursorManager.h). Their issue fills in
// the members and the behaviour; until then these are declarations.
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/math/Point2.h"
#include "game/pests/GameEventsListener.h"
#include "game/hud/ControlsHolder.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "game/hud/ImageSpotProp.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/WellControl.h"
#include "game/hud/WhetherTimeControl.h"

namespace Nimb {
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class App;
class Farm;
class Game;
class GameSession;
class Medal;
class Vegetation;

class GameScreen : public lumora::BasicScreen {
 public:
  explicit GameScreen(GameSession* session);
};

class GlobalMapScreen : public lumora::BasicScreen {
 public:
  explicit GlobalMapScreen(GameSession* session);
};

// The day-end screen: registers a shutdown callback while it exists.
class ContinueDayScreen : public lumora::BasicScreen {
 public:
  explicit ContinueDayScreen(GameSession* session);
  ~ContinueDayScreen() override;
};

// The medal pop-up (skin "root/screens/gain_medal_screen").
class GainMedalScreen : public lumora::BasicScreen {
 public:
  GainMedalScreen(GameSession* session, std::shared_ptr<Medal> medal);
};

// The in-game menu with its load, save and options screens.
class GameMenuScreen : public lumora::BasicScreen {
 public:
  explicit GameMenuScreen(GameSession* session);
};

}  // namespace green_vale
}  // namespace zorel
