// The logo's time follows the update steps however few frames the display draws: a display
// that draws one frame in three shows the logo for the same time, in a third of the frames.
#include <gtest/gtest.h>

#include "LogoFaderWorld.h"

namespace {

using namespace zorel::lumora;

class LogoFaderClockTest : public logo_fader_world::LogoFaderWorld {
 protected:
  // A white logo on the default timing (fade 2 s, show 2 s) stepped 0.125 s a calculation.
  void set_up(LogoFaderScreen& screen) {
    screen.set_time_step(0.125f);
    screen.set_on_finished([this] { ++finished; });
    screen.add_image(white_logo());
  }

  // Three updates, then one drawn frame: 0.375 s of steps a frame. The centre pixel's red
  // channel tells how far the white logo shows over the black background.
  int slow_frame(LogoFaderScreen& screen) {
    for (int i = 0; i < 3; ++i) screen.on_calculate();
    Nimb::Graphics g(&window);
    screen.draw(&g);
    return centre();
  }
};

TEST_F(LogoFaderClockTest, ASlowDisplayShowsTheLogoForItsTimeInFewerFrames) {
  LogoFaderScreen screen(&system);
  set_up(screen);
  // The first update moves the logo at once; the two after it wait for the next drawn frame,
  // so frame k shows 0.375 k - 0.25 s. Fading in, opacity t / 2, alpha (int)(a x 255 + 0.5).
  const int fading_in[] = {16, 64, 112, 159, 207};  // 0.125, 0.5, 0.875, 1.25, 1.625 s
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(slow_frame(screen), fading_in[k - 1], 1) << k;
  EXPECT_EQ(screen.state(), 1);
  EXPECT_EQ(slow_frame(screen), 255);  // 2 s: faded in, shown from now
  EXPECT_EQ(screen.state(), 2);
  for (int k = 7; k <= 11; ++k) EXPECT_EQ(slow_frame(screen), 255) << k;  // up to 3.875 s
  EXPECT_EQ(slow_frame(screen), 255);  // 4.25 s: the 0.25 s over the stay come off the fade
  EXPECT_EQ(screen.state(), 3);
  const int fading_out[] = {175, 128, 80, 32};  // 4.625 s (0.625 into the fade) .. 5.75 s
  for (int k = 13; k <= 16; ++k) EXPECT_NEAR(slow_frame(screen), fading_out[k - 13], 1) << k;
  EXPECT_EQ(finished, 0);
  slow_frame(screen);  // 6.125 s
  EXPECT_EQ(finished, 1) << "over after 17 frames, the 6 s the logo is given, not 48 frames";
  EXPECT_EQ(screen.state(), 0);
}

TEST_F(LogoFaderClockTest, OneLongFrameCarriesTheLogoThroughSeveralStates) {
  LogoFaderScreen screen(&system);
  set_up(screen);
  Nimb::Graphics g(&window);
  screen.on_calculate();
  screen.draw(&g);  // 0.125 s in
  // A frame that took 36 updates: the first moves the logo, the other 35 (4.375 s) wait.
  for (int i = 0; i < 36; ++i) screen.on_calculate();
  screen.draw(&g);
  EXPECT_EQ(screen.state(), 1);
  screen.on_calculate();  // 4.75 s: past the fade-in and the stay, 0.75 s into the fade-out
  screen.draw(&g);
  EXPECT_EQ(centre(), 255) << "drawn at full opacity before it moves on";
  EXPECT_EQ(screen.state(), 3);
  screen.on_calculate();  // 4.875 s: opacity 1 - 0.875 / 2
  screen.draw(&g);
  EXPECT_NEAR(centre(), 143, 1);
  EXPECT_EQ(finished, 0);
}

TEST_F(LogoFaderClockTest, AScreenNeverDrawnDoesNotMove) {
  LogoFaderScreen screen(&system);
  set_up(screen);
  for (int i = 0; i < 100; ++i) screen.on_calculate();
  EXPECT_EQ(screen.state(), 1) << "the first calculation follows the drawn flag it starts with";
  EXPECT_EQ(finished, 0);
}

}  // namespace
