// Logos fading in, staying and fading out one drawn frame at a time, the finished callback,
// and cancelling by click or key.
#include <gtest/gtest.h>

#include <string>

#include "LogoFaderWorld.h"
#include "core/animation/Animation.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"

namespace {

using namespace zorel::lumora;

class LogoFaderTest : public logo_fader_world::LogoFaderWorld {
 protected:
  // One frame as the application runs it: a calculation, then a draw. The centre pixel's
  // red channel tells how far the white logo shows over the black background.
  int frame(LogoFaderScreen& screen) {
    screen.on_calculate();
    Nimb::Graphics g(&window);
    screen.draw(&g);
    return centre();
  }
};

TEST_F(LogoFaderTest, ImageLogoFadesInStaysAndFadesOutPerDrawnFrame) {
  LogoFaderScreen screen(&system);
  EXPECT_EQ(screen.control()->dimensions(), zorel::math::Dimensions2I(800, 600));
  // Fade 2 s and show 2 s: 8 frames each at 0.25 s, 6 s of steps in all (600 frames at
  // 0.01 s, the same sum in steps that add up exactly).
  screen.set_time_step(0.25f);
  screen.set_on_finished([this] { ++finished; });
  screen.add_image(white_logo());
  // Fading in: opacity k/8 after k steps, alpha (int)(k / 8 * 255 + 0.5).
  for (int k = 1; k <= 8; ++k) {
    const int shown = frame(screen);
    EXPECT_NEAR(shown, static_cast<int>(k / 8.0f * 255.0f + 0.5f), 1) << k;
  }
  EXPECT_EQ(screen.state(), 2);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(frame(screen), 255) << k;
  EXPECT_EQ(screen.state(), 3);
  for (int k = 1; k <= 7; ++k) EXPECT_NEAR(frame(screen), static_cast<int>((1.0f - k / 8.0f) * 255.0f + 0.5f), 1) << k;
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(frame(screen), 0);  // the 24th frame: opacity 0, the logo leaves
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(screen.state(), 0);
  // An empty sequence calls back at every calculation.
  screen.on_calculate();
  screen.on_calculate();
  EXPECT_EQ(finished, 3);
}

TEST_F(LogoFaderTest, NoDrawNoProgress) {
  LogoFaderScreen screen(&system);
  screen.set_time_step(0.5f);
  screen.add_image(white_logo());
  frame(screen);
  EXPECT_NEAR(frame(screen), 128, 1);  // 1 s of 2 faded in
  // Covered: only the first calculation follows a draw, the other nine wait for one.
  for (int i = 0; i < 10; ++i) screen.on_calculate();
  Nimb::Graphics g(&window);
  screen.draw(&g);
  EXPECT_NEAR(static_cast<int>(pixel(400, 300) >> 16 & 0xFF), 191, 1);
}

TEST_F(LogoFaderTest, ClickOrKeyCancelsUnlessSwitchedOff) {
  Input input;
  for (int kind = 0; kind < 2; ++kind) {
    for (bool enabled : {true, false}) {
      LogoFaderScreen screen(&system);
      finished = 0;
      screen.set_on_finished([this] { ++finished; });
      if (!enabled) screen.set_cancel_disabled();
      screen.add_image(white_logo());
      screen.add_image(white_logo());
      frame(screen);
      std::unique_ptr<events::Event> event;
      if (kind == 0) {
        event = std::make_unique<SelectPressEvent>(input);
      } else {
        event = std::make_unique<KeyPressEvent>(input, 32, false);
      }
      bool accepted = false;
      // Deliver through the screen's tree as the dispatch does: the first acceptor processes.
      Nimb::Widget* root = screen.control()->widget();
      for (Nimb::Widget* w : root->widgets) {
        Control* child = Control::from_widget(w);
        if (child != nullptr && child->accept(*event)) {
          accepted = true;
          EXPECT_FALSE(child->process(*event));
        }
      }
      EXPECT_TRUE(accepted);
      EXPECT_EQ(finished, enabled ? 1 : 0) << kind;
      EXPECT_EQ(screen.logos_left(), enabled ? 0 : 2) << kind;
    }
  }
}

TEST_F(LogoFaderTest, EndedAnimationLogoStaysNoTimeAtFullOpacity) {
  LogoFaderScreen screen(&system);
  screen.set_time_step(1.0f);
  screen.set_on_finished([this] { ++finished; });
  // A scene without keys plays 0 s: it draws nothing and stays no time (0 - 2 - 2 < 0).
  screen.add_animation(std::make_shared<a3d::Animation>());
  frame(screen);
  EXPECT_EQ(screen.state(), 1);
  frame(screen);  // faded in at 2 s; the stay of 0 s takes no time: fading out at once
  EXPECT_EQ(screen.state(), 3);
}

TEST_F(LogoFaderTest, BackgroundColourFillsTheWindow) {
  LogoFaderScreen screen(&system);
  screen.set_background_color(Nimb::Color(10, 20, 30, 255));
  Nimb::Graphics g(&window);
  screen.draw(&g);
  for (uint32_t p : {pixel(0, 0), pixel(799, 599)}) {
    EXPECT_EQ(p >> 16 & 0xFF, 10u);
    EXPECT_EQ(p >> 8 & 0xFF, 20u);
    EXPECT_EQ(p & 0xFF, 30u);
  }
}

}  // namespace
