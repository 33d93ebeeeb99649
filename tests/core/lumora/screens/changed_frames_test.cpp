// A screen is drawn (and so presented) only on the updates whose picture changed: a still
// screen once, a moving control on exactly its own steps, a fade or a burst of particles
// until it ends and then no more. A see-through control drawn again does not darken what
// lies behind it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SteppedScreens.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/ControlEffect.h"
#include "core/lumora/gui/StaticFillRect.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenEffect.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "platform/WinMessages.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// A filled square whose colour the test changes from the control's own step.
class Square : public Control {
 public:
  Nimb::Color colour{40, 120, 40, 255};
  std::function<void(Square&)> step;  // run on every update of the control
  void on_calculate(float dt) override {
    Control::on_calculate(dt);
    if (step) step(*this);
  }
  void on_draw(Nimb::Graphics* g) override {
    g->SetColor(colour);
    g->FillRect(0, 0, dimensions().width(), dimensions().height());
  }
};

// A screen that paints its whole area one colour and runs a step of its own each calculation.
class PaintedScreen : public BasicScreen {
 public:
  explicit PaintedScreen(ScreenSystem* system) : BasicScreen(system, std::string()) {
    control()->set_position(Point2I(0, 0));
    control()->set_dimensions(Dimensions2I(200, 100));
  }
  std::function<void()> step;
  ScreenEffect* show = nullptr;
  void draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(200, 200, 200, 255));
    g->FillRect(0, 0, 200, 100);
  }
  void on_calculate() override {
    BasicScreen::on_calculate();
    if (step) step();
  }
  ScreenEffect* create_show_effect() override { return show; }
};

// Runs for a given number of updates.
class CountedScreenEffect : public ScreenEffect {
 public:
  CountedScreenEffect(BasicScreen* screen, int steps) : ScreenEffect(screen), left_(steps) {}
  bool is_running() override { return left_ > 0; }
  void update(float) override { --left_; }
  void draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(0, 0, 0, 255));
    g->FillRect(0, 0, 10 * left_, 10);
  }

 private:
  int left_;
};

class CountedControlEffect : public ControlEffect {
 public:
  explicit CountedControlEffect(int steps) : steps_(steps) {}
  void draw(Nimb::Graphics*) override {}
  void update(float) override { ++done_; }
  bool draws_control() override { return true; }
  bool updates_control() override { return true; }
  bool is_finished() override { return done_ >= steps_; }
  void begin(bool) override { done_ = 0; }
  void start() override {}

 private:
  int steps_;
  int done_ = 0;
};

class ChangedFramesTest : public ::testing::Test, public stepped_screens::SteppedScreens {
 protected:
  // A modal dialog over a screen that covers the window, both drawn once: the dialog's shade
  // of alpha 128 is up.
  void show_dialog_over(PaintedScreen& below, PaintedScreen& dialog) {
    below.control()->set_dimensions(Dimensions2I(800, 600));
    system.push_screen(&below);
    system.push_modal_screen(&dialog);
    ASSERT_TRUE(step());
    ASSERT_TRUE(dialog.overlay()->is_visible());
  }
};

TEST_F(ChangedFramesTest, AStillScreenIsDrawnOnceAndThenNoMore) {
  PaintedScreen still(&system);
  Square square;
  still.control()->add_child(&square);
  square.set_position(Point2I(10, 10));
  square.set_dimensions(Dimensions2I(20, 20));
  system.push_screen(&still);
  EXPECT_EQ(drawn_steps(100), std::vector<int>{1});
  EXPECT_EQ(pixel(15, 15), 0x287828u);
  EXPECT_EQ(pixel(100, 50), 0xC8C8C8u);
  square.remove_from_parent();
}

