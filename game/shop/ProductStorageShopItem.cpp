/*
 * Adds the selling of products to the storage entry for crates. The sell button and a click on a
 * bought crate both lead to on_select(), which opens the bouquets screen, while a click on the
 * offered crate is left to the buying path. The sell panel is built once and afterwards only shown
 * or hidden according to the products in the inventory.
 */
#include "game/shop/ProductStorageShopItem.h"

#include "core/lumora/gui/text/StringButton.h"
#include "game/app/App.h"
#include "game/farm/Farm.h"
#include "game/farm/Product.h"
#include "game/farm/ProductStorage.h"
#include "game/items/InventoryManager.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/shop/SellScreenMaker.h"
#include "game/shop/ShopText.h"
#include "game/shop/StorageBuyPanel.h"

namespace zorel {
namespace green_vale {

namespace {

const StorageShopItem::Kind kCrates{"box",
                                    "product_storage",
                                    [](Farm& farm) -> LevelStorage& { return farm.product_storage(); },
                                    "data/sounds/box_buy",
                                    0.75f,
                                    true,
                                    true};

}  // namespace

ProductStorageShopItem::ProductStorageShopItem(Game* game) : StorageShopItem(game, kCrates) {}

ProductStorageShopItem::~ProductStorageShopItem() = default;

ChangeCapacityObject* ProductStorageShopItem::level_at_(const math::Point2I& point) const {
  if (game_->get_day() == 0) return nullptr;
  return pictures_.level_at(point, false);
}

int ProductStorageShopItem::cursor_mode() const { return offer_hovered_ || hovered_level_ ? 7 : 1; }

bool ProductStorageShopItem::on_select(ShopControl&) {
  // A bought crate, or the sell button, opens the bouquets screen, where products are sold.
  if (sell_clicked_ || (hovered_level_ && !buy_clicked_)) {
    GameSession* session = game_->get_session();
    if (session && sell_screen_maker()) {
      // The screen system gets a raw pointer, so the member must own the screen before it is
      // pushed and for as long as it is shown.
      bouquets_screen_ = sell_screen_maker()(session);
      session->get_app()->farm_screen_system().push_modal_screen(bouquets_screen_.get());
    }
    // The click counts as handled even when no session or screen maker is there to open a screen.
    return true;
  }
  return pictures_.offer() == nullptr;
}

void ProductStorageShopItem::on_sell_click() {
  // The flag goes along with the click so that on_select() can tell the sell button from a crate.
  click_item_from_button(shop_control_, *this, *sell_.button, sell_clicked_);
}

void ProductStorageShopItem::create_controls(lumora::Control& shop_control) {
  // Stored first, because the sell button's handler and follow_own_panel_() reach the shop through
  // it.
  shop_control_ = &shop_control;
  show_buy_panel_(shop_control);
  update_sell_control_(shop_control);
}

void ProductStorageShopItem::follow_own_panel_() {
  if (sell_.panel && shop_control_) update_sell_control_(*shop_control_);
}

void ProductStorageShopItem::update_sell_control_(lumora::Control& shop_control) {
  if (!sell_.panel) {
    sell_.build(
        shop_control, click_obj_buttons_path(*game_, "product_storage") + "/sell_prod", "buy_img",
        "root/button/shop_button_sell_prod/@label", [this] { on_sell_click(); }, true);
  }
  // A default product serves only as a key to its inventory and group. A missing group and one
  // with a count of 0 both hide the panel.
  Product probe;
  InventoryGroup* group = game_->get_inventory_for(probe).find_group(probe.kind());
  sell_.panel->set_visible(group && group->total_count() > 0);
}

}  // namespace green_vale
}  // namespace zorel
