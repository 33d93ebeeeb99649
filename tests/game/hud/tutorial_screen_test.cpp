// A tutorial step as a modal screen: the darkening sheet with its hole, the balloon with its
// text and close button placed from the step's properties and anchor, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/lumora/app/App.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/text_test_kit.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "game/hud/TutorialScreen.h"
#include "tests/game/hud/HudTestKit.h"

using hudtest::pixel;
using zorel::green_vale::TextWithButton;
using zorel::green_vale::TutorialScreen;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

namespace {

// Language texts of two steps and the close label; a 10-pixel font for the texts and the
// small button style.
struct TutorialWorld : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the resources take the host inside
  // base, the manager takes the app and the screen system takes the manager, so each must stay
  // below what it points to.
  skintest::SkinWorld base;
  hudtest::WindowApp app;
  texttest::Resources resources{&base.host};
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  hudtest::Pictures pictures;

  TutorialWorld() {
    // The application installs its own registry: the test's managers go back in.
    zorel::lumora::set_property_managers(&base.managers.registry);
    // The same 800 x 600 as the manager's rectangles; the tests count on it when they read the
    // sheet's last pixel at (799, 599).
    zorel::lumora::set_screen_dimensions(800, 600);
    manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    zorel::lumora::set_resource_manifest(base.folder / "none.xml");
    zorel::lumora::set_skin_file(base.write("skin.xml", "<root/>"));
    // Only "box" and "flower" have texts here. "Buy a crate." is twelve characters long, which
    // gives the 120-pixel width checked below.
    zorel::lumora::set_text_file(
        base.write("en.xml",
                   "<root><tutorial box=\"Buy a crate.\" flower=\"Pick it!\"/>"
                   "<button><tutorial_baloon_close label=\"Got it\"/></button></root>"));
    // Runs after the manifest, skin and text files have been named; the destructor pairs it with
    // release_skin.
    zorel::lumora::create_skin(&resources);
    resources.add_font("fonts/tutorial");
    set("root/tutorial", "text_font", "fonts/tutorial");
    set("root/button_styles/tutorial_close", "normal_font", "fonts/tutorial");
    // An opaque 4 x 4 square: placed at (5, 6), it covers x 5..8 and y 6..9.
    pictures.add("data/tutorial/hole", hudtest::solid(4, 4, 0xFFFFFFFF));
  }
  // The body runs while all members are still alive, so widgets leave a working manager and the
  // skin goes before its resources. Each removal shortens the list, hence the loop takes the front
  // again instead of iterating.
  ~TutorialWorld() override {
    while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
    zorel::lumora::release_skin();
  }
  // Tests also call this after a screen is built, to check that the screen reacts to the edit by
  // itself.
  void set(const std::string& path, const std::string& name, const std::string& value) {
    hudtest::set_property(*base.managers.lang, path, name, value);
  }
  // Alpha is the top byte of the pixel, so 0x80000000 gives 128, half darkness.
  uint32_t alpha_at(TutorialScreen& screen, int x, int y) { return pixel(screen.fader(), x, y) >> 24; }
  // The cast gives null when the balloon holds some other kind of content.
  TextWithButton* content(TutorialScreen& screen) {
    return dynamic_cast<TextWithButton*>(screen.balloon()->content());
  }
};

}  // namespace

TEST_F(TutorialWorld, TheScreenCoversTheWindowWithHalfDarkness) {
  TutorialScreen screen(&system, nullptr, "box");
  EXPECT_EQ(screen.control()->dimensions(), Dimensions2I(800, 600));
  EXPECT_EQ(screen.alpha(), 0.0f);  // the fade-in itself darkens nothing
  EXPECT_EQ(screen.fader().mWidth, 800);
  EXPECT_EQ(pixel(screen.fader(), 0, 0), 0x80000000u);
  EXPECT_EQ(pixel(screen.fader(), 799, 599), 0x80000000u);
  EXPECT_NE(dynamic_cast<zorel::green_vale::FaderPushScreenEffect*>(screen.create_show_effect()), nullptr);

  auto window = hudtest::solid(800, 600, 0xFFFFFFFF);
  Nimb::Graphics g(window.get());
  screen.draw(&g);
  // Black at alpha 128 over white leaves 255 x (1 - 128 / 255) = 127, or 0x7F in each channel;
  // near leaves room for rounding in the blend.
  EXPECT_TRUE(hudtest::near(pixel(*window, 400, 300), 0xFF7F7F7F));
}