TEST_F(ChangedFramesTest, AMovingControlIsDrawnOnExactlyTheStepsItChanges) {
  PaintedScreen screen_(&system);
  Square blinker;
  screen_.control()->add_child(&blinker);
  blinker.set_dimensions(Dimensions2I(20, 20));
  int updates = 0;
  blinker.step = [&updates](Square& s) {
    if (++updates % 7 != 0) return;
    s.colour = s.colour.red == 40 ? Nimb::Color(250, 250, 0, 255) : Nimb::Color(40, 120, 40, 255);
    s.mark_dirty();
  };
  system.push_screen(&screen_);
  ASSERT_TRUE(step());  // the first picture
  const int first = updates;
  const std::vector<int> drawn = drawn_steps(30);
  std::vector<int> expected;
  for (int i = 1; i <= 30; ++i)
    if ((first + i) % 7 == 0) expected.push_back(i);
  EXPECT_EQ(drawn, expected);
  blinker.remove_from_parent();
}

TEST_F(ChangedFramesTest, AScreenFadeIsDrawnUntilItEndsAndThenNoMore) {
  PaintedScreen faded(&system);
  CountedScreenEffect fade(&faded, 5);
  faded.show = &fade;
  system.push_screen(&faded);
  // Every step while the fade runs, the step that hands the screen back, then nothing.
  const std::vector<int> drawn = drawn_steps(40);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(pixel(5, 5), 0xC8C8C8u);  // the effect's bar is gone
}

TEST_F(ChangedFramesTest, AControlEffectIsDrawnUntilItEndsAndThenNoMore) {
  PaintedScreen screen_(&system);
  Square square;
  screen_.control()->add_child(&square);
  square.set_dimensions(Dimensions2I(20, 20));
  system.push_screen(&screen_);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  auto effect = std::make_shared<CountedControlEffect>(4);
  square.set_effect(effect);
  effect->start_show();
  EXPECT_EQ(drawn_steps(30), (std::vector<int>{1, 2, 3, 4}));
  square.remove_from_parent();
}

// Particles stepped by their screen: drawn while any system lives, once more to clear the
// last one away, then no more.
TEST_F(ChangedFramesTest, ParticlesAreDrawnWhileAliveAndStopAfterTheLastIsCleared) {
  PaintedScreen screen_(&system);
  StaticParticles particles(screen_.control());
  particles.set_dimensions(Dimensions2I(200, 100));
  screen_.step = [&particles] { particles.update(0.01f); };
  system.push_screen(&screen_);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});

  ParticleInfo burst;
  burst.emission = 100;
  burst.system_lifetime = 0.05f;
  burst.particle_life_min = burst.particle_life_max = 0.05f;
  burst.size_start = burst.size_end = 1.0f;
  for (int c = 0; c < 4; ++c) burst.colour_start[c] = burst.colour_end[c] = 1.0f;
  Nimb::MemoryImage dot;  // a system draws only with a picture
  dot.Create(4, 4);
  dot.FillRect(Nimb::Rect(0, 0, 4, 4), Nimb::Color(255, 255, 255, 255), 0);
  ParticleSystem* system_ = particles.spawn(&dot, burst, 50.0f, 50.0f);
  ASSERT_NE(system_, nullptr);
  int alive_steps = 0, steps = 0;
  bool drawn_while_alive = true;
  while (particles.is_alive(system_) && steps < 100) {
    ++steps;
    ++alive_steps;
    drawn_while_alive = step() && drawn_while_alive;
  }
  EXPECT_TRUE(drawn_while_alive);
  EXPECT_GT(alive_steps, 5);
  EXPECT_LT(steps, 100);
  // The step on which the last system went was drawn; after it, nothing is.
  EXPECT_EQ(drawn_steps(30), std::vector<int>{});
  particles.remove_from_parent();
}

TEST_F(ChangedFramesTest, SelfTimedParticlesAskForTheirNextDrawingWhileShown) {
  PaintedScreen screen_(&system);
  StaticParticles particles(screen_.control());
  particles.set_self_timed(true);
  particles.set_dimensions(Dimensions2I(200, 100));
  system.push_screen(&screen_);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  ParticleInfo endless;
  endless.emission = 10;
  endless.system_lifetime = -1.0f;
  endless.particle_life_min = endless.particle_life_max = 10.0f;
  ASSERT_NE(particles.spawn(nullptr, endless, 50.0f, 50.0f), nullptr);
  EXPECT_EQ(drawn_steps(5), (std::vector<int>{1, 2, 3, 4, 5}));
  particles.kill_all();
  // One drawing clears them; then the screen stands still.
  EXPECT_EQ(drawn_steps(5), (std::vector<int>{1}));
  particles.remove_from_parent();
}

