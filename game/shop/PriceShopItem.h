#pragma once
// A shop entry sold at one price through a small panel on the shop field: a background that
// tells whether the player can pay, a buy button with its label and the price line. A click
// on the button opens the same buy pop-up as a click on the entry, growing from the button's
// centre. Name, price, picture, description, drawing, hit test and the purchase stay with
// the entries that derive from it.
#include <memory>
#include <string>

#include "game/shop/ShopItem.h"

namespace zorel {
namespace lumora {
class PropertyControlHolder;
class StringButton;
class TextSpotProp;
}  // namespace lumora

namespace green_vale {

class ControlsHolder;

class PriceShopItem : public ShopItem {
 public:
  PriceShopItem(Game* game, const std::string& kind_name);
  ~PriceShopItem() override;

  // True exactly when the money differs from the last seen; repaints the panel then.
  bool update(float dt) override;
  // Builds the panel; derived entries that override it call it first.
  void create_controls(lumora::Control& shop_control) override;

  // Hides the whole panel when it exists.
  void disable_buy_button();
  // The button's label becomes the skin text of "root/button/buy_" + name + "/@label".
  void set_buy_label(const std::string& name);

  Game* game() const { return game_; }
  const std::string& kind_name() const { return kind_name_; }
  // "root/locations/<location>/shop_control/click_obj_buttons/<kind>".
  std::string panel_path() const;
  ControlsHolder* button_panel() const { return button_panel_.get(); }
  lumora::StringButton* buy_button() const { return buy_button_.get(); }
  lumora::TextSpotProp* price_text() const { return price_text_.get(); }

 private:
  void set_background_(bool can_buy);
  std::wstring price_line_() const;

  Game* game_;
  std::string kind_name_;
  std::shared_ptr<ControlsHolder> button_panel_;
  std::shared_ptr<lumora::StringButton> buy_button_;
  std::shared_ptr<lumora::TextSpotProp> price_text_;
  std::shared_ptr<lumora::PropertyControlHolder> panel_properties_;
  int last_money_;
};

}  // namespace green_vale
}  // namespace zorel
