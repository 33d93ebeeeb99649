// The medal pop-up's animation: the picture drops with damped bounces until a bounce's
// speed is 0.002 or less, then the text slides in from the side the generator chose, and
// only when it has settled in the middle does the back button show.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/gui/text/StringButton.h"
#include "engine/gfx/Graphics.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/GainMedalScreen.h"
#include "tests/game/hud/DayScreenKit.h"
#include "tests/game/hud/HudTestKit.h"

using zorel::green_vale::GainMedalScreen;

namespace {

struct MedalPopup : daytest::DayWorld {
  hudtest::Pictures pictures;
  std::shared_ptr<zorel::green_vale::Medal> medal;
  void SetUp() override {
    DayWorld::SetUp();
    zorel::green_vale::add_missing_medals(services.medals);
    medal = services.medals[0];
    medal->increase_level();
    pictures.add("data/trophy_room/" + medal->get_name() + "_1", hudtest::solid(40, 40, 0xFFFFD000));
  }
  std::unique_ptr<GainMedalScreen> make(uint32_t seed) {
    Nimb::SeedRand15(seed);
    return std::make_unique<GainMedalScreen>(session.get(), medal);
  }
};

// With steps of 0.1 s the speed grows by 0.0098 a step: the drop reaches 1.176 after 16
// steps (speed 0.1568), passes 1.2 at step 17 (1.3328), and bounces with speeds -0.06272,
// 0.025088, -0.0100352, 0.00401408 and -0.001605632, the last within 0.002 at step 21.
TEST_F(MedalPopup, ThePictureDropsAndSettlesAfterTwentyOneSteps) {
  auto screen = make(0);
  EXPECT_EQ(screen->picture_name(), "data/trophy_room/" + medal->get_name() + "_1");
  for (int step = 1; step <= 16; ++step) screen->animate(0.1f);
  EXPECT_NEAR(screen->drop_position(), 1.176f, 1e-4f);
  EXPECT_NEAR(screen->drop_velocity(), 0.1568f, 1e-4f);
  screen->animate(0.1f);
  EXPECT_NEAR(screen->drop_position(), 1.3328f, 1e-4f);
  EXPECT_NEAR(screen->drop_velocity(), -0.06272f, 1e-5f);
  for (int step = 18; step <= 20; ++step) screen->animate(0.1f);
  EXPECT_FALSE(screen->is_dropped());
  EXPECT_NEAR(screen->drop_velocity(), 0.00401408f, 1e-6f);
  EXPECT_FLOAT_EQ(screen->text_position(), -0.5f);  // the text waits for the drop
  screen->animate(0.1f);
  EXPECT_TRUE(screen->is_dropped());
  EXPECT_EQ(screen->drop_velocity(), 0.0f);
  EXPECT_NEAR(screen->drop_position(), 1.28914688f, 1e-4f);
  // The picture's bottom at 600 / 2 x 1.28914688 = 386.74, rounded 387; 40 high, centred.
  EXPECT_EQ(screen->picture_position(), zorel::math::Point2I(380, 347));
  EXPECT_FALSE(screen->back_button().is_visible());
}

// Seed 0 draws 38 (from the left, start -0.5); seed 1 draws 41 (from the right, start 2.5).
TEST_F(MedalPopup, TheTextComesFromTheSideTheGeneratorChose) {
  struct Case {
    uint32_t seed;
    bool from_right;
    float start;
  };
  for (const Case& c : {Case{0, false, -0.5f}, Case{1, true, 2.5f}}) {
    auto screen = make(c.seed);
    EXPECT_EQ(screen->is_from_right(), c.from_right) << c.seed;
    EXPECT_FLOAT_EQ(screen->text_position(), c.start);
    for (int step = 1; step <= 21; ++step) screen->animate(0.1f);
    ASSERT_TRUE(screen->is_dropped());
    screen->animate(0.1f);  // first slide step: moves by the speed 0, then speeds up
    EXPECT_FLOAT_EQ(screen->text_position(), c.start);
    EXPECT_NEAR(screen->text_velocity(), 0.0048f, 1e-6f);
    screen->animate(0.1f);
    EXPECT_NEAR(screen->text_position(), c.from_right ? c.start - 0.0048f : c.start + 0.0048f, 1e-6f);
    bool shown_early = false;
    int steps = 0;
    while (!screen->back_button().is_visible() && steps < 5000) {
      shown_early |= screen->back_button().is_visible();
      screen->animate(0.1f);
      ++steps;
    }
    EXPECT_FALSE(shown_early);
    ASSERT_TRUE(screen->back_button().is_visible()) << c.seed;
    EXPECT_EQ(screen->text_position(), 1.0f);
    EXPECT_EQ(screen->text_velocity(), 0.0f);
  }
}

// A medal's picture is shown once, when it is gained: the pop-up holds it and it goes with
// the pop-up. Kept in the image cache, every medal of a game added a picture that stayed to
// the end of the run, so the live heap grew from one day to the next.
TEST_F(MedalPopup, ThePictureGoesWithThePopUpAndStaysOutOfTheImageCache) {
  auto& cache = zorel::green_vale::ResourceManager::instance();
  for (int shown = 0; shown < 2; ++shown) {
    auto screen = make(0);
    for (int step = 1; step <= 21; ++step) screen->animate(0.1f);
    ASSERT_EQ(screen->picture_position(), zorel::math::Point2I(380, 347));
    // Drawn where it settled: its centre, (400, 367), and its last pixel are the picture's
    // yellow; the row just above it and the column just left of it are the darkened window
    // (alpha 0x80 black over opaque white: 0xFF7F7F7F); each within the blend's rounding.
    auto window = hudtest::solid(800, 600, 0xFFFFFFFF);
    {
      Nimb::Graphics g(window.get());
      screen->draw(&g);
    }
    EXPECT_TRUE(hudtest::near(hudtest::pixel(*window, 400, 367), 0xFFFFD000u)) << shown;
    EXPECT_TRUE(hudtest::near(hudtest::pixel(*window, 419, 386), 0xFFFFD000u)) << shown;
    EXPECT_TRUE(hudtest::near(hudtest::pixel(*window, 400, 346), 0xFF7F7F7Fu)) << shown;
    EXPECT_TRUE(hudtest::near(hudtest::pixel(*window, 379, 367), 0xFF7F7F7Fu)) << shown;
    EXPECT_FALSE(cache.has_group("common")) << shown;
  }
  EXPECT_FALSE(cache.has_group("common"));
}

TEST_F(MedalPopup, EscapeAndEnterCloseAtOnce) {
  for (int how = 0; how < 2; ++how) {
    auto screen = make(0);
    system().push_modal_screen(screen.get());
    frame();
    ASSERT_EQ(top(), screen.get());
    if (how == 0)
      screen->on_escape();
    else
      screen->on_accept();
    frame();
    EXPECT_NE(top(), screen.get()) << how;
  }
}

}  // namespace
