// Sprite animation, image and string spots: timing in whole milliseconds, the ends of a pass,
// placement of images, and the cached picture of a string.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/Exception.h"
#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/ImageSpot.h"
#include "core/lumora/gui/StringSpot.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "text_test_font.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0;

// The engine's blend may round a channel down by one; every other difference counts.
::testing::AssertionResult same_colour(uint32_t got, uint32_t want) {
  // Compares the four bytes one by one, alpha included. Comparing whole numbers would let a
  // difference of one in a high byte count as millions.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (a - b > 1 || b - a > 1)
      return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
  }
  return ::testing::AssertionSuccess();
}

// A 40 x 10 sheet of four 10 x 10 cells, cell k filled with colour k (one column per frame).
struct Sheet {
  Nimb::MemoryImage image;
  std::shared_ptr<AnimationData> data = std::make_shared<AnimationRegularData>(40, 10, 4, 1);
  // Neighbouring cells differ by 16 in each colour channel, far more than the tolerance of one, so
  // one frame cannot pass for another. Starting at k + 1 keeps frame 0 from being black.
  static uint32_t colour(int k) { return 0xFF000000u | static_cast<uint32_t>(k + 1) * 0x101010u; }
  Sheet() {
    image.Create(40, 10);
    uint32_t* bits = image.GetBits();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x) bits[y * 40 + x] = colour(x / 10);
    // The pixels were written straight into the buffer, so the image has to be told that they
    // changed.
    image.BitsChanged();
  }
};

struct Canvas {
  Nimb::MemoryImage image;
  // Must stay declared after image: members are built in the order of declaration, and this one is
  // built from the image.
  Nimb::Graphics g;
  // The drawing context takes its clip from the image's size, so the image is made first.
  explicit Canvas(int w = 60, int h = 30) : g(sized(image, w, h)) {}
  static Nimb::Image* sized(Nimb::MemoryImage& image, int w, int h) {
    image.Create(w, h);
    return &image;
  }
  uint32_t at(int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }
};

// The frame time is the play time divided by the frame count in whole milliseconds: 0.2 s over 4
// frames is 50. But 4 ms over 10 frames comes to 0, and then, as with a play time of 0 or no
// frames at all, the frame time is 100.
TEST(AnimationSpotTest, FrameTimeIsAShareOfThePlayTimeAndNeverZero) {
  struct Case {
    int frames;
    float play_time;
    int frame_time;
  } cases[] = {{10, 1.0f, 100}, {10, 0.004f, 100}, {4, 0.2f, 50}, {4, 0.0f, 100}, {0, 1.0f, 100}};
  for (const Case& c : cases) {
    AnimationSpot spot;
    if (c.frames > 0) {
      Nimb::MemoryImage image;
      image.Create(c.frames * 10, 10);
      spot.set_animation(&image, std::make_shared<AnimationRegularData>(c.frames * 10, 10, c.frames, 1));
      spot.set_play_time(c.play_time);
      EXPECT_EQ(spot.frame_time_ms(), c.frame_time) << c.frames << " frames, " << c.play_time << " s";
    } else {
      // No frame data yet: the play time is kept, the frame time stays defined.
      spot.set_play_time(c.play_time);
      EXPECT_EQ(spot.frame_time_ms(), c.frame_time);
      EXPECT_EQ(spot.current_frame(), 0);
    }
  }
}

