// The text clock: minutes, a colon and two-digit seconds, white, in the font of
// "root/time/font", centred across the top of the control.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/text/text_test_kit.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/hud/TimeControl.h"
#include "tests/game/hud/HudTestKit.h"

using zorel::green_vale::TimeControl;

namespace {

const char kClockPath[] = "root/test_clock";

struct TextClock : ::testing::Test {
  texttest::World world;
  Nimb::Font* font = world.resources.add_font("root/time/font");  // 10 pixels a character
  TextClock() { world.set(kClockPath, "dimensions", "100; 30"); }
};

}  // namespace

TEST_F(TextClock, ShowsMinutesAndTwoDigitSeconds) {
  struct Case {
    float seconds;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0.0f, L"0:00"},       {0.99f, L"0:00"},         {9.0f, L"0:09"},         {10.0f, L"0:10"},
      {59.0f, L"0:59"},      {59.99f, L"0:59"},        {60.0f, L"1:00"},        {65.5f, L"1:05"},
      {599.0f, L"9:59"},     {600.0f, L"10:00"},       {3599.0f, L"59:59"},     {36000.0f, L"600:00"},
      // Large times keep whole minutes and the seconds past them (float 1e9 is exact).
      {1.0e9f, L"16666666:40"},
      // Below zero, and past the minutes an int holds.
      {-5.0f, L"0:00"},      {1.0e30f, L"2147483647:59"},
  };
  for (const Case& c : cases) {
    TimeControl clock(nullptr, kClockPath);
    clock.set_time(c.seconds);
    EXPECT_EQ(clock.text_spot().text(), c.text) << c.seconds;
    EXPECT_EQ(clock.time(), c.seconds);
  }
}

// The spot is as wide as its text (10 a character plus the spot's margin of 10 each side) and
// centred on the control's width of 100, at the top; it moves as the text grows.
TEST_F(TextClock, TheTextIsCentredAtTheTop) {
  TimeControl clock(nullptr, kClockPath);
  clock.set_time(65.0f);  // "1:05": 40 + 20
  EXPECT_EQ(clock.text_spot().rect(), Nimb::Rect(20, 0, 60, 12));
  clock.set_time(600.0f);  // "10:00": 50 + 20
  EXPECT_EQ(clock.text_spot().rect(), Nimb::Rect(15, 0, 70, 12));
}

// The same minute and second shown again changes nothing; the next second does.
TEST_F(TextClock, OnlyANewSecondChangesTheText) {
  TimeControl clock(nullptr, kClockPath);
  clock.set_time(61.2f);
  ASSERT_EQ(clock.text_spot().text(), L"1:01");
  auto canvas = hudtest::solid(100, 30, 0xFF000000);
  Nimb::Graphics g(canvas.get());
  clock.on_draw(&g);
  const Nimb::MemoryImage* picture = clock.text_spot().text_image();
  ASSERT_NE(picture, nullptr);
  clock.set_time(61.9f);
  EXPECT_EQ(clock.text_spot().text_image(), picture);  // still the drawn picture
  clock.set_time(62.0f);
  EXPECT_EQ(clock.text_spot().text(), L"1:02");
  EXPECT_EQ(clock.text_spot().text_image(), nullptr);
}

// The text is drawn white in the skin's "root/time/font".
TEST_F(TextClock, DrawsWhiteInTheTimeFont) {
  TimeControl clock(nullptr, kClockPath);
  EXPECT_EQ(clock.text_spot().font(), font);
  EXPECT_EQ(clock.text_spot().color(), Nimb::Color(255, 255, 255, 255));
  clock.set_time(5.0f);  // "0:05" at x 20: its box from 30 to 70, rows 0 .. 11
  auto canvas = hudtest::solid(100, 30, 0xFF000000);
  Nimb::Graphics g(canvas.get());
  clock.on_draw(&g);
  // White within the blend's rounding (an opaque pixel drawn over black comes out 254).
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*canvas, 30, 0), 0xFFFFFFFFu));
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*canvas, 69, 11), 0xFFFFFFFFu));
  EXPECT_EQ(hudtest::pixel(*canvas, 29, 0), 0xFF000000u);
  EXPECT_EQ(hudtest::pixel(*canvas, 70, 0), 0xFF000000u);
  EXPECT_EQ(hudtest::pixel(*canvas, 30, 12), 0xFF000000u);
}

// A skin without the font leaves the clock without a font: it keeps its text and draws nothing.
TEST(TextClockWithoutFont, DrawsNothing) {
  texttest::World world;
  world.set(kClockPath, "dimensions", "100; 30");
  TimeControl clock(nullptr, kClockPath);
  EXPECT_EQ(clock.text_spot().font(), nullptr);
  clock.set_time(5.0f);
  EXPECT_EQ(clock.text_spot().text(), L"0:05");
  auto canvas = hudtest::solid(100, 30, 0xFF000000);
  Nimb::Graphics g(canvas.get());
  clock.on_draw(&g);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(hudtest::pixel(*canvas, x, y), 0xFF000000u) << x << "," << y;
}
