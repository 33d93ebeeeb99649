#pragma once
// The farm shop between a town and the farm day: the shop control, a button back to the town
// and one that starts the day. Before the day it warns about too little water or product
// storage and runs the quest step "befor_start_day"; in the first days a balloon shows where
// the start button is.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/road/OpenedFromRoad.h"

namespace zorel {
namespace lumora {
class StringButton;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class App;
class Farm;
class Game;
class GameSession;

// What the start-day warnings look at.
struct FarmStock {
  bool can_buy_water = false;
  bool has_well = false;
  int water_items = 0;
  int planted_ridges = 0;
  int water_capacity = 0;
  int products = 0;
  int product_capacity = 0;
};
FarmStock read_farm_stock(Game& game, Farm& farm);
// The text key of the warning before a day; empty when the day may start at once.
std::string start_day_warning(const FarmStock& stock, bool warnings_on);

class ShopScreenFarm : public lumora::BasicScreen {
 public:
  ShopScreenFarm(GameSession* session, std::function<void()> start_day);
  ~ShopScreenFarm() override;

  void on_enable() override;
  void on_disable() override;
  void on_calculate() override;
  void on_escape() override { on_to_town(); }

  bool went_to_town() const { return went_to_town_; }
  void on_to_town();
  void on_start_day();

  lumora::StringButton& to_town_button() { return *to_town_; }
  lumora::StringButton& start_day_button() { return *start_day_button_; }
  lumora::Tooltip* balloon() const { return balloon_.get(); }
  lumora::BasicScreen* warning() const { return warning_.get(); }
  float balloon_countdown() const { return balloon_countdown_; }
  const FarmShopPanel& shop() const { return shop_; }

 private:
  class InputHandler;
  void start_now_();
  void show_start_day_balloon_();

  GameSession* session_;
  Game* game_;
  App* app_;
  FarmShopPanel shop_;
  std::unique_ptr<lumora::StringButton> to_town_;
  float dt_;
  bool went_to_town_ = false;
  bool refresh_pending_ = false;
  std::unique_ptr<lumora::BasicScreen> medal_screen_;
  std::function<void()> start_day_;
  std::unique_ptr<lumora::StringButton> start_day_button_;
  std::shared_ptr<lumora::Tooltip> balloon_;
  float balloon_period_ = 10.0f;
  float balloon_countdown_ = 10.0f;
  std::unique_ptr<InputHandler> input_;
  std::unique_ptr<lumora::BasicScreen> game_menu_;
  std::unique_ptr<lumora::BasicScreen> warning_;
  bool warning_accepted_ = false;
};

}  // namespace green_vale
}  // namespace zorel