TEST(AnimationSpotTest, ALoopRestartsAtZeroAndAOnePassEndsOnceAndHides) {
  Sheet sheet;
  AnimationSpot spot;
  spot.set_animation(&sheet.image, sheet.data);
  EXPECT_EQ(spot.dimensions(), Dimensions2I(10, 10)) << "the spot takes the frame size";
  spot.set_play_time(0.4f);  // 100 ms a frame
  spot.set_loop(true);
  spot.play();
  EXPECT_TRUE(spot.is_playing());
  // calculate() answers whether the picture changed. 50 ms still falls into the first frame of 100
  // ms, so the answer is false.
  EXPECT_FALSE(spot.calculate(0.05f));
  EXPECT_TRUE(spot.calculate(0.06f)) << "110 ms: the second frame";
  EXPECT_EQ(spot.current_frame(), 1);
  EXPECT_EQ(spot.frame_rect(), Nimb::Rect(10, 0, 10, 10));
  // 400 / 100 would be frame 4, which does not exist, so the index is held at 3. Reaching the play
  // time exactly does not end the pass; only going beyond it does.
  spot.calculate(0.29f);  // 400 ms: still the last frame
  EXPECT_EQ(spot.current_frame(), 3);
  spot.calculate(0.05f);  // 450 ms passes the end: back to 0, the overshoot dropped
  EXPECT_EQ(spot.time(), 0.0f);
  EXPECT_EQ(spot.current_frame(), 0);

  spot.set_loop(false);
  // 350 + 100 = 450 ms is past the 400 ms of the pass. Without the loop the spot stops and its
  // time returns to 0.
  spot.set_time(0.35f);
  EXPECT_TRUE(spot.calculate(0.1f)) << "the pass ends";
  EXPECT_FALSE(spot.is_playing());
  EXPECT_TRUE(spot.is_stopped());
  EXPECT_EQ(spot.time(), 0.0f);
  EXPECT_FALSE(spot.calculate(0.1f)) << "a stopped spot does not advance";

  Canvas canvas;
  spot.draw(&canvas.g);
  EXPECT_EQ(canvas.at(5, 5), kClear) << "hidden when stopped";
  // Shown while stopped, the spot draws frame 0, because ending the pass set its time back.
  spot.set_hide_when_stopped(false);
  spot.draw(&canvas.g);
  EXPECT_TRUE(same_colour(canvas.at(5, 5), Sheet::colour(0)));
}

TEST(AnimationSpotTest, BackwardPassesRunFromTheEndTowardsZero) {
  Sheet sheet;
  AnimationSpot spot;
  spot.set_animation(&sheet.image, sheet.data);
  spot.set_play_time(0.4f);
  // Direction 1 counts time down, so a pass ends below 0 instead of above the play time.
  spot.set_direction(1);
  spot.set_loop(true);
  spot.play();
  spot.calculate(0.01f);  // below 0: loops to the play time
  EXPECT_EQ(spot.time(), 0.4f);
  EXPECT_EQ(spot.current_frame(), 3);
  spot.set_loop(false);
  // 50 - 100 = -50 ms is below 0, which ends the single pass.
  spot.set_time(0.05f);
  EXPECT_TRUE(spot.calculate(0.1f));
  EXPECT_TRUE(spot.is_stopped());
  // A direction other than 0 or 1 is accepted here and by play(); the exception comes only when
  // time is next advanced.
  spot.set_direction(2);
  spot.play();
  EXPECT_THROW(spot.calculate(0.01f), zorel::Exception);
}

TEST(AnimationSpotTest, PlayWantsAnImageAndDrawsTheCurrentFrameAtItsPosition) {
  AnimationSpot empty;
  // Without an image play() does nothing, so is_playing() stays false and no error is raised.
  empty.play();
  EXPECT_FALSE(empty.is_playing());

  Sheet sheet;
  AnimationSpot spot;
  spot.set_animation(&sheet.image, sheet.data);
  spot.set_play_time(0.4f);
  spot.set_position(Point2I(20, 5));
  spot.play();
  // 250 ms at 100 ms a frame is frame 2, which covers columns 20 to 29 on the canvas.
  spot.set_time(0.25f);
  Canvas canvas;
  spot.draw(&canvas.g);
  EXPECT_EQ(canvas.at(19, 10), kClear);
  EXPECT_TRUE(same_colour(canvas.at(20, 10), Sheet::colour(2)));
  EXPECT_TRUE(same_colour(canvas.at(29, 14), Sheet::colour(2)));
  EXPECT_EQ(canvas.at(30, 10), kClear);
  // A sub-pixel position draws through the engine's transform, the same frame in place.
  Canvas moved;
  spot.set_float_position(20.0f, 5.5f);
  spot.draw(&moved.g);
  EXPECT_TRUE(same_colour(moved.at(25, 10), Sheet::colour(2)));
  EXPECT_EQ(moved.at(35, 10), kClear);
  // A half turn about the frame's centre, and the same through an extra transform.
  Canvas turned;
  spot.set_position(Point2I(20, 5));
  // A half turn about the centre puts the square frame back on the same pixels. Turned about its
  // corner it would land left of column 20, and the point at 25 would be clear.
  spot.set_rotation(3.14159265f);
  spot.draw(&turned.g);
  EXPECT_TRUE(same_colour(turned.at(25, 10), Sheet::colour(2)));
  EXPECT_EQ(turned.at(35, 10), kClear);
  spot.set_rotation(0.0f);
  // An extra transform applies after the spot's own placement.
  Nimb::Matrix3 shift;
  // This element of the matrix is the shift along x, so the left edge moves from 20 to 30.
  shift.m[2] = 10.0f;
  spot.set_transform(shift);
  EXPECT_DOUBLE_EQ(spot.bounds().x, 30.0);
  EXPECT_DOUBLE_EQ(spot.bounds().y, 5.0);
  spot.set_transform(Nimb::Matrix3());
  spot.pause();
  EXPECT_FALSE(spot.is_playing());
  EXPECT_FALSE(spot.calculate(1.0f));
}

