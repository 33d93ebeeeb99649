// The framed tooltip: border and padding from the property tree, layout around the content,
// flips, placement, and the nine-piece frame drawn through the scene renderer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/animation/Animation.h"
#include "core/lumora/gui/Tooltip.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "gui_test_util.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

const char* const path = "root/tip";

// A 48 x 48 frame: a 16-pixel border of red (left and right columns), green (top and bottom
// rows) and blue corners around a white centre.
std::shared_ptr<Nimb::MemoryImage> frame_image() {
  Nimb::InitSWDrawTable();
  std::vector<uint32_t> px(48 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool side = x < 16 || x >= 32, cap = y < 16 || y >= 32;
      px[static_cast<size_t>(y * 48 + x)] = side && cap ? 0xFF0000FFu : side ? 0xFFFF0000u : cap ? 0xFF00FF00u : 0xFFFFFFFFu;
    }
  auto image = std::make_shared<Nimb::MemoryImage>();
  image->SetBits(px.data(), 48, 48, true);
  return image;
}

TEST(FramedTooltip, PaddingDefaultsToTheRoundedBorderAndIsStored) {
  gui_test::Managers store;
  store.set(Control::common_manager_id, std::string(path) + "/border", "left", "7.6");
  for (const char* side : {"top", "right", "bottom"}) store.set(Control::common_manager_id, std::string(path) + "/border", side, "8");
  Tooltip tip(path, Control::common_manager_id);
  EXPECT_EQ(tip.border_left(), 7.6f);
  EXPECT_EQ(tip.padding_left(), 8);
  EXPECT_EQ(tip.padding_bottom(), 8);
  ASSERT_NE(store.find(Control::common_manager_id, std::string(path) + "/padding", "left"), nullptr);
  EXPECT_EQ(store.find(Control::common_manager_id, std::string(path) + "/padding", "left")->value(), "8");
}

TEST(FramedTooltip, LayoutFlipsAndPlacement) {
  gui_test::Managers store;
  for (const char* side : {"left", "top", "right", "bottom"})
    store.set(Control::common_manager_id, std::string(path) + "/border", side, "8");
  store.set(Control::common_manager_id, std::string(path) + "/padding", "left", "4");
  Tooltip tip(path, Control::common_manager_id);
  auto content = std::make_shared<Control>();
  content->set_dimensions(Dimensions2I(100, 30));
  tip.set_content(content);
  EXPECT_EQ(content->position(), Point2I(4, 8));
  EXPECT_EQ(tip.dimensions(), Dimensions2I(112, 46));
  // Never smaller than the two borders.
  content->set_dimensions(Dimensions2I(0, 0));
  tip.layout();
  EXPECT_EQ(tip.dimensions(), Dimensions2I(16, 16));
  content->set_dimensions(Dimensions2I(100, 30));
  tip.layout();

  tip.place_at(Point2I(300, 200), 20);  // unflipped: above, right edge 20 past the anchor
  EXPECT_EQ(tip.position(), Point2I(300 - 92, 200 - 46));
  tip.flip_hor();
  EXPECT_EQ(tip.padding_left(), 8);
  EXPECT_EQ(tip.padding_right(), 4);
  // A new "left" value on a flipped tooltip goes to the right padding.
  store.set(Control::common_manager_id, std::string(path) + "/padding", "left", "6");
  EXPECT_EQ(tip.padding_right(), 6);
  tip.place_at(Point2I(300, 200), 20);
  EXPECT_EQ(tip.position(), Point2I(280, 200 - 46));
  tip.flip_ver();
  tip.place_at(Point2I(300, 200), 20);
  EXPECT_EQ(tip.position(), Point2I(280, 200));
  tip.flip_ver();
  tip.flip_hor();
  EXPECT_EQ(tip.padding_left(), 6);
  EXPECT_EQ(tip.padding_right(), 8);
  tip.set_image(frame_image());
  ASSERT_TRUE(tip.prepared_pieces());
  EXPECT_TRUE(zorel::math::is_identity(tip.frame_transform()));
}

TEST(FramedTooltip, TheNinePiecesStretchTheFrameToTheTooltipsSize) {
  gui_test::Managers store;
  for (const char* side : {"left", "top", "right", "bottom"})
    store.set(Control::common_manager_id, std::string(path) + "/border", side, "16");
  Tooltip tip(path, Control::common_manager_id);
  tip.set_image(frame_image());
  auto content = std::make_shared<Control>();
  content->set_dimensions(Dimensions2I(168, 68));
  tip.set_content(content);
  ASSERT_EQ(tip.dimensions(), Dimensions2I(200, 100));
  Nimb::MemoryImage canvas;
  std::vector<uint32_t> zeros(200 * 100, 0);
  canvas.SetBits(zeros.data(), 200, 100);
  Nimb::Graphics g(&canvas);
  tip.on_draw(&g);
  const uint32_t* px = canvas.GetBits();
  auto at = [&](int x, int y) { return px[y * 200 + x] & 0x00FFFFFFu; };
  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  // Corners keep their 16 pixels; edges and centre stretch (probes away from the seams, where
  // filtering mixes neighbouring texels).
  const Probe probes[] = {{8, 8, 0x0000FF},    {191, 8, 0x0000FF}, {8, 91, 0x0000FF}, {191, 91, 0x0000FF},
                          {100, 8, 0x00FF00},  {100, 91, 0x00FF00}, {8, 50, 0xFF0000}, {191, 50, 0xFF0000},
                          {100, 50, 0xFFFFFF}, {30, 30, 0xFFFFFF}, {169, 69, 0xFFFFFF}};
  for (const Probe& p : probes) {
    const uint32_t got = at(p.x, p.y);
    for (int s = 0; s < 24; s += 8)
      EXPECT_NEAR(static_cast<int>((got >> s) & 0xFF), static_cast<int>((p.rgb >> s) & 0xFF), 6)
          << p.x << "," << p.y << " " << std::hex << got;
  }
  // Flipped horizontally the frame mirrors into the same box: pixels stay inside it.
  tip.flip_hor();
  canvas.SetBits(zeros.data(), 200, 100);
  Nimb::Graphics g2(&canvas);
  tip.on_draw(&g2);
  EXPECT_NEAR(static_cast<int>(canvas.GetBits()[50 * 200 + 100] & 0xFF), 0xFF, 6);
}

TEST(FramedTooltip, WithoutAFrameImageOnlyTheContentCounts) {
  gui_test::Managers store;
  Tooltip tip(path, Control::common_manager_id);
  EXPECT_EQ(tip.prepared_pieces(), nullptr);
  Nimb::MemoryImage canvas;
  std::vector<uint32_t> zeros(100, 0);
  canvas.SetBits(zeros.data(), 10, 10);
  Nimb::Graphics g(&canvas);
  tip.on_draw(&g);
  EXPECT_EQ(canvas.GetBits()[0], 0u);
}

}  // namespace
