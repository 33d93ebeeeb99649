#pragma once
// The large box in the middle of the farm shop screen: a picture of the current farm on which
// every shop entry of the location draws itself and builds its buttons. It routes pointer
// moves and clicks to the entries with their cursors, opens the buy pop-up of a clicked entry
// growing out of the click point, carries the farm's stat panel and a small weather dial, and
// runs the shop's three tutorial balloons (ShopTutorialBalloons.cpp).
#include <functional>
#include <list>
#include <memory>

#include "core/lumora/gui/Control.h"
#include "core/math/Point2.h"
#include "game/pests/Controller.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class Farm;
class Game;
class ItemStatControl;
class RidgesShopItem;
class ShopItem;
class WhetherTimeControl;

class ShopControl : public lumora::Control {
 public:
  ShopControl(lumora::Control& parent, Farm& farm);
  ~ShopControl() override;

  // Once per frame, from the screen.
  void update(float dt);
  // Builds the location's entries again (new objects from the registry).
  void rebuild();
  // The buy pop-up procedure for an entry clicked at point (or one of its buttons).
  void click_item(ShopItem* item, const math::Point2I& point);
  ShopItem* item_at(const math::Point2I& point) const;
  void buy_item(ShopItem* item);
  void close_buy_popup();

  // The stat panel's game-menu button.
  bool menu_pressed() const;
  void clear_menu_pressed();

  // Tutorial balloons.
  void build_first_vegetation_balloon();
  void build_sell_products_balloon();
  void build_buy_water_balloon();
  bool has_first_vegetation_mark() const;
  void start_first_vegetation_blink();
  void remove_first_vegetation_balloon();
  void remove_buy_water_balloon();
  // The tips step back while a window covers the shop (the game menu, a save dialog): they
  // belong to the shop, under the window's shade.
  void set_tips_shown(bool shown);
  bool tips_shown() const { return tips_shown_; }

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

  Farm& farm() const { return *farm_; }
  ItemStatControl& stat_panel() const { return *stat_panel_; }
  WhetherTimeControl& weather_dial() const { return *weather_dial_; }
  Game& game() const;
  const std::list<std::shared_ptr<ShopItem>>& items() const { return items_; }
  ShopItem* hovered() const { return hovered_; }
  RidgesShopItem* ridges_item() const { return ridges_item_; }
  lumora::Tooltip* popup() const { return popup_.get(); }
  lumora::Tooltip* first_vegetation_balloon() const { return first_vegetation_balloon_.get(); }
  lumora::Tooltip* sell_products_balloon() const { return sell_products_balloon_.get(); }
  lumora::Tooltip* buy_water_balloon() const { return buy_water_balloon_.get(); }
  const ControllerList& controllers() const { return controllers_; }
  const math::Point2I& popup_point() const { return popup_point_; }
  float blink_timer() const { return blink_timer_; }

 private:
  void open_popup_(std::shared_ptr<lumora::Control> content, const math::Point2I& point);
  std::shared_ptr<lumora::Tooltip> make_tutorial_balloon_(const std::string& text_path);
  void add_tip_(lumora::Tooltip& balloon);
  void blink_first_vegetation_(float dt);
  // The close action of a pop-up: nothing once this control is gone.
  std::function<void()> guarded_close_();

  Farm* farm_;
  std::unique_ptr<ItemStatControl> stat_panel_;
  std::unique_ptr<WhetherTimeControl> weather_dial_;
  ControllerList controllers_;
  std::list<std::shared_ptr<ShopItem>> items_;
  ShopItem* hovered_ = nullptr;
  Nimb::Image* background_ = nullptr;
  // A whole window of the day's weather: the shop's own, gone with it rather than cached for
  // the run (one for each location and weather).
  std::unique_ptr<Nimb::Image> weather_picture_;
  std::shared_ptr<lumora::Tooltip> popup_;
  std::shared_ptr<lumora::Tooltip> first_vegetation_balloon_;
  std::shared_ptr<lumora::Tooltip> sell_products_balloon_;
  std::shared_ptr<lumora::Tooltip> buy_water_balloon_;
  RidgesShopItem* ridges_item_ = nullptr;
  math::Point2I popup_point_{0, 0};
  bool tips_shown_ = true;
  float blink_timer_ = 0;
  float blink_period_ = 0;
  int blink_count_ = 0;
  std::shared_ptr<lumora::LumoraPropertyHolder> blink_properties_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace green_vale
}  // namespace zorel
