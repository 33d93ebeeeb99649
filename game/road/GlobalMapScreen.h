#pragma once
// The hub of a running game: the map with its five town buttons (the farm buttons stay
// disabled: a farm day starts from a town's farm shop). It opens the towns, starts and ends
// the farm days the towns ask for, shows the story's comics, the high-score entry and the
// game-end medals, and puts a saved game back into the town or farm day it was saved in.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class ImagePushButton;
class PropertyControlHolder;
class StaticParticles;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class App;
class ComicsScreen;
class Game;
class GameSession;
class TownScreen;

class GlobalMapScreen : public lumora::BasicScreen {
 public:
  explicit GlobalMapScreen(GameSession* session);
  ~GlobalMapScreen() override;

  void on_enable() override;
  void on_disable() override;
  void on_calculate() override;
  void on_escape() override;

  // The buttons of "location_1" .. "location_5" (index 0 .. 4).
  lumora::ImagePushButton& town_button(int index) { return *towns_.at(index); }
  lumora::ImagePushButton& farm_button(int index) { return *farms_.at(index); }
  // The name tag under the town button of the same index.
  lumora::Tooltip& town_name(int index) { return *town_names_.at(index); }
  static constexpr int town_name_gap = 4;
  TownScreen* town_screen() const { return town_screen_.get(); }
  lumora::BasicScreen* game_screen() const { return game_screen_.get(); }
  ComicsScreen* comics_screen() const { return comics_screen_.get(); }
  lumora::BasicScreen* high_scores_screen() const { return high_scores_screen_.get(); }
  lumora::BasicScreen* message_screen() const { return message_screen_.get(); }
  lumora::Tooltip* town_hint() const { return town_hint_.get(); }
  lumora::Tooltip* first_town_hint() const { return first_town_hint_.get(); }
  // The sparkles around the villages the player can visit, drawn behind the villages.
  lumora::StaticParticles& particles() const { return *particles_; }

  // What a town button's click does.
  void open_town(const std::string& location);

 private:
  void build_location_(const std::string& word, int number, bool town);
  void update_locations_();
  void add_town_name_(int number);
  void start_farm_day_();
  void close_game_screen_();
  void open_town_screen_();
  void show_comics_(const std::string& id);
  void show_town_hint_();
  void show_first_town_hint_();
  void place_beside_village_(lumora::Tooltip& hint, const lumora::ImagePushButton& village);
  bool end_game_();
  void raise_game_end_medals_(int row);

  GameSession* session_;
  Game* game_;
  App* app_;
  float dt_;
  float town_hint_period_ = 10.0f;
  float town_hint_delay_ = 10.0f;
  std::vector<std::unique_ptr<lumora::ImagePushButton>> towns_;
  std::vector<std::unique_ptr<lumora::ImagePushButton>> farms_;
  std::vector<std::shared_ptr<lumora::Tooltip>> town_names_;
  // Each button's place and pictures, bound so that an edited value shows at once; gone
  // before the buttons they set.
  std::vector<std::unique_ptr<lumora::PropertyControlHolder>> location_holders_;
  std::unique_ptr<lumora::BasicScreen> game_screen_;
  std::unique_ptr<TownScreen> town_screen_;
  std::unique_ptr<ComicsScreen> comics_screen_;
  std::unique_ptr<lumora::BasicScreen> game_menu_screen_;
  std::shared_ptr<lumora::Tooltip> town_hint_;
  std::unique_ptr<lumora::StaticParticles> particles_;
  std::unique_ptr<lumora::BasicScreen> high_scores_screen_;
  std::unique_ptr<lumora::BasicScreen> message_screen_;
  std::unique_ptr<lumora::BasicScreen> medal_screen_;
  std::shared_ptr<lumora::Tooltip> first_town_hint_;
};

}  // namespace green_vale
}  // namespace zorel
