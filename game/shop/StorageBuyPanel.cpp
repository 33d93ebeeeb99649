/*
 * Shows the offer panel of a storage entry and forwards clicks on an entry's button to the shop.
 * The first show builds the controls, attaches them to the parent and keeps them; later ones renew
 * the background, price, place and size. Until then hide and set_can_buy have nothing to act on
 * and return.
 */
#include "game/shop/StorageBuyPanel.h"

#include <utility>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/ControlsHolder.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopText.h"

namespace zorel {
namespace green_vale {

StorageBuyPanel::StorageBuyPanel(std::string path, std::string label, std::function<void()> on_click)
    : path_(std::move(path)), label_(std::move(label)), on_click_(std::move(on_click)) {}

StorageBuyPanel::~StorageBuyPanel() {
  // The parent was given a plain pointer, so the panel must leave it before the shared pointer
  // here lets go.
  if (panel_) panel_->remove_from_parent();
}

void StorageBuyPanel::set_can_buy(bool can_buy) {
  if (!panel_ || !properties_) return;
  const std::string name = properties_->get_value(can_buy ? "buy_img" : "cant_buy_img", "");
  panel_->set_background(ResourceManager::instance().get_image("shop", name));
}

void StorageBuyPanel::hide() {
  if (panel_) panel_->hide();
}

// The parent counts on the first call alone; later calls leave the panel where it was attached.
// The label text and click action are likewise fixed then.
void StorageBuyPanel::show(lumora::Control& parent, const math::Point2I& offer, int price, bool can_buy) {
  if (!panel_) {
    panel_ = std::make_shared<ControlsHolder>();
    parent.add_child(panel_.get());
    properties_ = std::make_shared<lumora::LumoraPropertyHolder>(path_, false);
    button_ = std::make_shared<lumora::StringButton>(panel_.get(), path_ + "/button", "root/button_styles/shop");
    button_->set_text(lumora::skin_text(label_));
    button_->set_on_click(on_click_);
    price_ = std::make_shared<lumora::TextSpotProp>(panel_.get(), path_ + "/price", "", lumora::Control::lang_manager_id,
                                                    lumora::Control::lang_manager_id);
    price_->spot()->set_rect_alignment_hor(1);
    panel_->add_control(button_);
    // This shared pointer points at the spot but shares ownership of price_, so the holder keeps
    // the whole TextSpotProp alive, not just a pointer into it.
    panel_->add_spot(std::shared_ptr<lumora::BasicSpot>(price_, price_->spot()));
    fit_to_background(*panel_);
  }
  set_can_buy(can_buy);
  price_->spot()->set_text(shop_price_text("root/shop_screen_farm/price/@text", shop_price_digits(price)));
  button_->update_layout();
  // A panel given a place of its own stands there at every offer: beside a row of storages
  // set close together no place at the offer keeps clear of the neighbours.
  const math::Vector2I offset = properties_->get_offset("offset", math::Vector2I(0, 0));
  const math::Dimensions2I size = properties_->get_dimensions("dimensions", panel_->dimensions());
  const math::Point2I at(offer.x() + offset.x(), offer.y() + offset.y());
  // Without a configured "position" the offset decides: an offer at (300, 200) with offset (10,
  // -40) puts the panel at (310, 160).
  const bool placed = properties_->properties() && properties_->properties()->find_property("position");
  panel_->set_position(placed ? properties_->get_position("position", at) : at);
  panel_->set_dimensions(size);
  panel_->set_visible(true);
}

// The flag is true just while click_item runs, so code reached from it can tell that the click
// came from the button. It is written again afterwards, so it must outlive whatever the click sets
// off. A button at (100, 50) sized 80 by 30 passes the point (140, 65).
void click_item_from_button(lumora::Control* shop, ShopItem& item, lumora::StringButton& button, bool& flag) {
  auto* shop_control = dynamic_cast<ShopControl*>(shop);
  if (!shop_control) return;
  const math::Point2I at = button.absolute_position();
  const math::Dimensions2I size = button.dimensions();
  flag = true;
  shop_control->click_item(&item, math::Point2I(at.x() + size.width() / 2, at.y() + size.height() / 2));
  flag = false;
}

}  // namespace green_vale
}  // namespace zorel
