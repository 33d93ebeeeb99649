#pragma once
// The click-object panel with which a storage entry of the shop sells its next level: a
// background that tells whether the money covers the price, a buy button and the price line,
// standing at its configured "position", else at the offered level's place plus the configured
// "offset". Also the click of an entry's own button, which opens the entry's buy procedure at
// the button's centre.
#include <functional>
#include <memory>
#include <string>

#include "core/math/Point2.h"

namespace zorel {
namespace lumora {
class Control;
class LumoraPropertyHolder;
class StringButton;
class TextSpotProp;
}  // namespace lumora

namespace green_vale {

class ControlsHolder;
class ShopItem;

class StorageBuyPanel {
 public:
  // path: the panel's configuration ("…/click_obj_buttons/water_storage/buy_barrel"); label:
  // the skin text path of the button's label.
  StorageBuyPanel(std::string path, std::string label, std::function<void()> on_click);
  ~StorageBuyPanel();
  StorageBuyPanel(const StorageBuyPanel&) = delete;
  StorageBuyPanel& operator=(const StorageBuyPanel&) = delete;

  // Built on first use as a child of the parent; shown at the offer with the price.
  void show(lumora::Control& parent, const math::Point2I& offer, int price, bool can_buy);
  void hide();
  // The background for whether the money covers the price (nothing before the first show).
  void set_can_buy(bool can_buy);

  ControlsHolder* panel() const { return panel_.get(); }
  lumora::StringButton* button() const { return button_.get(); }

 private:
  std::string path_;
  std::string label_;
  std::function<void()> on_click_;
  std::shared_ptr<ControlsHolder> panel_;
  std::shared_ptr<lumora::StringButton> button_;
  std::shared_ptr<lumora::TextSpotProp> price_;
  std::shared_ptr<lumora::LumoraPropertyHolder> properties_;
};

// The buy procedure of the shop (a ShopControl) for the item at the button's centre, with the
// flag set while it runs; nothing when the shop is no ShopControl.
void click_item_from_button(lumora::Control* shop, ShopItem& item, lumora::StringButton& button, bool& flag);

}  // namespace green_vale
}  // namespace zorel
