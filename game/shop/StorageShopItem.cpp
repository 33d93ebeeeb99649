/*
 * Runs a shop entry that shows a storage's bought levels and sells the next one. The state comes
 * from refresh(), which reads the current farm and settles the price, whether a level is offered,
 * and the pictures. Pointer events only start fades; update() advances them, derives the offer's
 * fill from the same value and reports money changes to the panels. buy() merely marks a refresh
 * as pending, and the next update() rebuilds the pictures and moves or hides the buy panel.
 */
#include "game/shop/StorageShopItem.h"

#include <algorithm>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/Farm.h"
#include "game/farm/LevelStorage.h"
#include "game/hud/ControlsHolder.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/shop/ShopPurchases.h"
#include "game/shop/ShopText.h"
#include "game/shop/StorageBuyPanel.h"

namespace zorel {
namespace green_vale {

ShopButtonPanel::~ShopButtonPanel() {
  // The parent was handed a raw pointer in build(), so the panel leaves it before the shared
  // pointer lets go.
  if (panel) panel->remove_from_parent();
}

void ShopButtonPanel::build(lumora::Control& parent, const std::string& path, const char* background_key,
                            const std::string& label, std::function<void()> on_click, bool lay_out_label) {
  panel = std::make_shared<ControlsHolder>();
  parent.add_child(panel.get());
  // Has to exist before set_background(), which looks the picture's name up in these properties.
  properties = std::make_shared<lumora::PropertyControlHolder>(panel.get(), path, false);
  set_background(background_key);
  button = std::make_shared<lumora::StringButton>(panel.get(), path + "/button", "root/button_styles/shop");
  button->set_text(lumora::skin_text(label));
  button->set_on_click(std::move(on_click));
  if (lay_out_label) button->update_layout();
  panel->add_control(button);
  fit_to_background(*panel);
  properties->set_dimensions(panel->dimensions());
}

void ShopButtonPanel::set_background(const char* background_key) {
  panel->set_background(ResourceManager::instance().get_image("shop", properties->get_value(background_key, "")));
}

// The kind is kept by reference and must outlive the entry. Starting from the present money keeps
// the first update from reporting a change.
StorageShopItem::StorageShopItem(Game* game, const Kind& kind)
    : game_(game), last_money_(game->get_money()), kind_(kind) {}

StorageShopItem::~StorageShopItem() = default;

Nimb::Image* StorageShopItem::image() const { return pictures_.picture(); }

LevelStorage* StorageShopItem::storage_() const {
  std::shared_ptr<Farm> farm = game_->get_current_farm();
  // The pointer outlasts the local farm pointer, so callers ask again each time instead of storing
  // it.
  return farm ? &kind_.storage_of(*farm) : nullptr;
}

ControlsHolder* StorageShopItem::buy_panel() const { return buy_panel_ ? buy_panel_->panel() : nullptr; }

void StorageShopItem::refresh() {
  // Points at one of the pictures' levels, so it is dropped before they are rebuilt.
  hovered_level_ = nullptr;
  item_name_ = lumora::skin_text(std::string("root/item_names/@") + kind_.key);
  description_ = lumora::skin_text(std::string("root/shop_screen_farm/desc/@") + kind_.key);
  LevelStorage* storage = storage_();
  if (!storage) return;
  level_price_ = storage_level_price(*game_, *storage);
  // With a maximum of 4, 2 installed levels show 2 and may offer a third; 4 or more show 4 and
  // offer nothing.
  const int shown = std::min(storage->max_level(), storage->installed_count());
  const bool offered = shown < storage->max_level() && game_->has_mark(std::string("shop_") + kind_.key);
  if (offered) {
    const std::string location = shop_location(*game_);
    if (!location.empty()) game_->get_tutorial_manager().queue("shop_" + location, kind_.key);
    if (kind_.offer_stops_fade)
      fade_ = FloatTween(kind_.rest);
    else
      fade_.set_value(kind_.rest);
  }
  pictures_.rebuild(*storage, shown, offered, kind_.keeps_last_picture);
}

bool StorageShopItem::update(float dt) {
  if (refresh_pending_) {
    refresh_pending_ = false;
    refresh();
    if (shop_control_) show_buy_panel_(*shop_control_);
  }
  const bool changed = fade_.update(dt);
  // Maps the fade from rest..1 to a fill of 0..1: with a rest of 0.5, a fade of 0.75 fills half.
  // The rest value must stay below 1, or this divides by zero.
  if (ChangeCapacityObject* offer = pictures_.offer())
    offer->set_progress((fade_.get_value() - kind_.rest) * (1.0f / (1.0f - kind_.rest)));
  if (LevelStorage* storage = storage_()) pictures_.follow_fill(*storage);
  follow_own_panel_();
  const int money = game_->get_money();
  if (money != last_money_) {
    on_money_changed_(money);
    last_money_ = money;
  }
  return changed;
}

void StorageShopItem::on_money_changed_(int money) {
  if (buy_panel_) buy_panel_->set_can_buy(money >= level_price_);
}

void StorageShopItem::draw(Nimb::Graphics& g) { pictures_.draw(g, fade_.get_value()); }

void StorageShopItem::on_hover(const math::Point2I& point) {
  hovered_level_ = level_at_(point);
  const bool over = pictures_.is_over_offer(point);
  // Only a change of state starts a fade; otherwise each pointer move would restart the running
  // one.
  if (over != offer_hovered_) start_fade_(over);
}

void StorageShopItem::start_fade_(bool up) {
  // Turning back halfway takes half the time.
  const float v = fade_.get_value();
  // Scales the times to the distance left: with a rest of 0.5 the span is 2, so rising from 0.75
  // takes 0.25 * 0.1 * 2 = 0.05 s.
  const float span = 1.0f / (1.0f - kind_.rest);
  fade_ = FloatTween(v);
  if (up)
    fade_.start(1.0f, (1.0f - v) * 0.1f * span);
  else
    fade_.start(kind_.rest, (v - kind_.rest) * 0.5f * span);
  offer_hovered_ = up;
}

bool StorageShopItem::hit_test(const math::Point2I& point) {
  return level_at_(point) != nullptr || pictures_.is_over_offer(point);
}

void StorageShopItem::on_deactivate() {
  if (offer_hovered_) start_fade_(false);
}

void StorageShopItem::buy() {
  LevelStorage* storage = storage_();
  // An offer exists only if refresh() found a further level and its mark, so this also guards the
  // price computed there.
  if (!storage || !pictures_.offer()) return;
  if (!buy_storage_level(*game_, *storage, level_price_)) return;
  lumora::play_sound(kind_.buy_sound, false, true);
  refresh_pending_ = true;
}

void StorageShopItem::show_buy_panel_(lumora::Control& parent) {
  if (!buy_panel_) {
    const std::string name = std::string("buy_") + kind_.key;
    // Built at the first showing and reused afterwards; its click handler captures this entry.
    buy_panel_ = std::make_unique<StorageBuyPanel>(
        click_obj_buttons_path(*game_, kind_.storage) + "/" + name, "root/button/" + name + "/@label",
        [this] { click_item_from_button(shop_control_, *this, *buy_panel_->button(), buy_clicked_); });
  }
  if (ChangeCapacityObject* offer = pictures_.offer()) {
    buy_panel_->show(parent, offer->get_position(), level_price_, game_->get_money() >= level_price_);
  } else {
    buy_panel_->hide();
  }
}

}  // namespace green_vale
}  // namespace zorel
