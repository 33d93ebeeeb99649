// The capacity gauge: pixels of the composed picture worked out by hand, and the drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/ChangeCapacityObject.h"

using zorel::green_vale::ChangeCapacityObject;
using Nimb::MemoryImage;

namespace {

// Builds small pictures from lists of pixel words, composes a gauge from a fill and a mask, and
// compares the result with pixels worked out by hand. A list of one word paints the whole picture;
// a longer one gives the pixels row by row from the top. The gauge leaves empty rows at the top
// according to its progress, puts the fill's first rows below them, and lowers their alpha by the
// mask. The last test draws a gauge over a background onto a larger screen.
std::unique_ptr<MemoryImage> image(int width, int height, const std::vector<uint32_t>& words) {
  auto made = std::make_unique<MemoryImage>();
  made->Create(width, height);
  uint32_t* bits = made->GetBits();
  for (int i = 0; i < width * height; ++i) bits[i] = words.size() == 1 ? words[0] : words[i];
  made->BitsChanged();
  return made;
}

// Returns a copy, so the pixels taken stay as they were when the gauge composes its picture again.
std::vector<uint32_t> pixels(MemoryImage* picture) {
  const uint32_t* bits = picture->GetBits();
  return std::vector<uint32_t>(bits, bits + picture->GetWidth() * picture->GetHeight());
}

TEST(CapacityGauge, HalfFullShowsTheFillsTopRowsUnderTheMask) {
  auto fill = image(3, 4, {0xFF112233, 0xC8FFFFFF, 0x00000000,  // shown in row 2
                           0xFFAABBCC, 0x80000000, 0xC8FFFFFF,  // shown in row 3
                           0xFF010203, 0xFF010203, 0xFF010203,  // below the fill line
                           0xFF010203, 0xFF010203, 0xFF010203});
  // The mask is read at the row of the picture, not of the fill, so only its two lower rows matter
  // here. Its 0x80 over a fill alpha of 200 scales to 100, and 200 & 100 leaves 64, or 0x40. The
  // colour stays even where the alpha drops to 0, as in 0x00AABBCC.
  auto mask = image(3, 4, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                           0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                           0xFFFFFFFF, 0x80FFFFFF, 0xFFFFFFFF,
                           0x00FFFFFF, 0xFFFFFFFF, 0x80FFFFFF});
  ChangeCapacityObject gauge(nullptr, fill.get(), mask.get(), 4);
  gauge.set_progress(0.5f);  // 2 empty rows
  // Alphas: 255&255; 200 & round(200*128/255 = 100.4) = 64; 0; 255 & 0 = 0; 128&128; 64.
  EXPECT_EQ(pixels(gauge.picture()), (std::vector<uint32_t>{0, 0, 0,
                                                            0, 0, 0,
                                                            0xFF112233, 0x40FFFFFF, 0x00000000,
                                                            0x00AABBCC, 0x80000000, 0x40FFFFFF}));
}

TEST(CapacityGauge, AQuarterOfAHundredRows) {
  std::vector<uint32_t> rows;
  // Each row carries its own number in the low byte, so a picture shifted by a single row fails
  // the comparison.
  for (uint32_t y = 0; y < 100; ++y) rows.insert(rows.end(), {0xFF000000u | y, 0xFF000000u | y});
  auto fill = image(2, 100, rows);
  auto mask = image(2, 100, {0xFFFFFFFF});
  ChangeCapacityObject gauge(nullptr, fill.get(), mask.get(), 100);
  gauge.set_progress(0.25f);
  // A quarter of 100 rows leaves 75 empty; the fill's rows 0 to 24 then stand at rows 75 to 99.
  std::vector<uint32_t> expected(2 * 75, 0);
  for (uint32_t y = 0; y < 25; ++y) expected.insert(expected.end(), {0xFF000000u | y, 0xFF000000u | y});
  EXPECT_EQ(pixels(gauge.picture()), expected);
}

TEST(CapacityGauge, EmptyFullAndClampedProgress) {
  auto fill = image(2, 2, {0xFF0000FF});
  auto mask = image(2, 2, {0xFFFFFFFF});
  ChangeCapacityObject gauge(nullptr, fill.get(), mask.get(), 2);
  // A new gauge stands at zero with its picture already composed, before the first call that sets
  // progress.
  EXPECT_EQ(gauge.get_progress(), 0.0f);
  EXPECT_EQ(pixels(gauge.picture()), std::vector<uint32_t>(4, 0));
  gauge.set_progress(1.5f);
  // The value is clamped when stored, so reading it back gives 1 and not 1.5.
  EXPECT_EQ(gauge.get_progress(), 1.0f);
  EXPECT_EQ(pixels(gauge.picture()), std::vector<uint32_t>(4, 0xFF0000FF));
  gauge.set_progress(-1.0f);
  EXPECT_EQ(gauge.get_progress(), 0.0f);
  EXPECT_EQ(pixels(gauge.picture()), std::vector<uint32_t>(4, 0));
  // One row of two: 0.25 rounds to 2 empty rows (1.5 + 0.5), 0.26 to 1.
  gauge.set_progress(0.25f);
  EXPECT_EQ(pixels(gauge.picture()), std::vector<uint32_t>(4, 0));
  gauge.set_progress(0.26f);
  EXPECT_EQ(pixels(gauge.picture()), (std::vector<uint32_t>{0, 0, 0xFF0000FF, 0xFF0000FF}));
}

