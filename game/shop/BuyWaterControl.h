#pragma once
// The pop-up in which the player buys water for the farm's barrels: the stored amount against
// the capacity, the money and the price of one unit, and the buttons "buy one", "fill up" and
// "done". It takes the place of the standard buy pop-up for the water storage and closes
// itself when the barrels are full. Every purchase tells the opener, which refills its barrel
// pictures.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/gui/TextSpot.h"
#include "game/shop/ShopItemOnClickControl.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
class PropertySpotHolder;
class StringButton;
class TextSpotProp;
}  // namespace lumora

namespace green_vale {

class Game;

class BuyWaterControl : public ShopItemOnClickControl {
 public:
  BuyWaterControl(Game* game, std::function<void()> on_change);
  ~BuyWaterControl() override;

  int unit_price() const;
  // Enables the buy buttons while a unit fits and is affordable; closes the panel when the
  // barrels are full. A purchase closes it last, after its texts and the opener's refill.
  void refresh_buttons();
  void refresh_texts();
  void buy_one();
  void buy_all();
  void on_exit() { close(); }

  // The panel takes every event; its buttons, being children, are offered them first.
  lumora::EventAcceptResult accept_event(lumora::events::Event&) override { return true; }
  lumora::EventProcessResult process_event(lumora::events::Event&) override { return true; }
  void on_draw(Nimb::Graphics* g) override;

  const lumora::TextSpot& title() const { return title_; }
  const lumora::TextSpot& description() const { return description_; }
  const lumora::StringSpot& water_line() const { return water_line_; }
  const lumora::StringSpot& money_line() const { return money_line_; }
  const lumora::TextSpot& price_line() const;
  lumora::StringButton& buy_button() const { return *buy_button_; }
  lumora::StringButton& buy_all_button() const { return *buy_all_button_; }
  lumora::StringButton& exit_button() const { return *exit_button_; }

 private:
  // Texts of the second currency's location where it has its own.
  std::string text_root_() const;
  // Enables or disables the buy buttons; whether the barrels are full.
  bool enable_buttons_();
  // The buttons, the texts, the opener told, then the panel closed when the barrels are full.
  void after_purchase_();

  Game* game_;  // not owned
  std::function<void()> on_change_;
  lumora::TextSpot title_;
  lumora::TextSpot description_;
  lumora::StringSpot water_line_;
  lumora::StringSpot money_line_;
  std::unique_ptr<lumora::StringButton> buy_button_;
  std::unique_ptr<lumora::StringButton> buy_all_button_;
  std::unique_ptr<lumora::StringButton> exit_button_;
  std::unique_ptr<lumora::PropertySpotHolder> title_holder_;
  std::unique_ptr<lumora::PropertySpotHolder> description_holder_;
  std::unique_ptr<lumora::PropertySpotHolder> water_holder_;
  std::unique_ptr<lumora::PropertySpotHolder> money_holder_;
  std::unique_ptr<lumora::LumoraPropertyHolder> panel_properties_;
  std::unique_ptr<lumora::TextSpotProp> price_label_;
};

}  // namespace green_vale
}  // namespace zorel
