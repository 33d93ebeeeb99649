/*
 * Adds water sales to the storage entry. The base class sells the next barrel, while this class
 * owns a second panel whose button, like a click on a hovered barrel, leads create_buy_control()
 * to open the water purchase. The purchase reports back through on_water_bought(), and the base's
 * update() keeps the button's visibility and background in step with the storage and the money.
 */
#include "game/shop/WaterStorageShopItem.h"

#include "core/lumora/gui/text/StringButton.h"
#include "game/farm/Farm.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/ControlsHolder.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/shop/BuyWaterControl.h"
#include "game/shop/ShopPurchases.h"
#include "game/shop/ShopText.h"
#include "game/shop/StorageBuyPanel.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

namespace {

// Static, because the base class keeps only a reference to it.
const StorageShopItem::Kind kBarrels{"barrel",
                                     "water_storage",
                                     [](Farm& farm) -> LevelStorage& { return farm.water_storage(); },
                                     "data/sounds/bochka_buy",
                                     0.5f,
                                     false,
                                     false};

const char* water_background(Game& game) {
  return game.get_money() >= water_unit_price(game) ? "buy_img" : "cant_buy_img";
}

}  // namespace

WaterStorageShopItem::WaterStorageShopItem(Game* game) : StorageShopItem(game, kBarrels) {}

WaterStorageShopItem::~WaterStorageShopItem() = default;

ChangeCapacityObject* WaterStorageShopItem::level_at_(const math::Point2I& point) const {
  // While the storage is full no barrel reacts, which leaves the offer as the only thing
  // hit_test() can find.
  if (water_storage_full(*game_)) return nullptr;
  return pictures_.level_at(point, true);
}

int WaterStorageShopItem::cursor_mode() const {
  return water_gate_open(*game_) && (offer_hovered_ || hovered_level_ != nullptr) ? 7 : 1;
}

std::shared_ptr<lumora::Control> WaterStorageShopItem::create_buy_control() {
  if (!water_gate_open(*game_)) return nullptr;
  // The pointer may still have a barrel recorded as hovered while the barrel offer's button is
  // clicked, so buy_clicked_ rules that case out. The offer itself yields null here.
  if (water_button_clicked_ || (hovered_level_ && !offer_hovered_ && !buy_clicked_))
    return std::make_shared<BuyWaterControl>(game_, [this] { on_water_bought(); });
  return nullptr;
}

void WaterStorageShopItem::on_buy_water_button() {
  click_item_from_button(shop_control_, *this, *water_.button, water_button_clicked_);
}

void WaterStorageShopItem::on_water_bought() {
  if (LevelStorage* storage = storage_()) pictures_.follow_fill(*storage);
  if (shop_control_) show_buy_water_button_(*shop_control_);
}

void WaterStorageShopItem::follow_own_panel_() {
  // Without the check for the panel, this call from every update would build it even while the
  // gate is closed.
  if (water_.panel && shop_control_) show_buy_water_button_(*shop_control_);
}

void WaterStorageShopItem::on_money_changed_(int money) {
  StorageShopItem::on_money_changed_(money);
  if (water_.panel && water_.properties) water_.set_background(water_background(*game_));
}

void WaterStorageShopItem::create_controls(lumora::Control& shop_control) {
  // Stored first, since the click handlers and later updates work through it.
  shop_control_ = &shop_control;
  if (!game_->get_tutorial_manager().is_enabled())
    GameServices::get().set_user_flag(game_->get_session(), "can_buy_water");
  show_buy_panel_(shop_control);
  if (water_gate_open(*game_)) show_buy_water_button_(shop_control);
}

void WaterStorageShopItem::show_buy_water_button_(lumora::Control& parent) {
  if (!water_.panel) {
    water_.build(
        parent, click_obj_buttons_path(*game_, "water_storage") + "/buy_water", water_background(*game_),
        "root/button/shop_button_buy_water/@label", [this] { on_buy_water_button(); }, false);
  }
  // Runs on every call, so the button disappears once the storage is full and returns when there
  // is room.
  water_.panel->set_visible(!water_storage_full(*game_));
}

}  // namespace green_vale
}  // namespace zorel
