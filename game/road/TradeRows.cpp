/*
 * Builds the texts and the layout that the trading rows and the money line share. A row's
 * constructor starts its picture and writes its name, while count and price stay empty until they
 * are set through set_trade_text. Texts belong before lay_out_, because set_trade_text sizes a
 * spot to its words. The choice of a shown count made in lay_out_ is kept for the drawing.
 */
#include "game/road/TradeRows.h"

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/layout/GridLayout.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/items/InventoryItem.h"
#include "game/session/GameRoot.h"
#include "game/shop/ShopText.h"
#include "game/hud/RoadKit.h"
#include "game/app/TextParameters.h"

namespace zorel {
namespace green_vale {

void init_trade_text(lumora::StringSpot& spot) {
  if (lumora::Skin* skin = lumora::skin()) spot.set_font(skin->font("root/button/shop/font"));
  spot.set_color(Nimb::Color(0, 0, 0, 255));
}

void set_trade_text(lumora::StringSpot& spot, const std::wstring& text) {
  spot.set_text(text);
  // The size is taken after set_text because text_size() measures the text the spot now holds.
  spot.set_dimensions(spot.text_size());
}

std::wstring trade_item_name(const InventoryItem& item) {
  return road_text(std::string("root/item_names/@") + item.name());
}

std::wstring trade_count_text(const std::string& key, int count) {
  lumora::Skin* skin = lumora::skin();
  // Without a skin there is no pattern to fill, so the bare number stands in.
  if (!skin) return std::to_wstring(count);
  TextParams params;
  set_text_param(params, L"%count%", count);
  set_text_param(params, L"%level%", count);
  return skin->format_text(key, params);
}

std::wstring trade_price_text(int price) { return shop_price_text("root/shop_item/@price", shop_price_digits(price)); }

// The shown money starts at -1, so the first call with an amount of 0 or more makes the text.
bool TradeMoneyText::refresh(const Game& game) {
  const int money = game.get_money();
  if (money == shown_money_) return false;
  shown_money_ = money;
  TextParams params;
  set_text_param(params, L"%money%", shop_price_digits(money));
  lumora::Skin* skin = lumora::skin();
  set_trade_text(spot_, skin ? skin->format_text("root/shop_item/@money", params) : shop_price_digits(money));
  return true;
}

std::string trade_table_file() { return lumora::skin_file(); }

TradeRow::TradeRow(Game* game, const InventoryItem& item) : game_(game), icon_(item.create_icon()) {
  if (icon_) icon_->play();
  for (lumora::StringSpot* text : {&name_, &count_, &price_}) init_trade_text(*text);
  set_trade_text(name_, trade_item_name(item));
}

TradeRow::~TradeRow() = default;

void TradeRow::lay_out_(const std::string& screen, const std::vector<lumora::Control*>& actions, bool with_count) {
  // on_draw reads this, so a count that has no place in the table is not drawn.
  count_shown_ = with_count;
  lumora::GridLayout table(trade_table_file(), screen + "/item_table");
  if (icon_) table.set_spot(icon_.get(), "item_image");
  int action = 0;
  // Numbering starts at 1: two buttons go to "action_1" and "action_2".
  for (lumora::Control* button : actions) table.set_control(button, "action_" + std::to_string(++action));
  table.set_spot(&name_, "item_name");
  if (count_shown_) table.set_spot(&count_, "item_count");
  table.set_spot(&price_, "item_price");
  table.layout();
  // The extent is read after layout(), which works out the table.
  set_dimensions(math::Dimensions2I(table.extent().x(), table.extent().y()));
}

void TradeRow::on_draw(Nimb::Graphics* g) {
  if (icon_) icon_->draw(g);
  name_.draw(g);
  if (count_shown_) count_.draw(g);
  price_.draw(g);
}

void TradeRow::update(float dt) {
  if (icon_ && icon_->on_calculate(dt)) mark_dirty();
}

}  // namespace green_vale
}  // namespace zorel
