// The confirmation pop-ups: how a picture is fitted into its box, the keys and buttons the
// player has with and without a buy action, and where the sell pop-up draws its plant.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "engine/gfx/Graphics.h"
#include "game/shop/BuyShopItemControl.h"
#include "game/shop/SellShopVegetation.h"
#include "tests/game/shop/ShopTestKit.h"

namespace {

using namespace shoptest;

// A square counts as wide here, so a 31 x 31 picture in a 20 x 30 box ends up 30 x 30, still wider
// than the box. Only a picture taller than wide is held to the box width. Divisions drop the
// remainder: 30 x 31 gives 31 * 20 / 30 = 20, not 21.
TEST(BuyPicture, TallPicturesAreLimitedByWidthThenHeightWidePicturesByHeightOnly) {
  // Each row holds the picture's size, then the box, then the size expected back.
  struct Case {
    int w, h, bw, bh, want_w, want_h;
  } cases[] = {
      {40, 100, 20, 30, 12, 30},  // 20 x 50 first, then 40 * 30 / 100 = 12
      {100, 40, 20, 30, 75, 30},  // wider than the box: only the height limits
      {20, 30, 20, 30, 20, 30},   // exactly the box
      {21, 30, 20, 30, 20, 28},   // one wider and taller than wide: 30 * 20 / 21 = 28
      {31, 30, 20, 30, 31, 30},   // wider than tall: the box height holds it, kept
      {31, 31, 20, 30, 30, 30},   // square, one taller than the box: 31 * 30 / 31 = 30
      {10, 31, 20, 30, 9, 30},    // one taller: 10 * 30 / 31 = 9
      {30, 31, 20, 30, 20, 20},   // taller and wider: 31 * 20 / 30 = 20
      {19, 29, 20, 30, 19, 29},   // one short each way: kept
  };
  for (const Case& c : cases) {
    const math::Dimensions2I got = gv::fit_buy_picture(c.w, c.h, c.bw, c.bh);
    EXPECT_EQ(got.width(), c.want_w) << c.w << "x" << c.h;
    EXPECT_EQ(got.height(), c.want_h) << c.w << "x" << c.h;
  }
}

// The skin goes up before any pop-up is built, because the pop-ups take their layout, fonts and
// button labels from it. Tests declare this world ahead of the control so that the control is
// destroyed while the skin still exists.
struct PopupWorld {
  ShopSkin skin{shop_pictures(), shop_skin_elements(), shop_texts()};
  farmtest::CommonTree tree;
  lumora::Input input;
  // The counters move only through the actions a test installs itself; the world connects none of
  // them.
  int bought = 0, cancelled = 0, sold = 0;

