// The fade-in of pushed screens, drawn over an 800 x 600 grey window: a 20 x 10 white
// screen picture fades in at the centre while the window darkens by the screen's alpha.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/app/App.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/WidgetManager.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "tests/game/hud/HudTestKit.h"

using hudtest::pixel;
using zorel::green_vale::FaderPushScreenEffect;

namespace {

// The screen's whole picture: white.
class WhiteRoot : public zorel::lumora::Control {
 public:
  void on_draw(Nimb::Graphics* g) override {
    g->SetColor(Nimb::Color(255, 255, 255, 255));
    g->FillRect(0, 0, dimensions().width(), dimensions().height());
  }
};

const uint32_t kGrey = 0xFF808080;

// The grey window under a black fill of alpha a, then white of alpha w over that.
int expected_channel(int a, int w) {
  const double dark = 128.0 * (255 - a) / 255.0;
  return static_cast<int>(dark + (255.0 - dark) * w / 255.0 + 0.5);
}

int red(uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }

struct Fader : ::testing::Test {
  skintest::SkinWorld world;
  hudtest::WindowApp app;
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  std::unique_ptr<zorel::lumora::BasicScreen> screen;
  std::unique_ptr<Nimb::MemoryImage> window = hudtest::solid(800, 600, kGrey);
  float step = 0.0f;

  Fader() {
    zorel::lumora::set_screen_dimensions(800, 600);
    auto* root = new WhiteRoot;
    root->set_dimensions(zorel::math::Dimensions2I(20, 10));
    screen = std::make_unique<zorel::lumora::BasicScreen>(&system, "", root);
    step = static_cast<float>(app.update_step_ms()) / 1000.0f;
  }
  ~Fader() override {
    screen.reset();
    zorel::lumora::release_skin();
    zorel::lumora::release_common_skin();
  }
  void draw(FaderPushScreenEffect& effect) {
    window = hudtest::solid(800, 600, kGrey);
    Nimb::Graphics g(window.get());
    effect.draw(&g);
  }
};

}  // namespace

TEST_F(Fader, ProgressAdvancesOncePerDrawnFrame) {
  FaderPushScreenEffect effect(screen.get(), &app, 0.25f);
  effect.start();
  EXPECT_EQ(effect.progress(), 0.0f);
  effect.update(step);  // a frame counts as drawn at construction
  effect.update(step);
  effect.update(step);
  EXPECT_FLOAT_EQ(effect.progress(), 4.0f * step);
  draw(effect);
  effect.update(step);
  EXPECT_FLOAT_EQ(effect.progress(), 8.0f * step);
}

TEST_F(Fader, TheUpdateReachingTheEndAlreadyReportsItStopped) {
  FaderPushScreenEffect effect(screen.get(), &app, 0.25f);
  effect.start();
  // At 4 per second each drawn frame adds 4 x step: 1 / (4 x step) frames, give or take the
  // last one to the float sums.
  const int frames = static_cast<int>(1.0f / (4.0f * step) + 0.5f);
  int updates = 0;
  while (effect.is_running() && updates <= frames + 1) {
    const float before = effect.progress();
    draw(effect);
    effect.update(step);
    ++updates;
    // Running exactly while below the end; the frame drawn before showed the old progress.
    EXPECT_EQ(effect.is_running(), effect.progress() < 1.0f);
    EXPECT_LT(before, 1.0f);
  }
  EXPECT_GE(updates, frames - 1);
  EXPECT_LE(updates, frames + 1);
  EXPECT_EQ(effect.progress(), 1.0f);  // capped
}

TEST_F(Fader, TheWindowDarkensAndTheScreenFadesInAtTheCentre) {
  FaderPushScreenEffect effect(screen.get(), &app, 0.25f);
  effect.start();
  draw(effect);  // progress 0: nothing shows yet
  EXPECT_EQ(pixel(*window, 0, 0), kGrey);
  EXPECT_EQ(pixel(*window, 400, 300), kGrey);

  effect.update(step);
  draw(effect);
  const int a = static_cast<int>(effect.progress() * 255.0f + 0.5f);
  EXPECT_NEAR(red(pixel(*window, 0, 0)), expected_channel(a, 0), 2);
  EXPECT_NEAR(red(pixel(*window, 799, 599)), expected_channel(a, 0), 2);
  // The picture covers (390, 295) to (409, 304).
  for (const auto& xy : {std::make_pair(390, 295), std::make_pair(409, 304)})
    EXPECT_NEAR(red(pixel(*window, xy.first, xy.second)), expected_channel(a, a), 2) << xy.first;
  for (const auto& xy : {std::make_pair(389, 295), std::make_pair(410, 304), std::make_pair(390, 294),
                         std::make_pair(409, 305)})
    EXPECT_NEAR(red(pixel(*window, xy.first, xy.second)), expected_channel(a, 0), 2) << xy.first;
}

TEST_F(Fader, AScreenAlphaOfZeroLeavesTheWindowUndarkened) {
  screen->set_alpha(0.0f);
  FaderPushScreenEffect effect(screen.get(), &app, 0.25f);
  effect.start();
  effect.update(step);
  draw(effect);
  const int a = static_cast<int>(effect.progress() * 255.0f + 0.5f);
  EXPECT_EQ(pixel(*window, 0, 0), kGrey);
  EXPECT_NEAR(red(pixel(*window, 400, 300)), expected_channel(0, a), 2);
}

TEST_F(Fader, AHalfScreenAlphaDarkensHalfAsMuch) {
  screen->set_alpha(0.5f);  // held as 128 / 255
  FaderPushScreenEffect effect(screen.get(), &app, 0.25f);
  effect.start();
  for (int k = 0; k < 3; ++k) {
    effect.update(step);
    draw(effect);
  }
  const int a = static_cast<int>(screen->alpha() * effect.progress() * 255.0f + 0.5f);
  EXPECT_NEAR(red(pixel(*window, 0, 0)), expected_channel(a, 0), 2);
}

TEST_F(Fader, FinishingDropsThePicture) {
  FaderPushScreenEffect effect(screen.get(), &app, 0.25f);
  effect.start();
  effect.update(step);
  effect.stop();
  draw(effect);
  const int a = static_cast<int>(effect.progress() * 255.0f + 0.5f);
  EXPECT_NEAR(red(pixel(*window, 400, 300)), expected_channel(a, 0), 2);  // no white picture
}
