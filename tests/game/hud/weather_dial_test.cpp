// The weather and day-time dial: the pointer's share of the sweep, the ticks of the last
// five seconds, the weather picture and the small variant, drawn on memory pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/lumora/gui/text/text_test_kit.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/hud/WhetherTimeControl.h"
#include "tests/game/hud/HudTestKit.h"

namespace weather_dial_test {

using hudtest::near;
using hudtest::pixel;
using zorel::green_vale::WhetherTimeControl;

namespace {

const uint32_t kBack = 0xFF400000, kSmallBack = 0xFF004000, kSun = 0xFFFFFF00, kRain = 0xFF0000FF,
               kNormal = 0xFF00FFFF, kClear = 0x00000000, kBlack = 0xFF000000;
const char kPath[] = "root/game_screen/whether_time_ctrl";

struct Dial : ::testing::Test {
  texttest::World world;
  Nimb::MemoryImage* pointer = nullptr;  // clear
  Dial() {
    auto& r = world.resources;
    r.add_image("root/whether_time_ctrl/back", 90, 90, kBack);
    r.add_image("root/whether_time_ctrl/fore", 90, 90, kClear);
    r.add_image("root/whether_time_ctrl/small_back", 60, 60, kSmallBack);
    r.add_image("root/whether_time_ctrl/small_fore", 60, 60, kClear);
    pointer = r.add_image("root/whether_time_ctrl/pointer", 90, 90, kClear);
    r.add_image("root/whether_time_ctrl/normal", 30, 30, kNormal);
    r.add_image("root/whether_time_ctrl/sun", 40, 40, kSun);
    r.add_image("root/whether_time_ctrl/rain", 20, 20, kRain);
    world.set(kPath, "dimensions", "90; 90");
  }
  std::unique_ptr<Nimb::MemoryImage> draw(WhetherTimeControl& dial) {
    auto canvas = hudtest::solid(90, 90, kBlack);
    Nimb::Graphics g(canvas.get());
    dial.on_draw(&g);
    return canvas;
  }
};

}  // namespace

// Elapsed share of the day times the sweep; the sweep's ends and angles from "root/controls/time".
TEST_F(Dial, PointerFollowsTheDay) {
  struct Case {
    float length, left, want;
  };
  const float two_pi = 6.2831855f;
  const Case cases[] = {
      {100, 25, 0.75f * two_pi}, {100, 100, 0}, {100, 0, two_pi}, {75, 37.5f, 0.5f * two_pi},
      // A day without length has not begun: no division by zero.
      {0, 0, 0}, {0, 25, 0}, {-10, 5, 0},
  };
  WhetherTimeControl dial(nullptr, kPath);
  for (const Case& c : cases) {
    dial.set_day_length(c.length);
    dial.set_time(c.left);
    const float angle = dial.pointer_angle();
    EXPECT_TRUE(std::isfinite(angle)) << c.length << " " << c.left;
    EXPECT_NEAR(angle, c.want, 1e-5) << c.length << " " << c.left;
  }
}

TEST_F(Dial, SweepEndsComeFromTheTimeNode) {
  world.set("root/controls/time", "min_angle", "-1");
  world.set("root/controls/time", "max_angle", "2");
  WhetherTimeControl dial(nullptr, kPath);
  dial.set_day_length(100);
  dial.set_time(25);
  EXPECT_NEAR(dial.pointer_angle(), 1.25f, 1e-5);  // -1 + 0.75 x 3
  dial.set_day_length(0);
  EXPECT_NEAR(dial.pointer_angle(), -1.0f, 1e-6);
}

// A tick at each new whole second below five: 4, 3, 2, 1 and 0 seconds left.
TEST_F(Dial, TicksInTheLastFiveSeconds) {
  WhetherTimeControl dial(nullptr, kPath);
  dial.set_time(5.0f);
  EXPECT_EQ(dial.ticks(), 0);  // exactly 5.0 is not below five
  dial.set_time(5.2f);
  dial.set_time(4.9f);
  EXPECT_EQ(dial.ticks(), 1);
  dial.set_time(4.5f);
  dial.set_time(4.01f);
  EXPECT_EQ(dial.ticks(), 1);  // still second 4
  dial.set_time(3.99f);
  EXPECT_EQ(dial.ticks(), 2);
  for (float t = 3.9f; t >= 0.0f; t -= 0.032f) dial.set_time(t);
  dial.set_time(0.0f);
  EXPECT_EQ(dial.ticks(), 5);
}

TEST_F(Dial, WeatherPictureStandsAtTheRightEdge) {
  WhetherTimeControl dial(nullptr, kPath);
  ASSERT_EQ(dial.dimensions().width(), 90);
  dial.set_weather(1);
  auto canvas = draw(dial);
  EXPECT_TRUE(near(pixel(*canvas, 49, 0), kBack));  // the sun is 40 wide: x 50..89
  EXPECT_TRUE(near(pixel(*canvas, 50, 0), kSun));
  EXPECT_TRUE(near(pixel(*canvas, 89, 39), kSun));
  EXPECT_TRUE(near(pixel(*canvas, 89, 40), kBack));
  dial.set_weather(2);
  canvas = draw(dial);
  EXPECT_TRUE(near(pixel(*canvas, 69, 0), kBack));
  EXPECT_TRUE(near(pixel(*canvas, 70, 0), kRain));
  EXPECT_TRUE(near(pixel(*canvas, 50, 0), kBack));
  dial.set_weather(0);
  canvas = draw(dial);
  EXPECT_TRUE(near(pixel(*canvas, 60, 0), kNormal));
  // Any other weather has no picture: only the back shows.
  dial.set_weather(3);
  canvas = draw(dial);
  EXPECT_TRUE(near(pixel(*canvas, 89, 0), kBack));
  EXPECT_TRUE(near(pixel(*canvas, 60, 10), kBack));
}

// The small variant: its back at the right edge, the weather over it, no pointer and no day.
TEST_F(Dial, SmallVariantNeedsNoDay) {
  WhetherTimeControl dial(nullptr, kPath);
  dial.set_small(true);
  dial.set_weather(1);
  auto canvas = draw(dial);
  EXPECT_TRUE(near(pixel(*canvas, 29, 50), kBlack));  // small back is 60 wide: x 30..89
  EXPECT_TRUE(near(pixel(*canvas, 30, 50), kSmallBack));
  EXPECT_TRUE(near(pixel(*canvas, 49, 10), kSmallBack));
  EXPECT_TRUE(near(pixel(*canvas, 50, 10), kSun));
}

namespace {

// A dial in the widget manager with a pointer picture like the game's: a 90 x 90 square, clear
// but for an upright bar 3 wide from y 10 to 45 above the turning centre (45, 45).
struct DialMarks : Dial {
  WhetherTimeControl* dial = nullptr;
  std::unique_ptr<WhetherTimeControl> owned;
  DialMarks() {
    for (int y = 10; y <= 45; ++y)
      for (int x = 44; x <= 46; ++x) pointer->GetBits()[y * 90 + x] = 0xFFFFFFFF;
    pointer->BitsChanged();
    world.set("root/controls/time", "rotate_center", "45; 45");
    world.manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    owned = std::make_unique<WhetherTimeControl>(nullptr, kPath);
    dial = owned.get();
    world.manager.AddWidget(dial->widget());
    dial->set_day_length(100);
  }
  ~DialMarks() override { world.manager.RemoveWidget(dial->widget()); }
  // The area the dial marks at `left` seconds left, or an empty rectangle.
  Nimb::Rect marked_at(float left) {
    world.manager.changedParts.Clear();
    dial->set_time(left);
    dial->mark_changes();
    return world.manager.changedParts.Bounds();
  }
};

// Edges within a pixel: the turn's sines are not exact.
void expect_about(const Nimb::Rect& got, const Nimb::Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1);
  EXPECT_NEAR(got.y, want.y, 1);
  EXPECT_NEAR(got.x + got.width, want.x + want.width, 1);
  EXPECT_NEAR(got.y + got.height, want.y + want.height, 1);
}

}  // namespace