// A modal screen's half-transparent shade over a still screen, marked dirty again and again
// (as a fading shade is): the screen below is drawn again each time, so the shaded pixel keeps the value of
// one shade of alpha 128 over grey 200: 200 x (255 - 128) / 255 = 99.6, that is 99 or 100 by
// the blender's rounding, never the darker value of shades stacked on each other (50 for two).
TEST_F(ChangedFramesTest, AShadeDrawnAgainDoesNotDarkenWhatLiesBehind) {
  PaintedScreen below(&system), dialog(&system);
  show_dialog_over(below, dialog);
  const uint32_t once = pixel(100, 50);
  EXPECT_NEAR(static_cast<int>(once & 0xFF), 100, 1);
  for (int i = 0; i < 5; ++i) {
    dialog.overlay()->mark_dirty();
    ASSERT_TRUE(step());
  }
  EXPECT_EQ(pixel(100, 50), once);
}

// A small change on a modal dialog (a pointer's box, a caret) draws that part again, shade
// included, and leaves every pixel outside it as it was: the shade, which reaches past its own
// control, is still kept to the part. Grey 200 under one shade of alpha 128 is 99 or 100; a
// second shade over the pixels outside would make them 49 or 50.
TEST_F(ChangedFramesTest, AChangedPartUnderAShadeLeavesTheRestAsItWas) {
  PaintedScreen below(&system), dialog(&system);
  show_dialog_over(below, dialog);
  // The screen below paints 0..199 x 0..99; the dialog stands in the middle of the screen.
  const uint32_t shaded = pixel(10, 10);
  EXPECT_NEAR(static_cast<int>(shaded & 0xFF), 100, 1);
  // A part of 32 x 32 at 100,40, as a pointer leaves it.
  manager.AddChangedArea(Nimb::Rect(100, 40, 32, 32));
  ASSERT_TRUE(step());
  struct Probe {
    int x, y;
  };
  // Inside the part (its corners) and one pixel past each of its edges.
  for (const Probe& p : {Probe{100, 40}, Probe{131, 71}, Probe{99, 40}, Probe{132, 71}, Probe{100, 39},
                         Probe{131, 72}, Probe{0, 0}, Probe{199, 99}})
    EXPECT_EQ(pixel(p.x, p.y), shaded) << p.x << "," << p.y;
}

// A text whose colour steps (a fade) is drawn on each change and not for the same colour again.
TEST_F(ChangedFramesTest, AStaticTextIsDrawnWhenItsTextOrColourChangesOnly) {
  PaintedScreen screen_(&system);
  StaticText text(screen_.control());
  text.set_dimensions(Dimensions2I(100, 20));
  system.push_screen(&screen_);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  text.set_color(Nimb::Color(10, 20, 30, 128));
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  text.set_color(Nimb::Color(10, 20, 30, 128));
  EXPECT_EQ(drawn_steps(3), std::vector<int>{});
  text.set_text(L"Next page");
  EXPECT_EQ(drawn_steps(3), std::vector<int>{1});
  text.remove_from_parent();
}

// A mouse or key message that changes nothing on the screen draws nothing: what input changes
// marks itself (tests of the hover looks in input_marks_test).
TEST_F(ChangedFramesTest, InputThatChangesNothingDrawsNothing) {
  PaintedScreen screen_(&system);
  system.push_screen(&screen_);
  ASSERT_EQ(drawn_steps(3), std::vector<int>{1});
  for (uint32_t message : {platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP,
                           platform::WM_KEYDOWN, platform::WM_CHAR, platform::WM_ACTIVATEAPP}) {
    system.process_message(message, 1, 0);
    EXPECT_EQ(drawn_steps(3), std::vector<int>{}) << message;
  }
}

}  // namespace
