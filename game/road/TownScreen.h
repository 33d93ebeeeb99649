#pragma once
// A town visit: the town's picture, its quest holders and the buttons back to the map and to
// the farm. From here the player talks to the quest holders and goes through the farm shop
// to the farm day; after each day the player comes back to the farm shop unless something
// new happened in the town's quests.
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class Control;
class ImagePushButton;
class StringButton;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class App;
class Game;
class GameSession;
class ItemStatControl;
class SelectQuestDialogScreen;
class ShopScreenFarm;
class SimpleTown;

class TownScreen : public lumora::BasicScreen {
 public:
  class QuestHolderControl;
  class LargeQuestHolderControl;
  using Holders = std::list<std::shared_ptr<QuestHolderControl>>;

  TownScreen(GameSession* session, std::function<void()> go_to_farm, std::function<void()> day_done);
  ~TownScreen() override;

  void on_enable() override;
  void on_disable() override;
  void on_calculate() override;
  void on_escape() override;

  void leave_town();
  void on_to_farm();
  void open_quest_info();
  // The farm shop's start-day action.
  void on_day_started();
  void skip_next_enable() { skip_next_enable_ = true; }
  void open_farm_shop();
  // A holder was clicked (or offers a new sub-quest): its talk opens.
  void on_holder_selected(const std::string& holder);

  App* app() const { return app_; }
  SimpleTown& town() const { return *town_; }
  ShopScreenFarm* farm_shop() const { return farm_shop_.get(); }
  lumora::BasicScreen* popup() const { return popup_.get(); }
  SelectQuestDialogScreen* quest_choice() const { return quest_choice_.get(); }
  lumora::BasicScreen* message() const { return message_.get(); }
  const Holders& holders() const { return holders_; }
  LargeQuestHolderControl* large_holder() const { return large_holder_.get(); }
  QuestHolderControl* selected_holder() const { return selected_holder_; }
  lumora::StringButton& to_farm_button() { return *to_farm_; }
  lumora::StringButton& to_map_button() { return *to_map_; }
  lumora::Tooltip* farm_balloon() const { return farm_balloon_.get(); }
  lumora::Tooltip* talker_balloon() const { return talker_balloon_.get(); }
  lumora::Tooltip* quest_balloon() const { return quest_balloon_.get(); }
  // The farm's statistics panel shown over the town; its menu button asks for the game menu.
  ItemStatControl* stat_panel() const { return stat_panel_.get(); }
  bool is_day_running() const { return day_running_; }
  bool is_back_to_shop() const { return back_to_shop_; }

 private:
  class InputHandler;
  void sync_holders_();
  void show_next_large_holder_();
  bool any_holder_has_new_() const;
  void show_talker_balloon_();
  void show_farm_balloon_();
  void show_quest_balloon_();
  void update_to_farm_button_();
  void raise_layers_();
  void reset_stat_panel_();
  QuestHolderControl* find_holder_(const std::string& name) const;

  GameSession* session_;
  Game* game_;
  SimpleTown* town_;
  App* app_;
  float dt_;
  bool day_running_ = false;
  bool day_started_ = false;
  bool back_to_shop_ = false;
  bool skip_next_enable_ = false;
  float balloon_period_ = 10.0f;
  float balloon_countdown_ = 10.0f;
  std::function<void()> go_to_farm_;
  std::function<void()> day_done_;
  std::unique_ptr<lumora::StringButton> to_map_;
  std::unique_ptr<lumora::StringButton> to_farm_;
  std::unique_ptr<lumora::ImagePushButton> quest_info_;
  std::unique_ptr<lumora::BasicScreen> popup_;
  std::unique_ptr<ShopScreenFarm> farm_shop_;
  std::unique_ptr<SelectQuestDialogScreen> quest_choice_;
  std::unique_ptr<lumora::BasicScreen> message_;
  std::shared_ptr<LargeQuestHolderControl> large_holder_;
  Holders holders_;
  QuestHolderControl* shown_large_holder_ = nullptr;
  QuestHolderControl* selected_holder_ = nullptr;
  std::shared_ptr<lumora::Tooltip> farm_balloon_;
  std::unique_ptr<lumora::BasicScreen> game_menu_;
  std::unique_ptr<lumora::BasicScreen> medal_screen_;
  std::shared_ptr<lumora::Tooltip> talker_balloon_;
  std::shared_ptr<lumora::Tooltip> quest_balloon_;
  bool farm_balloon_due_ = false;
  std::unique_ptr<InputHandler> input_;
  std::unique_ptr<ItemStatControl> stat_panel_;
};

}  // namespace green_vale
}  // namespace zorel
