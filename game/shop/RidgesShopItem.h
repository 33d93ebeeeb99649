#pragma once
// The shop entry of kind "ridges". While the shop is open every ridge of the current farm is
// a clickable spot: installed empty ridges offer a plant, planted ones offer to sell it, and
// ridges not yet installed stand translucent and offer to be bought where they stand. Three
// click-object buttons follow the ridge under the pointer. The pop-ups the clicks open and
// the purchases and sales behind them are in RidgePurchases.cpp.
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/math/Point2.h"
#include "game/pests/Controller.h"
#include "game/shop/ShopItem.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
class StringButton;
class TextSpotProp;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class BuyVegetationControl;
class Farm;
class Ridge;
class ShopButtonCtrl;
class Vegetation;

// One ridge as the shop sees it.
struct ShopRidgeNode {
  std::shared_ptr<Ridge> ridge;
  bool installed = false;
  bool highlighted = false;
  // The plant's sell price on a planted ridge, else the ridge price.
  int price = 0;
  // The centre of the ridge's picture; (0, 0) without one.
  math::Point2I center{0, 0};
};

class RidgesShopItem : public ShopItem {
 public:
  explicit RidgesShopItem(Game* game);
  ~RidgesShopItem() override;

  bool update(float dt) override;
  void draw(Nimb::Graphics& g) override;
  bool on_select(ShopControl& shop) override;
  void buy() override;
  void refresh() override;
  void create_controls(lumora::Control& parent) override;
  const std::wstring& name() const override { return item_name_; }
  int price() const override { return ridge_price_; }
  Nimb::Image* image() const override { return item_image_; }
  const std::wstring& description() const override { return description_; }
  bool is_unavailable() const override { return false; }
  bool hit_test(const math::Point2I& point) override;
  std::shared_ptr<ShopItem> clone() const override;
  int cursor_mode() const override;
  void on_activate() override;
  void on_deactivate() override;

  // The buy-vegetation button's target ridge's position; false without one.
  bool buy_vegetation_target_position(math::Point2I& out) const;
  // The buy-vegetation balloon exists and is the screen system's shown pop-up.
  bool is_vegetation_balloon_shown() const;

  ShopRidgeNode* first_empty_node() const;
  ShopRidgeNode* first_planted_node() const;
  ShopRidgeNode* first_offered_node() const;

  // Button handlers.
  void on_buy_vegetation_button(ShopRidgeNode* node);
  void on_sell_button(ShopRidgeNode* node);
  void on_buy_ridge_button();

  // Pop-ups.
  void open_sell_popup(ShopRidgeNode* node, const math::Point2I& point, lumora::Control* parent);
  void open_buy_ridge_popup(ShopRidgeNode* node, const math::Point2I& point, lumora::Control* parent);
  void open_vegetation_balloon(const math::Point2I& point);
  void close_popup();
  void close_vegetation_balloon();

  // Transactions.
  void plant_vegetation(const std::shared_ptr<Vegetation>& plant, ShopRidgeNode* node);
  void sell_vegetation(Vegetation* plant);

  // Whether any plant of the farm's buy set is within the money.
  bool can_afford_any_vegetation() const;

  const std::list<std::shared_ptr<ShopRidgeNode>>& nodes() const { return nodes_; }
  ShopRidgeNode* selected_node() const { return selected_node_; }
  ShopRidgeNode* offered_node() const { return offered_node_; }
  const std::shared_ptr<lumora::Tooltip>& popup() const { return popup_; }
  const std::shared_ptr<lumora::Tooltip>& vegetation_balloon() const { return vegetation_balloon_; }
  BuyVegetationControl* vegetation_control() const { return vegetation_control_.get(); }
  const ControllerList& controllers() const { return controllers_; }
  ShopButtonCtrl* buy_vegetation_holder() const { return buy_veg_.holder.get(); }
  ShopButtonCtrl* sell_vegetation_holder() const { return sell_veg_.holder.get(); }
  ShopButtonCtrl* buy_ridge_holder() const { return buy_ridge_.holder.get(); }
  lumora::StringButton* buy_vegetation_button() const { return buy_veg_.button.get(); }
  lumora::StringButton* sell_vegetation_button() const { return sell_veg_.button.get(); }
  lumora::StringButton* buy_ridge_button() const { return buy_ridge_.button.get(); }
  lumora::TextSpotProp* sell_price_label() const { return sell_veg_.price.get(); }
  lumora::TextSpotProp* buy_ridge_price_label() const { return buy_ridge_.price.get(); }

  // The sale price of a plant as its button shows it.
  int shown_sell_price(const Vegetation& plant) const;
  // "root/locations/<location>/shop_control/click_obj_buttons/ridges/".
  std::string buttons_path() const;

 private:
  struct ClickButton {
    std::shared_ptr<ShopButtonCtrl> holder;
    std::shared_ptr<lumora::StringButton> button;
    std::shared_ptr<lumora::TextSpotProp> price;
    Ridge* target = nullptr;
  };
  enum class ButtonKind { buy_vegetation, sell_vegetation, buy_ridge };

  Farm* farm_() const;
  void build_nodes_();
  void show_button_(ButtonKind kind, lumora::Control* parent);
  void create_button_(ButtonKind kind, lumora::Control* parent);
  void bind_button_(ButtonKind kind, ShopRidgeNode* node);
  void set_button_background_(ButtonKind kind);
  void place_button_at_node_(ShopButtonCtrl& holder, const ShopRidgeNode& node, bool first_time);
  ClickButton& button_(ButtonKind kind);
  void open_popup_(std::shared_ptr<lumora::Control> content, const math::Point2I& point, lumora::Control* parent);
  void close_popup_from_(const math::Point2I& from);
  std::wstring price_label_text_(int price) const;
  // A callback that does nothing once this entry is gone.
  std::function<void()> guarded_(std::function<void()> f) const;

  Game* game_;
  ControllerList controllers_;
  ShopRidgeNode* selected_node_ = nullptr;
  ShopRidgeNode* offered_node_ = nullptr;
  math::Point2I click_point_{0, 0};
  lumora::Control* parent_ = nullptr;
  std::wstring item_name_;
  std::wstring description_;
  int ridge_price_ = 0;
  Nimb::Image* item_image_ = nullptr;
  std::list<std::shared_ptr<ShopRidgeNode>> nodes_;
  std::shared_ptr<lumora::Tooltip> popup_;
  std::shared_ptr<lumora::Tooltip> vegetation_balloon_;
  std::shared_ptr<BuyVegetationControl> vegetation_control_;
  ClickButton buy_veg_;
  ClickButton sell_veg_;
  ClickButton buy_ridge_;
  std::shared_ptr<lumora::LumoraPropertyHolder> button_properties_;
  int last_money_;
  // What the open pop-up was opened for, taken when it opened: the sale credits this price
  // and the ridge purchase installs this ridge, whatever the pointer selects meanwhile.
  std::shared_ptr<Ridge> popup_ridge_;
  int popup_price_ = 0;
  // Alive as long as the entry: callbacks held by pop-ups and buttons check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace green_vale
}  // namespace zorel
