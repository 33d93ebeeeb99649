/*
 * Builds one row per group of items the trader will take and rebuilds all rows whenever the screen
 * is enabled. A row's buttons change the money and its item list at once, but at the end the row
 * only raises a sold-out flag. The next on_calculate sees the flag, detaches the row and lays out
 * those that remain, so a row is not destroyed inside its own button's click.
 */
#include "game/road/SellShopScreen.h"

#include <map>
#include <string>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/layout/GridLayout.h"
#include "core/lumora/sound/SoundCache.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemPrices.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/towns/Trader.h"

namespace zorel {
namespace green_vale {

// The list must not be empty, as the base is built from its first item. The row keeps a copy, so
// it shares the items but not the caller's list.
SellShopScreen::GoodsUnit::GoodsUnit(Game* game, const Items& items) : TradeRow(game, *items.front()), items_(items) {
  sell_one_button_ =
      std::make_unique<lumora::StringPushButton>(this, std::string(), "root/button/shop", "root/button/shop/sell");
  sell_all_button_ =
      std::make_unique<lumora::StringPushButton>(this, std::string(), "root/button/shop", "root/button/shop/sell_all");
  sell_one_button_->set_on_click([this] { sell_one(); });
  sell_all_button_->set_on_click([this] { sell_all(); });
  update_count_();
  // The price shown is the price paid: skill and difficulty both apply.
  set_trade_text(price_, trade_price_text(value_()));
  lay_out_("root/shop_screens/sell_shop_screen", {sell_one_button_.get(), sell_all_button_.get()}, true);
}

SellShopScreen::GoodsUnit::~GoodsUnit() {
  sell_one_button_->remove_from_parent();
  sell_all_button_->remove_from_parent();
}

int SellShopScreen::GoodsUnit::value_() const { return get_sell_price(*items_.front(), game_->get_skills()); }

void SellShopScreen::GoodsUnit::update_count_() {
  set_trade_text(count_, trade_count_text("root/shop_item/@count", static_cast<int>(items_.size())));
}

void SellShopScreen::GoodsUnit::sell_one() {
  if (items_.empty()) return;
  lumora::play_sound("data/sounds/sell_one", false, true);
  // Paid before the pop, since value_() reads the first item left in the row.
  game_->add_money(value_());
  items_.front()->mark_removed();
  items_.pop_front();
  if (items_.empty())
    sold_out_ = true;
  else
    update_count_();
  mark_dirty();
  game_->purge_inventories();
}

void SellShopScreen::GoodsUnit::sell_all() {
  if (items_.empty()) return;
  lumora::play_sound("data/sounds/sell_all", false, true);
  // Every item is paid at the first one's price: three items at 20 bring 60. The size must be read
  // before the list is cleared.
  game_->add_money(static_cast<int>(items_.size()) * value_());
  for (const auto& item : items_) item->mark_removed();
  items_.clear();
  sold_out_ = true;
  mark_dirty();
  game_->purge_inventories();
}

SellShopScreen::SellShopScreen(GameSession* session, Trader* trader)
    : TradeScreen(session, trader, "root/shop_screens/sell_shop_screen") {}

SellShopScreen::~SellShopScreen() { clear_(); }

void SellShopScreen::on_enable() {
  BasicScreen::on_enable();
  fill_();
}

void SellShopScreen::clear_() {
  for (const auto& unit : units_) unit->remove_from_parent();
  units_.clear();
}

// The map is new on each call, so a key found in both inventories gets a row from each.
void SellShopScreen::add_units_(InventoryManager& inventory) {
  std::map<std::string, GoodsUnit::Items> items;
  trader_->collect_sell_items(inventory, items);
  for (const auto& entry : items) {
    // An empty group must not reach GoodsUnit, which dereferences the first item.
    if (entry.second.empty()) continue;
    auto unit = std::make_shared<GoodsUnit>(&game(), entry.second);
    units_.push_back(unit);
    control()->add_child(unit.get());
  }
}

void SellShopScreen::fill_() {
  clear_();
  add_units_(game().get_inventory());
  if (!game().get_current_location().name.empty())
    add_units_(GameServices::get().farm_inventory(*game().get_current_farm()));
  relayout_();
}

void SellShopScreen::relayout_() { lay_out_trade_rows(units_, money_.spot()); }

void SellShopScreen::on_calculate() {
  BasicScreen::on_calculate();
  bool removed = false;
  // erase already gives the next row, so the iterator is advanced by hand only for rows that stay.
  for (auto it = units_.begin(); it != units_.end();) {
    if ((*it)->is_sold_out()) {
      (*it)->remove_from_parent();
      it = units_.erase(it);
      removed = true;
    } else {
      (*it)->update(dt_);
      ++it;
    }
  }
  if (removed) {
    relayout_();
    control()->mark_dirty();
  }
}

}  // namespace green_vale
}  // namespace zorel
