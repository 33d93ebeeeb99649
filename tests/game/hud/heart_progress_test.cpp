// The heart rows of the hint layer, drawn into a small memory canvas: 8 x 8 hearts on black,
// the row centred on (50, 10).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "game/hud/HeartProgress.h"
#include "tests/game/hud/HudTestKit.h"

namespace heart_progress_test {

using hudtest::near;
using hudtest::pixel;
using zorel::green_vale::HeartProgress;
using zorel::math::Point2I;

namespace {

const uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
const char* const kPath = "root/progresses/attack_bug";

struct Rows : ::testing::Test {
  hudtest::Properties properties;
  hudtest::Pictures pictures;
  std::unique_ptr<Nimb::MemoryImage> canvas = hudtest::solid(100, 40, kBlack);

  void SetUp() override {
    pictures.add("data/game/heart", hudtest::solid(8, 8, kRed));
    properties.set(kPath, "image", "data/game/heart");
  }
  void draw(int max_hearts, float total, float value, float alpha = 1.0f, int tx = 0, int ty = 0,
            const Nimb::Rect& clip = Nimb::Rect(0, 0, 100, 40)) {
    properties.set(kPath, "max_hearts", std::to_string(max_hearts));
    HeartProgress hearts(kPath);
    hearts.set_total(total);
    hearts.set_value(value);
    hearts.set_position(Point2I(50, 10));
    hearts.set_alpha(alpha);
    Nimb::Graphics g(canvas.get());
    g.Translate(tx, ty);
    g.ClipRect(clip.x - tx, clip.y - ty, clip.width, clip.height);
    hearts.draw(&g);
  }
  // The columns of row y that are not black, as [first, last] runs.
  std::vector<std::pair<int, int>> runs(int y) {
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < canvas->mWidth; ++x) {
      if (pixel(*canvas, x, y) == kBlack) continue;
      if (!found.empty() && found.back().second == x - 1)
        found.back().second = x;
      else
        found.push_back({x, x});
    }
    return found;
  }
  bool untouched() {
    for (int y = 0; y < canvas->mHeight; ++y)
      if (!runs(y).empty()) return false;
    return true;
  }
};

using Runs = std::vector<std::pair<int, int>>;

}  // namespace

TEST_F(Rows, TenSplitIntoFiveHeartsShowsThreeAsOneHeartAndAHalf) {
  draw(5, 10.0f, 3.0f);  // two units a heart; laid out for two hearts: x from 42
  EXPECT_EQ(runs(10), (Runs{{42, 49}}));
  EXPECT_EQ(runs(11), (Runs{{42, 49}}));
  EXPECT_EQ(runs(12), (Runs{{42, 49}, {52, 55}}));  // the half heart, 4 x 4 in the middle of its cell
  EXPECT_EQ(runs(15), (Runs{{42, 49}, {52, 55}}));
  EXPECT_EQ(runs(16), (Runs{{42, 49}}));
  EXPECT_EQ(runs(17), (Runs{{42, 49}}));
  EXPECT_TRUE(runs(9).empty());
  EXPECT_TRUE(runs(18).empty());
  EXPECT_TRUE(near(pixel(*canvas, 42, 10), kRed));
  EXPECT_TRUE(near(pixel(*canvas, 53, 13), kRed));
}

TEST_F(Rows, AWholeNumberIsLaidOutForOneHeartMore) {
  draw(5, 3.0f, 3.0f);  // one unit a heart; four cells wide, so the row starts at 50 - 16
  EXPECT_EQ(runs(10), (Runs{{34, 57}}));
  EXPECT_EQ(runs(17), (Runs{{34, 57}}));
}

TEST_F(Rows, AFullRowAndAnEmptyOne) {
  draw(5, 5.0f, 5.0f);  // six cells laid out (x from 26), five hearts drawn
  EXPECT_EQ(runs(10), (Runs{{26, 65}}));
  canvas = hudtest::solid(100, 40, kBlack);
  draw(5, 5.0f, 0.0f);
  EXPECT_TRUE(untouched());
}

TEST_F(Rows, TheLastQuarterHeartIsAQuarterTheSizeInTheMiddleOfItsCell) {
  draw(5, 5.0f, 0.25f);  // one cell at 46..53; the heart 2 x 2 at (49, 13)
  EXPECT_TRUE(runs(12).empty());
  EXPECT_EQ(runs(13), (Runs{{49, 50}}));
  EXPECT_EQ(runs(14), (Runs{{49, 50}}));
  EXPECT_TRUE(runs(15).empty());
}

TEST_F(Rows, JustAboveOneHeartIsAWholeHeartAndATinyOne) {
  draw(5, 5.0f, 1.5f);  // cells at 42 and 50; the second heart 4 x 4 at (52, 12)
  EXPECT_EQ(runs(10), (Runs{{42, 49}}));
  EXPECT_EQ(runs(12), (Runs{{42, 49}, {52, 55}}));
}

