/*
 * Lists what a trader sells and carries out the purchases. Each time the screen is enabled, fill_
 * builds a row per item on offer and puts it in shown_, or in waiting_ if it is not yet available.
 * A purchase refreshes the shown rows through the on_buy callback, since money and storage have
 * changed. on_calculate then drops rows that are used up, brings in waiting ones and lays the list
 * out again if either happened.
 */
#include "game/road/BuyShopScreen.h"

#include <string>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/layout/GridLayout.h"
#include "game/items/InventoryManager.h"
#include "game/farm/ItemCreator.h"
#include "game/items/ItemPrices.h"
#include "game/session/GameRoot.h"
#include "game/towns/Trader.h"

namespace zorel {
namespace green_vale {

// TradeRow reads *item before the pointer is moved away, as bases are initialised first.
// one_purchase_ reads item_, so item_ has to be declared ahead of it. An item with a use kind can
// be bought once per row.
BuyShopScreen::GoodsUnit::GoodsUnit(Game* game, std::shared_ptr<InventoryItem> item, std::function<void()> on_buy)
    : TradeRow(game, *item), on_buy_(std::move(on_buy)), item_(std::move(item)),
      one_purchase_(item_->use_kind() != nullptr) {
  buy_button_ = std::make_unique<lumora::StringPushButton>(this, std::string(), "root/button/shop", "root/button/shop/buy");
  buy_button_->set_on_click([this] { buy(); });
  update_count_();
  update_price_();
  update_button_();
  lay_out_("root/shop_screens/buy_shop_screen", {buy_button_.get()}, !one_purchase_);
}

BuyShopScreen::GoodsUnit::~GoodsUnit() { buy_button_->remove_from_parent(); }

void BuyShopScreen::GoodsUnit::refresh() {
  update_count_();
  update_button_();
  mark_dirty();
}

int BuyShopScreen::GoodsUnit::cost_() const { return get_buy_price(*item_, game_->get_skills()); }

bool BuyShopScreen::GoodsUnit::can_buy_() const {
  return game_->get_money() >= cost_() && !item_->is_storage_full(*game_);
}

// The inventory gets a clone, so the row keeps its own item for further purchases. A one-time row
// is merely marked as removed: this runs inside the row's own click handler, and erasing it here
// would destroy the object in use. on_calculate does it later.
void BuyShopScreen::GoodsUnit::buy() {
  // The button is enabled only when this holds; the money may have changed since.
  if (removed_ || !can_buy_()) return;
  game_->add_money(-cost_());
  game_->add_item(item_->clone());
  if (on_buy_) on_buy_();
  if (one_purchase_) removed_ = true;
  update_price_();
  update_button_();
}

void BuyShopScreen::GoodsUnit::update_button_() { buy_button_->set_enabled(can_buy_()); }

void BuyShopScreen::GoodsUnit::update_count_() {
  const int held = game_->get_inventory_for(*item_).count(*item_);
  // Full storage takes precedence over the level or count wording.
  const char* key = item_->is_storage_full(*game_) ? "root/shop_item/@max_count"
                    : item_->counts_as_level()     ? "root/shop_item/@level"
                                                   : "root/shop_item/@count";
  set_trade_text(count_, trade_count_text(key, held));
}

// The price shown is the price charged: skill and difficulty both apply.
void BuyShopScreen::GoodsUnit::update_price_() {
  const int price = cost_();
  // A price of zero or less is shown as no text at all.
  set_trade_text(price_, price > 0 ? trade_price_text(price) : std::wstring());
}

BuyShopScreen::BuyShopScreen(GameSession* session, Trader* trader)
    : TradeScreen(session, trader, "root/shop_screens/buy_shop_screen") {}

// Detaches the rows from the control before they are destroyed.
BuyShopScreen::~BuyShopScreen() { clear_(); }

void BuyShopScreen::on_enable() {
  BasicScreen::on_enable();
  fill_();
}

void BuyShopScreen::clear_() {
  for (const auto& unit : shown_) unit->remove_from_parent();
  shown_.clear();
  waiting_.clear();
}

// Starts from nothing, so enabling the screen again adds no duplicates. Without an item creator
// the list stays empty.
void BuyShopScreen::fill_() {
  clear_();
  Game& game = this->game();
  Trader::ItemList items;
  if (const ItemCreator* creator = game.get_item_creator()) trader_->make_buy_list(*creator, items);
  for (const auto& item : items) {
    // A name without a prototype has nothing to offer.
    if (!item || game.get_inventory_for(*item).holds_use_kind(*item)) continue;
    auto unit = std::make_shared<GoodsUnit>(&game, item, [this] { refresh_units_(); });
    if (item->is_available(game)) {
      shown_.push_back(unit);
      control()->add_child(unit.get());
    } else {
      // A waiting row has no parent until on_calculate finds its item available.
      waiting_.push_back(unit);
    }
  }
  relayout_();
}

void BuyShopScreen::refresh_units_() {
  for (const auto& unit : shown_) unit->refresh();
}

void BuyShopScreen::relayout_() { lay_out_trade_rows(shown_, money_.spot()); }

void BuyShopScreen::on_calculate() {
  BasicScreen::on_calculate();
  bool changed = false;
  // erase() gives the next position, so the iterator advances by itself only when a row stays.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if ((*it)->is_removed()) {
      (*it)->remove_from_parent();
      it = shown_.erase(it);
      changed = true;
    } else {
      (*it)->update(dt_);
      ++it;
    }
  }
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if ((*it)->item().is_available(game())) {
      control()->add_child(it->get());
      // Copied into shown_ before the erase, so the row stays alive. It joins at the end, whatever
      // its place in the trader's list, until the next fill_ restores that order.
      shown_.push_back(*it);
      it = waiting_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) relayout_();
}

}  // namespace green_vale
}  // namespace zorel
