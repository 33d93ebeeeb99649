#pragma once
// The product crates in the farm shop: the bought crates with their fill, the next crate
// offered faded (it brightens and fills under the pointer) with a buy button, and a button
// that opens the selling of products, as does a click on a bought crate.
#include <memory>

#include "game/shop/StorageShopItem.h"

namespace zorel {
namespace lumora {
class BasicScreen;
}

namespace green_vale {

class ProductStorageShopItem : public StorageShopItem {
 public:
  explicit ProductStorageShopItem(Game* game);
  ~ProductStorageShopItem() override;

  bool on_select(ShopControl& shop) override;
  void create_controls(lumora::Control& shop_control) override;
  std::shared_ptr<ShopItem> clone() const override { return std::make_shared<ProductStorageShopItem>(game_); }
  int cursor_mode() const override;

  void on_sell_click();
  // The screen on which products become bouquets and are sold; kept until the next opening.
  lumora::BasicScreen* bouquets_screen() const { return bouquets_screen_.get(); }
  ControlsHolder* sell_panel() const { return sell_.panel.get(); }

 private:
  // None on day 0.
  ChangeCapacityObject* level_at_(const math::Point2I& point) const override;
  void follow_own_panel_() override;
  void update_sell_control_(lumora::Control& shop_control);

  std::shared_ptr<lumora::BasicScreen> bouquets_screen_;
  bool sell_clicked_ = false;
  ShopButtonPanel sell_;
};

}  // namespace green_vale
}  // namespace zorel
