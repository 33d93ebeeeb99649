#include "game/shop/WaterStorageShopItem.h"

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
#include "game/farm/WaterStorage.h"
#include "game/hud/ControlsHolder.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/shop/BuyWaterControl.h"
#include "game/shop/PanelText.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopPurchases.h"
#include "game/shop/ShopText.h"
#include "game/shop/StorageBuyPanel.h"

namespace zorel {
namespace green_vale {

namespace {

Nimb::Image* shop_image(lumora::LumoraPropertyHolder& properties, bool can_buy) {
  const std::string name = properties.get_value(can_buy ? "buy_img" : "cant_buy_img", "");
  return ResourceManager::instance().get_image("shop", name);
}

}  // namespace

WaterStorageShopItem::WaterStorageShopItem(Game* game) : StorageShopItem(game) {}

WaterStorageShopItem::~WaterStorageShopItem() {
  if (water_panel_) water_panel_->remove_from_parent();
}

WaterStorage* WaterStorageShopItem::storage_() const {
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  return farm ? &farm->water_storage() : nullptr;
}

ControlsHolder* WaterStorageShopItem::barrel_panel() const { return barrel_panel_ ? barrel_panel_->panel() : nullptr; }

void WaterStorageShopItem::refresh() {
  hovered_level_ = nullptr;
  read_texts_("barrel");
  WaterStorage* storage = storage_();
  if (!storage) return;
  level_price_ = storage_level_price(*game_, *storage);
  const int shown = std::min(storage->max_level(), storage->installed_count());
  const bool offered = shown < storage->max_level() && game_->has_mark("shop_barrel");
  if (offered) {
    const std::string location = shop_location(*game_);
    if (!location.empty()) game_->get_tutorial_manager().queue("shop_" + location, "barrel");
    highlight_.set_value(0.5f);
  }
  pictures_.rebuild(*storage, shown, offered, false);
}

void WaterStorageShopItem::draw(Nimb::Graphics& g) { pictures_.draw(g, highlight_.get_value()); }

ChangeCapacityObject* WaterStorageShopItem::level_at_(const math::Point2I& point) const {
  if (water_storage_full(*game_)) return nullptr;
  return pictures_.level_at(point, true);
}

void WaterStorageShopItem::on_hover(const math::Point2I& point) {
  hovered_level_ = level_at_(point);
  const bool over = pictures_.is_over_offer(point);
  if (over && !highlighted_) start_highlight_();
  if (!over && highlighted_) end_highlight_();
}

void WaterStorageShopItem::start_highlight_() {
  const float v = highlight_.get_value();
  highlight_ = FloatTween(v);
  highlight_.start(1.0f, (1.0f - v) * 0.2f);
  highlighted_ = true;
}

void WaterStorageShopItem::end_highlight_() {
  const float v = highlight_.get_value();
  highlight_ = FloatTween(v);
  highlight_.start(0.5f, v - 0.5f);
  highlighted_ = false;
}

bool WaterStorageShopItem::hit_test(const math::Point2I& point) {
  return level_at_(point) != nullptr || pictures_.is_over_offer(point);
}

void WaterStorageShopItem::on_deactivate() {
  if (highlighted_) end_highlight_();
}

int WaterStorageShopItem::cursor_mode() const {
  return water_gate_open(*game_) && (highlighted_ || hovered_level_ != nullptr) ? 7 : 1;
}

std::shared_ptr<lumora::Control> WaterStorageShopItem::create_buy_control() {
  if (!water_gate_open(*game_)) return nullptr;
  if (water_button_clicked_ || (hovered_level_ && !highlighted_ && !barrel_button_clicked_))
    return std::make_shared<BuyWaterControl>(game_, [this] { on_water_bought(); });
  return nullptr;
}

void WaterStorageShopItem::buy() {
  WaterStorage* storage = storage_();
  if (!storage || !pictures_.offer()) return;
  if (!buy_storage_level(*game_, *storage, level_price_)) return;
  lumora::play_sound("data/sounds/bochka_buy", false, true);
  needs_refresh_ = true;
}

void WaterStorageShopItem::on_water_bought() {
  if (WaterStorage* storage = storage_()) pictures_.follow_fill(*storage);
  if (parent_) show_buy_water_button_(*parent_);
}

bool WaterStorageShopItem::update(float dt) {
  if (needs_refresh_) {
    needs_refresh_ = false;
    refresh();
    if (parent_) show_buy_barrel_button_(*parent_);
  }
  const bool changed = highlight_.update(dt);
  if (ChangeCapacityObject* offer = pictures_.offer()) offer->set_progress((highlight_.get_value() - 0.5f) * 2.0f);
  if (WaterStorage* storage = storage_()) pictures_.follow_fill(*storage);
  if (water_panel_ && parent_) show_buy_water_button_(*parent_);
  if (game_->get_money() != last_money_) {
    set_backgrounds_();
    last_money_ = game_->get_money();
  }
  return changed;
}

void WaterStorageShopItem::set_backgrounds_() {
  const int money = game_->get_money();
  if (barrel_panel_) barrel_panel_->set_can_buy(money >= level_price_);
  if (water_panel_ && water_properties_)
    water_panel_->set_background(shop_image(*water_properties_, money >= water_unit_price(*game_)));
}

void WaterStorageShopItem::create_controls(lumora::Control& shop_control) {
  parent_ = &shop_control;
  if (!game_->get_tutorial_manager().is_enabled())
    GameServices::get().set_user_flag(game_->get_session(), "can_buy_water");
  show_buy_barrel_button_(shop_control);
  if (water_gate_open(*game_)) show_buy_water_button_(shop_control);
}

void WaterStorageShopItem::on_buy_barrel_button() {
  click_item_from_button(parent_, *this, *barrel_panel_->button(), barrel_button_clicked_);
}
void WaterStorageShopItem::on_buy_water_button() {
  click_item_from_button(parent_, *this, *water_button_, water_button_clicked_);
}

void WaterStorageShopItem::show_buy_barrel_button_(lumora::Control& parent) {
  if (!barrel_panel_) {
    barrel_panel_ = std::make_unique<StorageBuyPanel>(click_obj_buttons_path(*game_, "water_storage") + "/buy_barrel",
                                                      "root/button/buy_barrel/@label", [this] { on_buy_barrel_button(); });
  }
  if (ChangeCapacityObject* offer = pictures_.offer()) {
    barrel_panel_->show(parent, offer->get_position(), level_price_, game_->get_money() >= level_price_);
  } else {
    barrel_panel_->hide();
  }
}

void WaterStorageShopItem::show_buy_water_button_(lumora::Control& parent) {
  if (!water_panel_) {
    const std::string path = click_obj_buttons_path(*game_, "water_storage") + "/buy_water";
    water_panel_ = std::make_shared<ControlsHolder>();
    parent.add_child(water_panel_.get());
    water_properties_ = std::make_shared<lumora::PropertyControlHolder>(water_panel_.get(), path, false);
    water_panel_->set_background(shop_image(*water_properties_, game_->get_money() >= water_unit_price(*game_)));
    water_button_ = std::make_shared<lumora::StringButton>(water_panel_.get(), path + "/button",
                                                           "root/button_styles/shop");
    water_button_->set_text(panel_text("root/button/shop_button_buy_water/@label"));
    water_button_->set_on_click([this] { on_buy_water_button(); });
    water_panel_->add_control(water_button_);
    fit_to_background(*water_panel_);
    water_properties_->set_dimensions(water_panel_->dimensions());
  }
  water_panel_->set_visible(!water_storage_full(*game_));
}

}  // namespace green_vale
}  // namespace zorel
