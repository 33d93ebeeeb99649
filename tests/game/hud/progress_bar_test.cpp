// The two skill progress bars, drawn into small memory canvases on black.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "engine/gfx/Graphics.h"
#include "game/hud/ProgressAnimSpot.h"
#include "tests/game/hud/HudTestKit.h"

namespace progress_bar_test {

using hudtest::near;
using hudtest::pixel;
using zorel::green_vale::ProgressAnimSpot;
using zorel::green_vale::SkillUpProgressSpot;

namespace {

const uint32_t kBlack = 0xFF000000, kGreen = 0xFF00FF00, kRed = 0xFFFF0000, kYellow = 0xFFFFFF00,
               kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kGrey = 0xFF202020;
const char* const kNode = "root/level_up/progresses/trading/progress";

// A sheet of frames stacked in one column, each a solid colour.
std::unique_ptr<Nimb::MemoryImage> sheet(int w, int h, std::initializer_list<uint32_t> frames) {
  auto image = hudtest::solid(w, h * static_cast<int>(frames.size()), 0);
  int row = 0;
  for (uint32_t colour : frames) {
    for (int y = 0; y < h; ++y, ++row)
      for (int x = 0; x < w; ++x) image->GetBits()[row * w + x] = colour;
  }
  image->BitsChanged();
  return image;
}

struct LevelUpBar : ::testing::Test {
  hudtest::Properties properties;
  hudtest::Pictures pictures;
  zorel::lumora::Control owner;
  std::unique_ptr<Nimb::MemoryImage> canvas = hudtest::solid(120, 30, kBlack);

  void SetUp() override {
    pictures.add("data/game/level_up/glass", hudtest::solid(2, 2, kBlue));
    pictures.add("data/game/level_up/progress", hudtest::solid(100, 4, kWhite));
    // The value animation's last frame is red; its first (green) must not show.
    pictures.add("data/bars/value", sheet(100, 4, {kGreen, kRed}));
    pictures.add("data/bars/next", sheet(100, 4, {kYellow}));
    properties.set(kNode, "image", "data/bars/value");
    properties.set(kNode, "image_next", "data/bars/next");
    properties.set(kNode, "rows", "2");
    properties.set(kNode, "position", "0; 20");
    properties.set(kNode, "anim_pos", "0; 2");
  }
  void draw(ProgressAnimSpot& bar) {
    Nimb::Graphics g(canvas.get());
    bar.draw(&g);
  }
  // The colour at x of the bar's row, as a letter: r, y (next), . (background).
  char at(int x) {
    const uint32_t p = pixel(*canvas, x, 3);
    if (near(p, kRed)) return 'r';
    if (near(p, kYellow)) return 'y';
    if (p == kBlack) return '.';
    return '?';
  }
};

}  // namespace

TEST_F(LevelUpBar, AQuarterAndAPreviewToHalf) {
  ProgressAnimSpot bar(&owner, "trading");
  bar.set_value(0.25f);
  bar.set_next_value(0.5f);
  draw(bar);
  EXPECT_EQ(at(0), 'r');
  EXPECT_EQ(at(24), 'r');
  EXPECT_EQ(at(25), 'y');
  EXPECT_EQ(at(49), 'y');
  EXPECT_EQ(at(50), '.');
  EXPECT_EQ(pixel(*canvas, 0, 1), kBlack);  // the bar starts at anim_pos (0, 2), 4 rows high
  EXPECT_TRUE(near(pixel(*canvas, 0, 5), kRed));
  EXPECT_EQ(pixel(*canvas, 0, 6), kBlack);
  EXPECT_TRUE(near(pixel(*canvas, 0, 20), kBlue));  // the glass at the spot's own position
  EXPECT_TRUE(near(pixel(*canvas, 1, 21), kBlue));
  EXPECT_EQ(pixel(*canvas, 2, 21), kBlack);
}

TEST_F(LevelUpBar, EmptyFullAndEndedPreview) {
  ProgressAnimSpot bar(&owner, "trading");
  draw(bar);  // empty: only the glass
  for (int x = 0; x < 120; ++x) ASSERT_EQ(at(x), '.') << x;
  EXPECT_TRUE(near(pixel(*canvas, 0, 20), kBlue));

  bar.set_value(1.0f);
  bar.set_next_value(1.0f);
  draw(bar);
  EXPECT_EQ(at(99), 'r');
  EXPECT_EQ(at(100), '.');

  canvas = hudtest::solid(120, 30, kBlack);
  bar.set_value(0.25f);
  bar.set_next_value(0.75f);
  bar.reset_next_value();
  EXPECT_EQ(bar.next_value(), 0.25f);
  draw(bar);
  EXPECT_EQ(at(24), 'r');
  EXPECT_EQ(at(25), '.');
}

TEST_F(LevelUpBar, TheSpotTakesTheBarPicturesSize) {
  ProgressAnimSpot bar(&owner, "trading");
  EXPECT_EQ(bar.dimensions(), zorel::math::Dimensions2I(100, 4));
  EXPECT_EQ(bar.position(), zorel::math::Point2I(0, 20));
}

TEST_F(LevelUpBar, WithoutTheNextAnimationOnlyTheGlassShows) {
  properties.set(kNode, "image_next", "data/bars/none");
  ProgressAnimSpot bar(&owner, "trading");
  bar.set_value(0.5f);
  bar.set_next_value(0.5f);
  draw(bar);
  for (int x = 0; x < 120; ++x) ASSERT_EQ(at(x), '.') << x;
  EXPECT_TRUE(near(pixel(*canvas, 0, 20), kBlue));
}

// With an empty track the bar's length reads against the skill's levels: p taken of m fill
// round(100 * p / m) of the 100-pixel track, the rest of the track shows, nothing past it.
TEST_F(LevelUpBar, TheTrackShowsTheLevelsNotYetTaken) {
  pictures.add("data/bars/track", hudtest::solid(100, 4, kGrey));
  properties.set(kNode, "image_back", "data/bars/track");
  struct Case {
    int taken, levels, filled;
  };
  for (const Case& c : {Case{0, 4, 0}, Case{3, 4, 75}, Case{4, 4, 100}, Case{1, 3, 33}, Case{2, 3, 67},
                        Case{3, 3, 100}}) {
    SCOPED_TRACE(std::to_string(c.taken) + " of " + std::to_string(c.levels));
    canvas = hudtest::solid(120, 30, kBlack);
    ProgressAnimSpot bar(&owner, "trading");
    bar.set_value(static_cast<float>(c.taken) / static_cast<float>(c.levels));
    bar.reset_next_value();
    draw(bar);
    if (c.filled > 0) {
      EXPECT_EQ(at(0), 'r');
      EXPECT_EQ(at(c.filled - 1), 'r');
    }
    if (c.filled < 100) {
      EXPECT_TRUE(near(pixel(*canvas, c.filled, 3), kGrey));
      EXPECT_TRUE(near(pixel(*canvas, 99, 3), kGrey));
    }
    EXPECT_EQ(at(100), '.');
    EXPECT_EQ(pixel(*canvas, 0, 1), kBlack);  // the track lies where the bar does, at anim_pos
  }
}

namespace {

struct SkillUpBar : ::testing::Test {
  hudtest::Properties properties;
  hudtest::Pictures pictures;
  zorel::lumora::Control owner;
  std::unique_ptr<Nimb::MemoryImage> canvas = hudtest::solid(80, 24, kBlack);