TEST(CapacityGauge, TheSameProgressTwiceComposesOnce) {
  auto fill = image(1, 1, {0xFFFFFFFF});
  ChangeCapacityObject gauge(nullptr, fill.get(), fill.get(), 1);
  // The constructor composes once; of the two equal calls below only the first composes again,
  // which makes 2.
  EXPECT_EQ(gauge.picture_builds(), 1);
  gauge.set_progress(0.5f);
  gauge.set_progress(0.5f);
  EXPECT_EQ(gauge.picture_builds(), 2);
}

// A mask smaller than the fill (one short in width, one short in height) hides what it does
// not cover; a mask of the fill's size and one larger show everything.
TEST(CapacityGauge, TheMaskSizeIsChecked) {
  auto fill = image(4, 4, {0xFF123456});
  struct Case {
    int mask_width, mask_height;
  } cases[] = {{3, 4}, {4, 3}, {4, 4}, {5, 5}, {1, 1}};
  for (const Case& c : cases) {
    auto mask = image(c.mask_width, c.mask_height, {0xFFFFFFFF});
    ChangeCapacityObject gauge(nullptr, fill.get(), mask.get(), 4);
    gauge.set_progress(1.0f);
    // The gauge reports the mask's size, while its picture keeps the fill's 4 by 4 pixels, as the
    // expected list shows.
    EXPECT_EQ(gauge.get_width(), c.mask_width);
    EXPECT_EQ(gauge.get_height(), c.mask_height);
    // A pixel outside the mask keeps its colour with alpha 0. With the 3 by 4 mask that is column
    // 3; with the 5 by 5 one it is none.
    std::vector<uint32_t> expected;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) expected.push_back(x < c.mask_width && y < c.mask_height ? 0xFF123456 : 0x00123456);
    EXPECT_EQ(pixels(gauge.picture()), expected) << c.mask_width << "x" << c.mask_height;
  }
}

// Fill heights that put the fill line outside the picture never reach outside it.
TEST(CapacityGauge, FillHeightsOutsideThePicture) {
  auto fill = image(2, 4, {0xFF00FF00});
  auto mask = image(2, 4, {0xFFFFFFFF});
  struct Case {
    // Empty rows are the height times the missing share, rounded, then held within the 4 rows.
    // Height 10 at 0.7 leaves 3 empty and 1 shown; at 0.5 it leaves 5, so none is shown; height -4
    // at 0 gives -4, taken as no empty rows.
    int fill_height;
    float progress;
    int shown_rows;
  } cases[] = {{10, 1.0f, 4}, {10, 0.5f, 0}, {10, 0.7f, 1}, {5, 0.5f, 1}, {4, 1.0f, 4}, {3, 1.0f, 4},
               {-4, 0.0f, 4}, {-4, 1.0f, 4}};
  for (const Case& c : cases) {
    ChangeCapacityObject gauge(nullptr, fill.get(), mask.get(), c.fill_height);
    gauge.set_progress(c.progress);
    std::vector<uint32_t> expected(2 * (4 - c.shown_rows), 0);
    // Growing the list to 8 pixels fills only its tail, so the shown rows come after the empty
    // ones.
    expected.resize(8, 0xFF00FF00);
    EXPECT_EQ(pixels(gauge.picture()), expected) << c.fill_height << " " << c.progress;
  }
}

TEST(CapacityGauge, DrawsTheBackgroundThenTheGaugeAtItsPosition) {
  auto background = image(3, 4, {0xFF00FF00});
  auto fill = image(3, 4, {0xFFFF0000});
  auto mask = image(3, 4, {0xFFFFFFFF});
  ChangeCapacityObject gauge(background.get(), fill.get(), mask.get(), 4);
  gauge.set_progress(0.5f);
  // The 3 by 4 gauge covers columns 2 to 4 and rows 1 to 4, which leaves a border on all sides of
  // the 6 by 6 screen where a stray pixel would show.
  gauge.set_position(zorel::math::Point2I(2, 1));
  EXPECT_EQ(gauge.get_background(), background.get());
  auto screen = image(6, 6, {0xFF000000});
  Nimb::Graphics g(screen.get());
  gauge.draw(g);
  // The engine's blender may round a channel of an opaque pixel by one; which picture each
  // pixel shows is what this checks.
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
      // The channels are subtracted as signed ints; unsigned, 0 minus 1 would wrap to a huge
      // number.
      int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  };
  std::vector<uint32_t> shown = pixels(screen.get());
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 5;
      // Half of 4 rows is empty, so screen rows 1 and 2 show the green background and rows 3 and 4
      // the red fill.
      uint32_t expected = !inside ? 0xFF000000 : (y >= 3 ? 0xFFFF0000 : 0xFF00FF00);
      EXPECT_TRUE(near(shown[y * 6 + x], expected)) << x << "," << y << ": " << std::hex << shown[y * 6 + x];
    }
  }
}

}  // namespace