TEST_F(Rows, TheCentreOffsetMovesTheRow) {
  properties.set(kPath, "center_offset", "3; -2");
  draw(5, 3.0f, 1.0f);  // n = 2: x from 50 - 8 + 3, y from 8; the one heart drawn whole
  EXPECT_EQ(runs(8), (Runs{{45, 52}}));
  EXPECT_EQ(runs(15), (Runs{{45, 52}}));
  EXPECT_TRUE(runs(16).empty());
}

TEST_F(Rows, HeartCountsAtZeroAndBelowShowNothingAndEnd) {
  // At 0 the amount of a heart is endless, so the one heart shrinks to nothing; a negative
  // count (one past the edge) is taken as 0 rather than looping for ever.
  for (int max_hearts : {0, -1, -5}) {
    draw(max_hearts, 10.0f, 3.0f);
    EXPECT_TRUE(untouched()) << max_hearts;
  }
  // One short of the edge: a single heart stands for all ten, 3 of it a 2 x 2 heart.
  draw(1, 10.0f, 3.0f);
  EXPECT_EQ(runs(13), (Runs{{49, 50}}));
  EXPECT_EQ(runs(14), (Runs{{49, 50}}));
  EXPECT_TRUE(runs(12).empty());
}

TEST_F(Rows, ANegativeCountWithNoTotalCountsOneUnitAHeart) {
  draw(-1, 0.0f, 2.0f);  // as with 0 hearts and nothing to split: one unit a heart, n = 3
  EXPECT_EQ(runs(10), (Runs{{38, 53}}));
}

TEST_F(Rows, NoPictureDrawsNothing) {
  properties.set(kPath, "image", "data/game/missing");
  draw(5, 5.0f, 3.0f);
  EXPECT_TRUE(untouched());
}

TEST_F(Rows, ATranslucentRowIsBlendedAtTheTranslatedPlace) {
  pictures.add("data/game/white_heart", hudtest::solid(8, 8, kWhite));
  properties.set(kPath, "image", "data/game/white_heart");
  draw(5, 5.0f, 1.5f, 0.5f, 5, 3);  // alpha 128: half-way grey; everything moved by (5, 3)
  EXPECT_EQ(runs(13), (Runs{{47, 54}}));
  EXPECT_EQ(runs(15), (Runs{{47, 54}, {57, 60}}));
  EXPECT_TRUE(near(pixel(*canvas, 47, 13), 0xFF808080));
  EXPECT_TRUE(near(pixel(*canvas, 54, 20), 0xFF808080));
  // The software stretch does not tint: the shrunk heart is placed but drawn plainly.
  EXPECT_TRUE(near(pixel(*canvas, 58, 16), kWhite));
  EXPECT_TRUE(runs(12).empty());
  EXPECT_TRUE(runs(21).empty());
}

TEST_F(Rows, AlphaIsClampedAndZeroAlphaDrawsNothing) {
  HeartProgress hearts(kPath);
  hearts.set_alpha(1.5f);
  EXPECT_EQ(hearts.alpha(), 1.0f);
  hearts.set_alpha(-0.5f);
  EXPECT_EQ(hearts.alpha(), 0.0f);
  // Whole hearts at alpha 0 leave the canvas as it was (cells 38 and 46 of three).
  draw(5, 5.0f, 2.5f, 0.0f);
  for (int y = 10; y < 18; ++y) {
    for (int x = 38; x < 54; ++x) ASSERT_EQ(pixel(*canvas, x, y), kBlack) << x << "," << y;
  }
  // No hearts and no alpha: nothing at all.
  canvas = hudtest::solid(100, 40, kBlack);
  draw(0, 5.0f, 3.0f, 0.0f);
  EXPECT_TRUE(untouched());
}

// The screen draws a changed part clipped to it: a translucent row reaches no pixel outside the
// clip, and inside it puts what the whole row puts there. Laid out as above: the whole heart at
// 42..49 x 10..17 (grey), the half heart at 52..55 x 12..15 (white); the clip 45..54 x 12..15.
TEST_F(Rows, ATranslucentRowKeepsToTheClip) {
  pictures.add("data/game/white_heart", hudtest::solid(8, 8, kWhite));
  properties.set(kPath, "image", "data/game/white_heart");
  draw(5, 5.0f, 1.5f, 0.5f, 0, 0, Nimb::Rect(45, 12, 10, 4));
  for (int y : {12, 15}) EXPECT_EQ(runs(y), (Runs{{45, 49}, {52, 54}})) << y;
  EXPECT_TRUE(near(pixel(*canvas, 45, 12), 0xFF808080));
  EXPECT_TRUE(near(pixel(*canvas, 49, 15), 0xFF808080));
  EXPECT_TRUE(near(pixel(*canvas, 54, 15), kWhite));
  for (int y : {10, 11, 16, 17}) EXPECT_TRUE(runs(y).empty()) << y;
}

}  // namespace heart_progress_test