  void SetUp() override {
    pictures.add("data/game/level_up/special_skills/progress_back", hudtest::solid(60, 10, kGrey));
    pictures.add("data/game/level_up/progress", hudtest::solid(40, 4, kWhite));
    pictures.add("data/game/level_up/glass", hudtest::solid(40, 1, kBlue));
    properties.set("root/game_screen/special_skill_up/progress", "position", "5; 5");
    properties.set("root/game_screen/special_skill_up/progress", "progress_pos", "10; 2");
    properties.set("root/game_screen/special_skill_up/progress/trading", "progress_color", "0; 255; 0; 255");
  }
  void draw(float value, float next, int tx = 0, int ty = 0) {
    SkillUpProgressSpot bar(&owner, "trading");
    bar.value = value;
    bar.next_value = next;
    Nimb::Graphics g(canvas.get());
    g.Translate(tx, ty);
    bar.draw(&g);
  }
};

}  // namespace

TEST_F(SkillUpBar, TheValueAndTheGainInTheirTwoColours) {
  draw(0.25f, 0.5f);  // bar origin (15, 7); ten pixels green, ten red, then the background
  EXPECT_TRUE(near(pixel(*canvas, 15, 8), kGreen));
  EXPECT_TRUE(near(pixel(*canvas, 24, 10), kGreen));
  EXPECT_TRUE(near(pixel(*canvas, 25, 8), kRed));
  EXPECT_TRUE(near(pixel(*canvas, 34, 10), kRed));
  EXPECT_TRUE(near(pixel(*canvas, 35, 8), kGrey));
  EXPECT_TRUE(near(pixel(*canvas, 15, 11), kGrey));  // below the bar's four rows
  EXPECT_TRUE(near(pixel(*canvas, 15, 7), kBlue));  // the glass over the bar's first row
  EXPECT_TRUE(near(pixel(*canvas, 54, 7), kBlue));
  EXPECT_TRUE(near(pixel(*canvas, 5, 5), kGrey));  // background from the spot's position
  EXPECT_TRUE(near(pixel(*canvas, 64, 14), kGrey));
  EXPECT_EQ(pixel(*canvas, 65, 14), kBlack);
  EXPECT_EQ(pixel(*canvas, 4, 5), kBlack);
}

TEST_F(SkillUpBar, NothingToShowLeavesBackgroundAndGlass) {
  draw(0.0f, 0.0f);
  for (int x = 15; x < 55; ++x) ASSERT_TRUE(near(pixel(*canvas, x, 8), kGrey)) << x;
  EXPECT_TRUE(near(pixel(*canvas, 15, 7), kBlue));
}

TEST_F(SkillUpBar, AFullBarAndATranslatedOne) {
  draw(1.0f, 1.0f);
  EXPECT_TRUE(near(pixel(*canvas, 54, 8), kGreen));
  EXPECT_TRUE(near(pixel(*canvas, 55, 8), kGrey));
  canvas = hudtest::solid(80, 24, kBlack);
  draw(0.25f, 0.25f, 3, 1);  // the blits add the context's translation themselves
  EXPECT_TRUE(near(pixel(*canvas, 18, 9), kGreen));
  EXPECT_TRUE(near(pixel(*canvas, 27, 9), kGreen));
  EXPECT_TRUE(near(pixel(*canvas, 28, 9), kGrey));
  EXPECT_TRUE(near(pixel(*canvas, 17, 9), kGrey));
}

}  // namespace progress_bar_test
