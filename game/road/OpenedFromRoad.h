#pragma once
// The makers of the screens the road opens from the rest of the game (not the road's own
// screens): the map, the towns and the farm shop open through them the farm day, the in-game
// menu, the medal pop-up, messages, the high-score entry and the farm shop control. The
// program installs the game's own (install_opened_from_road); a maker left empty opens
// nothing, which is what tests of the road itself rely on.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class Control;
}

namespace green_vale {

class App;
class Farm;
class GameSession;
class Medal;
struct ScoreEntry;

// The farm shop control as the shop screen drives it.
struct FarmShopPanel {
  std::shared_ptr<lumora::Control> control;
  std::function<void(float)> update;
  std::function<void()> rebuild;
  std::function<void()> remind_first_vegetation;
  // Shows or hides the shop's tips (hidden while a window covers the shop).
  std::function<void(bool)> show_tips;
  std::function<bool()> menu_requested;
  std::function<void()> clear_menu_request;
};

using ScreenPtr = std::unique_ptr<lumora::BasicScreen>;

struct OpenedFromRoad {
  std::function<ScreenPtr(GameSession*)> farm_day;
  std::function<ScreenPtr(GameSession*)> game_menu;
  std::function<ScreenPtr(GameSession*, std::shared_ptr<Medal>)> medal;
  // Button set 0: OK; 1: yes and no. The result: 0 OK, 1 yes, 2 no.
  std::function<ScreenPtr(App*, int, const std::string&, std::function<void(int)>)> message;
  std::function<ScreenPtr(App*, const std::string& mode, int row, const ScoreEntry&)> high_scores;
  std::function<FarmShopPanel(lumora::Control* parent, Farm* farm)> farm_shop;
};

// The installed makers (all empty at first).
OpenedFromRoad& opened_from_road();
// Installs the game's own screens: the farm day, menu, medal, message and high-score screens
// and the farm shop control.
void install_opened_from_road();

}  // namespace green_vale
}  // namespace zorel