// Whole at first, then nothing while the pointer stands; a change of weather marks it whole again.
TEST_F(DialMarks, StandingPointerMarksNothing) {
  EXPECT_EQ(marked_at(100), Nimb::Rect(0, 0, 90, 90));
  EXPECT_EQ(marked_at(100), Nimb::Rect());
  dial->set_day_length(100);
  EXPECT_EQ(marked_at(100), Nimb::Rect());
  dial->set_weather(2);
  EXPECT_EQ(marked_at(100), Nimb::Rect(0, 0, 90, 90));
  EXPECT_EQ(marked_at(100), Nimb::Rect());
}

// A turn from upright marks the bar's box at both angles: the bar's texels x 44..46, y 10..45,
// one texel around them that a filtered sample reads, turned about (45, 45), and two pixels
// more. Upright: x 43..48, y 9..47 -> (41, 7) to (50, 49). A quarter of the day gone lays it to
// the left: x 9..47, y 42..47 -> (7, 40) to (49, 49); half hangs it down: x 42..47, y 43..81 ->
// (40, 41) to (49, 83); three quarters lay it to the right: x 43..81, y 43..48 -> (41, 41) to
// (83, 50).
TEST_F(DialMarks, TurnMarksThePointersOldAndNewBoxes) {
  struct Case {
    float left;
    Nimb::Rect want;
  };
  const Case cases[] = {
      {75, Nimb::Rect(7, 7, 43, 42)}, {50, Nimb::Rect(40, 7, 10, 76)}, {25, Nimb::Rect(41, 7, 42, 43)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    marked_at(100);
    auto before = draw(*dial);
    const Nimb::Rect got = marked_at(c.left);
    expect_about(got, c.want);
    // Every pixel the turn changed lies inside the mark.
    auto after = draw(*dial);
    int changed = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) {
        if (pixel(*before, x, y) == pixel(*after, x, y)) continue;
        ++changed;
        EXPECT_TRUE(got.Intersects(Nimb::Rect(x, y, 1, 1))) << x << "," << y;
      }
    EXPECT_GT(changed, 0);
  }
}

// A step of a fraction of a degree, as one update moves it, marks the upright box (41, 7) to
// (50, 49), within a pixel: a tenth of the dial.
TEST_F(DialMarks, SmallStepMarksAStripAboutTheBar) {
  marked_at(100);
  expect_about(marked_at(99.99f), Nimb::Rect(41, 7, 9, 42));
}

}  // namespace weather_dial_test
