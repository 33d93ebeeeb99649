#pragma once
// What the town's buy and sell screens share: their black one-line texts in the shop button
// font, the texts of a row (name, count, price) and of the money, and the tables of the
// language skin that place a row's parts and the rows on the screen.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringSpot.h"

namespace zorel {
namespace lumora {
class AnimationSpot;
}

namespace green_vale {

class Game;
class InventoryItem;

// The shop button font, black.
void init_trade_text(lumora::StringSpot& spot);
// The text, and the spot sized to it.
void set_trade_text(lumora::StringSpot& spot, const std::wstring& text);

// "root/item_names/@" + the item's name.
std::wstring trade_item_name(const InventoryItem& item);
// The key's text with "%count%" and "%level%" both the count.
std::wstring trade_count_text(const std::string& key, int count);
// "root/shop_item/@price" with the grouped amount.
std::wstring trade_price_text(int price);

// The game's money as "root/shop_item/@money", remade whenever the money changes.
class TradeMoneyText {
 public:
  TradeMoneyText() { init_trade_text(spot_); }
  // Remakes the text when the money differs from the shown money; whether it did.
  bool refresh(const Game& game);
  lumora::StringSpot& spot() { return spot_; }
  int shown_money() const { return shown_money_; }

 private:
  lumora::StringSpot spot_;
  int shown_money_ = -1;
};

// A row of the buy or sell screen: the item's playing picture, its name, count and price, and
// the row's buttons, placed by the row table the screen's skin node holds.
class TradeRow : public lumora::Control {
 public:
  ~TradeRow() override;
  void on_draw(Nimb::Graphics* g) override;
  void update(float dt);

  const lumora::StringSpot& name_text() const { return name_; }
  const lumora::StringSpot& count_text() const { return count_; }
  const lumora::StringSpot& price_text() const { return price_; }

 protected:
  // The picture plays and the name is the item's; the count and price are the row's to set.
  TradeRow(Game* game, const InventoryItem& item);
  // Places the parts in "<screen>/item_table" (the buttons in "action_1", "action_2" ...) and
  // takes the table's size; a row without a count leaves it out of the table and the drawing.
  void lay_out_(const std::string& screen, const std::vector<lumora::Control*>& actions, bool with_count);

  Game* game_;
  std::shared_ptr<lumora::AnimationSpot> icon_;
  lumora::StringSpot name_, count_, price_;

 private:
  bool count_shown_ = true;
};

// The skin file whose tables place the rows: the language's skin.
std::string trade_table_file();
// Puts the rows, in order, into the cells "item_1", "item_2", ... of "root/shop_screens/table"
// and the money into its cell "money".
template <typename Row>
void lay_out_trade_rows(const std::list<std::shared_ptr<Row>>& rows, lumora::StringSpot& money);

}  // namespace green_vale
}  // namespace zorel

#include "core/lumora/gui/layout/GridLayout.h"

namespace zorel {
namespace green_vale {

template <typename Row>
void lay_out_trade_rows(const std::list<std::shared_ptr<Row>>& rows, lumora::StringSpot& money) {
  lumora::GridLayout table(trade_table_file(), "root/shop_screens/table");
  int cell = 0;
  for (const auto& row : rows) table.set_control(row.get(), "item_" + std::to_string(++cell));
  table.set_spot(&money, "money");
  table.layout();
}

}  // namespace green_vale
}  // namespace zorel
