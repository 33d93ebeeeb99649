// The trophy room's medal picture: highlighted while the mouse is over it (its mask
// included), cleared on leaving, with the hovered picture drawn over its own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "engine/widget/Widget.h"
#include "game/progress/MedalStaticImage.h"

using zorel::green_vale::MedalStaticImage;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

namespace {

std::shared_ptr<Nimb::MemoryImage> filled(int w, int h, uint32_t colour) {
  auto image = std::make_shared<Nimb::MemoryImage>();
  std::vector<uint32_t> px(static_cast<size_t>(w * h), colour);
  image->SetBits(px.data(), w, h, true);
  return image;
}

}  // namespace

TEST(MedalStaticImage, HoveredInsideItsRectangleAndClearedOnLeaving) {
  MedalStaticImage medal;
  medal.set_position(Point2I(10, 20));
  medal.set_dimensions(Dimensions2I(30, 30));
  EXPECT_FALSE(medal.is_hovered());
  // Mouse points are relative to the widget: (5, 5) is inside although the widget itself sits at
  // (10, 20). Inside means 0 to 29 on both axes.
  medal.on_mouse_move(5, 5);
  EXPECT_TRUE(medal.is_hovered());
  medal.on_mouse_move(29, 29);  // the last pixel
  EXPECT_TRUE(medal.is_hovered());
  medal.on_mouse_move(30, 29);  // one past
  EXPECT_FALSE(medal.is_hovered());
  medal.on_mouse_move(0, 0);
  medal.on_mouse_leave();
  EXPECT_FALSE(medal.is_hovered());
  medal.on_mouse_leave();  // without a move before
  EXPECT_FALSE(medal.is_hovered());
}

TEST(MedalStaticImage, ItAsksToBeDrawnAgainOnlyWhenItsHoverChanges) {
  MedalStaticImage medal;
  medal.set_dimensions(Dimensions2I(30, 30));
  // The steps build on each other, so their order matters: a redraw is asked for exactly when a
  // step flips the hover state left by the one before.
  struct Step {
    const char* what;
    int x, y;
    bool leave;
    bool drawn_again;
  } steps[] = {
      {"onto it", 5, 5, false, true},
      {"within it", 6, 7, false, false},
      {"its last pixel", 29, 29, false, false},
      {"one past its edge", 30, 29, false, true},
      {"outside again", 31, 29, false, false},
      {"back onto it", 0, 0, false, true},
      {"leaving", 0, 0, true, true},
      {"leaving again", 0, 0, true, false},
  };
  for (const Step& step : steps) {
    medal.widget()->dirty = false;
    if (step.leave)
      medal.on_mouse_leave();
    else
      medal.on_mouse_move(step.x, step.y);
    EXPECT_EQ(medal.widget()->dirty, step.drawn_again) << step.what;
  }
}

TEST(MedalStaticImage, OutsideItsMaskItIsNotHighlighted) {
  MedalStaticImage medal;
  medal.set_dimensions(Dimensions2I(8, 8));
  // Opaque on the left half only.
  std::vector<uint32_t> px(64, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) px[static_cast<size_t>(y * 8 + x)] = 0xFFFFFFFFu;
  Nimb::MemoryImage mask;
  mask.SetBits(px.data(), 8, 8, true);
  medal.set_input_mask(&mask);
  // Both points lie inside the 8 x 8 rectangle, so the mask alone decides: (1, 1) is pixel 1 x 8 +
  // 1 = 9, which is opaque, and (6, 1) is pixel 14, left at 0.
  medal.on_mouse_move(1, 1);
  EXPECT_TRUE(medal.is_hovered());
  medal.on_mouse_move(6, 1);
  EXPECT_FALSE(medal.is_hovered());
}

TEST(MedalStaticImage, TheHoveredPictureIsDrawnOverItsOwnAtTheSurfacesOrigin) {
  Nimb::InitSWDrawTable();
  MedalStaticImage medal;
  medal.set_position(Point2I(3, 4));
  medal.set_dimensions(Dimensions2I(6, 6));
  // The medal is handed a raw pointer, so this owner has to stay in scope for all the draws below.
  auto hover = filled(2, 2, 0xFF00FF00u);
  medal.set_hover_image(hover.get());
  EXPECT_EQ(medal.hover_spot().position(), Point2I(3, 4));
  // Each draw starts on a zeroed canvas, so nothing carries over from the one before. The pixels
  // are returned as a copy because the canvas ends with the lambda.
  auto draw = [&] {
    Nimb::MemoryImage canvas;
    std::vector<uint32_t> zeros(16 * 16, 0);
    canvas.SetBits(zeros.data(), 16, 16);
    Nimb::Graphics g(&canvas);
    medal.on_draw(&g);
    return std::vector<uint32_t>(canvas.GetBits(), canvas.GetBits() + 16 * 16);
  };
  EXPECT_EQ(draw()[0] & 0xFFFFFFu, 0u);
  medal.on_mouse_move(1, 1);
  const std::vector<uint32_t> hovered = draw();
  // Green, within the software blitter's rounding (c x 255 >> 8).
  auto green = [](uint32_t c) { return ((c >> 8) & 0xFF) >= 0xF8 && (c & 0xFF00FFu) == 0; };
  // The medal's position (3, 4) does not shift the drawing: the 2 x 2 picture fills (0, 0) to (1,
  // 1). With index y x 16 + x its last pixel is 17, and 34 is the next one on the diagonal.
  EXPECT_TRUE(green(hovered[0]));
  EXPECT_TRUE(green(hovered[1 * 16 + 1]));
  EXPECT_EQ(hovered[2 * 16 + 2] & 0xFFFFFFu, 0u);  // one past the picture
}