TEST(AnimationSpotTest, FloatPositionAlphaAndClone) {
  Sheet sheet;
  AnimationSpot spot;
  spot.set_float_position(10.75f, -3.5f);
  // The whole position is cut towards zero, so -3.5 gives -3 and not -4, while the float position
  // keeps the fraction.
  EXPECT_EQ(spot.position(), Point2I(10, -3));
  EXPECT_FLOAT_EQ(spot.float_position().x(), 10.75f);
  EXPECT_FLOAT_EQ(spot.float_position().y(), -3.5f);
  spot.set_position(Point2I(10, -3));
  EXPECT_FLOAT_EQ(spot.float_position().x(), 10.0f) << "an integer move drops the fraction";

  // Values outside 0 to 1 are held at the ends, so the alpha byte cannot wrap round.
  spot.set_alpha(1.2f);
  EXPECT_EQ(spot.color().alpha, 255);
  EXPECT_EQ(spot.alpha(), 1.0f);
  spot.set_alpha(-0.1f);
  EXPECT_EQ(spot.color().alpha, 0);
  spot.set_color(Nimb::Color(10, 20, 30, 128));
  EXPECT_FLOAT_EQ(spot.alpha(), 128.0f / 255.0f);

  spot.set_animation(&sheet.image, sheet.data);
  spot.set_play_time(0.4f);
  spot.set_mirror(true);
  spot.set_loop(true);
  spot.play();
  spot.set_time(0.2f);
  // clone() returns a plain pointer that the caller owns. The copy uses the same image and takes
  // over the play time, loop and alpha, but not the mirroring, tint, time or playing state.
  std::unique_ptr<AnimationSpot> copy(spot.clone());
  EXPECT_EQ(copy->animation(), &sheet.image);
  EXPECT_FLOAT_EQ(copy->play_time(), 0.4f);
  EXPECT_TRUE(copy->loop());
  EXPECT_FALSE(copy->mirror());
  EXPECT_EQ(copy->color(), Nimb::Color(255, 255, 255, 128)) << "white with the source's alpha";
  EXPECT_EQ(copy->time(), 0.0f);
  EXPECT_FALSE(copy->is_playing());
  EXPECT_FALSE(copy->is_stopped());
}

TEST(AnimationSpotTest, BoundsFollowScaleAboutTheAnimationCentre) {
  Sheet sheet;
  AnimationSpot spot;
  EXPECT_EQ(spot.bounds().width, 0.0);
  spot.set_animation(&sheet.image, sheet.data);
  spot.set_play_time(0.4f);
  spot.set_position(Point2I(100, 50));
  spot.set_time(0.0f);
  Nimb::FRect b = spot.bounds();
  EXPECT_DOUBLE_EQ(b.x, 100.0);
  EXPECT_DOUBLE_EQ(b.y, 50.0);
  EXPECT_DOUBLE_EQ(b.width, 10.0);
  // The frame spans 10 pixels, 5 on each side of 105. Doubled it spans 10 on each side, so the
  // left edge is at 95.
  spot.set_scale(2.0f);  // about the centre (105, 55)
  b = spot.bounds();
  EXPECT_DOUBLE_EQ(b.x, 95.0);
  EXPECT_DOUBLE_EQ(b.y, 45.0);
  EXPECT_DOUBLE_EQ(b.width, 20.0);
  EXPECT_DOUBLE_EQ(b.height, 20.0);
}

