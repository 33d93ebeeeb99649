#pragma once
// A town's shop where the player buys from a trader: one row per item the trader sells, with
// its picture, name, the number (or level) held, the price and a buy button, and the player's
// money. Items not yet available wait off screen until they are; an item of which one is
// enough (a tool) is not offered once held and leaves the list when bought.
#include <functional>
#include <list>
#include <memory>

#include "game/road/TradeRows.h"
#include "game/road/TradeScreen.h"

namespace zorel {
namespace lumora {
class StringPushButton;
}  // namespace lumora

namespace green_vale {

class InventoryItem;

class BuyShopScreen : public TradeScreen {
 public:
  class GoodsUnit : public TradeRow {
   public:
    GoodsUnit(Game* game, std::shared_ptr<InventoryItem> item, std::function<void()> on_buy);
    ~GoodsUnit() override;

    bool is_removed() const { return removed_; }
    // The count text and the button state again, after a purchase anywhere on the screen.
    void refresh();
    // Pays the charged price and gives the game a copy of the item; nothing when the money
    // is short of the price or the item's storage is full.
    void buy();

    InventoryItem& item() const { return *item_; }
    lumora::StringPushButton& buy_button() { return *buy_button_; }

   private:
    int cost_() const;
    bool can_buy_() const;
    void update_button_();
    void update_count_();
    void update_price_();

    std::function<void()> on_buy_;
    std::shared_ptr<InventoryItem> item_;
    bool one_purchase_;
    bool removed_ = false;
    std::unique_ptr<lumora::StringPushButton> buy_button_;
  };
  using Units = std::list<std::shared_ptr<GoodsUnit>>;

  BuyShopScreen(GameSession* session, Trader* trader);
  ~BuyShopScreen() override;

  void on_enable() override;
  void on_calculate() override;

  const Units& shown_units() const { return shown_; }
  const Units& waiting_units() const { return waiting_; }

 private:
  void fill_();
  void clear_();
  void refresh_units_();
  void relayout_() override;

  Units shown_;
  Units waiting_;
};

}  // namespace green_vale
}  // namespace zorel
