#pragma once
// The product crates in the farm shop: the bought crates with their fill, the next crate
// offered faded (it brightens and fills under the pointer) with a buy button, and a button
// that opens the selling of products, as does a click on a bought crate.
#include <memory>
#include <string>

#include "game/farm/FloatTween.h"
#include "game/shop/StorageShopItem.h"

namespace zorel {
namespace lumora {
class BasicScreen;
class LumoraPropertyHolder;
class PropertyControlHolder;
class StringButton;
class TextSpotProp;
}  // namespace lumora

namespace green_vale {

class ChangeCapacityObject;
class ControlsHolder;
class StorageBuyPanel;
class ProductStorage;

class ProductStorageShopItem : public StorageShopItem {
 public:
  explicit ProductStorageShopItem(Game* game);
  ~ProductStorageShopItem() override;

  bool update(float dt) override;
  void draw(Nimb::Graphics& g) override;
  void on_hover(const math::Point2I& point) override;
  bool on_select(ShopControl& shop) override;
  void buy() override;
  void refresh() override;
  void create_controls(lumora::Control& shop_control) override;
  bool hit_test(const math::Point2I& point) override;
  std::shared_ptr<ShopItem> clone() const override { return std::make_shared<ProductStorageShopItem>(game_); }
  int cursor_mode() const override;
  void on_deactivate() override;

  void on_buy_box_click();
  // The screen on which products become bouquets and are sold; kept until the next opening.
  lumora::BasicScreen* bouquets_screen() const { return bouquets_screen_.get(); }
  void on_sell_click();

  const StorageOffer& pictures() const { return pictures_; }
  float fade() const { return fade_.get_value(); }
  bool is_next_box_hovered() const { return next_box_hovered_; }
  ChangeCapacityObject* hovered_box() const { return hovered_box_; }
  ControlsHolder* buy_box_panel() const;
  ControlsHolder* sell_panel() const { return sell_panel_.get(); }

 private:
  ProductStorage* storage_() const;
  ChangeCapacityObject* box_at_(const math::Point2I& point) const;
  void on_hover_box_begin_();
  void on_hover_box_end_();
  void build_buy_box_controls_(lumora::Control& shop_control);
  void update_sell_control_(lumora::Control& shop_control);

  std::shared_ptr<lumora::BasicScreen> bouquets_screen_;
  ChangeCapacityObject* hovered_box_ = nullptr;  // one of the pictures' levels
  bool next_box_hovered_ = false;
  bool refresh_pending_ = false;
  FloatTween fade_{1.0f};
  lumora::Control* shop_control_ = nullptr;
  bool buy_box_clicked_ = false;
  bool sell_clicked_ = false;
  std::unique_ptr<StorageBuyPanel> buy_box_panel_;
  std::shared_ptr<lumora::PropertyControlHolder> sell_properties_;
  std::shared_ptr<ControlsHolder> sell_panel_;
  std::shared_ptr<lumora::StringButton> sell_button_;
};

}  // namespace green_vale
}  // namespace zorel
