// Buying from and selling to a town's trader: the rows the trader's lists give, the prices
// charged and paid (skill and difficulty both apply, and the row shows that amount), the money
// and the inventories after each deal, the money's edges, full storages, tools of which one is
// enough, goods that wait for a mark, and rows that leave when sold out.
#include "tests/game/road/TradeTestKit.h"

#include "core/lumora/gui/StringPushButton.h"
#include "game/road/BuyShopScreen.h"
#include "game/road/SellShopScreen.h"

using namespace zorel::green_vale;
using zorel::math::Point2I;

namespace {

struct Trade : tradetest::TradeWorld {
  std::unique_ptr<BuyShopScreen> buy_screen;
  std::unique_ptr<SellShopScreen> sell_screen;

  void TearDown() override {
    if (game) system().pop_all_screens();
    buy_screen.reset();
    sell_screen.reset();
    TradeWorld::TearDown();
  }
  template <typename Screen>
  Screen& open(std::unique_ptr<Screen>& screen, const std::string& trader_name) {
    screen = std::make_unique<Screen>(session.get(), &trader(trader_name));
    system().push_modal_screen(screen.get());
    settle();
    shown(*screen);
    return *screen;
  }
  BuyShopScreen& open_buy(const std::string& trader_name) { return open(buy_screen, trader_name); }
  SellShopScreen& open_sell(const std::string& trader_name) { return open(sell_screen, trader_name); }
  template <typename Units>
  static std::vector<std::wstring> names(const Units& units) {
    std::vector<std::wstring> out;
    for (const auto& unit : units) out.push_back(unit->name_text().text());
    return out;
  }
  BuyShopScreen::GoodsUnit& buy_row(const std::wstring& name) {
    for (const auto& unit : buy_screen->shown_units())
      if (unit->name_text().text() == name) return *unit;
    throw std::runtime_error("no such row");
  }
  SellShopScreen::GoodsUnit& sell_row(const std::wstring& name) {
    for (const auto& unit : sell_screen->units())
      if (unit->name_text().text() == name) return *unit;
    throw std::runtime_error("no such row");
  }
};

using Units = std::vector<std::wstring>;

TEST_F(Trade, TheBuyRowsShowTheTradersGoodsAtThePriceCharged) {
  hardcore();  // prices paid x1.25
  give("crate", 1);
  BuyShopScreen& s = open_buy("smith");
  // The trader's list in kind and name order; the lantern waits for its mark.
  EXPECT_EQ(names(s.shown_units()), (Units{L"Bell", L"Crate", L"Hoe"}));
  ASSERT_EQ(s.waiting_units().size(), 1u);
  EXPECT_STREQ(s.waiting_units().front()->item().name(), "lantern");
  // 60 x 1.25 = 75; 100 x 1.25 = 125; 7 x 1.25 = 8.75, rounded 9: what the purchase takes.
  EXPECT_EQ(buy_row(L"Bell").price_text().text(), L"75 g");
  EXPECT_EQ(buy_row(L"Crate").price_text().text(), L"125 g");
  EXPECT_EQ(buy_row(L"Hoe").price_text().text(), L"9 g");
  EXPECT_EQ(buy_row(L"Bell").count_text().text(), L"level 0");
  EXPECT_EQ(buy_row(L"Crate").count_text().text(), L"x1");
  // The rows stack down from the table's corner.
  auto row = s.shown_units().begin();
  EXPECT_EQ((*row)->position(), Point2I(100, 60));
  const int first_height = (*row)->dimensions().height();
  EXPECT_GT(first_height, 0);
  EXPECT_EQ((*++row)->position(), Point2I(100, 60 + first_height));
}

TEST_F(Trade, APriceOfAThousandIsGrouped) {
  BuyShopScreen& s = open_buy("grocer");
  ASSERT_FALSE(s.shown_units().empty());
  EXPECT_EQ(buy_row(L"Seeds").price_text().text(), L"1,000 g");
}

TEST_F(Trade, BuyingNeedsTheWholePrice) {
  struct Case {
    int money;
    bool can_buy;
    int money_after;
  } cases[] = {{124, false, 124}, {125, true, 0}, {126, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    hardcore();
    game->set_money(c.money);
    open_buy("smith");
    BuyShopScreen::GoodsUnit& crate = buy_row(L"Crate");
    EXPECT_EQ(crate.buy_button().is_enabled(), c.can_buy);
    EXPECT_TRUE(buy_row(L"Bell").buy_button().is_enabled());  // 75 is within every case
    tradetest::click(crate.buy_button());
    crate.buy();  // a second try, past the button: the guard in the purchase itself
    EXPECT_EQ(game->get_money(), c.money_after);
    EXPECT_EQ(held("crate"), c.can_buy ? 1 : 0);
    EXPECT_EQ(crate.count_text().text(), c.can_buy ? L"x1" : L"x0");
    // After a purchase every row's button follows the money left.
    EXPECT_EQ(buy_row(L"Bell").buy_button().is_enabled(), !c.can_buy);
    system().pop_all_screens();
    buy_screen.reset();
    game->get_inventory().reset_group("tool");
  }
}

TEST_F(Trade, AFullStorageStopsBuyingAndSaysSo) {
  game->set_money(1000);
  give("crate", 1);
  open_buy("smith");
  BuyShopScreen::GoodsUnit& crate = buy_row(L"Crate");
  ASSERT_TRUE(crate.buy_button().is_enabled());
  tradetest::click(crate.buy_button());  // the trader has no stock limit, the storage has
  EXPECT_EQ(held("crate"), 2);
  EXPECT_EQ(game->get_money(), 900);
  EXPECT_EQ(crate.count_text().text(), L"full (2)");
  EXPECT_FALSE(crate.buy_button().is_enabled());
  crate.buy();
  EXPECT_EQ(held("crate"), 2);
  EXPECT_EQ(game->get_money(), 900);
}

TEST_F(Trade, OneToolIsEnough) {
  game->set_money(7);
  BuyShopScreen& s = open_buy("smith");
  BuyShopScreen::GoodsUnit& hoe = buy_row(L"Hoe");
  tradetest::click(hoe.buy_button());
  EXPECT_EQ(game->get_money(), 0);
  EXPECT_EQ(held("hoe"), 1);
  EXPECT_TRUE(hoe.is_removed());
  settle(1);
  EXPECT_EQ(names(s.shown_units()), (Units{L"Bell", L"Crate"}));
  // Held, it is not offered at all.
  system().pop_all_screens();
  open_buy("smith");
  EXPECT_EQ(names(buy_screen->shown_units()), (Units{L"Bell", L"Crate"}));
}

TEST_F(Trade, AWaitingGoodTakesTheNextFreeRowOnceAvailable) {
  BuyShopScreen& s = open_buy("smith");
  settle(2);
  EXPECT_EQ(s.waiting_units().size(), 1u);
  game->set_mark("night_market");
  settle(1);
  EXPECT_TRUE(s.waiting_units().empty());
  EXPECT_EQ(names(s.shown_units()), (Units{L"Bell", L"Crate", L"Hoe", L"Lantern"}));
  int y = 60;
  for (const auto& unit : s.shown_units()) {
    EXPECT_EQ(unit->position(), Point2I(100, y));
    y += unit->dimensions().height();
  }
}

TEST_F(Trade, TheMoneyTextFollowsEveryChange) {
  game->set_money(1250);
  BuyShopScreen& s = open_buy("smith");
  draw(s);
  EXPECT_EQ(s.money_text().text(), L"Gold: 1,250");
  game->add_money(-250);  // spent elsewhere
  draw(s);
  EXPECT_EQ(s.money_text().text(), L"Gold: 1,000");
  // Below the four rows of the table, 10 pixels down inside its cell.
  int bottom = 60;
  for (const auto& unit : s.shown_units()) bottom += unit->dimensions().height();
  EXPECT_EQ(s.money_text().position(), Point2I(100, bottom + 10));
}

TEST_F(Trade, SellingPaysThePriceShownAndEmptiesTheRows) {
  hardcore();  // prices received x0.9
  game->set_money(10);
  give("crate", 1);
  give("daisy", 3);
  give("rose", 1);
  give("seeds", 2);  // the grocer does not take seeds
  SellShopScreen& s = open_sell("grocer");
  // The game's own goods first, then the farm's.
  EXPECT_EQ(names(s.units()), (Units{L"Crate", L"Daisy", L"Rose"}));
  // 10 x 0.9 = 9; 30 x 0.9 = 27; 40 x 0.9 = 36.
  EXPECT_EQ(sell_row(L"Daisy").price_text().text(), L"9 g");
  EXPECT_EQ(sell_row(L"Rose").price_text().text(), L"27 g");
  EXPECT_EQ(sell_row(L"Crate").price_text().text(), L"36 g");
  EXPECT_EQ(sell_row(L"Daisy").count_text().text(), L"x3");

  SellShopScreen::GoodsUnit& daisy = sell_row(L"Daisy");
  tradetest::click(daisy.sell_one_button());
  EXPECT_EQ(game->get_money(), 19);
  EXPECT_EQ(held("daisy"), 2);
  EXPECT_EQ(daisy.count_text().text(), L"x2");
  tradetest::click(daisy.sell_all_button());
  EXPECT_EQ(game->get_money(), 37);  // two at 9
  EXPECT_EQ(held("daisy"), 0);
  EXPECT_TRUE(daisy.is_sold_out());
  daisy.sell_all();  // nothing left to sell
  EXPECT_EQ(game->get_money(), 37);

  settle(1);
  EXPECT_EQ(names(s.units()), (Units{L"Crate", L"Rose"}));
  const int crate_height = s.units().front()->dimensions().height();
  EXPECT_EQ(s.units().back()->position(), Point2I(100, 60 + crate_height));  // moved up into the free row
  tradetest::click(sell_row(L"Rose").sell_one_button());
  EXPECT_EQ(game->get_money(), 64);
  settle(1);
  EXPECT_EQ(names(s.units()), (Units{L"Crate"}));
  EXPECT_EQ(held("seeds"), 2);
  EXPECT_EQ(held("crate"), 1);
}

TEST_F(Trade, EscapeLeavesEitherScreen) {
  open_buy("smith").on_escape();
  settle();
  EXPECT_NE(top(), buy_screen.get());
  open_sell("grocer").on_escape();
  settle();
  EXPECT_NE(top(), sell_screen.get());
}

}  // namespace
