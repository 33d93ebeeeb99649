/*
 * Builds and updates the small price panel of a shop entry. create_controls() makes the panel,
 * button and price line and wires the click to the shop; update() then compares the game's money
 * with the last seen amount and repaints when it differs. The amount shown and the choice of
 * background both come from the derived entry's price(), so that must be able to answer before the
 * panel is built.
 */
#include "game/shop/PriceShopItem.h"

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/ControlsHolder.h"
#include "game/session/GameRoot.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopText.h"

namespace zorel {
namespace green_vale {

// The money is read at once, so the game must not be null here.
PriceShopItem::PriceShopItem(Game* game, const std::string& kind_name)
    : game_(game), kind_name_(kind_name), last_money_(game->get_money()) {}

PriceShopItem::~PriceShopItem() = default;

std::string PriceShopItem::panel_path() const { return click_obj_buttons_path(*game_, kind_name_); }

std::wstring PriceShopItem::price_line_() const {
  return shop_price_text("root/shop_screen_farm/price/@text", shop_price_digits(price()));
}

void PriceShopItem::set_background_(bool can_buy) {
  const std::string name = panel_properties_->get_value(can_buy ? "buy_img" : "cant_buy_img", "");
  button_panel_->set_background(ResourceManager::instance().get_image("shop", name));
}

void PriceShopItem::create_controls(lumora::Control& shop_control) {
  // The button and the text were built on a raw pointer to the panel, so they are released before
  // it when the controls are made again.
  buy_button_.reset();
  price_text_.reset();
  button_panel_.reset();
  const std::string path = panel_path();
  button_panel_ = std::make_shared<ControlsHolder>();
  // The shop is given a raw pointer; ownership of the panel stays with this entry.
  shop_control.add_child(button_panel_.get());
  panel_properties_ = std::make_shared<lumora::PropertyControlHolder>(button_panel_.get(), path, false);
  set_background_(game_->get_money() >= price());

  buy_button_ = std::make_shared<lumora::StringButton>(button_panel_.get(), path + "/button", "root/button_styles/shop");
  buy_button_->set_text(lumora::skin()->text("root/button/buy_" + kind_name_ + "/@label"));
  buy_button_->update_layout();
  price_text_ = std::make_shared<lumora::TextSpotProp>(button_panel_.get(), path + "/price", "",
                                                       lumora::Control::lang_manager_id,
                                                       lumora::Control::lang_manager_id);
  price_text_->spot()->set_rect_alignment_hor(1);
  price_text_->spot()->set_text(price_line_());

  button_panel_->add_control(buy_button_);
  // The spot lives as long as its property text, which the panel then keeps alive.
  button_panel_->add_spot(std::shared_ptr<lumora::BasicSpot>(price_text_, price_text_->spot()));
  fit_to_background(*button_panel_);

  auto* shop = dynamic_cast<ShopControl*>(&shop_control);
  lumora::StringButton* button = buy_button_.get();
  // The handler is stored in the button itself, so a shared pointer here would keep the button
  // alive forever. The weak one also turns a click after its release into nothing.
  std::weak_ptr<lumora::StringButton> alive = buy_button_;
  buy_button_->set_on_click([this, shop, button, alive] {
    if (!shop || alive.expired()) return;
    const math::Point2I at = button->absolute_position();
    const math::Dimensions2I size = button->dimensions();
    // The pop-up point is the button's centre: a 60 by 20 button at (100, 40) gives (130, 50).
    shop->click_item(this, math::Point2I(at.x() + size.width() / 2, at.y() + size.height() / 2));
  });
  panel_properties_->set_dimensions(button_panel_->dimensions());
}

bool PriceShopItem::update(float) {
  const int money = game_->get_money();
  if (money == last_money_) return false;
  // Money equal to the price counts as enough. Before create_controls() there is no panel, and
  // only the remembered amount changes.
  if (button_panel_ && panel_properties_) set_background_(money >= price());
  if (price_text_) price_text_->spot()->set_text(price_line_());
  last_money_ = money;
  return true;
}

void PriceShopItem::disable_buy_button() {
  if (button_panel_) button_panel_->hide();
}

void PriceShopItem::set_buy_label(const std::string& name) {
  if (buy_button_) buy_button_->set_text(lumora::skin()->text("root/button/buy_" + name + "/@label"));
}

}  // namespace green_vale
}  // namespace zorel
