// The static image and mouse transparency.
#include <gtest/gtest.h>

#include "core/lumora/gui/BasicStatic.h"
#include "core/lumora/gui/StaticImage.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/Widget.h"
#include "gui_test_util.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;

TEST(StaticImageTest, SetImageSizesTheControlAndAResizeOnlyClipsTheImage) {
  gui_test::Managers store;
  Control root;
  root.set_dimensions(Dimensions2I(100, 100));
  StaticImage image(&root);
  EXPECT_EQ(image.image(), nullptr);
  EXPECT_EQ(image.image_size(), Dimensions2I(0, 0));

  Nimb::MemoryImage picture;
  picture.Create(30, 20);
  // All 600 pixels (30 x 20) are opaque green, so a drawn pixel can be told from the clear canvas,
  // which reads 0.
  for (int i = 0; i < 600; ++i) picture.GetBits()[i] = 0xFF00FF00u;
  picture.BitsChanged();
  image.set_image(&picture);
  EXPECT_EQ(image.dimensions(), Dimensions2I(30, 20));
  image.set_image(static_cast<Nimb::Image*>(nullptr));
  EXPECT_EQ(image.dimensions(), Dimensions2I(30, 20)) << "a null image leaves the size";

  image.set_image(&picture);
  // The resize has to follow set_image, which would put the control back to 30 x 20.
  image.set_dimensions(Dimensions2I(10, 10));
  Nimb::MemoryImage canvas;
  canvas.Create(100, 100);
  Nimb::Graphics g(&canvas);
  root.draw_to(&g, 0, 0);
  // Pixels are indexed as y * 100 + x: (9, 9) is the last one inside the 10 x 10 control, and x =
  // 10 is the first one past it.
  EXPECT_NE(canvas.GetBits()[9 * 100 + 9], 0u);
  EXPECT_EQ(canvas.GetBits()[9 * 100 + 10], 0u) << "smaller than the image: its top-left part";
  image.set_dimensions(Dimensions2I(60, 60));
  // A new canvas is needed because the first one still holds the pixels of the clipped drawing.
  Nimb::MemoryImage larger;
  larger.Create(100, 100);
  Nimb::Graphics g2(&larger);
  root.draw_to(&g2, 0, 0);
  // (29, 19) is the picture's last pixel. x = 30 is still inside the 60 x 60 control, so a
  // stretched picture would colour it.
  EXPECT_NE(larger.GetBits()[19 * 100 + 29], 0u);
  EXPECT_EQ(larger.GetBits()[19 * 100 + 30], 0u) << "larger: not stretched";
  EXPECT_TRUE(image.is_visually_editable());
}

TEST(StaticImageTest, AnUnknownNameLoadsNothingAndTheSameNameDoesNotReload) {
  gui_test::Managers store;
  StaticImage image;
  image.set_image_name("root/nothing");
  EXPECT_EQ(image.image_name(), "root/nothing");
  EXPECT_EQ(image.image(), nullptr);
  Nimb::MemoryImage picture;
  picture.Create(4, 4);
  // This picture acts as a marker: another lookup of the unknown name would put null in its place,
  // as the first one left it.
  image.set_image(&picture);
  image.set_image_name("root/nothing");
  EXPECT_EQ(image.image(), &picture) << "the same name again: no reload";
}

TEST(MouseTransparencyTest, ReplacesTheWidgetsFlagModifications) {
  gui_test::Managers store;
  Control c;
  // Both fields start with other bits to show that they are overwritten, not merged: OR-ing 0x10
  // into 0x44 would give 0x54. Each call puts 0x10 in one field and zeroes the other.
  c.widget()->flagsMod.addFlags = 0x44;
  c.widget()->flagsMod.removeFlags = 0x08;
  set_mouse_transparent(&c, true);
  EXPECT_EQ(c.widget()->flagsMod.removeFlags, 0x10);
  EXPECT_EQ(c.widget()->flagsMod.addFlags, 0);
  set_mouse_transparent(&c, false);
  EXPECT_EQ(c.widget()->flagsMod.removeFlags, 0);
  EXPECT_EQ(c.widget()->flagsMod.addFlags, 0x10);
}

}  // namespace
