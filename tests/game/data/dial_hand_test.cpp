// The farm day's dial draws its weather picture at the control's right edge, over the face and
// the hand: every weather picture, as drawn, stands clear of all the hand may cover in a day,
// so the time shows at every hour (the picture hid the hand from 12 to 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "engine/res/ImageLib.h"
#include "tests/game/data/GameDataKit.h"

namespace {

using gamedata::kData;

// "a; b" as two numbers; false when the text holds none.
bool dial_pair(const std::string& text, int& a, int& b) {
  char sep = 0;
  return static_cast<bool>(std::istringstream(text) >> a >> sep >> b);
}

std::unique_ptr<Nimb::ImageLib::Image> dial_picture(const std::string& name) {
  return std::unique_ptr<Nimb::ImageLib::Image>(
      Nimb::ImageLib::GetImage((kData / "data" / "skin" / "whether_time_ctrl" / (name + ".png")).string(), true));
}

struct Edges {
  int left = 0, top = 0, right = 0, bottom = 0;  // pixel edges: right and bottom past the last pixel
};

// The edges around the pixels that are not wholly clear; empty (right <= left) for none.
Edges opaque_edges(const Nimb::ImageLib::Image& image) {
  Edges b{image.mWidth, image.mHeight, 0, 0};
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x)
      if (image.mBits[y * image.mWidth + x] >> 24) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
      }
  return b;
}

// How far from (cx, cy) the hand's drawn pixels reach at any angle: its farthest pixel corner,
// one texel more for the filtered turn reading the texel beside one, and a half for rounding.
double hand_reach(const Nimb::ImageLib::Image& hand, double cx, double cy) {
  double farthest = 0;
  for (int y = 0; y < hand.mHeight; ++y)
    for (int x = 0; x < hand.mWidth; ++x)
      if (hand.mBits[y * hand.mWidth + x] >> 24)
        for (int cy2 : {y, y + 1})
          for (int cx2 : {x, x + 1}) farthest = std::max(farthest, std::hypot(cx2 - cx, cy2 - cy));
  return farthest + 1.5;
}

double distance_to_edges(const Edges& b, double x, double y) {
  const double dx = std::max({b.left - x, 0.0, x - b.right}), dy = std::max({b.top - y, 0.0, y - b.bottom});
  return std::hypot(dx, dy);
}

TEST(DialHand, NoWeatherPictureCoversTheHand) {
  const gamedata::LayoutAndTexts data;
  int w = 0, h = 0, pos_x = 0, pos_y = 0, centre_x = 0, centre_y = 0;
  ASSERT_TRUE(dial_pair(data.layout_value("root/game_screen/whether_time_ctrl", "dimensions"), w, h));
  ASSERT_TRUE(dial_pair(data.layout_value("root/controls/time", "rotate_pos"), pos_x, pos_y));
  ASSERT_TRUE(dial_pair(data.layout_value("root/controls/time", "rotate_center"), centre_x, centre_y));
  const auto hand = dial_picture("pointer");
  ASSERT_TRUE(hand) << "the data pipeline has not made the dial";
  const double cx = pos_x + centre_x, cy = pos_y + centre_y;
  const double reach = hand_reach(*hand, centre_x, centre_y);
  EXPECT_GT(reach, 30) << "the hand is read as shorter than the picture shows";
  for (const char* weather : {"normal", "sun", "rain"}) {
    const auto shown = dial_picture(weather);
    ASSERT_TRUE(shown) << weather;
    Edges b = opaque_edges(*shown);
    ASSERT_GT(b.right, b.left) << weather << " is empty";
    // Drawn at (W - its width, 0) in the control.
    const int at = w - shown->mWidth;
    b.left += at, b.right += at;
    EXPECT_GT(distance_to_edges(b, cx, cy), reach)
        << weather << "'s pixels (" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom
        << ") come within " << distance_to_edges(b, cx, cy) << " of the hand's turn centre (" << cx << "," << cy
        << "), which it reaches to " << reach;
    // And the picture stays inside the control, which the screen keeps inside the window.
    EXPECT_GE(at, 0) << weather;
  }
}

// The rule itself, on pictures made here: a box past the reach is clear, one just inside is not.
TEST(DialHand, DistanceToABoxCountsFromItsNearestEdge) {
  const Edges b{80, 0, 120, 40};
  EXPECT_DOUBLE_EQ(distance_to_edges(b, 45, 45), std::hypot(35.0, 5.0));  // below-left of the corner
  EXPECT_DOUBLE_EQ(distance_to_edges(b, 100, 45), 5.0);                    // straight below
  EXPECT_DOUBLE_EQ(distance_to_edges(b, 100, 20), 0.0);                    // inside
  Nimb::ImageLib::Image hand(90, 90);
  std::fill(hand.mBits, hand.mBits + 90 * 90, 0u);
  hand.mBits[10 * 90 + 45] = 0xFF000000u;  // one pixel, 35 rows above the centre (45, 45)
  EXPECT_DOUBLE_EQ(hand_reach(hand, 45, 45), std::hypot(1.0, 35.0) + 1.5);
}

}  // namespace
