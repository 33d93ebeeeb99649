#pragma once
// The screen on which the player composes and sells bouquets: the farm's orders with their
// prices, a table of loose flowers (one per product held), the product list that sells
// products one by one, the automatic-bouquet indicator and the statistics panel. The first
// visit on the first farm teaches the first bouquet step by step.
#include <map>
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace lumora {
class ImagePushButton;
class StringButton;
class StringSpot;
class TextSpotProp;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class AutoBouquetLevelControl;
class BouquetItems;
class FarmBouquets;
class Game;
class GameSession;
class ItemStatControl;
class SellProductsControl;

class BouquetsScreen : public lumora::BasicScreen {
 public:
  class InputHandler;

  explicit BouquetsScreen(GameSession* session);
  ~BouquetsScreen() override;

  void on_enable() override;
  void on_calculate() override;
  void on_escape() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  // Sells a complete order and refreshes what shows its effects.
  void sell_order(FarmBouquets* order);
  void show_flower_balloon(bool dragging);
  void advance_tutorial();
  void open_game_menu();

  // The amount an order pays, as its label shows it.
  int shown_price(const FarmBouquets& order) const;

  Game* game() const { return game_; }
  BouquetItems& area() const { return *area_; }
  InputHandler& input() const { return *input_; }
  SellProductsControl& product_list() const { return *product_list_; }
  AutoBouquetLevelControl& level_indicator() const { return *level_indicator_; }
  ItemStatControl* stat_panel() const { return stat_panel_.get(); }
  lumora::StringButton& back_button() const { return *back_button_; }
  lumora::ImagePushButton& next_button() const { return *next_button_; }
  lumora::ImagePushButton& prev_button() const { return *prev_button_; }
  lumora::StringSpot* price_label(const FarmBouquets* order) const;
  int tutorial_order() const { return tutorial_order_; }
  int tutorial_slot() const { return tutorial_slot_; }
  FarmBouquets* pending_order() const { return pending_order_; }
  void set_pending_order(FarmBouquets* order) { pending_order_ = order; }
  lumora::Tooltip* flower_balloon() const { return flower_balloon_.get(); }
  lumora::Tooltip* sell_balloon() const { return sell_balloon_.get(); }
  lumora::Tooltip* back_balloon() const { return back_balloon_.get(); }
  // A press of the mouse: the back balloon goes and its timer starts again.
  void on_press();
  lumora::BasicScreen* game_menu() const { return game_menu_.get(); }
  lumora::BasicScreen* medal_screen() const { return medal_screen_.get(); }

 private:
  void update_page_buttons_();
  void update_price_label_(const FarmBouquets& order);
  void remove_balloon_(std::shared_ptr<lumora::Tooltip>& balloon);
  std::shared_ptr<lumora::Tooltip> make_balloon_(const std::string& text_key);
  void back_balloon_step_(float dt);
  void show_sell_balloon_();

  GameSession* session_;
  Game* game_;
  std::unique_ptr<ItemStatControl> stat_panel_;
  std::unique_ptr<lumora::BasicScreen> game_menu_;
  std::shared_ptr<BouquetItems> area_;
  Nimb::Image* background_ = nullptr;
  float dt_;
  std::unique_ptr<lumora::ImagePushButton> next_button_;
  std::unique_ptr<lumora::ImagePushButton> prev_button_;
  std::unique_ptr<lumora::StringButton> back_button_;
  std::map<const FarmBouquets*, std::shared_ptr<lumora::StringSpot>> price_labels_;
  std::unique_ptr<lumora::TextSpotProp> captions_[4];
  std::unique_ptr<SellProductsControl> product_list_;
  FaderPushScreenEffect show_effect_;
  std::shared_ptr<InputHandler> input_;
  int tutorial_order_ = -1;
  int tutorial_slot_ = -1;
  std::shared_ptr<lumora::Tooltip> flower_balloon_;
  std::shared_ptr<lumora::Tooltip> sell_balloon_;
  std::shared_ptr<lumora::Tooltip> back_balloon_;
  std::unique_ptr<lumora::BasicScreen> medal_screen_;
  float back_timer_ = 0.0f;
  FarmBouquets* pending_order_ = nullptr;
  int inventory_listener_ = -1;
  std::unique_ptr<AutoBouquetLevelControl> level_indicator_;
};

}  // namespace green_vale
}  // namespace zorel
