#pragma once
// The water barrels in the farm shop: the bought barrels with their water, the next barrel
// offered faded (it brightens and fills under the pointer), a button that buys the next
// barrel through the standard pop-up and one that opens the water purchase panel. A click on
// a barrel that has room opens the water panel too, while water may be bought.
#include <memory>

#include "game/shop/StorageShopItem.h"

namespace zorel {
namespace green_vale {

class WaterStorageShopItem : public StorageShopItem {
 public:
  explicit WaterStorageShopItem(Game* game);
  ~WaterStorageShopItem() override;

  void create_controls(lumora::Control& shop_control) override;
  // The next barrel, when one is offered and the money covers it.
  std::shared_ptr<lumora::Control> create_buy_control() override;
  std::shared_ptr<ShopItem> clone() const override { return std::make_shared<WaterStorageShopItem>(game_); }
  int cursor_mode() const override;

  void on_buy_water_button();
  // The water panel's completion: the barrels show their new water.
  void on_water_bought();

  ControlsHolder* water_panel() const { return water_.panel.get(); }
  lumora::StringButton* water_button() const { return water_.button.get(); }

 private:
  // A bought barrel under the point with room for water; none while the barrels are full.
  ChangeCapacityObject* level_at_(const math::Point2I& point) const override;
  void follow_own_panel_() override;
  void on_money_changed_(int money) override;
  void show_buy_water_button_(lumora::Control& parent);

  bool water_button_clicked_ = false;
  ShopButtonPanel water_;
};

}  // namespace green_vale
}  // namespace zorel
