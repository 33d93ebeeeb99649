#include "game/shop/ProductStorageShopItem.h"

#include <algorithm>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/Farm.h"
#include "game/farm/ProductStorage.h"
#include "game/hud/ControlsHolder.h"
#include "game/items/InventoryManager.h"
#include "game/farm/Product.h"
#include "game/progress/TutorialManager.h"
#include "game/app/App.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/shop/PanelText.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopPurchases.h"
#include "game/shop/SellScreenMaker.h"
#include "game/shop/ShopText.h"
#include "game/shop/StorageBuyPanel.h"

namespace zorel {
namespace green_vale {

namespace {

Nimb::Image* shop_image(lumora::LumoraPropertyHolder& properties, const std::string& name) {
  return ResourceManager::instance().get_image("shop", properties.get_value(name, ""));
}

}  // namespace

ProductStorageShopItem::ProductStorageShopItem(Game* game) : StorageShopItem(game) {}

ProductStorageShopItem::~ProductStorageShopItem() {
  if (sell_panel_) sell_panel_->remove_from_parent();
}

ProductStorage* ProductStorageShopItem::storage_() const {
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  return farm ? &farm->product_storage() : nullptr;
}

void ProductStorageShopItem::refresh() {
  hovered_box_ = nullptr;
  read_texts_("box");
  ProductStorage* storage = storage_();
  if (!storage) return;
  level_price_ = storage_level_price(*game_, *storage);
  const int shown = std::min(storage->max_level(), storage->installed_count());
  const bool offered = shown < storage->max_level() && game_->has_mark("shop_box");
  if (offered) {
    const std::string location = shop_location(*game_);
    if (!location.empty()) game_->get_tutorial_manager().queue("shop_" + location, "box");
    fade_ = FloatTween(0.75f);
  }
  pictures_.rebuild(*storage, shown, offered, true);
}

bool ProductStorageShopItem::update(float dt) {
  if (refresh_pending_) {
    refresh_pending_ = false;
    refresh();
    if (shop_control_) build_buy_box_controls_(*shop_control_);
  }
  const bool changed = fade_.update(dt);
  if (ChangeCapacityObject* next = pictures_.offer()) next->set_progress((fade_.get_value() - 0.75f) * 4.0f);
  if (ProductStorage* storage = storage_()) pictures_.follow_fill(*storage);
  if (sell_panel_ && shop_control_) update_sell_control_(*shop_control_);
  const int money = game_->get_money();
  if (money != last_money_) {
    if (buy_box_panel_) buy_box_panel_->set_can_buy(money >= level_price_);
    last_money_ = money;
  }
  return changed;
}

void ProductStorageShopItem::draw(Nimb::Graphics& g) { pictures_.draw(g, fade_.get_value()); }

ChangeCapacityObject* ProductStorageShopItem::box_at_(const math::Point2I& point) const {
  if (game_->get_day() == 0) return nullptr;
  return pictures_.level_at(point, false);
}

void ProductStorageShopItem::on_hover(const math::Point2I& point) {
  const bool was = next_box_hovered_;
  hovered_box_ = box_at_(point);
  const bool over = pictures_.is_over_offer(point);
  if (over && !was) on_hover_box_begin_();
  if (!over && was) on_hover_box_end_();
}

void ProductStorageShopItem::on_hover_box_begin_() {
  const float v = fade_.get_value();
  fade_ = FloatTween(v);
  fade_.start(1.0f, (1.0f - v) * 0.1f * 4.0f);
  next_box_hovered_ = true;
}

void ProductStorageShopItem::on_hover_box_end_() {
  const float v = fade_.get_value();
  fade_ = FloatTween(v);
  fade_.start(0.75f, (v - 0.75f) * 0.5f * 4.0f);
  next_box_hovered_ = false;
}

bool ProductStorageShopItem::hit_test(const math::Point2I& point) {
  return box_at_(point) != nullptr || pictures_.is_over_offer(point);
}

int ProductStorageShopItem::cursor_mode() const { return next_box_hovered_ || hovered_box_ ? 7 : 1; }

void ProductStorageShopItem::on_deactivate() {
  if (next_box_hovered_) on_hover_box_end_();
}

bool ProductStorageShopItem::on_select(ShopControl&) {
  // A bought crate, or the sell button, opens the bouquets screen, where products are sold.
  if (sell_clicked_ || (hovered_box_ && !buy_box_clicked_)) {
    GameSession* session = game_->get_session();
    if (session && sell_screen_maker()) {
      bouquets_screen_ = sell_screen_maker()(session);
      session->get_app()->farm_screen_system().push_modal_screen(bouquets_screen_.get());
    }
    return true;
  }
  return pictures_.offer() == nullptr;
}

void ProductStorageShopItem::buy() {
  ProductStorage* storage = storage_();
  if (!storage || !pictures_.offer()) return;
  if (!buy_storage_level(*game_, *storage, level_price_)) return;
  lumora::play_sound("data/sounds/box_buy", false, true);
  refresh_pending_ = true;
}

void ProductStorageShopItem::create_controls(lumora::Control& shop_control) {
  shop_control_ = &shop_control;
  build_buy_box_controls_(shop_control);
  update_sell_control_(shop_control);
}

void ProductStorageShopItem::on_buy_box_click() {
  click_item_from_button(shop_control_, *this, *buy_box_panel_->button(), buy_box_clicked_);
}
void ProductStorageShopItem::on_sell_click() {
  click_item_from_button(shop_control_, *this, *sell_button_, sell_clicked_);
}

ControlsHolder* ProductStorageShopItem::buy_box_panel() const { return buy_box_panel_ ? buy_box_panel_->panel() : nullptr; }

void ProductStorageShopItem::build_buy_box_controls_(lumora::Control& shop_control) {
  if (!buy_box_panel_) {
    buy_box_panel_ = std::make_unique<StorageBuyPanel>(click_obj_buttons_path(*game_, "product_storage") + "/buy_box",
                                                       "root/button/buy_box/@label", [this] { on_buy_box_click(); });
  }
  if (ChangeCapacityObject* next = pictures_.offer()) {
    buy_box_panel_->show(shop_control, next->get_position(), level_price_, game_->get_money() >= level_price_);
  } else {
    buy_box_panel_->hide();
  }
}

void ProductStorageShopItem::update_sell_control_(lumora::Control& shop_control) {
  if (!sell_panel_) {
    const std::string path = click_obj_buttons_path(*game_, "product_storage") + "/sell_prod";
    sell_panel_ = std::make_shared<ControlsHolder>();
    shop_control.add_child(sell_panel_.get());
    sell_properties_ = std::make_shared<lumora::PropertyControlHolder>(sell_panel_.get(), path, false);
    sell_panel_->set_background(shop_image(*sell_properties_, "buy_img"));
    sell_button_ = std::make_shared<lumora::StringButton>(sell_panel_.get(), path + "/button", "root/button_styles/shop");
    sell_button_->set_text(panel_text("root/button/shop_button_sell_prod/@label"));
    sell_button_->set_on_click([this] { on_sell_click(); });
    sell_button_->update_layout();
    sell_panel_->add_control(sell_button_);
    fit_to_background(*sell_panel_);
    sell_properties_->set_dimensions(sell_panel_->dimensions());
  }
  Product probe;
  InventoryGroup* group = game_->get_inventory_for(probe).find_group(probe.kind());
  sell_panel_->set_visible(group && group->total_count() > 0);
}

}  // namespace green_vale
}  // namespace zorel
