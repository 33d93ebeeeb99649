// The controls holder and the blinking farm sign, on memory pictures.
#include <gtest/gtest.h>

#include <memory>

#include "core/lumora/gui/ImageSpot.h"
#include "core/lumora/gui/text/text_test_kit.h"
#include "engine/gfx/Graphics.h"
#include "game/hud/ControlsHolder.h"
#include "game/hud/StorageFullSignControl.h"
#include "tests/game/hud/HudTestKit.h"

namespace small_controls_test {

namespace {

namespace gv = zorel::green_vale;
using hudtest::near;
using hudtest::pixel;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// Colours are written 0xAARRGGBB, and the alpha of FF makes each one opaque, so a picture drawn
// later hides what lies under it instead of mixing with it.
const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// The spot gets a bare pointer and the caller keeps the owning one, so the picture has to stay
// alive for as long as the spot may draw it. A null image gives a spot that has only a place and a
// size.
std::shared_ptr<zorel::lumora::ImageSpot> spot_of(Nimb::Image* image, Point2I at, Dimensions2I size) {
  auto spot = std::make_shared<zorel::lumora::ImageSpot>();
  spot->set_image(image);
  spot->set_position(at);
  spot->set_dimensions(size);
  return spot;
}

}  // namespace

TEST(ControlsHolder, SizesItselfToContent) {
  gv::ControlsHolder holder;
  EXPECT_EQ(holder.dimensions(), Dimensions2I(100, 60));
  holder.fit_to_content();
  EXPECT_EQ(holder.dimensions(), Dimensions2I(0, 0));  // nothing in it
  auto wide = std::make_shared<zorel::lumora::Control>();
  wide->set_dimensions(Dimensions2I(120, 10));
  holder.add_control(wide);
  // Controls and spots both count towards the fit: the width comes from the control, max(120, 30)
  // = 120, and the height from the spot, max(10, 45) = 45, although the spot has no picture.
  holder.add_spot(spot_of(nullptr, Point2I(0, 0), Dimensions2I(30, 45)));
  holder.fit_to_content();
  EXPECT_EQ(holder.dimensions(), Dimensions2I(120, 45));
  EXPECT_EQ(wide->parent(), &holder);
  // Without a background the holder keeps its size; with one it takes the picture's.
  fit_to_background(holder);
  EXPECT_EQ(holder.dimensions(), Dimensions2I(120, 45));
  auto back = hudtest::solid(64, 32, kRed);
  holder.set_background(back.get());
  fit_to_background(holder);
  // The picture is smaller than the content both ways, so its size replaces the fitted 120 x 45
  // and is not merged with it.
  EXPECT_EQ(holder.dimensions(), Dimensions2I(64, 32));
  holder.set_items_visible(false);
  EXPECT_FALSE(wide->is_visible());
  EXPECT_FALSE(holder.spots().front()->is_visible());
  holder.set_items_visible(true);
  EXPECT_TRUE(wide->is_visible());
}

// The background at (0, 0), then the spots in the order they were added.
TEST(ControlsHolder, DrawsBackgroundThenSpotsInOrder) {
  gv::ControlsHolder holder;
  auto back = hudtest::solid(10, 10, kRed);
  auto green = hudtest::solid(4, 4, kGreen);
  auto blue = hudtest::solid(4, 4, kBlue);
  holder.set_background(back.get());
  holder.add_spot(spot_of(green.get(), Point2I(2, 2), Dimensions2I(4, 4)));
  // Green covers 2 to 5 and blue 4 to 7 on both axes, so only the overlap at 4 and 5 can show
  // which was drawn last.
  holder.add_spot(spot_of(blue.get(), Point2I(4, 4), Dimensions2I(4, 4)));
  // Two pixels larger than the background each way, so that (10, 10) shows the background is not
  // stretched over the canvas.
  auto canvas = hudtest::solid(12, 12, kBlack);
  Nimb::Graphics g(canvas.get());
  holder.on_draw(&g);
  EXPECT_TRUE(near(pixel(*canvas, 0, 0), kRed));
  EXPECT_TRUE(near(pixel(*canvas, 9, 9), kRed));
  EXPECT_TRUE(near(pixel(*canvas, 10, 10), kBlack));
  EXPECT_TRUE(near(pixel(*canvas, 3, 3), kGreen));
  EXPECT_TRUE(near(pixel(*canvas, 4, 4), kBlue));  // the later spot covers the earlier
  EXPECT_TRUE(near(pixel(*canvas, 7, 7), kBlue));
}

namespace {

// The placement must be in the world before a sign is constructed, since the tests read its
// position and size straight after construction.
struct Sign : ::testing::Test {
  texttest::World world{"", "<common no_water_sign=\"No water!\"/>"};
  Sign() {
    world.set("root/locations/location_1/farm/no_water_sign", "position", "40; 300");
    world.set("root/locations/location_1/farm/no_water_sign", "dimensions", "70; 50");
  }
};

}  // namespace

// Six inversions 0.15 s apart; with steps of 0.2 s each step inverts once.
TEST_F(Sign, BlinksSixTimesAndEndsVisible) {
  gv::StorageFullSignControl sign("location_1", "no_water_sign");
  EXPECT_EQ(sign.position(), Point2I(40, 300));
  EXPECT_EQ(sign.dimensions(), Dimensions2I(70, 50));  // no picture: the placement's size
  EXPECT_EQ(sign.image(), nullptr);
  sign.update(0.2f);
  EXPECT_TRUE(sign.is_visible());  // not started
  // Hidden first, so that the next check shows that starting makes the sign visible by itself.
  sign.hide();
  sign.start_blinking();
  EXPECT_TRUE(sign.is_visible());
  // Starting from visible, an even number of inversions ends on visible.
  const bool expected[] = {false, true, false, true, false, true};
  for (bool visible : expected) {
    sign.update(0.2f);
    EXPECT_EQ(sign.is_visible(), visible);
  }
  EXPECT_FALSE(sign.is_blinking());
  sign.update(0.2f);
  EXPECT_TRUE(sign.is_visible());
}

TEST_F(Sign, StartingAgainRestartsTheCount) {
  gv::StorageFullSignControl sign("location_1", "no_water_sign");
  sign.start_blinking();
  sign.update(0.2f);
  sign.update(0.2f);
  sign.update(0.2f);
  // Three inversions from visible leave the sign hidden, with the count half used.
  EXPECT_FALSE(sign.is_visible());
  sign.start_blinking();
  EXPECT_TRUE(sign.is_visible());
  int inversions = 0;
  bool last = sign.is_visible();
  // A step of 0.1 s is shorter than the 0.15 s between inversions, so comparing after each step
  // misses none. The 2 s in all leave time for more than six, so a count that failed to stop would
  // show.
  for (int i = 0; i < 20; ++i) {
    sign.update(0.1f);
    if (sign.is_visible() != last) ++inversions;
    last = sign.is_visible();
  }
  EXPECT_EQ(inversions, 6);
  EXPECT_TRUE(sign.is_visible());
}

}  // namespace small_controls_test
