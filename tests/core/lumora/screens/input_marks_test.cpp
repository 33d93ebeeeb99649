// Input draws only what it changes: a button lit by the hover or pressed is drawn again in its
// own rectangle and nowhere else, and a mouse move or key over nothing that changes draws
// nothing, in software and on the 3-D path.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SteppedScreens.h"
#include "core/lumora/gui/BasicButton.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/Graphics.h"
#include "platform/WinMessages.h"

namespace {

using stepped_screens::GreyScreen;

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

constexpr uint32_t kGrey = 0xC8C8C8, kPlain = 0x287828, kLit = 0x50C850, kHeld = 0x143C14,
                   kSentinel = 0xFF00FF;

// A button whose look follows its state and which marks nothing of its own, as a game
// control's look drawn from the button's state would.
class StateSquare : public BasicButton {
 public:
  explicit StateSquare(Control* parent) : BasicButton(parent, std::string()) {}
  void on_draw(Nimb::Graphics* g) override {
    const uint32_t rgb = is_selected() ? kHeld : is_activated() ? kLit : kPlain;
    g->SetColor(Nimb::Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
    g->FillRect(0, 0, dimensions().width(), dimensions().height());
  }
};

// The grey screen with the button at 100,50 (40x20), pushed.
struct ButtonScreen {
  GreyScreen screen;
  StateSquare button;
  explicit ButtonScreen(ScreenSystem* system) : screen(system), button(screen.control()) {
    button.set_position(Point2I(100, 50));
    button.set_dimensions(Dimensions2I(40, 20));
    system->push_screen(&screen);
  }
  ~ButtonScreen() { button.remove_from_parent(); }
};

class InputMarksTest : public ::testing::TestWithParam<bool>, public stepped_screens::SteppedScreens {
 protected:
  InputMarksTest() : SteppedScreens(GetParam()) {}

  void move(int x, int y) { system.process_message(platform::WM_MOUSEMOVE, 0, (y << 16) | x); }
  std::vector<uint32_t> picture() {
    std::vector<uint32_t> out;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) out.push_back(pixel(x, y));
    return out;
  }
  // Paints the screen image over (software keeps what a pass does not draw).
  void sentinel() {
    uint32_t* bits = screen.GetBits();
    for (int i = 0; i < 800 * 600; ++i) bits[i] = 0xFF000000u | kSentinel;
    screen.BitsChanged();
  }
  // Every pixel against what it was: those inside the button (100..139 x 50..69) must be
  // `inside`, all others unchanged.
  ::testing::AssertionResult only_button_changed(const std::vector<uint32_t>& before, uint32_t inside) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const bool in = x >= 100 && x < 140 && y >= 50 && y < 70;
        const uint32_t want = in ? inside : before[static_cast<size_t>(y) * 800 + x];
        if (pixel(x, y) != want)
          return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex << pixel(x, y)
                                               << " instead of " << want;
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_P(InputMarksTest, AHoverDrawsTheButtonAgainAndNothingElse) {
  ButtonScreen shown(&system);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  const std::vector<uint32_t> plain = picture();
  ASSERT_EQ(pixel(100, 50), kPlain);
  ASSERT_EQ(pixel(99, 50), kGrey);

  // Over nothing that changes: no frame.
  move(300, 300);
  move(99, 49);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{});

  // Onto the button's top-left pixel: its rectangle lit, one frame, nothing else changed.
  move(100, 50);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_TRUE(only_button_changed(plain, kLit));
  const std::vector<uint32_t> lit = picture();

  // Within the button: nothing changes.
  move(139, 69);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{});

  // Pressed and released: drawn each time, in the button only.
  system.process_message(platform::WM_LBUTTONDOWN, 1, (69 << 16) | 139);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_TRUE(only_button_changed(plain, kHeld));
  system.process_message(platform::WM_LBUTTONUP, 0, (69 << 16) | 139);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_TRUE(only_button_changed(plain, kLit));

  // One past the bottom-right corner: off the button, plain again.
  move(140, 70);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_TRUE(only_button_changed(lit, kPlain));
}

// In software the pass draws the button's rectangle only: whatever else the screen image
// holds stays as it was.
TEST_P(InputMarksTest, InSoftwareAHoverDrawsOnlyTheButtonsRectangle) {
  if (GetParam()) GTEST_SKIP() << "this 3-D stand-in has no device to cut its draws (the kept frame's own tests draw through Mesa)";
  ButtonScreen shown(&system);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  sentinel();
  const std::vector<uint32_t> painted = picture();
  move(120, 60);
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  EXPECT_TRUE(only_button_changed(painted, kLit));
}

// Keys that nothing takes draw nothing.
TEST_P(InputMarksTest, KeysThatChangeNothingDrawNothing) {
  GreyScreen screen_(&system);
  system.push_screen(&screen_);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  for (uint32_t message : {platform::WM_KEYDOWN, platform::WM_CHAR, platform::WM_KEYUP}) {
    system.process_message(message, 65, 0);
    EXPECT_EQ(drawn_steps(3), std::vector<int>{}) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(SoftwareAnd3D, InputMarksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("ThreeD") : std::string("Software");
                         });

}  // namespace
