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

}  // namespace green_vale
}  // namespace zorel

#include "game/towns/GlobalMapScreen.h"

namespace zorel {
namespace green_vale {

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

// The hint layer of the field: raises the fast watering and gathering events.
class HintLayer : public lumora::Control, public GameEventsListener {
 public:
  void on_owl_action(Farm* farm, const math::Point2I& point) override;
};

// The field of the game screen: gathers the farm's objects, updates and draws them sorted.
class FieldControl : public lumora::Control {
 public:
  FieldControl(lumora::Control* parent, Farm* farm);
  void update(float dt);
  void show_hunger_mark(Vegetation* vegetation);
};

class ItemStatControl : public lumora::Control {
 public:
  ItemStatControl(lumora::Control* parent, Game* game);
  void update(float dt);
  bool menu_pressed() const;
  void clear_menu_pressed();
};

class WhetherTimeControl : public lumora::Control {
 public:
  WhetherTimeControl(lumora::Control* parent, const std::string& path);
  void set_day_length(float seconds);
  void set_time(float seconds_left);
  void set_weather(int weather);
  void set_small(bool small);
};

class WellControl : public lumora::Control {
 public:
  WellControl(Farm* farm, const std::string& name, int capacity, int per_second, int pause, int level);
  const std::string& name() const;
  void update(float dt);
  void refill();
};

// A control holding a background picture, spots and child controls (100 x 60 when new).
class ControlsHolder : public lumora::Control {
 public:
  ControlsHolder();
  void set_background(Nimb::Image* image);
  void add_control(std::shared_ptr<lumora::Control> control);
  void set_contents_visible(bool visible);
};

void fit_to_background(ControlsHolder& holder);

// An image spot bound to a property node; its "image" property names the picture.
class ImageSpotProp {
 public:
  ImageSpotProp(lumora::Control* parent, const std::string& path, const std::string& group);
};

}  // namespace green_vale
}  // namespace zorel