TEST_F(TutorialWorld, TheBalloonHoldsTheTextAndTheCloseButtonBelowIt) {
  TutorialScreen screen(&system, nullptr, "box");
  ASSERT_NE(screen.balloon(), nullptr);
  TextWithButton* text = content(screen);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->button(), nullptr);
  EXPECT_EQ(text->text().text(), L"Buy a crate.");
  EXPECT_EQ(text->button()->label_text(), L"Got it");
  const Dimensions2I t = text->text().dimensions(), b = text->button()->dimensions();
  EXPECT_EQ(t.width(), 120);  // twelve 10-pixel characters on one line
  const int width = std::max(t.width(), b.width());
  // The narrower of the two is centred on the wider: a button 60 wide under the 120-pixel text
  // would start at x 30, and a button wider than the text starts at 0.
  EXPECT_EQ(text->button()->position(), Point2I((width - b.width()) / 2, t.height()));
  // The heights add up with no gap between text and button.
  EXPECT_EQ(text->dimensions(), Dimensions2I(width, t.height() + b.height()));
  EXPECT_EQ(screen.balloon()->parent(), screen.control());
  // The button takes its own clicks: the balloon takes no cursor event.
  zorel::lumora::Input input;
  zorel::lumora::SelectPressEvent press(input);
  EXPECT_FALSE(text->accept_event(press));
}

TEST_F(TutorialWorld, FlowerAndWaterStepsHaveNoButtonAndTakeEveryCursorEvent) {
  TutorialScreen screen(&system, nullptr, "flower");
  TextWithButton* text = content(screen);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->button(), nullptr);
  // Without a button, nothing is added to the text's own size.
  EXPECT_EQ(text->dimensions(), text->text().dimensions());
  zorel::lumora::Input input;
  zorel::lumora::SelectPressEvent press(input);
  zorel::lumora::PositionEvent move(input, Point2I(1, 0));
  EXPECT_TRUE(text->accept_event(press));
  EXPECT_TRUE(text->accept_event(move));
  EXPECT_FALSE(text->process_event(press));  // never reported as processed
  // The fixture has no text for this step, so only the absent button is checked.
  TutorialScreen water(&system, nullptr, "water");
  EXPECT_EQ(content(water)->button(), nullptr);
}

TEST_F(TutorialWorld, TheBalloonSitsAboveAndLeftOfItsPointAndFollowsTheAnchor) {
  set("root/tutorial/box", "baloon_pos", "400; 300");
  TutorialScreen screen(&system, nullptr, "box");
  const Dimensions2I size = screen.balloon()->dimensions();
  // The point marks the balloon's bottom edge, and the right edge reaches 20 pixels past it: a
  // balloon 120 wide would start at x 400 - 120 + 20 = 300.
  EXPECT_EQ(screen.balloon()->position(), Point2I(400 - size.width() + 20, 300 - size.height()));
  // Anchored, the balloon position is an offset from the anchor.
  set("root/tutorial/box", "baloon_pos", "10; -20");
  // The anchor is added to the offset: 300 + 10 = 310 and 400 - 20 = 380. The text is unchanged,
  // so the size measured earlier still holds.
  screen.set_anchor(Point2I(300, 400));
  EXPECT_EQ(screen.balloon()->position(), Point2I(310 - size.width() + 20, 380 - size.height()));
  EXPECT_EQ(screen.balloon()->parent(), screen.control());
  // A new x offset for every step rebuilds and places the balloon again.
  set("root/tutorial", "baloon_x_offset", "0");
  // With the offset at 0 the 20 pixels vanish and the right edge ends exactly at x 310.
  EXPECT_EQ(screen.balloon()->position(), Point2I(310 - size.width(), 380 - size.height()));
}

