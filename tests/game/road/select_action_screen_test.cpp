// The small menu over a town: buttons the creator adds, labelled from the language texts and
// aligned where the skin says; a button runs only its own action, Escape closes the menu.
#include "tests/game/road/TradeTestKit.h"

#include "core/lumora/gui/StringPushButton.h"
#include "game/road/SelectActionScreen.h"

using namespace zorel::green_vale;
using zorel::math::Point2I;

namespace {

struct Menu : tradetest::TradeWorld {
  std::unique_ptr<SelectActionScreen> menu;
  void TearDown() override {
    if (game) system().pop_all_screens();
    menu.reset();
    TradeWorld::TearDown();
  }
  SelectActionScreen& open() {
    // Where controls stand is a language property; how they align, the skin's.
    hudtest::set_property(*lang, "root/market/buy", "position", "50; 60");
    hudtest::set_property(*lang, "root/market/sell", "position", "400; 200");
    hudtest::set_property(*lang, "root/market/leave", "position", "700; 500");
    menu = std::make_unique<SelectActionScreen>(session.get(), "root/market");
    return *menu;
  }
  void push() {
    system().push_modal_screen(menu.get());
    settle();
    shown(*menu);
  }
};

TEST_F(Menu, ButtonsAreLabelledAndAlignedFromTheSkin) {
  std::vector<std::string> ran;
  SelectActionScreen& m = open();
  m.add_action("root/market/buy", [&] { ran.push_back("buy"); });
  m.add_action("root/market/sell", [&] { ran.push_back("sell"); });
  m.add_action("root/market/leave", [&] { ran.push_back("leave"); });
  push();
  ASSERT_EQ(m.buttons().size(), 3u);
  auto it = m.buttons().begin();
  zorel::lumora::StringPushButton& buy = **it++;
  zorel::lumora::StringPushButton& sell = **it++;
  zorel::lumora::StringPushButton& leave = **it;
  EXPECT_EQ(buy.label(), L"Buy goods");
  EXPECT_EQ(sell.label(), L"Sell goods");
  EXPECT_EQ(leave.label(), L"root/market/leave/text/@label");  // no text: its key shows
  // No "align": where its own element puts it. "center": half its width to the left of the
  // position; "right": its whole width.
  EXPECT_EQ(buy.position(), Point2I(50, 60));
  ASSERT_GT(sell.dimensions().width(), 0);
  EXPECT_EQ(sell.position(), Point2I(400 - sell.dimensions().width() / 2, 200));
  EXPECT_EQ(leave.position(), Point2I(700 - leave.dimensions().width(), 500));

  tradetest::click(sell);
  EXPECT_EQ(ran, (std::vector<std::string>{"sell"}));
  settle();
  EXPECT_EQ(top(), menu.get());  // the action decides whether the menu closes
  m.on_escape();
  settle();
  EXPECT_NE(top(), menu.get());
}

TEST_F(Menu, WithoutActionsItStillClosesOnEscape) {
  open();
  push();
  EXPECT_EQ(top(), menu.get());
  EXPECT_TRUE(menu->buttons().empty());
  menu->on_escape();
  settle();
  EXPECT_NE(top(), menu.get());
}

}  // namespace
