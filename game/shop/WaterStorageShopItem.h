#pragma once
// The water barrels in the farm shop: the bought barrels with their water, the next barrel
// offered faded (it brightens and fills under the pointer), a button that buys the next
// barrel through the standard pop-up and one that opens the water purchase panel. A click on
// a barrel that has room opens the water panel too, while water may be bought.
#include <memory>
#include <string>

#include "game/farm/FloatTween.h"
#include "game/shop/StorageShopItem.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
class PropertyControlHolder;
class StringButton;
class TextSpotProp;
}  // namespace lumora

namespace green_vale {

class ChangeCapacityObject;
class ControlsHolder;
class StorageBuyPanel;
class WaterStorage;

class WaterStorageShopItem : public StorageShopItem {
 public:
  explicit WaterStorageShopItem(Game* game);
  ~WaterStorageShopItem() override;

  bool update(float dt) override;
  void draw(Nimb::Graphics& g) override;
  void on_hover(const math::Point2I& point) override;
  // The next barrel, when one is offered and the money covers it.
  void buy() override;
  void refresh() override;
  void create_controls(lumora::Control& shop_control) override;
  std::shared_ptr<lumora::Control> create_buy_control() override;
  bool hit_test(const math::Point2I& point) override;
  std::shared_ptr<ShopItem> clone() const override { return std::make_shared<WaterStorageShopItem>(game_); }
  int cursor_mode() const override;
  void on_deactivate() override;

  void on_buy_barrel_button();
  void on_buy_water_button();
  // The water panel's completion: the barrels show their new water.
  void on_water_bought();

  const StorageOffer& pictures() const { return pictures_; }
  float highlight() const { return highlight_.get_value(); }
  bool is_highlighted() const { return highlighted_; }
  ChangeCapacityObject* hovered_level() const { return hovered_level_; }
  ControlsHolder* barrel_panel() const;
  ControlsHolder* water_panel() const { return water_panel_.get(); }
  lumora::StringButton* water_button() const { return water_button_.get(); }

 private:
  WaterStorage* storage_() const;
  // A bought barrel under the point with room for water; none while the barrels are full.
  ChangeCapacityObject* level_at_(const math::Point2I& point) const;
  void start_highlight_();
  void end_highlight_();
  void show_buy_barrel_button_(lumora::Control& parent);
  void show_buy_water_button_(lumora::Control& parent);
  void set_backgrounds_();

  ChangeCapacityObject* hovered_level_ = nullptr;  // one of the pictures' levels
  bool highlighted_ = false;
  bool needs_refresh_ = false;
  FloatTween highlight_{1.0f};
  lumora::Control* parent_ = nullptr;  // the shop control
  bool barrel_button_clicked_ = false;
  bool water_button_clicked_ = false;
  std::unique_ptr<StorageBuyPanel> barrel_panel_;
  std::shared_ptr<lumora::PropertyControlHolder> water_properties_;
  std::shared_ptr<ControlsHolder> water_panel_;
  std::shared_ptr<lumora::StringButton> water_button_;
};

}  // namespace green_vale
}  // namespace zorel