TEST_F(TutorialWorld, TheHoleFollowsTheAnchorAndTheBalloonPosition) {
  set("root/tutorial/box", "unfade_img_path", "data/tutorial/hole");
  set("root/tutorial/box", "unfade_img_pos", "5; 6");
  set("root/tutorial/box", "baloon_pos", "10; -20");
  TutorialScreen screen(&system, nullptr, "box");
  EXPECT_EQ(alpha_at(screen, 5, 6), 0u);  // not anchored: at its own position
  // The hole's last pixel; the next two checks fall one column past its right and left edges.
  EXPECT_EQ(alpha_at(screen, 8, 9), 0u);
  EXPECT_EQ(alpha_at(screen, 9, 9), 128u);
  EXPECT_EQ(alpha_at(screen, 4, 6), 128u);
  screen.set_anchor(Point2I(100, 200));  // 5 + 100 + 10, 6 + 200 - 20
  // The sheet must be dark again where the hole was, so moving it takes a full repaint and not
  // just a second cut.
  EXPECT_EQ(alpha_at(screen, 5, 6), 128u);
  EXPECT_EQ(alpha_at(screen, 115, 186), 0u);
  EXPECT_EQ(alpha_at(screen, 118, 189), 0u);
  EXPECT_EQ(alpha_at(screen, 114, 186), 128u);
  EXPECT_EQ(alpha_at(screen, 115, 190), 128u);
}

TEST_F(TutorialWorld, FaderAlphaEditsAndAMissingPictureRepaintTheSheet) {
  set("root/tutorial/box", "unfade_img_path", "data/tutorial/none");
  TutorialScreen screen(&system, nullptr, "box");
  EXPECT_EQ(alpha_at(screen, 0, 0), 128u);  // no picture: no hole
  set("root/tutorial/box", "fader_alpha", "1.5");
  // The alpha is clamped to 0..1 before it becomes a byte: 1.5 gives 255, and -1 below gives 0.
  EXPECT_EQ(alpha_at(screen, 0, 0), 255u);
  set("root/tutorial/box", "fader_alpha", "-1");
  EXPECT_EQ(alpha_at(screen, 0, 0), 0u);
}

TEST_F(TutorialWorld, ClosingPopsTheScreenInItsNextStep) {
  TutorialScreen screen(&system, nullptr, "box");
  // The system gets the address of a local screen, so the screen has to be popped before the test
  // returns.
  system.push_modal_screen(&screen);
  system.calculate();
  ASSERT_EQ(system.top_screen(), &screen);
  system.calculate();
  EXPECT_EQ(system.top_screen(), &screen);  // stays until closed
  screen.on_balloon_closed();
  // The bound of three steps makes a screen that never closes fail the check below instead of
  // looping forever.
  for (int i = 0; i < 3 && system.top_screen() == &screen; ++i) system.calculate();
  EXPECT_NE(system.top_screen(), &screen);
}

// With GV_PICTURES naming a folder, the step is drawn as a player sees it over a coloured
// field and written there as tutorial_screen.png, to be looked at.
TEST_F(TutorialWorld, PictureForLookingAt) {
  const char* folder = std::getenv("GV_PICTURES");
  if (folder == nullptr) GTEST_SKIP() << "GV_PICTURES not set";
  set("root/tutorial/box", "unfade_img_path", "data/tutorial/hole");
  set("root/tutorial/box", "unfade_img_pos", "-40; 10");
  // A larger hole under the path the fixture already used, added before the screen is built.
  pictures.add("data/tutorial/hole", hudtest::solid(80, 60, 0xFFFFFFFF));
  TutorialScreen screen(&system, nullptr, "box");
  screen.set_anchor(Point2I(400, 300));
  auto window = hudtest::solid(800, 600, 0xFF4C9A2A);
  // A checkerboard of 40-pixel squares: odd rows start 40 pixels further right. 600 is a multiple
  // of 40, so y + dy stays inside the picture.
  for (int y = 0; y < 600; y += 40)
    for (int x = (y / 40 % 2) * 40; x < 800; x += 80)
      for (int dy = 0; dy < 40; ++dy)
        for (int dx = 0; dx < 40 && x + dx < 800; ++dx) window->GetBits()[(y + dy) * 800 + x + dx] = 0xFFB5D96B;
  // The pixels were written directly, so the image is told before it is drawn on.
  window->BitsChanged();
  Nimb::Graphics g(window.get());
  // The sheet goes first and the control with the balloon over it; the other way round the sheet
  // would darken the balloon too.
  screen.draw(&g);
  screen.control()->draw_to(&g, 0, 0);
  Nimb::ImageLib::Image out(800, 600);
  // Copies all 800 x 600 pixels in one run, so both pictures must have the same size.
  std::copy(window->GetBits(), window->GetBits() + 800 * 600, out.GetBits());
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(std::string(folder) + "/tutorial_screen.png", &out));
}