  // Hands the press straight to the control, with no screen system in between and no key release
  // after it. The codes used below are 13 for Enter, 27 for Escape and 32 for the space bar.
  void key(lumora::Control& c, int code) {
    lumora::KeyPressEvent e(input, code, false);
    c.process_event(e);
  }
};

// The buy button has to be both hidden and disabled, since Enter follows the enabled state and not
// what is drawn.
TEST(BuyPopup, WithoutABuyActionOnlyCancelIsOfferedAndEnterDoesNothing) {
  PopupWorld w;
  gv::BuyShopItemControl c(nullptr, L"Ridge", L"Price: 100", L"A bed.");
  c.set_on_cancel([&] { ++w.cancelled; });
  EXPECT_FALSE(c.buy_button().is_visible());
  EXPECT_FALSE(c.buy_button().is_enabled());
  EXPECT_TRUE(c.cancel_button().is_visible());
  w.key(c, 13);
  EXPECT_EQ(w.bought, 0);
  w.key(c, 27);
  EXPECT_EQ(w.cancelled, 1);
}

TEST(BuyPopup, EnterBuysOnlyWhileTheBuyButtonIsEnabledAndOtherKeysDoNothing) {
  PopupWorld w;
  gv::BuyShopItemControl c(nullptr, L"Ridge", L"Price: 100", L"A bed.");
  // Installing the action is what makes the button visible and enabled; the constructor alone
  // leaves it off, as the test above shows.
  c.set_on_buy([&] { ++w.bought; });
  EXPECT_TRUE(c.buy_button().is_visible());
  EXPECT_TRUE(c.buy_button().is_enabled());
  w.key(c, 13);
  EXPECT_EQ(w.bought, 1);
  w.key(c, 32);
  w.key(c, 27);  // no cancel action installed
  EXPECT_EQ(w.bought, 1);
  // The action stays installed, so the count staying at 1 shows that the button's state alone
  // holds Enter back.
  c.buy_button().disable();
  w.key(c, 13);
  EXPECT_EQ(w.bought, 1);
}

TEST(BuyPopup, TakesPointerMovesPressesAndKeysAndNothingElse) {
  PopupWorld w;
  gv::BuyShopItemControl c(nullptr, L"Ridge", L"1", L"");
  lumora::PositionEvent move(w.input, math::Point2I(0, 0));
  lumora::SelectPressEvent press(w.input);
  lumora::KeyPressEvent key(w.input, 13, false);
  lumora::SelectReleaseEvent release(w.input);
  lumora::KeyReleaseEvent key_up(w.input, 13);
  EXPECT_TRUE(c.accept_event(move));
  EXPECT_TRUE(c.accept_event(press));
  EXPECT_TRUE(c.accept_event(key));
  EXPECT_FALSE(c.accept_event(release));
  EXPECT_FALSE(c.accept_event(key_up));
  // A release is not accepted, yet process_event still answers true when one is handed over
  // directly.
  EXPECT_TRUE(c.process_event(release));
}

TEST(BuyPopup, TheDescriptionBoxSetsTheWidthAndTheButtonsStandTenPixelsBelowIt) {
  PopupWorld w;
  gv::BuyShopItemControl c(nullptr, L"Ridge", L"1", L"");
  // Box at (10, 120), 200 wide: the content reaches x = 210, the lines centre on 10 + 100.
  EXPECT_EQ(c.name_position(), math::Point2I(110, 80));
  EXPECT_EQ(c.price_position(), math::Point2I(110, 100));
  // The height is read back from the control, so the expected button row follows the description's
  // real height instead of assuming the 40 of the layout.
  const int bottom = 120 + c.description_spot().dimensions().height();
  EXPECT_EQ(c.buy_button().position().y(), bottom + 10);
  EXPECT_EQ(c.cancel_button().position().y(), bottom + 10);
  // The buttons centre on one and three quarters of the content width. The quarter is rounded
  // first: 210 / 4 = 52 and 3 * 52 = 156, whereas 3 * 210 / 4 would give 157.
  EXPECT_EQ(c.buy_button().position().x(), 210 / 4 - c.buy_button().dimensions().width() / 2);
  EXPECT_EQ(c.cancel_button().position().x(), 3 * (210 / 4) - c.cancel_button().dimensions().width() / 2);
  EXPECT_EQ(c.dimensions().width(), 210);
}

TEST(BuyPopup, ANameWiderThanTheDescriptionBoxWidensItAndMovesTheButtonsOutward) {
  PopupWorld w;
  // 26 characters of 10 pixels: 260 wide against the box's 200.
  gv::BuyShopItemControl c(nullptr, L"A very long item name here", L"1", L"");
  // The name still starts at the box's left edge, x = 10, so its centre moves from 110 to 140 and
  // the right edge from 210 to 270. The button centres follow from 52 to 67 and from 156 to 201.
  EXPECT_EQ(c.name_position().x(), 10 + 260 / 2);
  EXPECT_EQ(c.dimensions().width(), 270);
  EXPECT_EQ(c.buy_button().position().x(), 270 / 4 - c.buy_button().dimensions().width() / 2);
  EXPECT_EQ(c.cancel_button().position().x(), 3 * (270 / 4) - c.cancel_button().dimensions().width() / 2);
}

TEST(SellPopup, TheLinesAreCentredRightOfThePictureBoxAndTheButtonsUnderThePrice) {
  PopupWorld w;
  gv::SellShopVegetation c(nullptr, L"Sprout", L"You get 8");
  // Text column from 10 + 40 + 20 = 70 to 70 + 90 (the wider price line) = 160.
  EXPECT_EQ(c.name_position(), math::Point2I(70 + 45, 80));
  EXPECT_EQ(c.price_position(), math::Point2I(70 + 45, 100));
  // The price line starts at y = 100 and is 12 high, so the buttons begin 10 pixels under it, at
  // 122.
  EXPECT_EQ(c.sell_button().position(), math::Point2I(160 / 4 - c.sell_button().dimensions().width() / 2, 100 + 12 + 10));
  EXPECT_EQ(c.cancel_button().position().x(), 3 * (160 / 4) - c.cancel_button().dimensions().width() / 2);
  const int buttons = std::max(c.sell_button().dimensions().height(), c.cancel_button().dimensions().height());
  // The 112 is the bottom of the price line. The 20 covers the gap of 10 above the buttons and
  // another 10 below the taller one.
  EXPECT_EQ(c.dimensions(), math::Dimensions2I(160, 112 + buttons + 20));
}

TEST(SellPopup, APictureLargerThanTheBoxIsSqueezedToItAndCentredInTheOtherDirection) {
  PopupWorld w;
  auto plant = hudtest::solid(50, 50, 0xFF00FF00);
  // The pop-up receives a bare pointer, so the picture is declared first and outlives it.
  gv::SellShopVegetation c(plant.get(), L"Sprout", L"You get 8");
  auto target = hudtest::solid(100, 100, 0xFF000000);
  Nimb::Graphics g(target.get());
  // Unlike fit_buy_picture, this does not keep the proportions: the width of 50 is cut to 40 while
  // the height of 50 stays. The spare 60 - 50 = 10 rows are split evenly, which puts the top at 10
  // + 5 = 15.
  c.on_draw(&g);
  // Box (10, 10) 40 x 60: drawn 40 x 50 at (10, 15).
  const uint32_t green = 0xFF00FF00, black = 0xFF000000;
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*target, 10, 15), green));
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*target, 49, 64), green));
  // The four black probes lie one pixel outside each edge: above, below, right and left. Together
  // with the two green corners they pin the drawn area to x 10 to 49 and y 15 to 64.
  EXPECT_EQ(hudtest::pixel(*target, 10, 14), black);
  EXPECT_EQ(hudtest::pixel(*target, 10, 65), black);
  EXPECT_EQ(hudtest::pixel(*target, 50, 15), black);
  EXPECT_EQ(hudtest::pixel(*target, 9, 15), black);
}

TEST(SellPopup, EscapeCancelsEnterSellsOnlyWhileTheSellButtonIsEnabled) {
  PopupWorld w;
  gv::SellShopVegetation c(nullptr, L"Sprout", L"You get 8");
  w.key(c, 27);  // nothing installed: nothing happens
  w.key(c, 13);
  // The two presses above came before any action existed, so the counts of 1 below belong only to
  // the presses that follow.
  c.set_on_sell([&] { ++w.sold; });
  c.set_on_cancel([&] { ++w.cancelled; });
  w.key(c, 13);
  w.key(c, 27);
  EXPECT_EQ(w.sold, 1);
  EXPECT_EQ(w.cancelled, 1);
  c.sell_button().disable();
  w.key(c, 13);
  EXPECT_EQ(w.sold, 1);
}

}  // namespace
