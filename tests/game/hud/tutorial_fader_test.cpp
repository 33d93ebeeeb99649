// The tutorial's darkening sheet and the hole an unfade picture cuts into it, and where a
// balloon goes beside a point of the 800 x 600 window.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/gui/Tooltip.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/TutorialFader.h"
#include "tests/game/hud/HudTestKit.h"

using hudtest::pixel;
using zorel::green_vale::cut_unfade_hole;
using zorel::green_vale::fill_fader;
using zorel::green_vale::place_balloon;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

TEST(TutorialFader, TheSheetIsBlackAtTheClampedAlpha) {
  const struct {
    float alpha;
    uint32_t pixel;
  } cases[] = {{0.5f, 0x80000000u},  // 127.5 + 0.5
               {0.0f, 0x00000000u}, {1.0f, 0xFF000000u}, {1.5f, 0xFF000000u}, {-0.5f, 0x00000000u},
               {0.25f, 0x40000000u}};  // 63.75 + 0.5
  for (const auto& c : cases) {
    auto fader = hudtest::solid(6, 4, 0x12345678);
    fill_fader(*fader, c.alpha);
    EXPECT_EQ(pixel(*fader, 0, 0), c.pixel) << c.alpha;
    EXPECT_EQ(pixel(*fader, 5, 3), c.pixel) << c.alpha;
  }
}

TEST(TutorialFader, TheHoleScalesTheAlphaByTheUnfadePicture) {
  auto fader = hudtest::solid(10, 8, 0);
  fill_fader(*fader, 0.5f);  // alpha 128
  auto unfade = hudtest::solid(3, 2, 0xFFFFFFFF);
  hudtest::set_pixel(*unfade, 1, 0, 0x80FFFFFF);  // half see-through: 128 x 127 / 255 = 63.75
  hudtest::set_pixel(*unfade, 2, 1, 0x00000000);  // none: the sheet stays
  cut_unfade_hole(*fader, unfade.get(), Point2I(4, 3));
  EXPECT_EQ(pixel(*fader, 4, 3), 0x00000000u);
  EXPECT_EQ(pixel(*fader, 5, 3), 0x40000000u);
  EXPECT_EQ(pixel(*fader, 6, 3), 0x00000000u);
  EXPECT_EQ(pixel(*fader, 4, 4), 0x00000000u);
  EXPECT_EQ(pixel(*fader, 6, 4), 0x80000000u);
  EXPECT_EQ(pixel(*fader, 3, 3), 0x80000000u);  // around the hole: untouched
  EXPECT_EQ(pixel(*fader, 7, 3), 0x80000000u);
  EXPECT_EQ(pixel(*fader, 4, 2), 0x80000000u);
  EXPECT_EQ(pixel(*fader, 4, 5), 0x80000000u);
}

TEST(TutorialFader, OnlyThePartInsideTheSheetIsCut) {
  auto unfade = hudtest::solid(3, 3, 0xFFFFFFFF);
  // Over the top-left corner: the columns and rows at -1 are skipped.
  auto fader = hudtest::solid(5, 5, 0);
  fill_fader(*fader, 1.0f);
  cut_unfade_hole(*fader, unfade.get(), Point2I(-1, -1));
  EXPECT_EQ(pixel(*fader, 0, 0), 0x00000000u);
  EXPECT_EQ(pixel(*fader, 1, 1), 0x00000000u);
  EXPECT_EQ(pixel(*fader, 2, 0), 0xFF000000u);
  EXPECT_EQ(pixel(*fader, 0, 2), 0xFF000000u);
  // Over the bottom-right corner: the last column and row of the sheet, nothing past them.
  fill_fader(*fader, 1.0f);
  cut_unfade_hole(*fader, unfade.get(), Point2I(4, 4));
  EXPECT_EQ(pixel(*fader, 4, 4), 0x00000000u);
  EXPECT_EQ(pixel(*fader, 3, 4), 0xFF000000u);
  EXPECT_EQ(pixel(*fader, 4, 3), 0xFF000000u);
  // Wholly outside: nothing.
  fill_fader(*fader, 1.0f);
  cut_unfade_hole(*fader, unfade.get(), Point2I(5, 0));
  cut_unfade_hole(*fader, unfade.get(), Point2I(-3, 0));
  cut_unfade_hole(*fader, nullptr, Point2I(0, 0));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(pixel(*fader, x, y), 0xFF000000u) << x << "," << y;
}

namespace {

// A 100 x 50 balloon without a frame or content, so flipping keeps its size.
std::unique_ptr<zorel::lumora::Tooltip> balloon() {
  auto b = std::make_unique<zorel::lumora::Tooltip>();
  b->set_dimensions(Dimensions2I(100, 50));
  return b;
}

}  // namespace

TEST(BalloonPlacement, AboveAndLeftOfThePointByDefault) {
  auto b = balloon();
  place_balloon(*b, 400, 300, 20);  // (400 - 100 + 20, 300 - 50)
  EXPECT_EQ(b->position(), Point2I(320, 250));
  EXPECT_FALSE(b->is_flipped_hor());
  EXPECT_FALSE(b->is_flipped_ver());
}

