// A double click whose first click went on to another screen: the window sends down, up,
// double click, up, and the second press would land on whatever the new screen has under the
// same spot. It presses nothing there; a double click on one screen, or on a pop-up the first
// click opened, still presses twice, and a plain click on the new screen works at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SteppedScreens.h"
#include "core/lumora/gui/BasicButton.h"
#include "platform/WinMessages.h"

namespace {

using stepped_screens::GreyScreen;

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// A grey screen with a counting button at 100,50 (40x20).
struct CountingScreen {
  GreyScreen screen;
  BasicButton button;
  int clicks = 0;
  explicit CountingScreen(ScreenSystem* system) : screen(system), button(screen.control(), std::string()) {
    button.set_position(Point2I(100, 50));
    button.set_dimensions(Dimensions2I(40, 20));
    button.set_on_click([this] { ++clicks; });
  }
  ~CountingScreen() { button.remove_from_parent(); }
};

class DoubleClickTest : public ::testing::Test, public stepped_screens::SteppedScreens {
 protected:
  CountingScreen first{&system};
  CountingScreen second{&system};

  DoubleClickTest() {
    system.push_screen(&first.screen);
    step();
    move(110, 60);
  }

  void move(int x, int y) { send(platform::WM_MOUSEMOVE, (y << 16) | x); }
  void send(uint32_t message, int32_t lparam = (60 << 16) | 110) { system.process_message(message, 0, lparam); }
};

TEST_F(DoubleClickTest, TheSecondPressOfADoubleClickThatOpenedAScreenPressesNothingThere) {
  first.button.set_on_click([this] {
    ++first.clicks;
    system.push_screen(&second.screen);
  });
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  step();  // the new screen stands, its button under the pointer
  ASSERT_EQ(system.top_screen(), &second.screen);
  move(110, 60);
  send(platform::WM_LBUTTONDBLCLK);
  send(platform::WM_LBUTTONUP);
  EXPECT_EQ(first.clicks, 1);
  EXPECT_EQ(second.clicks, 0);
  EXPECT_FALSE(second.button.is_selected());

  // The next click is the player's own.
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  EXPECT_EQ(second.clicks, 1);
}

// A pop-up over the same screen (the next tip, a dialog) is no other screen: a quick second
// click on it is the player's own, as when tips that follow one another are closed fast.
TEST_F(DoubleClickTest, APopUpOpenedByTheFirstClickTakesTheSecond) {
  first.button.set_on_click([this] {
    ++first.clicks;
    system.push_modal_screen(&second.screen);
  });
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  step();
  ASSERT_EQ(system.top_screen(), &second.screen);
  send(platform::WM_LBUTTONDBLCLK);
  send(platform::WM_LBUTTONUP);
  EXPECT_EQ(second.clicks, 1);
}

// Leaving a screen by popping it is a change of screen as well: the screen below does not
// take the second press.
TEST_F(DoubleClickTest, TheScreenBelowAPoppedScreenIsNotPressedByTheSecondPress) {
  system.push_screen(&second.screen);
  step();
  second.button.set_on_click([this] {
    ++second.clicks;
    system.pop_screen();
  });
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  step();
  ASSERT_EQ(system.top_screen(), &first.screen);
  send(platform::WM_LBUTTONDBLCLK);
  send(platform::WM_LBUTTONUP);
  EXPECT_EQ(second.clicks, 1);
  EXPECT_EQ(first.clicks, 0);
}

TEST_F(DoubleClickTest, ADoubleClickOnOneScreenPressesItsButtonTwice) {
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  step();
  send(platform::WM_LBUTTONDBLCLK);
  send(platform::WM_LBUTTONUP);
  EXPECT_EQ(first.clicks, 2);
}

// A screen change between two separate clicks (the second a plain press) leaves the second
// click to the new screen: only a double click's press is tied to the click before it.
TEST_F(DoubleClickTest, APlainPressAfterTheScreenChangedPressesTheNewScreen) {
  first.button.set_on_click([this] {
    ++first.clicks;
    system.push_screen(&second.screen);
  });
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  step();
  send(platform::WM_LBUTTONDOWN);
  send(platform::WM_LBUTTONUP);
  EXPECT_EQ(second.clicks, 1);
}

}  // namespace
