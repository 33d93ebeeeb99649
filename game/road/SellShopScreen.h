#pragma once
// A town's shop where the player sells to a trader: one row per item name the trader takes
// that the player holds (in the game's inventory, then in the current farm's), with its
// picture, name, number held, the price of one and buttons that sell one or all of them,
// and the player's money. A row leaves when its last item is sold.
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
class InventoryManager;

class SellShopScreen : public TradeScreen {
 public:
  class GoodsUnit : public TradeRow {
   public:
    using Items = std::list<std::shared_ptr<InventoryItem>>;
    GoodsUnit(Game* game, const Items& items);
    ~GoodsUnit() override;

    bool is_sold_out() const { return sold_out_; }
    // Each pays what the first item of the row sells for.
    void sell_one();
    void sell_all();

    const Items& items() const { return items_; }
    lumora::StringPushButton& sell_one_button() { return *sell_one_button_; }
    lumora::StringPushButton& sell_all_button() { return *sell_all_button_; }

   private:
    int value_() const;
    void update_count_();

    Items items_;
    bool sold_out_ = false;
    std::unique_ptr<lumora::StringPushButton> sell_one_button_;
    std::unique_ptr<lumora::StringPushButton> sell_all_button_;
  };
  using Units = std::list<std::shared_ptr<GoodsUnit>>;

  SellShopScreen(GameSession* session, Trader* trader);
  ~SellShopScreen() override;

  void on_enable() override;
  void on_calculate() override;

  const Units& units() const { return units_; }

 private:
  void fill_();
  void add_units_(InventoryManager& inventory);
  void clear_();
  void relayout_() override;

  Units units_;
};

}  // namespace green_vale
}  // namespace zorel