TEST(BalloonPlacement, TheRightAndBottomEdgesClampWithoutFlipping) {
  const struct {
    int x, y;
    Point2I at;
  } cases[] = {
      {780, 300, {700, 250}},  // 780 - 80 + 100 = 800: exactly at the right edge
      {781, 300, {700, 250}},  // one past: pushed back to 800 - 100
      {779, 300, {699, 250}},  // one short
      {400, 650, {320, 550}},  // below the window: 600 - 50
      {400, 600, {320, 550}},  // exactly at the bottom edge
      {400, 601, {320, 550}},
  };
  for (const auto& c : cases) {
    auto b = balloon();
    place_balloon(*b, c.x, c.y, 20);
    EXPECT_EQ(b->position(), c.at) << c.x << "," << c.y;
    EXPECT_FALSE(b->is_flipped_hor());
    EXPECT_FALSE(b->is_flipped_ver());
  }
}

TEST(BalloonPlacement, TheLeftAndTopEdgesFlipToTheOtherSide) {
  auto left = balloon();
  place_balloon(*left, 80, 300, 20);  // 80 - 80 = 0: exactly at the edge, stays
  EXPECT_EQ(left->position(), Point2I(0, 250));
  EXPECT_FALSE(left->is_flipped_hor());
  place_balloon(*left, 79, 300, 20);  // one past: mirrored, to the right of the point
  EXPECT_TRUE(left->is_flipped_hor());
  EXPECT_EQ(left->position(), Point2I(59, 250));  // (79 - 20, 300 - 50)

  auto top = balloon();
  place_balloon(*top, 400, 49, 20);  // above the window: mirrored down, below the point
  EXPECT_TRUE(top->is_flipped_ver());
  EXPECT_FALSE(top->is_flipped_hor());
  EXPECT_EQ(top->position(), Point2I(320, 49));

  auto corner = balloon();
  place_balloon(*corner, 10, 10, 20);
  EXPECT_TRUE(corner->is_flipped_hor());
  EXPECT_TRUE(corner->is_flipped_ver());
  EXPECT_EQ(corner->position(), Point2I(0, 10));  // (-10, 10), pushed into the window
}

// Every balloon placed at a point stands wholly inside the window: one that crosses an edge
// on the side it is mirrored to turns to the other side of its point where it fits there (its
// tail still at the point), else it is pushed back in. One past an edge turns or moves, one
// short of it stays.
TEST(BalloonPlacement, ABalloonCrossingAnEdgeTurnsToTheOtherSideOrIsPushedIn) {
  const struct {
    const char* what;
    bool hor, ver;  // mirrored before the placement
    int x, y;
    Point2I at;
    bool hor_after, ver_after;
  } cases[] = {
      {"right edge reached", true, false, 720, 300, {700, 250}, true, false},
      {"one past the right edge: turned left", true, false, 721, 300, {641, 250}, false, false},
      {"one short of the right edge", true, false, 719, 300, {699, 250}, true, false},
      {"bottom edge reached", false, true, 400, 550, {320, 550}, false, true},
      {"one past the bottom edge: turned up", false, true, 400, 551, {320, 501}, false, false},
      {"one short of the bottom edge", false, true, 400, 549, {320, 549}, false, true},
      {"mirrored sideways, its top above the window: turned down", true, false, 200, 49, {180, 49}, true, true},
      {"off the right and the top unmirrored: pushed left, turned down", false, false, 790, 20, {700, 20}, false, true},
      {"past the right and the bottom, too wide to turn left: turned up, pushed left", true, true, 790, 590,
       {700, 540}, true, false},
      {"a point left of the window: mirrored, then pushed in", false, false, -30, 300, {0, 250}, true, false},
      {"the top left corner: mirrored both ways, pushed in", false, false, 10, 10, {0, 10}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = balloon();
    if (c.hor) b->flip_hor();
    if (c.ver) b->flip_ver();
    place_balloon(*b, c.x, c.y, 20);
    const Point2I at = b->position();
    EXPECT_EQ(at, c.at);
    EXPECT_EQ(b->is_flipped_hor(), c.hor_after);
    EXPECT_EQ(b->is_flipped_ver(), c.ver_after);
    EXPECT_GE(at.x(), 0);
    EXPECT_GE(at.y(), 0);
    EXPECT_LE(at.x() + 100, 800);
    EXPECT_LE(at.y() + 50, 600);
  }
}

TEST(BalloonPlacement, AFlippedBalloonStaysFlipped) {
  auto b = balloon();
  place_balloon(*b, 10, 300, 20);
  ASSERT_TRUE(b->is_flipped_hor());
  place_balloon(*b, 700, 300, 20);  // room on the left now, but it stays on the right
  EXPECT_EQ(b->position(), Point2I(680, 250));
  EXPECT_TRUE(b->is_flipped_hor());
}