TEST(ImageSpotTest, ShowsTheTopLeftPartAndCentringShiftsByHalfTheDifference) {
  Nimb::MemoryImage image;
  image.Create(20, 20);
  uint32_t* bits = image.GetBits();
  for (int i = 0; i < 400; ++i) bits[i] = (i % 20) < 10 ? kRed : kBlue;
  image.BitsChanged();

  ImageSpot spot;
  spot.set_image(&image);
  EXPECT_EQ(spot.image_size(), Dimensions2I(20, 20));
  // The spot is smaller than the image, so it shows the top left 12 x 12: ten red columns and then
  // two blue ones, at 15 and 16.
  spot.set_rect(Nimb::Rect(5, 5, 12, 12));
  Canvas canvas;
  spot.draw(&canvas.g);
  EXPECT_TRUE(same_colour(canvas.at(5, 5), kRed));
  EXPECT_TRUE(same_colour(canvas.at(16, 16), kBlue));
  EXPECT_EQ(canvas.at(17, 5), kClear) << "clipped to the spot's width";
  EXPECT_EQ(canvas.at(5, 17), kClear);

  Canvas centred;
  // Centring shifts the same top left part and does not choose another: it now covers 1 to 12, and
  // column 12 shows the image's column 11, which is blue.
  spot.set_centered(true);  // (12 - 20) / 2 = -4: drawn from (1, 1)
  spot.draw(&centred.g);
  EXPECT_EQ(centred.at(0, 1), kClear);
  EXPECT_TRUE(same_colour(centred.at(1, 1), kRed));
  EXPECT_TRUE(same_colour(centred.at(12, 12), kBlue));
  EXPECT_EQ(centred.at(13, 12), kClear);

  spot.set_image(static_cast<Nimb::Image*>(nullptr));
  Canvas none;
  spot.draw(&none.g);
  EXPECT_EQ(none.at(5, 5), kClear);
}

TEST(StringSpotTest, MeasuresWithAMarginAndKeepsItsPictureUntilTextFontOrColourChange) {
  gui_test::FixedFont font;
  StringSpot spot;
  EXPECT_EQ(spot.text_size(), Dimensions2I(0, 0));
  spot.set_font(&font);
  spot.set_text(L"abc");
  // The three letters take 30 pixels, and a margin of 10 on each side makes 50. The text is then
  // drawn 10 pixels in.
  EXPECT_EQ(spot.text_size(), Dimensions2I(50, 12));

  Canvas canvas(100, 30);
  spot.set_dimensions(Dimensions2I(100, 20));
  spot.draw(&canvas.g);
  // The test font records each time it is asked to draw, so the number of entries tells how often
  // the spot has rendered its text anew.
  ASSERT_EQ(font.drawn.size(), 1u);
  EXPECT_EQ(font.drawn[0].x, 10);
  EXPECT_EQ(font.drawn[0].y, 9);
  EXPECT_EQ(font.drawn[0].clip, Nimb::Rect(0, 0, 30, 12));
  spot.set_rotation(0.5f);
  spot.draw(&canvas.g);
  spot.set_text(L"abc");
  spot.draw(&canvas.g);
  EXPECT_EQ(font.drawn.size(), 1u) << "rotation and the same text reuse the picture";
  spot.set_color(Nimb::Color(0, 0, 0, 255));
  spot.draw(&canvas.g);
  EXPECT_EQ(font.drawn.size(), 2u) << "a colour, even the same one, renders again";
}

}  // namespace

// Times come from saved games and configuration too: beyond the int range of milliseconds
// they are held at its ends, and no number is no time.
TEST(AnimationSpotTest, TimesBeyondTheMillisecondRangeAreHeldAtItsEnds) {
  AnimationSpot spot;
  // In milliseconds this is far beyond int, and converting such a float to int is undefined in
  // C++. The value therefore has to be limited before the conversion, here to 2147483647 ms.
  spot.set_play_time(1.0e30f);
  EXPECT_FLOAT_EQ(spot.play_time(), 2147483.647f);
  spot.set_play_time(2147483.0f);  // just inside
  EXPECT_FLOAT_EQ(spot.play_time(), 2147483.0f);
  spot.set_play_time(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(spot.play_time(), 2147483.647f);
  // Comparisons with a NaN are false, so limits alone need not catch it; it has to come out as 0.
  spot.set_play_time(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(spot.play_time(), 0.0f);
  // set_time() does not limit the time to the length of a pass: a negative time is kept, down to
  // the lower end of the int range.
  spot.set_time(-1.0e30f);
  EXPECT_FLOAT_EQ(spot.time(), -2147483.648f);
}
